// The common part of the business history (经营历程) and drafts (业务草稿) windows: documents of
// every family in one grid, opened in their own windows and changed through their own flows.
#pragma once
#include "app/documentoverview.h"
#include "framework/reportscreen.h"

namespace qmx {

class OverviewScreen : public ReportScreen {
    Q_OBJECT
public:
    OverviewScreen(const QString& screenName, const QString& caption, QWidget* parent = nullptr);

protected:
    // The columns 单据编号, 单据类型, 单位编号, 单位名称, 登记日期, 备注 (and 选择 with ticks).
    void setOverviewColumns(bool ticks);
    // Adds a command to the toolbar before 打印.
    QAction* addCommand(const QString& text, std::function<void()> run);
    // Opens the current document in its window ("查看" view only, "修改" editable); "没有要编辑
    // 的单据" on an empty list; a type without a window is named. True when the window ended
    // with OK.
    bool openCurrent(const QString& mode);
    // Runs the action on the current document after the refusal check and, with a question,
    // the confirmation; on success shows `done` and reads the rows again.
    void runOnCurrent(ListedAction action, const QString& question, const QString& done);
    void showEvent(QShowEvent* event) override;

private:
    bool m_focused = false;
};

} // namespace qmx
