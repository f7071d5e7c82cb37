// Composition window.
#include "goods/frm_wpzc.h"
#include "framework/screenhooks.h"
#include "app/startup.h"
#include "goods/pickgoods.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "records/saverecord.h"
#include "stock/jc_wpinfo.h"
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace qmx {

namespace {
// Edits the components that make up one product, a table line for each, with quantity and note.
// The table itself is the working state: a component's key is kept as data on its number cell, and
// saving reads the lines back from the cells. A typed number runs from the change handler through
// the goods pick to takeGoods, which fills one or more lines. m_filling keeps the window's own
// cell writes from being handled as typing. An empty line is kept at the end for the next
// component.
constexpr int kGoodsRole = Qt::UserRole;      // the component's key, on the 物品编号 cell
constexpr int kNumberRole = Qt::UserRole + 1; // the number last picked, shown again when a pick is cancelled
} // namespace

Tfrm_wpzc::Tfrm_wpzc(int productId, QWidget* parent) : QDialog(parent), m_product(productId) {
    setObjectName(QStringLiteral("frm_wpzc"));
    setWindowTitle(QStringLiteral("生产模块"));
    TJC_WPINFO product(currentSession().db);
    product.Load(productId);
    if (!product.found()) Tbase::Fail(rowGoneText());

    auto* tools = new QToolBar;
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_delete = tools->addAction(QStringLiteral("删除(&D)"), this, &Tfrm_wpzc::deleteAll);
    m_deleteLine = tools->addAction(QStringLiteral("删行(&R)"), this, &Tfrm_wpzc::deleteLine);
    m_save = tools->addAction(QStringLiteral("保存(&S)"), this, &Tfrm_wpzc::save);
    m_quit = tools->addAction(QStringLiteral("退出.&Q"), this, &QDialog::reject);

    // Without focus as well, so Tab doesn't stop at these fields.
    auto readOnly = [](const QString& text) {
        auto* e = new QLineEdit(text);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    auto* header = new QFormLayout;
    header->addRow(QStringLiteral("物品名称："), readOnly(product.WP_MC));
    header->addRow(QStringLiteral("物品ID号："), readOnly(QString::number(productId)));
    header->addRow(QStringLiteral("物品编号："), readOnly(product.WP_NO));

    m_lines = new QTableWidget(0, 7);
    m_lines->setObjectName(QStringLiteral("gridLines"));
    m_lines->setHorizontalHeaderLabels({QStringLiteral("物品编号"), QStringLiteral("物品名称"), QStringLiteral("型号"),
                                        QStringLiteral("规格"), QStringLiteral("计量单位"), QStringLiteral("数量"),
                                        QStringLiteral("备注")});
    m_lines->verticalHeader()->hide();
    m_lines->verticalHeader()->setDefaultSectionSize(m_lines->fontMetrics().height() + 6);
    m_lines->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lines->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed);
    m_lines->setColumnWidth(Name, 160);
    m_lines->installEventFilter(this);
    m_sum = new QLabel;
    m_sum->setObjectName(QStringLiteral("lblSum"));

    auto* box = new QVBoxLayout(this);
    box->addWidget(tools);
    box->addLayout(header);
    box->addWidget(m_lines, 1);
    box->addWidget(m_sum);

    const ListQuery q = compositionQuery(productId);
    QSqlQuery rows = currentSession().db.query(q.sql, q.params);
    m_filling = true;
    while (rows.next()) {
        const int row = m_lines->rowCount();
        m_lines->insertRow(row);
        auto text = [&](const char* f) { return rows.value(QLatin1String(f)).toString(); };
        setLine(row, rows.value(QStringLiteral("wpsubid")).toInt(), text("wp_no"), text("wp_mc"), text("wp_xh"),
                text("wp_gg"), text("wp_jldw"), Decimal::fromVariant(rows.value(QStringLiteral("wpsl"))).toPlain(),
                text("wpbz"));
    }
    m_filling = false;
    keepEmptyLastLine();
    updateSum();
    // Connected after the stored lines are in. Changes to the note need no handling, since saving
    // reads it from its cell.
    connect(m_lines, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_filling) return;
        if (item->column() == No) numberTyped(item->row());
        else if (item->column() == Quantity) updateSum();
    });
    resize(760, 460);
}

// Creates the cells a row still lacks, so every row passed through here has all seven;
// compositionLines and eventFilter use cells without a null check and depend on that. The order of
// the texts is the column order.
void Tfrm_wpzc::setLine(int row, int goodsId, const QString& no, const QString& name, const QString& model,
                        const QString& size, const QString& unit, const QString& quantity, const QString& note) {
    const bool was = m_filling;
    m_filling = true;
    const QStringList texts{no, name, model, size, unit, quantity, note};
    for (int c = 0; c < texts.size(); ++c) {
        // An existing cell is written over, not replaced: the line's number cell may be the one
        // whose change is being handled.
        QTableWidgetItem* item = m_lines->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            if (c == Name || c == Model || c == Size || c == Unit) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == Quantity) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_lines->setItem(row, c, item);
        }
        item->setText(texts[c]);
    }
    m_lines->item(row, No)->setData(kGoodsRole, goodsId);
    m_lines->item(row, No)->setData(kNumberRole, no);
    // Put back to its earlier value, not to false, so a caller that is itself filling stays
    // covered. It comes after setData because that also raises itemChanged.
    m_filling = was;
}

