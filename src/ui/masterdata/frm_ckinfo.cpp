// Warehouse list and editor.
#include "masterdata/frm_ckinfo.h"
#include "app/rights.h"
#include "app/startup.h"
#include "masterdata/refdata.h"
#include "platform/prompter.h"
#include <QToolBar>

namespace qmx {

// Sets up the warehouse list and its editor, and lets other windows use the list to pick a
// warehouse. The operator's level is read once at construction, and canModify applies it both to
// the editors opened and to deletion. A picking window calls enableChoose before showing the list,
// and reads chosenId after it closed with OK.
Tfrm_ckdj::Tfrm_ckdj(const QVariant& key, QWidget* parent)
    : RecordEditor(key, QStringLiteral("仓库资料登记"), parent) {
    setObjectName(QStringLiteral("frm_ckdj"));
    setSavedMessage(refdata_text::saved);
    showKey(&TJC_CKINFO::ID, QStringLiteral("ID："));
    bind(&TJC_CKINFO::CK_NO, QStringLiteral("仓库编号："));
    bind(&TJC_CKINFO::CK_MC, QStringLiteral("仓库名称："));
    bind(&TJC_CKINFO::CK_BZ, QStringLiteral("备    注："));
    bind(&TJC_CKINFO::ck_jsf, QStringLiteral("计算仓"));
    loadRecord();
}

Tfrm_ckinfo::Tfrm_ckinfo(QWidget* parent)
    : RefListScreen(QStringLiteral("frm_ckinfo"), QStringLiteral("仓库资料"), parent),
      m_level(currentSession().level(Level::Warehouses)) {
    setQuery(warehouseListQuery());
    setColumns({{"ID", "ID", 50},
                {"CK_NO", "仓库编号", 80},
                {"CK_MC", "仓库名称", 160},
                {"CK_BZ", "备注", 200},
                {.field = "ck_jsf", .caption = "计算否", .width = 60, .check = true}});
    // A factory is used instead of the plain editor type so that an operator below level 2 can
    // still open a record, but read-only.
    setEditor([this](const QVariant& key) -> EditorDialog* {
        auto* e = new Tfrm_ckdj(key, this);
        if (!canModify()) e->setReadOnly(true);
        return e;
    });
    setDeleteFunction(deleteWarehouse, refdata_text::confirmDeleteWarehouse);
}

void Tfrm_ckinfo::deleteRecord() {
    if (!canModify()) {
        prompter().message(refdata_text::noRightToDelete, refdata_text::caption);
        return;
    }
    RefListScreen::deleteRecord();
}

void Tfrm_ckinfo::enableChoose() {
    QAction* a = new QAction(QStringLiteral("选择"), this);
    // Both keys are listed because Qt tells the main Enter key (Key_Return) from the one on the
    // keypad (Key_Enter).
    a->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    toolBar()->insertAction(action(Add), a);
    connect(a, &QAction::triggered, this, &Tfrm_ckinfo::choose);
}

// An empty list stays open, since there would be no row for chosenId to read.
void Tfrm_ckinfo::choose() {
    if (grid()->rowCount() > 0) accept();
}

// Gives 0 when the current key is not a number.
int Tfrm_ckinfo::chosenId() const { return grid()->currentKey().toInt(); }

} // namespace qmx
