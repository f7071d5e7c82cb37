// Grid behaviours on top of the core field-settings and layout-file functions.
#include "framework/gridsettings.h"
#include "app/startup.h"
#include "app/fieldsettings.h"
#include "app/gridlayout.h"
#include "framework/datagrid.h"
#include "framework/frm_sfields.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include <QHeaderView>
#include <algorithm>

namespace qmx {

void ApplyFieldSettings(const QString& screen, const QString& operatorName, DataGrid* grid) {
    const QList<FieldSetting> stored = LoadFieldSettings(currentSession().db, operatorName, screen);
    QueryModel* model = grid->queryModel();
    for (int c = 0; c < model->columnCount(); ++c) {
        const auto s = FindFieldSetting(stored, model->column(c).field);
        if (!s) continue;
        grid->setColumnHidden(c, !s->visible);
        grid->setColumnCaption(c, s->title);
        if (s->width > 0) {
            model->setWidth(c, s->width);
            if (s->visible) grid->setColumnWidth(c, s->width);
        }
    }
    grid->setFooterVisible(model->hasSums());
}

namespace {
// The grid's columns as rows to store, in the shown order.
QList<FieldSetting> columnSettings(const DataGrid* grid) {
    QList<FieldSetting> columns;
    for (const GridColumn& c : grid->columns()) columns << FieldSetting{0, c.field, c.caption, c.width, c.visible, 0};
    return columns;
}
} // namespace

void RegisterFieldScreen(const QString& screen, const QString& caption, DataGrid* grid) {
    try {
        SeedFieldScreen(currentSession().db, screen, caption, columnSettings(grid));
    } catch (const Error&) {
        // Another workstation holding the write lock must not keep the screen from opening;
        // the next opening registers it.
    }
}

void SaveFieldSettings(const QString& screen, DataGrid* grid) {
    const QString op = currentOperatorName();
    if (op.isEmpty()) return;
    StoreFieldSettings(currentSession().db, op, screen, columnSettings(grid));
}

bool RebuildGridFromSettings(const QString& screen, const QString& operatorName, DataGrid* grid) {
    const QList<FieldSetting> stored = LoadFieldSettings(currentSession().db, operatorName, screen);
    QueryModel* model = grid->queryModel();
    if (stored.size() != model->columnCount()) return false;
    QList<GridColumn> columns;
    for (const FieldSetting& s : stored) {
        const int old = model->columnOf(s.field);
        GridColumn c = old >= 0 ? model->column(old) : GridColumn{};
        c.field = s.field;
        c.caption = s.title;
        c.visible = s.visible;
        c.width = s.width > 0 ? s.width : c.width;
        c.sum = model->isNumericField(s.field);
        columns << c;
    }
    grid->setColumns(columns);
    return true;
}

bool OpenFieldSettings(const QString& screen, DataGrid* grid, QWidget* parent) {
    const QString op = currentOperatorName();
    if (op.isEmpty()) return false;
    if (grid && LoadFieldSettings(currentSession().db, op, screen).isEmpty())
        StoreFieldSettings(currentSession().db, op, screen, columnSettings(grid));
    Tfrm_sfields window(currentSession().db, screen, op, parent);
    if (execModal(&window) != QDialog::Accepted) return false;
    if (grid) ApplyFieldSettings(screen, op, grid);
    return true;
}

QString GridLayoutSection(const DataGrid* grid) {
    QString name = QString::fromLatin1(grid->metaObject()->className());
    name = name.mid(name.lastIndexOf(u':') + 1);
    return grid->objectName().isEmpty() ? name : name + u'_' + grid->objectName();
}

bool SaveGridLayout(const QString& screen, DataGrid* grid) {
    const QueryModel* model = grid->queryModel();
    const QHeaderView* header = grid->horizontalHeader();
    GridLayout layout;
    for (int c = 0; c < model->columnCount(); ++c) {
        GridLayout::Column col;
        col.field = model->column(c).field;
        col.position = header->visualIndex(c);
        col.visible = !grid->isColumnHidden(c);
        col.width = col.visible ? grid->columnWidth(c) : model->column(c).width;
        layout.columns << col;
    }
    layout.sortField = model->sortField();
    layout.sortDescending = model->sortOrder() == Qt::DescendingOrder;
    layout.rowHeight = grid->rowHeightPixels();
    try {
        WriteGridLayout(GridLayoutFile(screen, currentOperatorName()), GridLayoutSection(grid), layout);
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool RestoreGridLayout(const QString& screen, DataGrid* grid) {
    const GridLayout layout = ReadGridLayout(GridLayoutFile(screen, currentOperatorName()), GridLayoutSection(grid));
    if (layout.columns.isEmpty()) return false;
    QueryModel* model = grid->queryModel();
    QHeaderView* header = grid->horizontalHeader();
    QList<GridLayout::Column> ordered = layout.columns;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.position < b.position; });
    int next = 0;
    for (const GridLayout::Column& col : ordered) {
        const int c = model->columnOf(col.field);
        if (c < 0) continue;
        header->moveSection(header->visualIndex(c), std::min(next++, header->count() - 1));
        if (col.width > 0) {
            model->setWidth(c, col.width);
            grid->setColumnWidth(c, col.width);
        }
        grid->setColumnHidden(c, !col.visible);
    }
    if (!layout.sortField.isEmpty() && (model->columnOf(layout.sortField) >= 0 || model->fieldIndex(layout.sortField) >= 0))
        grid->sortBy(layout.sortField, layout.sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (layout.rowHeight > 0) grid->setRowHeight(layout.rowHeight);
    return true;
}

void GridFooterSums(DataGrid* grid) { grid->setFooterVisible(true); }

QStringList SelectedValues(const DataGrid* grid, const QString& field) { return grid->selectedValues(field); }

} // namespace qmx
