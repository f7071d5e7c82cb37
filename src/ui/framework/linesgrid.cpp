// The lines grid of the document windows.
#include "framework/linesgrid.h"
#include "platform/errors.h"
#include "framework/fieldvalidator.h"
#include "framework/goodsdropdown.h"
#include <QComboBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <typeinfo>

namespace qmx {

namespace {

// The model and the grid recognise these fields by name. wp_no and wp_mc can be typed into even
// when the record has no such field, and sub_wpid decides whether a line has its goods.
const QString kGoods = QStringLiteral("wp_no");
const QString kGoodsName = QStringLiteral("wp_mc");
const QString kGoodsKey = QStringLiteral("sub_wpid");
// Where moveOn looks for the quantity when the price rules name no column for it.
const QString kQty = QStringLiteral("sub_wpsl");
const QString kWarehouse = QStringLiteral("sub_ckid");

// The warehouse cell is chosen from a list of warehouse names, a choice column from its list.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    ChoiceDelegate(LinesGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    // A warehouse or choice column gets a combo box whose entries carry their key as data; other
    // cells get Qt's own editor, narrowed by a validator where the record's field sets a limit.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const LineColumn column = m_grid->linesModel()->columns().value(index.column());
        if (column.field != kWarehouse && column.choices.isEmpty()) {
            QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
            // A cell of a line field takes what its column can hold: its places, its width.
            const LinesModel* model = m_grid->linesModel();
            // The row is checked because at() requires a valid one. A cell without a record field
            // behind it leaves f null and gets no validator.
            const FieldBase* f = index.row() < model->rowCount()
                                     ? model->rows().at(index.row()).field(model->columns().value(index.column()).field)
                                     : nullptr;
            if (auto* line = qobject_cast<QLineEdit*>(editor); line && f) {
                // The validator is a child of the line edit and is deleted with it. A text field
                // of width 0 is not limited.
                if (f->type() == ColType::Decimal) line->setValidator(new DecimalValidator(f->precision(), f->scale(), line));
                else if (f->type() == ColType::Text && f->width() > 0) line->setValidator(new TextWidthValidator(f->width(), line));
            }
            return editor;
        }
        auto* box = new QComboBox(parent);
        // The blank entry with key 0 lets the clerk clear the warehouse; a choice column offers
        // just its own list.
        if (column.field == kWarehouse) box->addItem(QString(), 0);
        for (const auto& [name, key] : column.field == kWarehouse ? m_grid->warehouses() : column.choices) box->addItem(name, key);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // findData gives -1 for a key that is not in the list, and max turns that into entry
            // 0: the blank one for a warehouse, the first choice for a choice column.
            box->setCurrentIndex(std::max(0, box->findData(index.data(Qt::EditRole).toInt())));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // Hands over the key, not the shown name; LinesModel::data turns it back into a name
            // for display.
            model->setData(index, box->currentData().toInt());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    // Not owned: the grid is the delegate's Qt parent and deletes it.
    LinesGrid* m_grid;
};

// The line numbers at the left. Every added line makes the view ask for the header's size; Qt
// then measures two hundred numbers. The widest are the first and the last: those two suffice.
class LineNumbers : public QHeaderView {
public:
    explicit LineNumbers(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
        // QTableView switches both on for the header it makes itself; a header made by hand starts
        // with them off.
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    QSize sizeHint() const override {
        // Without lines there is no section 0 to measure.
        if (count() == 0) return QHeaderView::sizeHint();
        // The style and font must be in place before measuring, or the size would be that of
        // another font.
        ensurePolished();
        // With 250 lines just 1 and 250 are measured, and the larger width and height of the two
        // are taken.
        return sectionSizeFromContents(0).expandedTo(sectionSizeFromContents(count() - 1));
    }
};

} // namespace

// 0 means that the line has no goods yet, or that its record has no such field at all; callers
// test for 0 or less.
int LineRow::goods() const {
    const FieldBase* f = field(kGoodsKey);
    return f ? f->value().toInt() : 0;
}

// --- model ---

void LinesModel::setColumns(const QList<LineColumn>& columns) {
    // A reset rather than single signals, because LinesGrid answers modelReset by setting every
    // width and hidden flag afresh.
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

QString LinesModel::captionOf(int c) const {
    const LineColumn& col = m_columns[c];
    if (!col.caption.isEmpty() || m_rows.isEmpty()) return col.caption;
    // A line field's own caption when the window gives none.
    const FieldBase* f = m_rows.first().field(col.field);
    return f ? f->caption() : col.caption;
}

// Works without a reset, so the view is not told about width and visibility;
// LinesGrid::setColumnLook sets those on the view afterwards. A width of 0 keeps the old one.
void LinesModel::setColumnLook(int c, const QString& caption, int width, bool visible) {
    if (c < 0 || c >= m_columns.size()) return;
    m_columns[c].caption = caption;
    if (width > 0) m_columns[c].width = width;
    m_columns[c].visible = visible;
    emit headerDataChanged(Qt::Horizontal, c, c);
    // The footer text holds captions and leaves out hidden columns, so it must be rebuilt although
    // no value has changed.
    emit sumsChanged();
}

void LinesModel::setColumnWidth(int c, int width) {
    // Emits nothing, as the call comes from the view, which already has the width. The test for
    // more than 0 drops the size a header reports while it hides a section.
    if (c >= 0 && c < m_columns.size() && width > 0) m_columns[c].width = width;
}

// roles maps each figure of a line to the field that holds it. setValue uses it to carry a typed
// figure over to the others; with an empty map every decimal is stored as typed.
void LinesModel::setPriceRules(const QMap<LineRole, QString>& roles, const LineRules& rules) {
    m_roles = roles;
    m_rules = rules;
}

// Compares exactly, case included, unlike the lookup the stored settings go through.
int LinesModel::columnOf(const QString& field) const {
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field == field) return c;
    return -1;
}

bool LinesModel::isReadOnly() const { return m_readOnly; }

void LinesModel::setReadOnly(bool on) {
    // The reset makes views ask for the flags again. It also makes LinesGrid set the widths from
    // the model, which is why dragged widths are kept there.
    beginResetModel();
    m_readOnly = on;
    endResetModel();
}

void LinesModel::setRows(const QList<LineRow>& rows) {
    beginResetModel();
    m_rows = rows;
    // The keys of removed lines belong to the rows being replaced; whoever needs them must read
    // them before this call.
    m_removed.clear();
    endResetModel();
    emit sumsChanged();
}

void LinesModel::rowChanged(int r) {
    if (r < 0 || r >= m_rows.size()) return;
    // Reports the whole row, because one typed figure can change others on the same line.
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    emit sumsChanged();
}

void LinesModel::appendRow(const LineRow& row) { insertRow(int(m_rows.size()), row); }

void LinesModel::insertRow(int r, const LineRow& row) {
    // Any position is accepted: with three lines, -1 becomes 0 and 9 becomes 3, which appends.
    r = std::clamp(r, 0, int(m_rows.size()));
    beginInsertRows({}, r, r);
    m_rows.insert(r, row);
    endInsertRows();
    emit sumsChanged();
}

void LinesModel::removeLine(int r) {
    if (r < 0 || r >= m_rows.size()) return;
    beginRemoveRows({}, r, r);
    const LineRow gone = m_rows.takeAt(r);
    // The row was taken out by value, so its record can still be asked. Only a Loaded record
    // leaves its key behind; a line added and removed again leaves no trace.
    if (gone.record && gone.record->state() == Tbase::Loaded) m_removed << gone.record->key();
    endRemoveRows();
    emit sumsChanged();
}

void LinesModel::renumber(const QString& orderColumn) {
    // Counts by position, so a line whose record lacks the field is skipped but uses up its
    // number: if the second of three lacks it, the others get 1 and 3.
    for (int r = 0; r < m_rows.size(); ++r)
        if (FieldBase* f = m_rows[r].field(orderColumn)) f->setValue(r + 1);
    // One signal covers all cells. edited is not emitted, so handlers of typed changes do not run
    // for a renumbering.
    if (!m_rows.isEmpty()) emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1));
}

