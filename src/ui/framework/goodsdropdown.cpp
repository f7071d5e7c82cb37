// The goods drop-down.
#include "framework/goodsdropdown.h"
#include "app/startup.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "stock/goods.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableWidget>

namespace qmx {

namespace {
// Columns of goodsSearchQuery shown, with their captions.
const QList<std::pair<int, QString>> kShown = {{1, QStringLiteral("物料代号")}, {2, QStringLiteral("物料名称")},
                                               {3, QStringLiteral("型号")},     {5, QStringLiteral("计量单位")},
                                               {6, QStringLiteral("助记码")}};
constexpr int kWidths[] = {100, 160, 90, 70, 90};
constexpr int kVisibleRows = 8;
} // namespace

GoodsDropDown::GoodsDropDown(QLineEdit* box, QWidget* host, int limit) : QObject(box), m_box(box), m_limit(limit) {
    m_list = new QTableWidget(0, int(kShown.size()), host);
    m_list->setObjectName(QStringLiteral("goodsDropDown"));
    QStringList captions;
    for (const auto& c : kShown) captions << c.second;
    m_list->setHorizontalHeaderLabels(captions);
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The typing stays in the box; a click on a row still takes it.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->viewport()->setFocusPolicy(Qt::NoFocus);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    for (int c = 0; c < kShown.size(); ++c) m_list->setColumnWidth(c, kWidths[c]);
    m_list->hide();
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) { take(row); });
    connect(box, &QLineEdit::textEdited, this, [this](const QString& text) { search(text); });
    box->installEventFilter(this);
}

GoodsDropDown::~GoodsDropDown() {
    if (m_list) m_list->deleteLater();
}

int GoodsDropDown::search(const QString& text) {
    if (!m_list) return 0;
    m_list->setRowCount(0);
    if (!text.trimmed().isEmpty()) {
        try {
            const Session s = currentSession();
            const ListQuery q = goodsSearchQuery(s, text.trimmed(), m_limit);
            QSqlQuery r = s.db.query(q.sql, q.params);
            while (r.next()) {
                const int row = m_list->rowCount();
                m_list->insertRow(row);
                for (int c = 0; c < kShown.size(); ++c) {
                    auto* item = new QTableWidgetItem(r.value(kShown[c].first).toString());
                    if (c == 0) item->setData(Qt::UserRole, r.value(0).toInt());
                    m_list->setItem(row, c, item);
                }
            }
        } catch (const Error& e) {
            prompter().error(e.message());
        }
    }
    if (m_list->rowCount() == 0) close();
    else place();
    return m_list->rowCount();
}

bool GoodsDropDown::isOpen() const { return m_list && m_list->isVisible(); }

int GoodsDropDown::current() const {
    if (!isOpen() || m_list->currentRow() < 0) return 0;
    return m_list->item(m_list->currentRow(), 0)->data(Qt::UserRole).toInt();
}

void GoodsDropDown::place() {
    QWidget* host = m_list->parentWidget();
    const int rowHeight = m_list->verticalHeader()->defaultSectionSize();
    const int height = m_list->horizontalHeader()->sizeHint().height() +
                       rowHeight * std::min(kVisibleRows, m_list->rowCount()) + 2 * m_list->frameWidth();
    int width = 2 * m_list->frameWidth() + m_list->verticalScrollBar()->sizeHint().width();
    for (int w : kWidths) width += w;
    width = std::max(m_box->width(), width);
    const QPoint below = m_box->mapTo(host, QPoint(0, m_box->height()));
    const QPoint above = m_box->mapTo(host, QPoint(0, -height));
    QPoint at = m_above && above.y() >= 0 ? above : below;
    // Kept inside the window.
    at.setX(std::max(0, std::min(at.x(), host->width() - width)));
    if (at.y() + height > host->height() && above.y() >= 0) at = QPoint(at.x(), above.y());
    m_list->setGeometry(QRect(at, QSize(width, height)));
    m_list->setCurrentCell(-1, -1);
    m_list->show();
    m_list->raise();
}

void GoodsDropDown::close() {
    if (m_list) m_list->hide();
}

void GoodsDropDown::take(int row) {
    if (!m_list || row < 0 || row >= m_list->rowCount()) return;
    const int goods = m_list->item(row, 0)->data(Qt::UserRole).toInt();
    close();
    emit chosen(goods);
}

bool GoodsDropDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_box) return false;
    if (event->type() == QEvent::Hide || event->type() == QEvent::FocusOut) {
        // A click into the list keeps the focus in the box; any other loss of it closes the list.
        close();
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    if (!isOpen()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int rows = m_list->rowCount();
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (event->type() == QEvent::ShortcutOverride) return false;
        const int at = m_list->currentRow();
        const int next = key->key() == Qt::Key_Down ? std::min(rows - 1, at + 1) : std::max(0, at - 1);
        m_list->setCurrentCell(next, 0);
        m_list->scrollToItem(m_list->item(next, 0));
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_list->currentRow() < 0) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        take(m_list->currentRow());
        return true;
    case Qt::Key_Escape:
        // Esc closes the list, not the window.
        event->accept();
        if (event->type() == QEvent::KeyPress) close();
        return true;
    default: return false;
    }
}

} // namespace qmx
