// Basic-information authorisation window (基本信息授权表).
#include "app/frm_jbxxsq.h"
#include "app/startup.h"
#include "app/kh_yhyinfo.h"
#include "app/sys_jbxxsq.h"
#include "framework/datagrid.h"
#include "framework/screenhooks.h"
#include "masterdata/refdata.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "records/saverecord.h"
#include "records/tbase.h"
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qmx {

namespace {

// Shows what one operator has been granted, one tab per kind, and adds or revokes grants. The
// order of tabDefs() is shared by the tab widget, m_grids and kind(), so one index serves them
// all. Adding runs from the kind's function in pickers() to the chosen key, then to the grant call
// for that kind and a reload that moves to the new row. The pickers are common to all these
// windows; a window looks them up for its button when it opens and when its tab changes, so they
// should be registered before that.
struct TabDef {
    QString kind;
    const char* title;
    const char* gridName;
    const char* numberCaption;
    const char* nameCaption;
    const char* missingPicker; // tooltip of "新增" while the kind has no choice window
};

// The position in this list is the tab number used throughout the window: 0 warehouses, 1 goods, 2
// units. A kind added here gets its tab and grid from the constructor, but addGrant() also needs a
// branch for it.
const QList<TabDef>& tabDefs() {
    static const QList<TabDef> defs = {
        {GrantKindWarehouse(), "仓库授权", "gridCk", "仓库编号", "仓库名称", ""},
        {GrantKindGoods(), "物料授权", "gridWl", "物料代号", "物料名称", "物品选择窗口尚未提供，暂不能新增"},
        {GrantKindUnit(), "客户授权", "gridDw", "单位编号", "单位名称", "单位选择窗口尚未提供，暂不能新增"},
    };
    return defs;
}

// Cancelling and having no current row both come back as 0, which addGrant() takes as nothing
// chosen.
int pickWarehouse(QWidget* parent) {
    Tfrm_jbxxsq_ck picker(parent);
    return execModal(&picker) == QDialog::Accepted ? picker.chosenId() : 0;
}

// A static inside a function is built at its first use, so a registration made early in the
// program already finds the table with the warehouse entry in it.
QHash<QString, Tfrm_jbxxsq::Picker>& pickers() {
    static QHash<QString, Tfrm_jbxxsq::Picker> all = {{GrantKindWarehouse(), &pickWarehouse}};
    return all;
}

} // namespace

// Replaces an earlier picker of the same kind. An empty function removes the entry, which makes
// hasPicker() false; this works for the built-in warehouse choice too.
void Tfrm_jbxxsq::setPicker(const QString& kind, Picker picker) {
    if (picker) pickers().insert(kind, std::move(picker));
    else pickers().remove(kind);
}

// value() returns an empty function for an unknown kind and, unlike operator[], adds no entry.
bool Tfrm_jbxxsq::hasPicker(const QString& kind) { return bool(pickers().value(kind)); }

Tfrm_jbxxsq::Picker Tfrm_jbxxsq::picker(const QString& kind) { return pickers().value(kind); }

Tfrm_jbxxsq::Tfrm_jbxxsq(int ryid, QWidget* parent) : QDialog(parent), m_ryid(ryid) {
    setObjectName(QStringLiteral("frm_jbxxsq"));
    setWindowTitle(QStringLiteral("基本信息授权表"));
    Tkh_yhyinfo op(currentSession().db);
    op.Load(ryid);
    // Leaves the constructor with an error before any widget is created, so there is never a
    // window for an operator who cannot be read.
    if (!op.found()) Tbase::Fail(rowGoneText());

    m_name = new QLabel(op.kh_xm);
    m_name->setObjectName(QStringLiteral("lblName"));
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("用户名：")));
    header->addWidget(m_name);
    header->addStretch();

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    for (const TabDef& d : tabDefs()) {
        auto* g = new DataGrid;
        g->setObjectName(QLatin1String(d.gridName));
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        // The key is that of the grant, not of the warehouse, category or unit: deleteGrant()
        // revokes by it, and reload() finds a new grant by it.
        g->setKeyField(QStringLiteral("ID"));
        g->setColumns({{"KZBH", QString::fromUtf8(d.numberCaption), 120}, {"KZMC", QString::fromUtf8(d.nameCaption), 240}});
        g->setQuery(GrantsQuery(ryid, d.kind));
        // The grid's own insert request bypasses the button, so the button's state is checked
        // here. m_add is created further down; the lambda reads it when it runs, not now.
        connect(g, &DataGrid::insertRequested, this, [this] { if (m_add->isEnabled()) addGrant(); });
        connect(g, &DataGrid::deleteRequested, this, &Tfrm_jbxxsq::deleteGrant);
        m_grids << g;
        m_tabs->addTab(g, QString::fromUtf8(d.title));
    }

    m_add = new QPushButton(QStringLiteral("新增"));
    m_add->setObjectName(QStringLiteral("btnAdd"));
    m_delete = new QPushButton(QStringLiteral("删除"));
    m_delete->setObjectName(QStringLiteral("btnDelete"));
    m_close = new QPushButton(QStringLiteral("关闭"));
    m_close->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {m_add, m_delete, m_close}) b->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, &Tfrm_jbxxsq::addGrant);
    connect(m_delete, &QPushButton::clicked, this, &Tfrm_jbxxsq::deleteGrant);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_close);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(header);
    lay->addWidget(m_tabs, 1);
    lay->addLayout(buttons);

    // All tabs are read on opening, so tabChanged() does not have to query.
    for (int t = 0; t < m_grids.size(); ++t) reload(t);
    connect(m_tabs, &QTabWidget::currentChanged, this, &Tfrm_jbxxsq::tabChanged);
    m_tabs->setCurrentIndex(0);
    // The first tab added is already current, so setCurrentIndex(0) emits no signal and the button
    // would keep its initial state without this call.
    tabChanged(0);
    resize(480, 400);
}

