// DataGrid: the view, its footer row and its keyboard and title-click behaviour.
#include "framework/datagrid.h"
#include "app/startup.h"
#include "app/kortool.h"
#include "framework/titledialog.h"
#include "platform/tdm.h"
#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <set>

namespace qmx {

// The footer row under the rows: one cell per shown column, aligned with the title sections.
class GridFooter : public QWidget {
public:
    // The 12 points set here are the size from which paintEvent() shrinks a sum that is too wide.
    explicit GridFooter(DataGrid* grid) : QWidget(grid), m_grid(grid) {
        QFont f = font();
        f.setPointSize(12);
        setFont(f);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }
    // Only the height counts: updateGeometries() reserves it as the bottom margin, and
    // placeFooter() sets the width itself.
    QSize sizeHint() const override { return {0, fontMetrics().height() + 8}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QHeaderView* header = m_grid->horizontalHeader();
        const QueryModel* model = m_grid->queryModel();
        // Section positions are relative to the viewport; the footer starts at the frame.
        const int offset = m_grid->viewport()->geometry().left() - geometry().left();
        p.setPen(palette().color(QPalette::Mid));
        int firstShown = -1;
        // Runs in shown order, so firstShown becomes the leftmost visible column even after
        // columns were moved; c is the logical index the model works with.
        for (int v = 0; v < header->count(); ++v) {
            const int c = header->logicalIndex(v);
            if (header->isSectionHidden(c)) continue;
            // Noted before the test for cells out of view, so the label scrolls away with its
            // column instead of jumping to the next one.
            if (firstShown < 0) firstShown = c;
            // With a frame of 1 and row numbers 30 wide, the viewport starts at 31 and the footer
            // at 1; offset is 30, and a column at viewport position 0 is drawn from 30.
            const QRect cell(offset + header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
            if (cell.right() < 0 || cell.left() > width()) continue;
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(cell.topRight(), cell.bottomRight());
            QString text = model->sumText(c);
            Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
            // The label gives way when the first shown column has a sum of its own.
            if (text.isEmpty() && c == firstShown) {
                text = QStringLiteral("合计");
                align = Qt::AlignLeft | Qt::AlignVCenter;
            }
            if (text.isEmpty()) continue;
            // A sum wider than its column is drawn smaller rather than cut.
            const QRect inner = cell.adjusted(3, 0, -3, 0);
            QFont f = font();
            // Goes down one point at a time and stops at 7, even if the text is still too wide
            // there.
            while (f.pointSize() > 7 && QFontMetrics(f).horizontalAdvance(text) > inner.width())
                f.setPointSize(f.pointSize() - 1);
            p.setFont(f);
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(inner, int(align), text);
        }
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
    }

private:
    DataGrid* m_grid;
};

// Title row whose sort arrow points the way the rows run: up while ascending, down while
// descending. QHeaderView hands the style the opposite marker, which the style draws as an arrow
// pointing against the order.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        // None means that the base call found this section is not the sorted one, so it stays
        // without an arrow.
        if (option->sortIndicator != QStyleOptionHeader::None)
            option->sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortUp
                                                                               : QStyleOptionHeader::SortDown;
    }
};

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), m_model(new QueryModel(this)) {
    // Replaces the default header, so it must come before the header settings and connections
    // below, which would otherwise be lost with the old one.
    setHorizontalHeader(new GridHeader(this));
    // Creates the selection model that is connected further down; setting a model again would
    // replace it and drop that connection.
    setModel(m_model);
    m_footer = new GridFooter(this);
    m_footer->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    // Fixed row heights keep tens of thousands of rows fast.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        m_model->setWidth(c, size);
        m_footer->update();
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &QueryModel::sumsChanged, m_footer, qOverload<>(&QWidget::update));
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
    // Removing a row above the current one shifts its number, say from 5 to 4, while the current
    // cell stays the same, so the selection model reports nothing and the number is announced
    // here.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { emit currentRowChanged(currentRow()); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit rowActivated(index.row());
    });

    auto* dialog = new QAction(QStringLiteral("对话框"), this);
    dialog->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // The shortcut works only while this grid has the focus, so two grids in one window do not
    // compete for it.
    dialog->setShortcutContext(Qt::WidgetShortcut);
    connect(dialog, &QAction::triggered, this, [this] {
        // The current column; on an empty list the column the dialog last worked on.
        int c = currentIndex().isValid() ? currentIndex().column() : m_dialogColumn;
        // Falls back to the leftmost section. With no columns at all this yields -1, which
        // openTitleDialog() ignores.
        if (c < 0 || c >= m_model->columnCount()) c = horizontalHeader()->logicalIndex(0);
        openTitleDialog(c);
    });
    addAction(dialog);
    // The context menu is made of the actions added to the grid, the dialog action among them.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

// --- columns ---

