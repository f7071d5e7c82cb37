// Unit management window: the level list and its actions.
#include "units/frm_khinfo.h"
#include "units/frm_dwdr.h"
#include "app/actions.h"
#include "app/frm_jbxxsq.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/sys_jbxxsq.h"
#include "framework/screenhooks.h"
#include "masterdata/dwinfo.h"
#include "masterdata/jc_dwinfo.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "units/frm_find.h"
#include "units/frm_khinfo1.h"
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

namespace qmx {

namespace {

// "导入EXCEL": the unit import window under the given parent; true when it imported rows.
bool openUnitImport(const QString& parentCode, QWidget* parent) {
    Tfrm_dwdr w(parentCode, parent);
    execModal(&w);
    return w.importedCount() > 0;
}

Tfrm_khinfo::ImportWindow& importWindow() {
    // The function-local static is created on first use and shared by all unit windows, so a
    // replaced import window applies to every one of them.
    static Tfrm_khinfo::ImportWindow window = &openUnitImport;
    return window;
}

// The parent codes from the top down to `code` (a code adds five digits per level).
QStringList levelChain(const QString& code) {
    QStringList chain{TJC_DWINFO::rootCode()};
    if (code == TJC_DWINFO::rootCode()) return chain;
    // With a step of five, "0000100002" gives the root, "00001" and "0000100002". The root code
    // returns early above, as it would otherwise enter the chain twice.
    for (qsizetype n = TJC_DWINFO::kCodeStep; n <= code.size(); n += TJC_DWINFO::kCodeStep) chain << code.left(n);
    return chain;
}

} // namespace

void Tfrm_khinfo::setImportWindow(ImportWindow window) {
    // An empty function restores the standard import window, so the stored one can be called.
    importWindow() = window ? std::move(window) : &openUnitImport;
}

// Builds the list, its tool bar, pop-up menu and search panel. The user's unit level is read once
// here, so a changed right takes effect in a newly opened window. The stack starts with the root
// code and keeps it as its first entry as long as the window lives.
Tfrm_khinfo::Tfrm_khinfo(const QString& type, QWidget* parent)
    : GridScreen(QStringLiteral("frm_khinfo"), QStringLiteral("单位资料管理"), parent), m_type(type),
      m_level(currentSession().level(Level::Units)), m_stack{TJC_DWINFO::rootCode()} {
    setKeyField(QStringLiteral("ID"));
    auto typeText = [](const QVariant& v) { return unitTypeText(v.toString()); };
    setColumns({{"dw_sfxj", "标志", 36},
                {"dw_no", "单位编号", 90},
                {"dw_mc", "单位名称", 180},
                {"dw_lxr", "联系人", 70},
                {"dw_lxdh", "联系电话", 100},
                {.field = "dw_lx", .caption = "类型", .width = 60, .text = typeText},
                {.field = "dw_tyf", .caption = "停用否", .width = 50, .check = true},
                {"dw_czhm", "传真号码", 100},
                {"dw_sjhm", "手机号码", 100},
                {"dw_khdz", "单位地址", 200},
                {.field = "dw_hsf", .caption = "含税否", .width = 50, .check = true}});

    m_actions[Back] = addToolAction(QStringLiteral("返回"), [this] { goBack(); });
    m_actions[Add] = addToolAction(QStringLiteral("新增.&A"), [this] { addRecord(); });
    m_actions[AddUnder] = addToolAction(QStringLiteral("分类新增"), [this] { addUnder(); });
    m_actions[Edit] = addToolAction(QStringLiteral("编辑.&E"), [this] { editRecord(); });
    m_actions[Delete] = addToolAction(QStringLiteral("删除"), [this] { deleteRecord(); });
    m_actions[Choose] = addToolAction(QStringLiteral("选择"), [this] { choose(); });
    // The action stays hidden until enableChoose() turns the window into a picker.
    m_actions[Choose]->setVisible(false);
    m_actions[Find] = addToolAction(QStringLiteral("查找"), [this] { find(); });
    m_actions[CancelFind] = addToolAction(QStringLiteral("取消查找"), [this] { cancelFind(); });

    // Pop-up menu of the grid.
    auto popup = [this](const QString& text, std::function<void()> run) {
        auto* a = new QAction(text, grid());
        connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
        grid()->addAction(a);
        return a;
    };
    m_actions[Export] = popup(QStringLiteral("导出EXCEL"), [this] { exportGrid(); });
    m_actions[Import] = popup(QStringLiteral("导入EXCEL"), [this] { importUnits(); });
    m_actions[Cut] = popup(QStringLiteral("剪切"), [this] { cut(); });
    m_actions[Paste] = popup(QStringLiteral("粘贴"), [this] { paste(); });
    // Export depends on a hook that may not be installed; the entry is then greyed out.
    m_actions[Export]->setEnabled(bool(screenHooks().exportGrid));

    // Side panel "查找条件：" to the right of the grid.
    auto* panel = new QGroupBox(QStringLiteral("查找条件："));
    panel->setObjectName(QStringLiteral("searchPanel"));
    m_searchField = new QComboBox;
    m_searchField->addItem(QStringLiteral("单位编号"), int(UnitSearchField::Number));
    m_searchField->addItem(QStringLiteral("单位名称"), int(UnitSearchField::Name));
    m_searchField->addItem(QStringLiteral("联系人"), int(UnitSearchField::Contact));
    m_searchField->setCurrentIndex(1);
    m_searchText = new QLineEdit;
    m_locate = new QRadioButton(QStringLiteral("定位"));
    m_filter = new QRadioButton(QStringLiteral("过滤"));
    m_filter->setChecked(true);
    m_searchButton = new QPushButton(QStringLiteral("查找"));
    // Enter in the search text is already handled by returnPressed below; an auto-default button
    // could react to the same key and search twice.
    m_searchButton->setAutoDefault(false);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(m_searchField);
    panelLayout->addWidget(m_searchText);
    auto* modes = new QHBoxLayout;
    modes->addWidget(m_locate);
    modes->addWidget(m_filter);
    panelLayout->addLayout(modes);
    panelLayout->addWidget(m_searchButton);
    panelLayout->addStretch();
    connect(m_searchButton, &QPushButton::clicked, this, &Tfrm_khinfo::search);
    connect(m_searchText, &QLineEdit::returnPressed, this, &Tfrm_khinfo::search);
    placeBesideGrid(panel, Side::Right, 160, 640);

    connect(grid(), &DataGrid::rowActivated, this, &Tfrm_khinfo::openRow);
    connect(grid(), &DataGrid::insertRequested, this, &Tfrm_khinfo::addRecord);
    // "删除" asks nothing, so the Delete key is not bound to it: a stray key must not delete a unit.
    setQuery([this] {
        // One query serves both views, and m_searching selects between them. The search text is
        // read each time the query is built, so a refresh while searching uses what the box holds
        // at that moment.
        if (m_searching) {
            const auto field = UnitSearchField(m_searchField->currentData().toInt());
            return unitSearchQuery(currentSession(), field, m_searchText->text().trimmed());
        }
        return unitLevelQuery(currentSession(), levelCode(), m_type);
    });
    resize(900, 560);
    grid()->setFocus();
}

// Returns from search results to the current level. The flag must be reset before refresh(),
// because the query reads it, and the grid filter goes too, or it would hide rows of the new list.
void Tfrm_khinfo::showLevel() {
    m_searching = false;
    grid()->clearFilter();
    refresh();
}

void Tfrm_khinfo::openLevel(const QString& parentCode) {
    // The whole chain is rebuilt instead of appending one code, since a row of a search result or
    // a located unit can lie several levels away. goBack() can then climb from there step by step.
    m_stack = levelChain(parentCode);
    showLevel();
    // An empty level gets row -1, so that no row is current.
    grid()->setCurrentRow(grid()->rowCount() > 0 ? 0 : -1);
}

void Tfrm_khinfo::openRow(int row) {
    if (row < 0 || row >= grid()->rowCount()) return;
    const QString code = grid()->value(row, QStringLiteral("dw_bcbm")).toString();
    bool category = false;
    if (!runFlow([&] {
        // Whether a row is a category is decided by asking the database for children, not by the
        // mark in the list, which may be out of date. If the question fails, nothing is opened.
        category = !code.isEmpty() && unitHasChildren(currentSession().db, code);
    }))
        return;
    if (category) openLevel(code);
    else if (m_picking) choose();
    else editRecord();
}

void Tfrm_khinfo::goBack() {
    m_searching = false;
    grid()->clearFilter();
    if (depth() == 0) {
        reject();
        return;
    }
    // The depth test above ensures that the root is never removed: root and "00001" become just
    // the root, and the next call closes the window.
    m_stack.removeLast();
    showLevel();
}

// Returns true when the user may not modify, after showing the given text; callers must then stop
// at once.
bool Tfrm_khinfo::refuseViewOnly(const QString& text) {
    if (canModify()) return false;
    prompter().message(text, unit_text::caption);
    return true;
}

bool Tfrm_khinfo::runDetail(Tfrm_khinfo1* detail) {
    // Takes ownership of the detail window at once, so it is freed on each way out, also when it
    // is cancelled or an exception passes through.
    std::unique_ptr<Tfrm_khinfo1> owned(detail);
    if (execModal(detail) != QDialog::Accepted || !detail->savedKey().isValid()) return false;
    const QVariant key = detail->savedKey();
    // The saved unit is selected by its key. When it is not in the list shown, the last row is
    // selected instead, for example row 11 of 12 rows; after a negative refresh() the selection is
    // left alone.
    if (refresh() >= 0 && !grid()->locateKey(key) && grid()->rowCount() > 0) grid()->setCurrentRow(grid()->rowCount() - 1);
    return true;
}

void Tfrm_khinfo::addRecord() {
    runFlow([&] {
        // The stack is untouched by a search, so a unit added from search results goes under the
        // level last opened, not beside the current row.
        runDetail(new Tfrm_khinfo1(m_type, levelCode(), this));
    });
}

void Tfrm_khinfo::addUnder() {
    const int row = grid()->currentRow();
    if (row < 0) return;
    const QString code = grid()->value(row, QStringLiteral("dw_bcbm")).toString();
    runFlow([&] {
        // The row's own code is passed as the parent, so the new unit goes one level below the
        // row, while addRecord() puts it on the level shown.
        runDetail(new Tfrm_khinfo1(kUnitCustomer, code, this));
    });
}

void Tfrm_khinfo::editRecord() {
    if (grid()->currentRow() < 0) return;
    const int id = grid()->currentKey().toInt();
    try {
        runDetail(new Tfrm_khinfo1(id, this));
    } catch (const Error& e) {
        prompter().error(e.message());
        // Reads the list again after an error, so that it matches the database before the user
        // tries another row.
        refresh();
    }
}

// Deletes the current unit without asking for confirmation. The right is checked first, then the
// selection, and the grid row is removed only after the database change has been committed.
void Tfrm_khinfo::deleteRecord() {
    if (refuseViewOnly(unit_text::noDeleteRight)) return;
    const int row = grid()->currentRow();
    if (row < 0) {
        prompter().message(unit_text::nothingToDelete, unit_text::caption);
        return;
    }
    const int id = grid()->currentKey().toInt();
    try {
        Tdm& db = currentSession().db;
        Transaction tx(db);
        const bool deleted = deleteUnit(db, id);
        // Reached only when deleteUnit() has not thrown; an error goes to the handler below and
        // the row stays in the list.
        tx.commit();
        if (!deleted) {
            // Another workstation deleted it meanwhile.
            prompter().error(QStringLiteral("错误:") + unit_text::gone);
            refresh();
            return;
        }
    } catch (const Error& e) {
        prompter().error(e.message());
        return;
    }
    grid()->queryModel()->removeShownRow(row);
    // The next unit moves up into the freed row. After deleting row 4 of 5 rows, counted from 0,
    // min(4, 3) selects row 3; after deleting the only row the result is -1, no selection.
    grid()->setCurrentRow(std::min(row, grid()->rowCount() - 1));
}

void Tfrm_khinfo::choose() {
    if (m_picking && grid()->currentRow() >= 0) accept();
}

void Tfrm_khinfo::find() {
    QList<TableField> fallback;
    // Offers just the visible columns, so the user cannot pick a field that is not on the screen.
    for (const GridColumn& c : grid()->columns())
        if (c.visible) fallback.append({c.field, c.caption});
    FindInGrid(grid(), QStringLiteral("JC_DWINFO"), fallback, this);
}

void Tfrm_khinfo::cancelFind() {
    // The grid filter is cleared in either case, while the list is read again only if it holds
    // search results.
    grid()->clearFilter();
    if (m_searching) showLevel();
}

// Filter mode replaces the list by a database search, and an empty text ends that search. Locate
// mode keeps the list when it holds the value, and otherwise asks the database where the unit
// lies.
void Tfrm_khinfo::search() {
    const QString text = m_searchText->text().trimmed();
    const auto field = UnitSearchField(m_searchField->currentData().toInt());
    if (m_filter->isChecked()) {
        if (text.isEmpty()) {
            cancelFind();
            return;
        }
        m_searching = true;
        grid()->clearFilter();
        refresh();
        return;
    }
    // 定位: the first row of the list with exactly this value; else the unit's own level.
    static const char* const columns[] = {"dw_no", "dw_mc", "dw_lxr"};
    // The array is indexed by the enum value, so its order must follow UnitSearchField: number,
    // name, contact.
    const QString column = QString::fromLatin1(columns[int(field)]);
    if (text.isEmpty() || grid()->locate(column, text)) return;
    try {
        const std::optional<UnitPlace> place = locateUnit(currentSession(), field, text);
        if (!place) return;
        // The level has to be loaded before locateKey() can find the row in the grid.
        openLevel(place->parentCode);
        grid()->locateKey(place->id);
    } catch (const Error& e) {
        prompter().error(e.message());
    }
}

void Tfrm_khinfo::cut() {
    // Cutting only remembers the ids and changes nothing in the database, so the user can move to
    // another level before pasting. A new cut replaces the previous one.
    m_cut.clear();
    for (const QString& id : grid()->selectedValues(QStringLiteral("ID"))) m_cut << id.toInt();
}

void Tfrm_khinfo::paste() {
    if (refuseViewOnly(unit_text::noRight)) return;
    if (m_cut.isEmpty()) return;
    const int row = grid()->currentRow();
    // The target is the parent code of the current row, so the units land beside that row and not
    // under it. An empty list has no row to ask, and the level shown is used.
    const QString target = row >= 0 ? grid()->value(row, QStringLiteral("dw_sjbm")).toString() : levelCode();
    if (!runFlow([&] {
        moveUnits(currentSession().db, m_cut, target);
    }))
        return;
    // Emptied only after a successful move; after a failure the cut units remain and can be pasted
    // again.
    m_cut.clear();
    refresh();
}

void Tfrm_khinfo::importUnits() {
    if (refuseViewOnly(unit_text::noRight)) return;
    const int row = grid()->currentRow();
    if (row < 0 || !importWindow()) return;
    // Imported units go beside the current row, under its parent, as with paste(). The list is
    // read again only if rows were imported.
    if (importWindow()(grid()->value(row, QStringLiteral("dw_sjbm")).toString(), this)) refresh();
}

void Tfrm_khinfo::enableChoose() {
    m_picking = true;
    m_actions[Choose]->setVisible(true);
    m_actions[Choose]->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    m_actions[Choose]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut context works through the widget that holds the action, so it is added to the
    // window itself; Ctrl+Enter then works wherever the focus is inside it.
    addAction(m_actions[Choose]);
}

// Returns 0 when no row is current, the same value the authorisation picker below uses for a
// cancelled choice.
int Tfrm_khinfo::chosenId() const { return grid()->currentRow() >= 0 ? grid()->currentKey().toInt() : 0; }

void Tfrm_khinfo::keyPressEvent(QKeyEvent* event) {
    // Escape climbs one level; at the top it closes as usual.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && depth() > 0) {
        goBack();
        return;
    }
    GridScreen::keyPressEvent(event);
}

// "客户资料" (K) and "供应商资料" (G) open the window for their type.
static const bool qmx_unit_windows = [] {
    // Runs once during static initialisation; the bool exists only to trigger it. The action's
    // argument becomes the unit type, which lets several menu entries share this one class.
    Actions::setWindowFactory(QStringLiteral("Tfrm_khinfo"), [](const ActionContext& c) -> QWidget* {
        return new Tfrm_khinfo(c.def.arg, c.parent);
    });
    // The authorisation window grants a unit chosen in this list.
    Tfrm_jbxxsq::setPicker(GrantKindUnit(), [](QWidget* parent) {
        Tfrm_khinfo list(QString(), parent);
        list.enableChoose();
        // The id is read while the list still exists, as it comes from the grid's current row.
        return execModal(&list) == QDialog::Accepted ? list.chosenId() : 0;
    });
    return true;
}();

} // namespace qmx
