// Operator management window (业务员管理).
#include "app/frm_yhy.h"
#include "app/frm_jbxxsq.h"
#include "app/frm_yhydj.h"
#include "app/frm_yhyqx.h"
#include "app/kh_yhyinfo.h"
#include "app/operators.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include <QToolBar>

namespace qmx {

namespace {
// Lists the operators and opens the windows for their entry, rights and authorisations. The
// constructor gives the ListScreen base its query, key field, columns, editor and deleter; the
// overrides for editing and deleting put their own refusals in front and then leave the work to
// the base. Adding is done here in full, because one entry window can save several operators in a
// row.
const QString kCaption = QStringLiteral("提示");
} // namespace

Tfrm_yhy::Tfrm_yhy(QWidget* parent) : ListScreen(QStringLiteral("frm_yhy"), QStringLiteral("业务员管理"), parent) {
    setQuery(OperatorListQuery());
    setKeyField(QStringLiteral("autoid"));
    setColumns({{"kh_no", "编号", 60},
                {"kh_xm", "业务员", 120},
                {"kh_lxdw", "联系电话", 160},
                {.field = "kh_isczy", .caption = "是否操作员", .width = 80, .check = true}});
    setEditor<Tfrm_yhydj>();
    setDeleter([](Tdm& db, const QVariant& key) { DeleteOperator(db, key.toInt()); },
               QStringLiteral("是否删除当前记录"), QStringLiteral("删除成功!!!"));

    action(Add)->setText(QStringLiteral("新增.&A"));
    action(Edit)->setText(QStringLiteral("编辑.&E"));
    action(Delete)->setText(QStringLiteral("删除.&D"));
    action(Export)->setText(QStringLiteral("导出EXCEL"));
    action(Close)->setText(QStringLiteral("退出.&Q"));
    // This window has no refresh or find button; Ctrl+F on the grid still finds.
    action(Refresh)->setVisible(false);
    action(Find)->setVisible(false);

    m_rights = addToolAction(QStringLiteral("权限"), [this] { openRights(); });
    m_grants = addToolAction(QStringLiteral("基本信息授权"), [this] { openGrants(); });
    // Both actions go directly before Close, so the order of these two calls gives rights,
    // authorisations, Close.
    toolBar()->insertAction(action(Close), m_rights);
    toolBar()->insertAction(action(Close), m_grants);

    // Alt + the marked letter presses the button, as the captions show.
    const std::pair<Action, QKeySequence> keys[] = {{Add, QKeySequence(Qt::ALT | Qt::Key_A)},
                                                     {Edit, QKeySequence(Qt::ALT | Qt::Key_E)},
                                                     {Delete, QKeySequence(Qt::ALT | Qt::Key_D)},
                                                     {Close, QKeySequence(Qt::ALT | Qt::Key_Q)}};
    for (const auto& [a, key] : keys) {
        QAction* act = action(a);
        // setShortcuts replaces the whole list, so the new key is added to a copy of the present
        // one; any shortcut the action already has stays in force.
        QList<QKeySequence> shortcuts = act->shortcuts();
        shortcuts << key;
        act->setShortcuts(shortcuts);
        // The keys work only while the focus is in the widget that holds the action or in a child
        // of it. Adding the action to this window below makes that the whole window.
        act->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(act);
    }
    resize(560, 420);
}

bool Tfrm_yhy::currentIsAdmin() const {
    // Without a current row the answer is false and no value is read, so callers that need a row
    // must test for one themselves.
    return grid()->currentRow() >= 0 && IsAdminNumber(grid()->currentValue(QStringLiteral("kh_no")).toString());
}

void Tfrm_yhy::addRecord() {
    // Declared outside the lambda so that the window outlives it. Only the construction runs
    // inside runFlow; when that fails, no window is shown.
    std::unique_ptr<Tfrm_yhydj> entry;
    if (!runFlow([&] {
        entry = std::make_unique<Tfrm_yhydj>(QVariant(), this);
    }))
        return;
    execModal(entry.get());
    // Read again however the entry window was closed, since it may have saved operators before a
    // cancel. With 5 rows the current row becomes 4; an empty list has none to set.
    if (refresh() > 0) grid()->setCurrentRow(grid()->rowCount() - 1);
}

void Tfrm_yhy::editRecord() {
    if (currentIsAdmin()) {
        prompter().message(QStringLiteral("管理员不能编辑!!!"), kCaption);
        return;
    }
    ListScreen::editRecord();
}

void Tfrm_yhy::deleteRecord() {
    // Tested first because currentIsAdmin is also false without a row, and the call would then go
    // on to the base.
    if (grid()->currentRow() < 0) {
        prompter().message(QStringLiteral("没有要删除的记录"), kCaption);
        return;
    }
    if (currentIsAdmin()) {
        prompter().message(QStringLiteral("管理员不能删除"), kCaption);
        return;
    }
    ListScreen::deleteRecord();
}

void Tfrm_yhy::printGrid() {
    // Does nothing when no print hook is set.
    if (const auto& print = screenHooks().printGrid) print(grid(), QStringLiteral("业务员打印"));
}

void Tfrm_yhy::openRights() {
    if (grid()->currentRow() < 0) return;
    // The window is built inside runFlow because its constructor raises an error when, for
    // example, the operator has been deleted meanwhile.
    runFlow([&] {
        Tfrm_yhyqx w(grid()->currentKey().toInt(), this);
        execModal(&w);
    });
}

void Tfrm_yhy::openGrants() {
    if (grid()->currentRow() < 0) return;
    runFlow([&] {
        Tfrm_jbxxsq w(grid()->currentKey().toInt(), this);
        execModal(&w);
    });
}

} // namespace qmx