void DataGrid::setColumns(const QList<GridColumn>& columns) {
    m_model->setColumns(columns);
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < columns.size(); ++c) {
        // Undoes earlier moves, so that shown order and list order agree. Sections shown as 2, 0,
        // 1 become 0, 2, 1 after c = 0 and 0, 1, 2 after c = 1; places left of c are already
        // final.
        if (header->visualIndex(c) != c) header->moveSection(header->visualIndex(c), c);
        setColumnWidth(c, columns[c].width);
        setColumnHidden(c, !columns[c].visible);
    }
    const int sorted = m_model->sortField().isEmpty() ? -1 : columnOf(m_model->sortField());
    // A sort field without a column in the new list gets no arrow.
    header->setSortIndicatorShown(sorted >= 0);
    if (sorted >= 0) header->setSortIndicator(sorted, m_model->sortOrder());
    setFooterVisible(m_model->hasSums());
}

// Returns the columns from left to right as shown, hidden ones included, so the list can be given
// to setColumns() to restore the layout.
QList<GridColumn> DataGrid::columns() const {
    QList<GridColumn> out;
    const QHeaderView* header = horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        GridColumn col = m_model->column(c);
        col.visible = !isColumnHidden(c);
        // A hidden section measures 0, so the width from the model is kept for it.
        if (col.visible) col.width = columnWidth(c);
        out << col;
    }
    return out;
}

// --- data ---

void DataGrid::setQuery(const ListQuery& query) {
    setQuery([query] { return query; });
}

// Only stores the source; nothing is read until reload(). Both the query and the choice of
// database are made anew each time, with the session's database used when m_db is not set.
void DataGrid::setQuery(std::function<ListQuery()> build) {
    m_source = [this, build = std::move(build)] {
        const ListQuery q = build();
        return (m_db ? *m_db : currentSession().db).query(q.sql, q.params);
    };
}

int DataGrid::reload() {
    if (!m_source) return rowCount();
    // Key and row are taken before load() replaces the rows they refer to.
    const QVariant key = m_keyField.isEmpty() ? QVariant() : currentKey();
    const int row = currentRow();
    // Runs before the model is touched, so if it throws, the old rows stay.
    QSqlQuery q = m_source();
    m_model->load(q);
    // Looks for the old key first and otherwise keeps the row number within the list: row 9 with 7
    // rows left becomes 6, no current row (-1) becomes 0, and an empty list gives -1.
    if (!(key.isValid() && !key.isNull() && locate(m_keyField, key)))
        setCurrentRow(rowCount() == 0 ? -1 : std::clamp(row, 0, rowCount() - 1));
    // Sent after the current row is settled, so listeners see the final position.
    emit reloaded(rowCount());
    return rowCount();
}

// Starts on the first row instead of keeping the position. The source is left as it is, so a later
// reload() runs the query from setQuery(), if one was set.
void DataGrid::load(QSqlQuery& query) {
    m_model->load(query);
    setCurrentRow(rowCount() > 0 ? 0 : -1);
    emit reloaded(rowCount());
}

// --- rows ---

int DataGrid::currentRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentRow(int row) { moveTo(row, currentIndex().isValid() ? currentIndex().column() : -1); }

void DataGrid::moveTo(int row, int column) {
    if (row < 0 || row >= rowCount()) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
        // Sent explicitly so that listeners hear of an empty list even when there was no current
        // cell to clear.
        emit currentRowChanged(-1);
        return;
    }
    // A missing or hidden column is replaced by the leftmost shown one; column 0 remains if all
    // are hidden.
    if (column < 0 || column >= m_model->columnCount() || isColumnHidden(column)) {
        column = 0;
        for (int v = 0; v < horizontalHeader()->count(); ++v) {
            const int c = horizontalHeader()->logicalIndex(v);
            if (!isColumnHidden(c)) { column = c; break; }
        }
    }
    const QModelIndex index = m_model->index(row, column);
    // Replaces a selection of several rows by this single row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

// When no row matches, the current row and the selection stay as they were.
bool DataGrid::locate(const QString& field, const QVariant& value) {
    const int row = m_model->findRow(field, value);
    if (row < 0) return false;
    setCurrentRow(row);
    return true;
}

QStringList DataGrid::selectedValues(const QString& field) const {
    if (!isOpen()) return {};
    // The set orders the rows and drops repeats from overlapping ranges: selecting row 5 and then
    // row 2 returns the values of 2 and 5.
    std::set<int> rows;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int row = r.top(); row <= r.bottom(); ++row) rows.insert(row);
    QStringList out;
    const int f = m_model->fieldIndex(field);
    for (int row : rows) {
        const QVariant v = m_model->value(row, f);
        out << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString());
    }
    return out;
}

QString DataGrid::recPosText() const { return RecPosText(currentRow() + 1, rowCount()); }

// --- sort and filter ---

