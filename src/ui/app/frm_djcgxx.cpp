// Business drafts window.
#include "app/frm_djcgxx.h"
#include "app/actions.h"

namespace qmx {

// Shows the business drafts for the action "act_ywcg" and lets the clerk edit, delete or audit the
// current one; activating a row does the same as the edit button.
QMX_ACTION_WINDOW("act_ywcg", windowOf<Tfrm_djcgxx>());

Tfrm_djcgxx::Tfrm_djcgxx(QWidget* parent) : OverviewScreen(QStringLiteral("frm_djcgxx"), QStringLiteral("业务草稿"), parent) {
    addCommand(QStringLiteral("编辑.&E"), [this] { edit(); });
    addCommand(QStringLiteral("删除"), [this] { remove(); });
    addCommand(QStringLiteral("审核"), [this] { audit(); });
    setOverviewColumns(false);
    setQuery(DraftsQuery());
    grid()->setTitleClickOpensDialog(true);
    connect(grid(), &DataGrid::rowActivated, this, [this] { edit(); });
    refresh();
}

void Tfrm_djcgxx::edit() {
    openCurrent(QStringLiteral("修改"));
    // The draft may have changed while it was open, so edit() refreshes the list afterwards.
    refresh();
}

void Tfrm_djcgxx::remove() {
    runOnCurrent(ListedAction::Delete, QStringLiteral("删除当前记录吗?"), QStringLiteral("删除成功!!!"));
}

void Tfrm_djcgxx::audit() { runOnCurrent(ListedAction::Audit, QString(), QStringLiteral("处理成功")); }

} // namespace qmx
