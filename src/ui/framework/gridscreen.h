// Common part of the list and report screens: a toolbar, one DataGrid with the operator's field
// settings, a status line with the row position, print and export through the screen hooks.
#pragma once
#include "framework/datagrid.h"
#include <QDialog>

class QLabel;
class QToolBar;
class QVBoxLayout;

namespace qmx {

// The frame of the grid windows: a text-only toolbar, a layout for filter panels and the main
// widget taking the height, in the screen's layout (returned, for a status line below).
QVBoxLayout* buildScreenFrame(QDialog* screen, QToolBar** toolBar, QVBoxLayout** top, QWidget* main);

class GridScreen : public QDialog {
    Q_OBJECT
public:
    // screenName is the window's component name ("frm_ckinfo"): field settings and layout
    // files are kept under it.
    GridScreen(const QString& screenName, const QString& caption, QWidget* parent = nullptr);

    const QString& screenName() const { return m_screenName; }
    DataGrid* grid() const { return m_grid; }
    QToolBar* toolBar() const { return m_toolBar; }
    QLabel* statusLabel() const { return m_status; }
    // The grid's pop-up entry "字段设置" (the column chooser).
    QAction* fieldSettingsAction() const { return m_settings; }

    // Reads the rows again (keeps sort, filter and the current key). A database error is shown,
    // not raised; returns the number of rows, or -1 after an error.
    virtual int refresh();
    // "打印" / "导出": the grid as shown, through screenHooks().printGrid / exportGrid.
    virtual void printGrid();
    virtual void exportGrid();

protected:
    // --- declarations ---
    // Columns of the grid; the logged-in operator's field settings are applied at once.
    void setColumns(const QList<GridColumn>& columns);
    // The rows come from a statement a core function builds (once, or anew for each read), or
    // from a core function that runs its own query.
    void setQuery(const ListQuery& query) { m_grid->setQuery(query); }
    void setQuery(std::function<ListQuery()> build) { m_grid->setQuery(std::move(build)); }
    void setSource(std::function<QSqlQuery()> source) { m_grid->setSource(std::move(source)); }
    // A read that may take long shows the wait window with this text ("正在统计"); empty: none.
    void setWaitText(const QString& text) { m_waitText = text; }
    void setKeyField(const QString& field) { m_grid->setKeyField(field); }

    // Adds a toolbar button.
    QAction* addToolAction(const QString& text, std::function<void()> run,
                           const QKeySequence& shortcut = QKeySequence());
    // Layout between the toolbar and the grid, for filter panels.
    QVBoxLayout* topArea() const { return m_top; }
    // Puts `side` (a tree, a search panel) left or right of the grid in a splitter; the grid takes
    // the extra width.
    enum class Side { Left, Right };
    void placeBesideGrid(QWidget* side, Side where, int sideWidth, int gridWidth);

    void updateStatus();
    // Closing stores the operator's field settings for the screen.
    void done(int result) override;
    // The rows are read when the screen is first shown, unless read before.
    void showEvent(QShowEvent* event) override;

private:
    QString m_screenName;
    DataGrid* m_grid;
    QToolBar* m_toolBar;
    QLabel* m_status;
    QVBoxLayout* m_top;
    QAction* m_settings;
    QString m_waitText;
    bool m_closed = false;
};

} // namespace qmx