// Returns null for an index outside the list, such as the -1 a tab widget reports without a
// current tab; the callers here test for it.
DataGrid* Tfrm_jbxxsq::grid(int tab) const { return m_grids.value(tab); }

QString Tfrm_jbxxsq::kind(int tab) const {
    return tab >= 0 && tab < tabDefs().size() ? tabDefs()[tab].kind : QString();
}

void Tfrm_jbxxsq::tabChanged(int tab) {
    const bool can = hasPicker(kind(tab));
    m_add->setEnabled(can);
    // The tooltip gives the reason for a disabled button and is cleared once the kind has a
    // picker. value() keeps an index outside the list harmless.
    m_add->setToolTip(can ? QString() : QString::fromUtf8(tabDefs().value(tab).missingPicker));
    if (DataGrid* g = grid(tab)) g->setFocus();
}

// `grantId` 0 asks for no particular row. When the reading fails, the search for the row is
// skipped.
void Tfrm_jbxxsq::reload(int tab, int grantId) {
    DataGrid* g = grid(tab);
    if (!g) return;
    if (!runFlow([&] {
        g->reload();
    }))
        return;
    if (grantId > 0) g->locateKey(grantId);
}

void Tfrm_jbxxsq::addGrant() {
    const int tab = m_tabs->currentIndex();
    // Works on a copy, so the function stays valid even if setPicker() changes the table while the
    // modal choice is open.
    const Picker pick = pickers().value(kind(tab));
    if (!pick) return;
    // Covers the picker as well as the grant: Tfrm_jbxxsq_ck reads its list in its constructor,
    // and an error raised there is shown here with nothing granted.
    try {
        const int key = pick(this);
        if (key <= 0) return;
        int id = 0;
        const QString k = kind(tab);
        // The last branch takes whatever is neither warehouse nor goods as a unit, so a further
        // kind needs its own test before it.
        if (k == GrantKindWarehouse()) id = GrantWarehouse(currentSession().db, m_ryid, key);
        else if (k == GrantKindGoods()) id = GrantGoods(currentSession().db, m_ryid, key);
        else id = GrantUnit(currentSession().db, m_ryid, key);
        reload(tab, id);
    } catch (const Error& e) {
        prompter().error(e.message());
    }
}

void Tfrm_jbxxsq::deleteGrant() {
    const int tab = m_tabs->currentIndex();
    DataGrid* g = grid(tab);
    if (!g || g->currentRow() < 0) return;
    runFlow([&] {
        RevokeGrant(currentSession().db, g->currentKey().toInt());
    });
    // Runs whether or not the revoke succeeded, so the grid shows what is stored.
    reload(tab);
}

Tfrm_jbxxsq_ck::Tfrm_jbxxsq_ck(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_jbxxsq_ck"));
    setWindowTitle(QStringLiteral("仓库资料"));
    m_grid = new DataGrid;
    m_grid->setObjectName(QStringLiteral("gridCk"));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setKeyField(QStringLiteral("ID"));
    m_grid->setColumns({{"CK_NO", "仓库编号", 90}, {"CK_MC", "仓库名称", 200}});
    m_grid->setQuery(warehouseListQuery());
    connect(m_grid, &DataGrid::rowActivated, this, &QDialog::accept);

    auto* ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // Without a current row the button does nothing and the dialog stays open; an empty list is
    // left by "取消" or Esc.
    connect(ok, &QPushButton::clicked, this, [this] { if (m_grid->currentRow() >= 0) accept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_grid, 1);
    lay->addLayout(buttons);

    m_grid->reload();
    // Makes the first row current, so Enter or "确定" works at once without a selection by hand.
    if (m_grid->rowCount() > 0) m_grid->setCurrentRow(0);
    m_grid->setFocus();
    resize(360, 360);
}

// Also valid after the dialog has closed, as long as the object lives; pickWarehouse() reads it
// then.
int Tfrm_jbxxsq_ck::chosenId() const {
    return m_grid->currentRow() >= 0 ? m_grid->currentKey().toInt() : 0;
}

} // namespace qmx
