// Discount bands by sales amount (销售金额折扣率管理, Tfrm_jezkl) and by prepaid amount (预存折扣率,
// Tfrm_yczkl), and the prepayments (预存款管理, Tfrm_yckinfo): records edited in place in a grid,
// each row written when the clerk leaves it.
#pragma once
#include "framework/linesgrid.h"
#include "platform/listquery.h"
#include <QDialog>
#include <functional>

class QLineEdit;
class QToolBar;
class QVBoxLayout;

namespace qmx {

class RecordRowsScreen : public QDialog {
    Q_OBJECT
public:
    RecordRowsScreen(const QString& screenName, const QString& caption, QWidget* parent = nullptr);

    LinesGrid* grid() const { return m_grid; }
    QToolBar* toolBar() const { return m_toolBar; }
    // Reads the rows again; false after an error (shown).
    bool refresh();
    // Writes the row when it was changed; on failure the error is shown and the row stays as
    // typed, to be corrected. True when nothing is left to write.
    bool writeRow(int row);
    // "删除": asks, deletes the current row in one transaction and says so; a new row is only
    // taken out.
    void deleteRow();
    // A new row at the end, in editing (when the screen allows adding).
    void appendRow();
    bool isDirty(int row) const;

protected:
    using NewRecord = std::function<std::shared_ptr<Tbase>(Tdm&)>;
    using WriteFunction = std::function<void(Tdm&, Tbase&)>;
    // --- declarations ---
    void setColumns(const QList<LineColumn>& columns) { m_grid->linesModel()->setColumns(columns); }
    void setQuery(std::function<ListQuery()> build) { m_query = std::move(build); }
    void setRecord(NewRecord make) { m_make = std::move(make); }
    // How a changed row is written; saveRecord when none is set.
    void setWriteFunction(WriteFunction write) { m_write = std::move(write); }
    void setAddAllowed(bool on) { m_canAdd = on; }
    QVBoxLayout* topArea() const { return m_top; }
    // Leaving the window writes the row being edited first; a refused row keeps it open.
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rowLeft(int previous, int current);

    LinesGrid* m_grid;
    QToolBar* m_toolBar;
    QVBoxLayout* m_top;
    std::function<ListQuery()> m_query;
    NewRecord m_make;
    WriteFunction m_write;
    QSet<const Tbase*> m_dirty;
    bool m_canAdd = true;
    bool m_moving = false;
    bool m_loaded = false;
};

// "销售金额折扣率管理": 下限金额, 上限金额, 折扣率; bands may not share any amount.
class Tfrm_jezkl : public RecordRowsScreen {
    Q_OBJECT
public:
    explicit Tfrm_jezkl(QWidget* parent = nullptr);
};

// "预存折扣率": 预存下限, 预存上限, 折扣率; no checks.
class Tfrm_yczkl : public RecordRowsScreen {
    Q_OBJECT
public:
    explicit Tfrm_yczkl(QWidget* parent = nullptr);
};

// "预存款管理": every prepayment with its customer; only the state (1 启用, 0 停用) is typed
// into, and no row is added here. "单位名称：" with "查找" narrows the list.
class Tfrm_yckinfo : public RecordRowsScreen {
    Q_OBJECT
public:
    explicit Tfrm_yckinfo(QWidget* parent = nullptr);
    QLineEdit* findBox() const { return m_find; }

private:
    QLineEdit* m_find;
};

} // namespace qmx