// A line counts as empty when its key is 0 or less, whatever its text. With components on rows 0
// to 2 this adds row 3 with key 0, and a second call adds nothing.
void Tfrm_wpzc::keepEmptyLastLine() {
    const int n = m_lines->rowCount();
    if (n > 0 && m_lines->item(n - 1, No) && m_lines->item(n - 1, No)->data(kGoodsRole).toInt() <= 0) return;
    m_lines->insertRow(n);
    setLine(n, 0, {}, {}, {}, {}, {}, {}, {});
}

// If the line holds A1 and A2 is typed, a cancelled pick puts A1 back, and the line's key was
// never touched. A cleared or unchanged number starts no pick.
void Tfrm_wpzc::numberTyped(int row) {
    QTableWidgetItem* item = m_lines->item(row, No);
    const QString text = item->text().trimmed();
    const QString before = item->data(kNumberRole).toString();
    if (text.isEmpty() || text == before) return;
    const QList<int> ids = PickGoods(this, 0, text);
    if (ids.isEmpty()) {
        m_filling = true;
        item->setText(before);
        m_filling = false;
        return;
    }
    takeGoods(row, ids);
}

// The first goods overwrite the typed line and the others are inserted below it: three picked on
// row 2 fill rows 2, 3 and 4, and the old row 3 becomes row 5. Each filled line gets quantity 1
// and an empty note, replacing what stood there.
void Tfrm_wpzc::takeGoods(int row, const QList<int>& ids) {
    try {
        int at = row;
        for (int i = 0; i < ids.size(); ++i) {
            TJC_WPINFO g(currentSession().db);
            g.Load(ids[i]);
            if (!g.found()) continue;
            if (i > 0 || at >= m_lines->rowCount()) {
                at = i > 0 ? at + 1 : m_lines->rowCount();
                m_lines->insertRow(at);
            }
            setLine(at, g.ID.get(), g.WP_NO, g.WP_MC, g.WP_XH, g.WP_GG, g.WP_JLDW, QStringLiteral("1"), QString());
        }
        m_lines->setCurrentCell(at, No);
    } catch (const Error& e) {
        prompter().error(e.message());
    }
    // Runs after an error too, since lines filled before it stay; setLine's writes are muted, so
    // the sum must be renewed here.
    keepEmptyLastLine();
    updateSum();
}

// Returns every row, including the empty last line with component key 0. A quantity that doesn't
// parse becomes a default Decimal instead of stopping the save.
QList<CompositionLine> Tfrm_wpzc::compositionLines() const {
    QList<CompositionLine> out;
    for (int r = 0; r < m_lines->rowCount(); ++r) {
        CompositionLine line;
        line.componentId = m_lines->item(r, No)->data(kGoodsRole).toInt();
        line.quantity = Decimal::parse(m_lines->item(r, Quantity)->text().trimmed()).value_or(Decimal());
        line.note = m_lines->item(r, Note)->text();
        out << line;
    }
    return out;
}

void Tfrm_wpzc::updateSum() {
    Decimal sum;
    for (const CompositionLine& l : compositionLines()) sum += l.quantity;
    m_sum->setText(QStringLiteral("合计：") + sum.toPlain());
}

bool Tfrm_wpzc::save() {
    if (currentSession().level(Level::Goods) < 2) {
        prompter().message(QStringLiteral("无此权限"), QStringLiteral("提示"));
        return false;
    }
    // A cell still being typed in counts: leaving its editor commits it.
    if (QWidget* w = QApplication::focusWidget(); w && w != m_lines && m_lines->isAncestorOf(w)) m_lines->setFocus();
    // The cells are read here, after the open editor has been committed. On failure the window
    // stays open with the lines as typed.
    if (!runFlow([&] {
        saveComposition(currentSession().db, m_product, compositionLines());
    }))
        return false;
    prompter().message(QStringLiteral("保存成功"), QStringLiteral("提示"));
    accept();
    return true;
}

// Works on the stored composition at once, without a save, and closes the window when done.
void Tfrm_wpzc::deleteAll() {
    if (currentSession().level(Level::Goods) < 2) {
        prompter().message(QStringLiteral("无此权限"), QStringLiteral("提示"));
        return;
    }
    if (!runFlow([&] {
        deleteComposition(currentSession().db, m_product);
    }))
        return;
    prompter().message(QStringLiteral("删除成功!!"), QStringLiteral("提示"));
    accept();
}

// Changes only the table; the stored composition follows at the next save. Removing the empty last
// line just brings a new one.
void Tfrm_wpzc::deleteLine() {
    const int row = m_lines->currentRow();
    if (row < 0) return;
    m_lines->removeRow(row);
    keepEmptyLastLine();
    updateSum();
}

bool Tfrm_wpzc::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lines && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Enter moves on like Tab: the next cell, then the next line's 物品编号.
            int row = m_lines->currentRow();
            // From 物品编号 (column 0) the locked columns 1 to 4 are skipped and 数量 (5) is next, then
            // 备注 (6). After that the column is 7, past the end, so the cursor goes to column 0 of
            // the next line, or of the same line when it is the last.
            int col = m_lines->currentColumn() + 1;
            while (col < m_lines->columnCount() && !(m_lines->item(row, col)->flags() & Qt::ItemIsEditable)) ++col;
            if (col >= m_lines->columnCount()) {
                col = No;
                row = std::min(row + 1, m_lines->rowCount() - 1);
            }
            m_lines->setCurrentCell(row, col);
            // Ends the key press here, so the table doesn't handle Enter as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qmx
