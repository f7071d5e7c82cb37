// The goods fields of an editor: 物品编号 with "..." and the goods' name, model, 规格 and unit
// shown below it. A typed number and Enter, or "...", picks the goods.
#pragma once
#include <QObject>
#include <functional>
#include <memory>

class QLineEdit;
class QWidget;

namespace qmx {

class Tdm;
class TJC_WPINFO;

class GoodsFields : public QObject {
    Q_OBJECT
public:
    // Adds the fields to the editor through its addField, in form order.
    using AddField = std::function<void(const QString& column, const QString& label, QWidget* widget)>;
    GoodsFields(QWidget* editor, const AddField& addField);

    int goods() const { return m_goods; }
    QLineEdit* numberBox() const { return m_no; }
    // Shows the goods item (0: none) and returns its record; null after a database error,
    // which is shown.
    std::unique_ptr<TJC_WPINFO> show(Tdm& db, int goodsKey);

signals:
    // The picker (or the one match of the typed number) gave this goods item; the editor shows
    // it with show().
    void chosen(int goodsKey);

private:
    QWidget* m_editor;
    int m_goods = 0;
    QLineEdit* m_no;
    QLineEdit* m_name;
    QLineEdit* m_model;
    QLineEdit* m_spec;
    QLineEdit* m_measure;
};

} // namespace qmx
