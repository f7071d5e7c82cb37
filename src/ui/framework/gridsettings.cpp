// Grid behaviours on top of the core field-settings and layout-file functions.
#include "framework/gridsettings.h"
#include "app/startup.h"
#include "app/fieldsettings.h"
#include "app/gridlayout.h"
#include "framework/datagrid.h"
#include "framework/frm_sfields.h"
#include "framework/linesgrid.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include <QHeaderView>
#include <algorithm>
#include <functional>
#include <optional>

namespace qmx {

namespace {

// What the settings and layout functions read and set on a grid, so that the list grids and the
// lines grids of the document windows share them.
struct GridColumnsAccess {
    // Not owned. The functions below hold plain pointers to the same grid or to its model, so an
    // access object must not outlive the grid.
    QTableView* view;
    std::function<int()> count;
    // Takes the logical column index, as do show and hiddenWidth; settings is the one that follows
    // the shown order.
    std::function<QString(int)> field;
    // The columns as stored: in shown order, with the current title, width and visibility.
    std::function<QList<FieldSetting>()> settings;
    // Title, width (kept when 0) and visibility of a column.
    std::function<void(int, const QString&, int, bool)> show;
    // The width a hidden column keeps.
    std::function<int(int)> hiddenWidth;
};

GridColumnsAccess accessOf(DataGrid* grid) {
    QueryModel* model = grid->queryModel();
    return {grid,
            [model] { return model->columnCount(); },
            [model](int c) { return model->column(c).field; },
            [grid] {
                QList<FieldSetting> out;
                // The first and last members of a FieldSetting stay 0 here; the place in the list
                // is what carries the column's order.
                for (const GridColumn& c : grid->columns()) out << FieldSetting{0, c.field, c.caption, c.width, c.visible, 0};
                return out;
            },
            [grid, model](int c, const QString& title, int width, bool visible) {
                grid->setColumnHidden(c, !visible);
                grid->setColumnCaption(c, title);
                if (width > 0) {
                    // The width goes to the model as well as to the view, because layoutOf asks
                    // the model for the width of a hidden column.
                    model->setWidth(c, width);
                    grid->setColumnWidth(c, width);
                }
            },
            [model](int c) { return model->column(c).width; }};
}

GridColumnsAccess accessOf(LinesGrid* grid) {
    LinesModel* model = grid->linesModel();
    return {grid,
            [model] { return model->columnCount(); },
            [model](int c) { return model->columns().at(c).field; },
            [grid, model] {
                QList<FieldSetting> out;
                const QHeaderView* header = grid->horizontalHeader();
                // Walks the visual positions and maps each to its logical column, so a dragged
                // column is listed where the clerk sees it: with columns A, B, C and C dragged to
                // the front, the list is C, A, B.
                for (int v = 0; v < header->count(); ++v) {
                    const int c = header->logicalIndex(v);
                    const bool visible = !grid->isColumnHidden(c);
                    // The view reports 0 for a hidden column. The model's width is taken instead,
                    // so that the column has a usable width when it is shown again.
                    out << FieldSetting{0, model->columns().at(c).field, model->captionOf(c),
                                        visible ? grid->columnWidth(c) : model->columns().at(c).width, visible, 0};
                }
                return out;
            },
            [grid](int c, const QString& title, int width, bool visible) { grid->setColumnLook(c, title, width, visible); },
            [model](int c) { return model->columns().at(c).width; }};
}

// Ignores case, so a stored WP_NO finds the column wp_no. Gives -1 for a field the grid does not
// have, which restoreColumns skips.
int columnOf(const GridColumnsAccess& g, const QString& field) {
    for (int c = 0; c < g.count(); ++c)
        if (g.field(c).compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// Lets restoreColumns hand the present title back to show, which always sets one: a layout made by
// layoutOf carries no titles.
QString currentTitle(const GridColumnsAccess& g, int c) {
    return g.view->model()->headerData(c, Qt::Horizontal).toString();
}

// Runs over the grid's columns, so a column without a stored row keeps its look and a stored row
// without a column is ignored. The stored order is not applied here; RebuildGridFromSettings does
// that.
void applySettings(const QString& screen, const QString& operatorName, const GridColumnsAccess& g) {
    const QList<FieldSetting> stored = LoadFieldSettings(currentSession().db, operatorName, screen);
    for (int c = 0; c < g.count(); ++c)
        if (const auto s = FindFieldSetting(stored, g.field(c))) g.show(c, s->title, s->width, s->visible);
}

// A null g means there is no grid: nothing is stored beforehand and apply is not called. Otherwise
// apply gets the same operator name the window was opened with.
bool openSettings(const QString& screen, const GridColumnsAccess* g, QWidget* parent,
                  const std::function<void(const QString&)>& apply) {
    const QString op = currentOperatorName();
    if (op.isEmpty()) return false;
    // An operator without rows for the screen starts from the grid as it stands.
    if (g && LoadFieldSettings(currentSession().db, op, screen).isEmpty())
        StoreFieldSettings(currentSession().db, op, screen, g->settings());
    Tfrm_sfields window(currentSession().db, screen, op, parent);
    // Cancelling ends here, before apply, so the grid keeps its look.
    if (execModal(&window) != QDialog::Accepted) return false;
    if (g) apply(op);
    return true;
}

// Lists the columns in logical order with their visual index as position, so a reader has to sort
// by position first. The sort and the row height are left unset; SaveGridLayout for a list grid
// adds them.
GridLayout layoutOf(const GridColumnsAccess& g) {
    const QHeaderView* header = g.view->horizontalHeader();
    GridLayout layout;
    for (int c = 0; c < g.count(); ++c) {
        GridLayout::Column col;
        col.field = g.field(c);
        col.position = header->visualIndex(c);
        col.visible = !g.view->isColumnHidden(c);
        col.width = col.visible ? g.view->columnWidth(c) : g.hiddenWidth(c);
        layout.columns << col;
    }
    return layout;
}

// An Error raised while the file is being worked out or written becomes false; other exceptions
// pass through.
bool writeLayout(const QString& screen, const QTableView* view, const GridLayout& layout) {
    try {
        WriteGridLayout(GridLayoutFile(screen, currentOperatorName()), GridLayoutSection(view), layout);
        return true;
    } catch (const Error&) {
        return false;
    }
}

GridLayout readLayout(const QString& screen, const QTableView* view) {
    return ReadGridLayout(GridLayoutFile(screen, currentOperatorName()), GridLayoutSection(view));
}

// Column order, widths and visibility of a stored layout.
void restoreColumns(const GridColumnsAccess& g, const GridLayout& layout) {
    QHeaderView* header = g.view->horizontalHeader();
    QList<GridLayout::Column> ordered = layout.columns;
    // The places are filled from left to right, because moveSection shifts the sections between
    // the old and the new place; those already set on the left stay put. Columns with equal
    // positions keep the order of the file.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.position < b.position; });
    int next = 0;
    for (const GridLayout::Column& col : ordered) {
        const int c = columnOf(g, col.field);
        if (c < 0) continue;
        // next counts only the fields found, so a field gone from the grid leaves no gap:
        // positions 0, 1, 2 with the middle one unknown fill places 0 and 1. Columns missing from
        // the layout end up behind them. The upper bound keeps the target inside the header when a
        // field is listed twice.
        header->moveSection(header->visualIndex(c), std::min(next++, header->count() - 1));
        g.show(c, currentTitle(g, c), col.width, col.visible);
    }
}

} // namespace

void ApplyFieldSettings(const QString& screen, const QString& operatorName, DataGrid* grid) {
    applySettings(screen, operatorName, accessOf(grid));
    grid->setFooterVisible(grid->queryModel()->hasSums());
}

void ApplyFieldSettings(const QString& screen, const QString& operatorName, LinesGrid* grid) {
    applySettings(screen, operatorName, accessOf(grid));
}

void RegisterFieldScreen(const QString& screen, const QString& caption, DataGrid* grid) {
    try {
        SeedFieldScreen(currentSession().db, screen, caption, accessOf(grid).settings());
    } catch (const Error&) {
        // Another workstation holding the write lock must not keep the screen from opening;
        // the next opening registers it.
    }
}

void SaveFieldSettings(const QString& screen, DataGrid* grid) {
    const QString op = currentOperatorName();
    if (op.isEmpty()) return;
    StoreFieldSettings(currentSession().db, op, screen, accessOf(grid).settings());
}

bool RebuildGridFromSettings(const QString& screen, const QString& operatorName, DataGrid* grid) {
    const QList<FieldSetting> stored = LoadFieldSettings(currentSession().db, operatorName, screen);
    QueryModel* model = grid->queryModel();
    // Only the numbers are compared, not the names. A stored field the grid does not have starts
    // from an empty GridColumn below.
    if (stored.size() != model->columnCount()) return false;
    QList<GridColumn> columns;
    for (const FieldSetting& s : stored) {
        const int old = model->columnOf(s.field);
        // The old column is copied whole, so whatever is not among the five members set below
        // carries over.
        GridColumn c = old >= 0 ? model->column(old) : GridColumn{};
        c.field = s.field;
        c.caption = s.title;
        c.visible = s.visible;
        // A stored width of 0 keeps the old one: 0 over 120 gives 120, while 80 over 120 gives 80.
        c.width = s.width > 0 ? s.width : c.width;
        c.sum = model->isNumericField(s.field);
        columns << c;
    }
    grid->setColumns(columns);
    return true;
}

bool OpenFieldSettings(const QString& screen, DataGrid* grid, QWidget* parent) {
    // accessOf reads the grid's model at once, so it is not called for a null grid. The optional
    // lives until openSettings returns, which works on a pointer into it.
    const std::optional<GridColumnsAccess> g = grid ? std::optional(accessOf(grid)) : std::nullopt;
    // Goes through ApplyFieldSettings rather than applySettings so that the footer is settled
    // again as well.
    return openSettings(screen, g ? &*g : nullptr, parent, [&](const QString& op) { ApplyFieldSettings(screen, op, grid); });
}

bool OpenFieldSettings(const QString& screen, LinesGrid* grid, QWidget* parent) {
    // The grid must not be null here, unlike in the overload for list grids.
    const GridColumnsAccess g = accessOf(grid);
    return openSettings(screen, &g, parent, [&](const QString& op) { applySettings(screen, op, g); });
}

QString GridLayoutSection(const QTableView* grid) {
    QString name = QString::fromLatin1(grid->metaObject()->className());
    // Drops the namespace: qmx::LinesGrid becomes LinesGrid. Without a colon lastIndexOf gives -1
    // and the whole name is kept.
    name = name.mid(name.lastIndexOf(u':') + 1);
    return grid->objectName().isEmpty() ? name : name + u'_' + grid->objectName();
}

bool SaveGridLayout(const QString& screen, DataGrid* grid) {
    GridLayout layout = layoutOf(accessOf(grid));
    const QueryModel* model = grid->queryModel();
    layout.sortField = model->sortField();
    layout.sortDescending = model->sortOrder() == Qt::DescendingOrder;
    layout.rowHeight = grid->rowHeightPixels();
    return writeLayout(screen, grid, layout);
}

bool SaveGridLayout(const QString& screen, LinesGrid* grid) {
    return writeLayout(screen, grid, layoutOf(accessOf(grid)));
}

bool RestoreGridLayout(const QString& screen, DataGrid* grid) {
    const GridLayout layout = readLayout(screen, grid);
    // A layout without columns counts as nothing stored, and the grid has not been touched yet.
    if (layout.columns.isEmpty()) return false;
    restoreColumns(accessOf(grid), layout);
    QueryModel* model = grid->queryModel();
    // The stored sort is used only while the model still knows its field, through either lookup;
    // otherwise the present sort stays.
    if (!layout.sortField.isEmpty() && (model->columnOf(layout.sortField) >= 0 || model->fieldIndex(layout.sortField) >= 0))
        grid->sortBy(layout.sortField, layout.sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (layout.rowHeight > 0) grid->setRowHeight(layout.rowHeight);
    return true;
}

bool RestoreGridLayout(const QString& screen, LinesGrid* grid) {
    const GridLayout layout = readLayout(screen, grid);
    if (layout.columns.isEmpty()) return false;
    restoreColumns(accessOf(grid), layout);
    return true;
}

void GridFooterSums(DataGrid* grid) { grid->setFooterVisible(true); }

QStringList SelectedValues(const DataGrid* grid, const QString& field) { return grid->selectedValues(field); }

} // namespace qmx