Decimal LinesModel::toDecimal(const QVariant& v) {
    if (v.typeId() == QMetaType::fromType<Decimal>().id()) return v.value<Decimal>();
    return Decimal::fromVariant(v);
}

Decimal LinesModel::sum(const QString& field) const {
    Decimal s;
    // The footer sums every line after each change: the field's place among the record's fields
    // is found once for each record class rather than by name on every line.
    const std::type_info* recordClass = nullptr;
    int place = -1;
    for (int r = 0; r < m_rows.size(); ++r) {
        const Tbase* record = m_rows[r].record.get();
        if (record && recordClass != &typeid(*record)) {
            recordClass = &typeid(*record);
            const FieldBase* f = record->field(field);
            const auto& all = record->fields();
            // If the field is the fourth in fields(), place is 3 and the following lines of that
            // class read fields()[3] directly. This relies on all records of a class listing their
            // fields in the same order. -1 sends the line through decimal() instead.
            place = f ? int(std::find(all.begin(), all.end(), f) - all.begin()) : -1;
        }
        s += record && place >= 0 ? toDecimal(record->fields()[size_t(place)]->value()) : decimal(r, field);
    }
    return s;
}

QVariant LinesModel::value(int r, const QString& f) const {
    if (r < 0 || r >= m_rows.size()) return {};
    const LineRow& x = m_rows[r];
    // The record's field comes first, then the column's show function, then the values kept in
    // shown; an earlier source hides the later ones. A field known to none of them gives an
    // invalid value.
    if (const FieldBase* field = x.field(f)) return field->value();
    const int c = columnOf(f);
    if (c >= 0 && m_columns[c].show) return m_columns[c].show(x);
    return x.shown.value(f);
}

