// Basic-information authorisation window (基本信息授权表): the warehouses, goods categories and
// business units granted to one operator, and the warehouse choice it opens.
#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;

namespace qmx {

class DataGrid;

// Three tabs, "仓库授权", "物料授权" and "客户授权", each listing the operator's grants of one kind.
// "新增" opens the choice window of the current tab's kind and grants what is chosen; "删除"
// revokes the current row without asking. A kind without a choice window has "新增" disabled.
class Tfrm_jbxxsq : public QDialog {
    Q_OBJECT
public:
    // ryid: the operator's autoid. Raises qmx::Error when the operator cannot be read.
    explicit Tfrm_jbxxsq(int ryid, QWidget* parent = nullptr);

    // A choice window for a kind (GrantKindWarehouse/Goods/Unit): shown modally, returns the
    // chosen record's key, or 0 when nothing was chosen. The warehouse choice is built in; the
    // goods catalogue and the unit list join with their own windows.
    using Picker = std::function<int(QWidget* parent)>;
    static void setPicker(const QString& kind, Picker picker);
    static bool hasPicker(const QString& kind);
    // The choice window of a kind; empty when none is set.
    static Picker picker(const QString& kind);

    int ryid() const { return m_ryid; }
    QTabWidget* tabs() const { return m_tabs; }
    // The grid of a tab (0 warehouses, 1 goods, 2 units) and its kind.
    DataGrid* grid(int tab) const;
    QString kind(int tab) const;

public slots:
    // "新增" on the current tab.
    void addGrant();
    // "删除" on the current tab's current row.
    void deleteGrant();

private:
    void tabChanged(int tab);
    void reload(int tab, int grantId = 0);

    int m_ryid;
    QLabel* m_name = nullptr;
    QTabWidget* m_tabs = nullptr;
    QList<DataGrid*> m_grids;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_close = nullptr;
};

// The warehouse choice of the authorisation window: every warehouse by number and name.
// Enter or a double click on a row chooses it.
class Tfrm_jbxxsq_ck : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_jbxxsq_ck(QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    // Key (JC_CKINFO.ID) of the current row; 0 when there is none.
    int chosenId() const;

private:
    DataGrid* m_grid;
};

} // namespace qmx
