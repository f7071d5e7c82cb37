// Business history and drafts: shared grid, opening and guarded actions.
#include "app/overviewscreen.h"
#include "app/opendocument.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "platform/prompter.h"
#include <QToolBar>

namespace qmx {

namespace {
const QString kNoRow = QStringLiteral("没有要编辑的单据");
} // namespace

OverviewScreen::OverviewScreen(const QString& screenName, const QString& caption, QWidget* parent)
    : ReportScreen(screenName, caption, parent) {
    setKeyField(QStringLiteral("rowkey"));
    // Lists of documents, not figures to work out: no "正在统计".
    setWaitText(QString());
    resize(1000, 600);
}

void OverviewScreen::showEvent(QShowEvent* event) {
    ReportScreen::showEvent(event);
    // The clerk goes on with the keyboard in the list (arrows, Enter to open), also when the
    // window was moved into a tab after it was built.
    if (!m_focused) grid()->setFocus(Qt::OtherFocusReason);
    m_focused = true;
}

void OverviewScreen::setOverviewColumns(bool ticks) {
    QList<GridColumn> columns{{"djbh", "单据编号", 120}, {"lxmc", "单据类型", 100}, {"dw_no", "单位编号", 90},
                              {"dw_mc", "单位名称", 180}, {"djrq", "登记日期", 90},  {"bz", "备注", 200}};
    if (ticks) columns.append({.field = "chk", .caption = "选择", .width = 40, .check = true});
    setColumns(columns);
}

QAction* OverviewScreen::addCommand(const QString& text, std::function<void()> run) {
    QAction* a = addToolAction(text, std::move(run));
    toolBar()->insertAction(action(Print), a);
    return a;
}

bool OverviewScreen::openCurrent(const QString& mode) {
    const int row = grid()->currentRow();
    if (row < 0) {
        prompter().message(kNoRow, QStringLiteral("提示"));
        return false;
    }
    const int djlx = grid()->value(row, QStringLiteral("djlx")).toInt();
    if (!IsOpenableDocumentType(DocType(djlx))) {
        prompter().message(overview_text::notHandled.arg(grid()->value(row, QStringLiteral("lxmc")).toString(), mode),
                           QStringLiteral("提示"));
        return false;
    }
    bool ok = false;
    runFlow([&] { ok = OpenDocument(currentSession(), DocType(djlx), grid()->value(row, QStringLiteral("id")).toInt(), mode); });
    return ok;
}

void OverviewScreen::runOnCurrent(ListedAction action, const QString& question, const QString& done) {
    const int row = grid()->currentRow();
    if (row < 0) {
        prompter().message(kNoRow, QStringLiteral("提示"));
        return;
    }
    const int djlx = grid()->value(row, QStringLiteral("djlx")).toInt();
    const int id = grid()->value(row, QStringLiteral("id")).toInt();
    const QString refusal = ListedActionRefusal(currentSession(), action, djlx);
    if (!refusal.isEmpty()) {
        prompter().message(refusal, QStringLiteral("提示"));
        return;
    }
    if (!question.isEmpty() && !prompter().confirm(question, QStringLiteral("提示"))) return;
    const bool ok = runFlow([&] { RunListedAction(currentSession(), action, djlx, id); });
    // Also after a refusal: the list may show a state another workstation has changed since.
    refresh();
    if (ok) prompter().message(done, QStringLiteral("提示"));
}

} // namespace qmx