bool LinesModel::setValue(int r, const QString& f, const QVariant& v) {
    if (r < 0 || r >= m_rows.size()) return false;
    LineRow& x = m_rows[r];
    FieldBase* field = x.field(f);
    if (!field) {
        // Without a record field only the goods number and name take typed text. It is kept in
        // shown, where value() finds it as long as the column has no show function.
        if (f != kGoods && f != kGoodsName) return false;
        x.shown.insert(f, v.toString().trimmed());
    } else if (field->type() == ColType::Decimal) {
        const QString text = v.toString().trimmed();
        // An emptied cell counts as zero, while text that is no number is refused before anything
        // is written.
        const std::optional<Decimal> d = text.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(text);
        if (!d) return false;
        // The map leads from role to field, so the role of the edited field has to be searched by
        // value.
        const auto role = std::find_if(m_roles.keyValueBegin(), m_roles.keyValueEnd(),
                                       [&](const auto& kv) { return kv.second == f; });
        try {
            if (role == m_roles.keyValueEnd()) {
                // A decimal without a role in the price rules is stored alone and changes no other
                // figure.
                field->setValue(QVariant::fromValue(*d));
            } else {
                LineFigures figures;
                // ApplyLineValue works on the line's figures together, so the present ones are
                // gathered first; a role whose field the record lacks is left out.
                for (auto it = m_roles.cbegin(); it != m_roles.cend(); ++it)
                    if (const FieldBase* rf = x.field(it.value())) figures[it.key()] = toDecimal(rf->value());
                ApplyLineValue(figures, role->first, *d, m_rules);
                // Writes back every figure, the typed one included, so that the line holds the set
                // as ApplyLineValue left it.
                for (auto it = m_roles.cbegin(); it != m_roles.cend(); ++it)
                    if (FieldBase* rf = x.field(it.value())) rf->setValue(QVariant::fromValue(figures[it.key()]));
            }
        } catch (const Error&) {
            return false;
        }
    } else {
        // Qt's editing code expects true or false, so an Error from the field becomes a refusal.
        try {
            field->setValue(v);
        } catch (const Error&) {
            return false;
        }
    }
    // Comes before edited, so that the footer already shows the new sums when a handler of edited
    // runs.
    rowChanged(r);
    emit edited(r, f);
    return true;
}

int LinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int LinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant LinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= m_columns.size()) return {};
    const QString& f = m_columns[index.column()].field;
    const QVariant v = value(index.row(), f);
    const bool number = v.typeId() == QMetaType::fromType<Decimal>().id();
    if (role == Qt::TextAlignmentRole && number) return int(Qt::AlignRight | Qt::AlignVCenter);
    // A number goes to the editor as plain text, which setValue parses again. Other values go as
    // they are, so a combo box receives the key.
    if (role == Qt::EditRole) return number ? QVariant(v.value<Decimal>().toPlain()) : v;
    if (role != Qt::DisplayRole) return {};
    // The cell holds the key; one without a known name shows as empty.
    if (f == kWarehouse) return m_warehouses.value(v.toInt());
    // A key that is not among the choices falls through and is shown as it stands.
    for (const auto& [name, key] : m_columns[index.column()].choices)
        if (key == v.toInt()) return name;
    if (number) {
        const Decimal d = v.value<Decimal>();
        // A line still without its goods shows no zeros; rows of records without goods do.
        const LineRow& x = m_rows[index.row()];
        // On a line with sub_wpid still 0, a quantity of 5 is shown and a quantity of 0 is left
        // blank; a record without that field shows both.
        const bool waitsForGoods = x.field(kGoodsKey) && x.goods() <= 0;
        return !waitsForGoods || !d.isZero() ? d.toPlain() : QString();
    }
    return v;
}

bool LinesModel::setData(const QModelIndex& index, const QVariant& v, int role) {
    // The read-only rules are checked here, for changes coming through the view. setValue does not
    // check them, so code can still fill a read-only model.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    return setValue(index.row(), m_columns[index.column()].field, v);
}