// The model resets on sort and filter, which forgets the current cell: the same row (or the
// first) and the same column are made current again, so the title dialog keeps its field.
template <typename F> void DataGrid::keepingPosition(F change) {
    // The source row identifies the record independently of sort and filter; shownRow() turns it
    // into its new place, negative when the filter hides it.
    const int src = m_model->sourceRow(currentRow());
    // An empty list has no current cell: the column the title dialog last worked on.
    const int column = currentIndex().isValid() ? currentIndex().column() : m_dialogColumn;
    change();
    const int row = m_model->shownRow(src);
    moveTo(row >= 0 ? row : (rowCount() > 0 ? 0 : -1), column);
}

// The toggle belongs to the grid, not to a field: at 1 the call sorts ascending and leaves 0, so
// the next call sorts descending even on another field.
QString DataGrid::toggleSort(const QString& field) {
    const Qt::SortOrder order = m_sortToggle == 1 ? Qt::AscendingOrder : Qt::DescendingOrder;
    m_sortToggle = 1 - m_sortToggle;
    sortBy(field, order);
    return field + (order == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

void DataGrid::sortBy(const QString& field, Qt::SortOrder order) {
    keepingPosition([&] { m_model->sortBy(field, order); });
    const int c = columnOf(field);
    // The model can sort by a field that no column shows; then there is no title to carry the
    // arrow.
    horizontalHeader()->setSortIndicatorShown(c >= 0);
    if (c >= 0) horizontalHeader()->setSortIndicator(c, order);
}

void DataGrid::clearSort() {
    keepingPosition([&] { m_model->clearSort(); });
    horizontalHeader()->setSortIndicatorShown(false);
}

void DataGrid::setFilter(const QString& field, const QString& text) {
    keepingPosition([&] { m_model->setFilter(field, text); });
}

void DataGrid::titleClicked(int column) {
    if (column < 0 || column >= m_model->columnCount()) return;
    if (m_titleDialog) openTitleDialog(column);
    else toggleSort(m_model->column(column).field);
}

void DataGrid::openTitleDialog(int column) {
    if (column < 0 || column >= m_model->columnCount()) return;
    // Set before the dialog opens, so that a filter applied from there and leaving no rows still
    // finds the column.
    m_dialogColumn = column;
    GridTitleDialog(this, m_model->column(column).field, m_model->column(column).caption);
}

// --- footer and look ---

void DataGrid::setFooterVisible(bool on) {
    m_footerVisible = on;
    m_footer->setVisible(on);
    // Reserves the bottom margin or gives it back; hiding the footer alone would leave an empty
    // strip.
    updateGeometries();
}

void DataGrid::setRowHeight(int pixels) {
    // Zero and negative heights are ignored. With fixed row heights the new value applies to all
    // rows.
    if (pixels > 0) verticalHeader()->setDefaultSectionSize(pixels);
}

int DataGrid::rowHeightPixels() const { return verticalHeader()->defaultSectionSize(); }

void DataGrid::setRowNumbersVisible(bool on) { verticalHeader()->setVisible(on); }

void DataGrid::updateGeometries() {
    // The footer takes a bottom viewport margin. The base class resets the margins to hold the
    // titles; the resize that causes re-enters here while the base is still blocked, so the
    // bottom margin is back before the base measures the viewport for its scroll bars.
    if (m_geometryDepth > 3) return;
    // Calls entered at depth 0 to 3 run and a deeper one returns at once, which bounds the
    // re-entry caused by changing margins.
    ++m_geometryDepth;
    QTableView::updateGeometries();
    const int h = m_footerVisible ? m_footer->sizeHint().height() : 0;
    const QMargins m = viewportMargins();
    // Left and top are kept as the base class just set them for the titles. Setting the margins
    // only when the bottom differs lets the re-entry come to rest.
    if (m.bottom() != h) setViewportMargins(m.left(), m.top(), m.right(), h);
    placeFooter();
    --m_geometryDepth;
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // The base class has placed the viewport by now, and the footer is positioned from its
    // geometry.
    placeFooter();
}

void DataGrid::placeFooter() {
    if (!m_footerVisible) return;
    const QRect vp = viewport()->geometry();
    const int left = frameWidth();
    // Starts right below the viewport and reaches under the row numbers too: with a frame of 1 and
    // a viewport ending at 400, the width is 400.
    m_footer->setGeometry(left, vp.bottom() + 1, vp.right() + 1 - left, m_footer->sizeHint().height());
    m_footer->update();
}

void DataGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Only sideways scrolling moves the sections the footer cells line up with.
    if (dx != 0) m_footer->update();
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Gives the same signal as a double click. The key is accepted even without a current row,
        // so it does not go on to a dialog's default button.
        if (currentRow() >= 0) emit rowActivated(currentRow());
        event->accept();
        return;
    case Qt::Key_Delete:
        // The grid removes nothing itself; this, like Insert below, only passes the wish to
        // whoever is connected.
        emit deleteRequested();
        event->accept();
        return;
    case Qt::Key_Insert:
        emit insertRequested();
        event->accept();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

} // namespace qmx
