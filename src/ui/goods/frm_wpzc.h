// Composition window (生产模块, Tfrm_wpzc): the components of one product (JC_WPZC).
#pragma once
#include "stock/goods.h"
#include <QDialog>

class QAction;
class QLabel;
class QTableWidget;

namespace qmx {

// The product's name, key and number above a lines grid (物品编号, 物品名称, 型号, 规格,
// 计量单位, 数量, 备注) with the sum of the quantities. Typing in a line's 物品编号 opens the goods
// picker with the text: the first goods chosen fill the line, each further one appends a line.
// Enter moves on like Tab. Nothing is written until "保存(&S)" (or "删除(&D)", which removes the
// whole composition).
class Tfrm_wpzc : public QDialog {
    Q_OBJECT
public:
    enum Column { No, Name, Model, Size, Unit, Quantity, Note };

    // Raises qmx::Error when the product cannot be read.
    explicit Tfrm_wpzc(int productId, QWidget* parent = nullptr);

    int productId() const { return m_product; }
    QTableWidget* lines() const { return m_lines; }
    QLabel* sumLabel() const { return m_sum; }
    QAction* deleteAction() const { return m_delete; }
    QAction* deleteLineAction() const { return m_deleteLine; }
    QAction* saveAction() const { return m_save; }
    QAction* quitAction() const { return m_quit; }

    // The lines as they would be stored (lines without goods included; the save skips them).
    QList<CompositionLine> compositionLines() const;
    // Puts goods into a line: the first into `row`, the others into new lines after it.
    void takeGoods(int row, const QList<int>& ids);

    bool save();
    void deleteAll();
    void deleteLine();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setLine(int row, int goodsId, const QString& no, const QString& name, const QString& model,
                 const QString& size, const QString& unit, const QString& quantity, const QString& note);
    void numberTyped(int row);
    void keepEmptyLastLine();
    void updateSum();

    int m_product;
    QTableWidget* m_lines;
    QLabel* m_sum;
    QAction* m_delete;
    QAction* m_deleteLine;
    QAction* m_save;
    QAction* m_quit;
    bool m_filling = false;
};

} // namespace qmx