QVariant LinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // The number is the line's position plus one, not the value of any field, so it is right even
    // before renumber has run.
    if (orientation == Qt::Vertical) return section + 1;
    return section < m_columns.size() ? captionOf(section) : QVariant();
}

Qt::ItemFlags LinesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.isValid() && !m_readOnly && !m_columns[index.column()].readOnly) f |= Qt::ItemIsEditable;
    return f;
}

// --- view ---

LinesGrid::LinesGrid(QWidget* parent) : QTableView(parent), m_model(new LinesModel(this)), m_footer(new QLabel) {
    setVerticalHeader(new LineNumbers(this));
    setModel(m_model);
    setItemDelegate(new ChoiceDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Merely moving to a cell does not open its editor, so the clerk can pass over cells without
    // changing them.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_footer->setObjectName(QStringLiteral("lblSums"));
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        // The goods name's button; a name typed into edits its cell instead.
        const LineColumn column = m_model->columns().value(at.column());
        if (column.field == kGoodsName && column.readOnly && !m_model->isReadOnly()) emit pickGoods(at.row(), column.field);
    });
    connect(m_model, &LinesModel::sumsChanged, this, &LinesGrid::updateFooter);
    // A width dragged by the clerk outlives the model's resets (view only on and off).
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int width) {
        // The sizes of hidden columns are not taken over, so the model keeps the width to use when
        // they are shown again.
        if (!isColumnHidden(c)) m_model->setColumnWidth(c, width);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        const auto& cols = m_model->columns();
        for (int c = 0; c < cols.size(); ++c) {
            setColumnWidth(c, cols[c].width);
            setColumnHidden(c, !cols[c].visible);
        }
        updateFooter();
    });
}

void LinesGrid::setColumnLook(int column, const QString& caption, int width, bool visible) {
    m_model->setColumnLook(column, caption, width, visible);
    // Reads the column back instead of using the arguments, since the model keeps its width when
    // given 0: with 120 in the model and 0 passed in, the view gets 120.
    const LineColumn c = m_model->columns().value(column);
    setColumnHidden(column, !c.visible);
    setColumnWidth(column, c.width);
}

void LinesGrid::setWarehouses(const QList<std::pair<QString, int>>& warehouses) {
    m_warehouseChoices = warehouses;
    // The list keeps its order for the combo box, while the hash finds the name for a cell's key.
    // If a key occurs twice, the later name is displayed.
    QHash<int, QString> names;
    for (const auto& [name, key] : warehouses) names.insert(key, name);
    m_model->setWarehouseNames(names);
}

void LinesGrid::goTo(int row, const QString& field) {
    // An empty field means the goods number column. A row or field the model does not have leaves
    // the current cell alone.
    const int c = m_model->columnOf(field.isEmpty() ? kGoods : field);
    if (row < 0 || row >= m_model->rowCount() || c < 0) return;
    setCurrentIndex(m_model->index(row, c));
    scrollTo(currentIndex());
}

// Brings the text of an open editor into the model, for code that is about to read the lines.
void LinesGrid::commitPending() {
    if (state() != QAbstractItemView::EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        // Calls the base class directly to pass by the override below, which would pull the focus
        // back to the grid.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    } else if (QWidget* focus = focusWidget(); focus && focus != this && isAncestorOf(focus)) {
        // The delegate's editor holds the focus: handing the focus back commits it.
        commitData(focus);
        QTableView::closeEditor(focus, QAbstractItemDelegate::NoHint);
    }
}

bool LinesGrid::editable(int column) const {
    // Asks about row 0, as a cell's flags depend on its column and the model, not on its row.
    // Without any line the index is invalid and the answer is false.
    return !isColumnHidden(column) && (m_model->flags(m_model->index(0, column)) & Qt::ItemIsEditable);
}

// Goes from the goods to the quantity, from any other cell to the next editable column on the
// right, and after the last one to the goods number of the next line.
void LinesGrid::moveOn() {
    const QModelIndex at = currentIndex();
    if (!at.isValid()) return;
    int row = at.row();
    const QString field = m_model->columns().value(at.column()).field;
    int next = -1;
    if (field == kGoods || field == kGoodsName) {
        // A line without goods waits for them; with goods, the quantity comes next.
        if (m_model->rows().value(row).goods() <= 0) return;
        const QString qtyColumn = m_model->roleColumn(LineRole::Quantity);
        const int qty = m_model->columnOf(qtyColumn.isEmpty() ? kQty : qtyColumn);
        // A hidden or read-only quantity is passed over, and the search to the right below takes
        // its place.
        if (qty >= 0 && editable(qty)) next = qty;
    }
    if (next < 0)
        for (int c = at.column() + 1; c < m_model->columnCount() && next < 0; ++c)
            if (editable(c)) next = c;
    if (next < 0) {
        if (row == m_model->rowCount() - 1) {
            if (m_model->rows().value(row).goods() <= 0) return; // the empty last line stays
            emit appendLine();
            // appendLine is only a signal, so a handler may have added nothing. From row 4 of 5
            // the move goes on only if the count has grown; otherwise row 5 would not exist.
            if (row == m_model->rowCount() - 1) return;
        }
        ++row;
        next = m_model->columnOf(kGoods);
    }
    setCurrentIndex(m_model->index(row, next));
    scrollTo(currentIndex());
}

bool LinesGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The base call has to come first: it creates the editor that indexWidget then returns.
    if (!QTableView::edit(index, trigger, event)) return false;
    // The list is offered only on the goods number column, and a limit of 0 turns it off.
    auto* box = m_dropDownLimit > 0 && m_model->columns().value(index.column()).field == kGoods
                    ? qobject_cast<QLineEdit*>(indexWidget(index))
                    : nullptr;
    // A closed editor goes only later, with its list: a new editor gets a list of its own.
    if (box && (!m_dropDown || m_dropDown->parent() != box)) {
        // Made after the delegate watches the editor, so that its keys come here first.
        m_dropDown = new GoodsDropDown(box, window(), m_dropDownLimit);
        // Past the fifth visible line the list opens above the line.
        m_dropDown->setAbove(rowViewportPosition(index.row()) >= 5 * std::max(1, rowHeight(index.row())));
        // Kept as a plain number, because a QModelIndex should not be held while lines may be
        // added or removed.
        const int row = index.row();
        // The editor is closed before goodsChosen, so a handler fills the line with no editor open
        // on it. The current cell is then set back to the goods number, because moveOn starts from
        // there: it goes to the quantity if the line now has goods and stays otherwise.
        connect(m_dropDown, &GoodsDropDown::chosen, this, [this, box, row](int goods) {
            QTableView::closeEditor(box, QAbstractItemDelegate::NoHint); // the typed text is dropped
            emit goodsChosen(row, goods);
            setCurrentIndex(m_model->index(row, m_model->columnOf(kGoods)));
            moveOn();
        });
        // The key that opened the editor is already in it.
        if (!box->text().isEmpty()) m_dropDown->search(box->text());
    }
    return true;
}

void LinesGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Shift is not tested, so Shift+Enter moves on too, while Shift+Tab arrives as Key_Backtab and
    // is left to QTableView.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (key == Qt::Key_F4 && currentIndex().isValid() && (m_model->flags(currentIndex()) & Qt::ItemIsEditable ||
                                                          m_model->columns().value(currentIndex().column()).field == QStringLiteral("wp_mc"))) {
        emit pickGoods(currentIndex().row(), m_model->columns().value(currentIndex().column()).field);
        event->accept();
        return;
    }
    // While an editor is open these keys end the editing first, and closeEditor does the moving.
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) &&
        state() != QAbstractItemView::EditingState) {
        moveOn();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void LinesGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Enter (SubmitModelCache) and Tab (EditNextItem) leave the cell for the next one.
    const bool onward = hint == QAbstractItemDelegate::SubmitModelCache || hint == QAbstractItemDelegate::EditNextItem;
    // After a picker the window may not be active again yet; the grid keeps the focus anyway.
    QWidget* focus = window()->focusWidget();
    // Must be found out before the base call, since closing the editor takes the focus from it.
    const bool hadFocus = editor && focus && (focus == editor || editor->isAncestorOf(focus));
    // The onward hints are replaced by NoHint; otherwise Qt would move to the next cell by itself
    // and moveOn would then move a second time.
    QTableView::closeEditor(editor, onward ? QAbstractItemDelegate::NoHint : hint);
    if (hadFocus && !hasFocus()) setFocus(Qt::OtherFocusReason);
    // Comes last, as moveOn changes the current cell and may have a line appended, which should
    // not happen under an open editor.
    if (onward) moveOn();
}

// Rebuilds the whole text from the visible columns marked for a sum. With none of them the label
// is emptied, leading word included.
void LinesGrid::updateFooter() {
    QStringList parts;
    const auto& columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].sum && columns[i].visible)
            parts << m_model->captionOf(i) + QStringLiteral("：") + m_model->sum(columns[i].field).toPlain();
    m_footer->setText(parts.isEmpty() ? QString() : QStringLiteral("合计  ") + parts.join(QStringLiteral("    ")));
}

} // namespace qmx
