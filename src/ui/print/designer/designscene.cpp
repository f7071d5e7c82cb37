// Band and item graphics of the template designer: drawing, snapping, dragging and resizing.
#include "print/designer/designscene.h"
#include "print/designer/templatedesigner.h"
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace qmx {

namespace {

// Draws a print template's bands and items on a scene and turns mouse work into edits of the
// designer's model. Each graphic knows its model entry by index and holds the state of a running
// drag. While the mouse moves only the graphics change; the release hands the result to the
// designer. The model counts in millimetres and the scene in pixels, with kPxPerMm between them.
constexpr double kHandlePx = 7;
constexpr double kMinSizeMm = 1;

// Takes pixels but returns whole millimetres: at 4 pixels per millimetre, 10 px is 2.5 mm and
// gives 3.
double snapMm(double px) { return std::round(px / kPxPerMm); }

} // namespace

QString designText(const PrintItem& it) {
    switch (it.kind) {
    case PrintItem::Kind::Text: return it.text;
    case PrintItem::Kind::Field: {
        QString s = QStringLiteral("[%1.%2]").arg(it.dataSet, it.column);
        // The aggregate's word goes before the bracket, so a sum of column c in set s reads
        // 合计[s.c].
        if (it.aggregate == PrintItem::Aggregate::Sum) s = QStringLiteral("合计") + s;
        if (it.aggregate == PrintItem::Aggregate::Count) s = QStringLiteral("行数") + s;
        return s;
    }
    case PrintItem::Kind::Variable: return QStringLiteral("{%1}").arg(it.variable);
    case PrintItem::Kind::AmountInWords:
        // A variable takes precedence; the data set and column are shown only when it is empty.
        return QStringLiteral("大写(%1)").arg(it.variable.isEmpty() ? it.dataSet + u'.' + it.column : it.variable);
    case PrintItem::Kind::PageNumber:
        return it.text.isEmpty() ? QStringLiteral("第 %1 页 共 %2 页") : it.text;
    case PrintItem::Kind::Image: return QStringLiteral("图片 ") + it.file;
    default: return {};
    }
}

// The rectangle includes the label strip: a band of 20 mm is (20 + 5) * 4 = 100 px high.
BandGraphic::BandGraphic(TemplateDesigner* designer, int band, double top, double widthMm, double heightMm)
    : QGraphicsRectItem(0, 0, widthMm * kPxPerMm, (heightMm + kBandLabelMm) * kPxPerMm),
      m_designer(designer), m_band(band), m_top(top) {
    setPos(0, top);
    setAcceptDrops(true);
    setAcceptHoverEvents(true);
    // Puts the band behind graphics at the default depth of 0, so an item lying on it gets the
    // mouse first.
    setZValue(-1);
}

void BandGraphic::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    // Read from the model at each paint, so the band index must still be valid there.
    const PrintBand& b = m_designer->model().bands.at(m_band);
    const QRectF all = rect();
    const QRectF label(0, 0, all.width(), kBandLabelMm * kPxPerMm);
    const bool current = m_designer->currentBand() == m_band;
    p->fillRect(label, current ? QColor(200, 220, 245) : QColor(230, 230, 230));
    p->setPen(QColor(90, 90, 90));
    QFont f = p->font();
    f.setPixelSize(int(kBandLabelMm * kPxPerMm * 0.6));
    p->setFont(f);
    QString caption = bandCaption(b.kind) + QStringLiteral("  %1 mm").arg(b.height);
    if (b.kind == PrintBand::Kind::Detail) caption += QStringLiteral("  数据集 ") + b.dataSet;
    p->drawText(label.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    const QRectF content(0, label.bottom(), all.width(), all.height() - label.height());
    p->fillRect(content, Qt::white);
    // Millimetre grid every 5 mm, faint.
    p->setPen(QPen(QColor(235, 235, 235), 0));
    for (double x = 5 * kPxPerMm; x < content.width(); x += 5 * kPxPerMm)
        p->drawLine(QPointF(x, content.top()), QPointF(x, content.bottom()));
    p->setPen(QPen(QColor(150, 150, 150), 0, Qt::DashLine));
    p->drawRect(content);
}

void BandGraphic::dragEnterEvent(QGraphicsSceneDragDropEvent* e) {
    // Qt delivers a drop only where the drag was accepted, so other data is turned away here and
    // in the move event.
    e->setAccepted(e->mimeData()->hasFormat(kFieldMime));
}

void BandGraphic::dragMoveEvent(QGraphicsSceneDragDropEvent* e) {
    e->setAccepted(e->mimeData()->hasFormat(kFieldMime));
}

void BandGraphic::dropEvent(QGraphicsSceneDragDropEvent* e) {
    const QString entry = QString::fromUtf8(e->mimeData()->data(kFieldMime));
    // Takes off the label strip: a drop at y = 50 px is 30 px into the content, 7.5 mm, which
    // snaps to 8. A drop on the strip itself is negative and becomes 0.
    const QPointF at = e->pos() - QPointF(0, kBandLabelMm * kPxPerMm);
    const QPointF mm(std::max(0.0, snapMm(at.x())), std::max(0.0, snapMm(at.y())));
    e->acceptProposedAction();
    // Added once the drop has finished: adding rebuilds the page, this band included.
    TemplateDesigner* designer = m_designer;
    const int band = m_band;
    // The lambda holds copies and not this band, which may be gone when it runs; with the designer
    // as context, the call is dropped if the designer is destroyed first.
    QMetaObject::invokeMethod(designer, [designer, entry, band, mm] { designer->dropEntry(entry, band, mm); },
                              Qt::QueuedConnection);
}

bool BandGraphic::onBottomEdge(const QPointF& local) const { return local.y() >= rect().height() - 4; }

void BandGraphic::mousePressEvent(QGraphicsSceneMouseEvent* e) {
    m_resizing = e->button() == Qt::LeftButton && onBottomEdge(e->pos());
    // Starts from the model's height, so a release without any movement passes on the present
    // value and not an old one.
    m_height = m_designer->model().bands.at(m_band).height;
    if (!m_resizing) m_designer->selectBand(m_band);
    e->accept();
}

void BandGraphic::mouseMoveEvent(QGraphicsSceneMouseEvent* e) {
    if (!m_resizing) return;
    // The height is whole millimetres and at least 1, so the band keeps an edge to drag.
    m_height = std::max(1.0, snapMm(e->pos().y() - kBandLabelMm * kPxPerMm));
    setRect(0, 0, rect().width(), (m_height + kBandLabelMm) * kPxPerMm);
}

void BandGraphic::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {
    if (!m_resizing) return;
    m_resizing = false;
    m_designer->resizeBandLater(m_band, m_height);
}

void BandGraphic::hoverMoveEvent(QGraphicsSceneHoverEvent* e) {
    setCursor(onBottomEdge(e->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

ItemGraphic::ItemGraphic(TemplateDesigner* designer, int band, int item, const PrintItem& model, const QRectF& r)
    : QGraphicsRectItem(0, 0, r.width(), r.height()), m_designer(designer), m_band(band), m_item(item), m_model(model) {
    setPos(r.topLeft());
    // ItemSendsGeometryChanges is what makes Qt report position changes to itemChange; without it
    // dragging would not snap.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges | ItemIsFocusable);
    setAcceptHoverEvents(true);
}

bool ItemGraphic::onHandle(const QPointF& local) const {
    const QRectF r = rect();
    // The corner reacts only while the item is selected, which is also when paint draws it.
    return isSelected() && local.x() >= r.width() - kHandlePx && local.y() >= r.height() - kHandlePx;
}

void ItemGraphic::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF r = rect();
    const PrintTemplate& t = m_designer->model();
    p->save();
    switch (m_model.kind) {
    case PrintItem::Kind::Line: {
        // Thin lines stay visible: a pen of 0.1 mm would be 0.4 px and is drawn 1 px wide.
        QPen pen(Qt::black, std::max(1.0, m_model.penWidth * kPxPerMm));
        p->setPen(pen);
        // Uses the model's size and not the rectangle, which is kept at least 2 px in each
        // direction while resizing and would make a level line slant.
        p->drawLine(QPointF(0, 0), QPointF(m_model.width * kPxPerMm, m_model.height * kPxPerMm));
        break;
    }
    case PrintItem::Kind::Box:
        p->setPen(QPen(Qt::black, std::max(1.0, m_model.penWidth * kPxPerMm)));
        p->drawRect(r);
        break;
    default: {
        QFont f(t.fontFamily);
        const double pt = m_model.fontSize > 0 ? m_model.fontSize : t.fontSize;
        // Converts points to scene pixels: 10 pt is 10 * 25.4 / 72 = 3.53 mm, or 14 px. Below 4 px
        // the size is held at 4.
        f.setPixelSize(std::max(4, int(std::lround(pt * 25.4 / 72 * kPxPerMm))));
        f.setBold(m_model.bold);
        p->setFont(f);
        p->setPen(m_model.kind == PrintItem::Kind::Text ? Qt::black : QColor(0, 70, 160));
        int flags = int(m_model.align);
        flags |= m_model.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
        p->setClipRect(r);
        p->drawText(r, flags, designText(m_model));
        p->setClipping(false);
        p->setPen(QPen(QColor(190, 190, 190), 0, Qt::DotLine));
        p->drawRect(r);
    }
    }
    if (isSelected()) {
        p->setPen(QPen(QColor(30, 110, 220), 0, Qt::DashLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(r);
        p->fillRect(QRectF(r.width() - kHandlePx, r.height() - kHandlePx, kHandlePx, kHandlePx), QColor(30, 110, 220));
    }
    p->restore();
}

QVariant ItemGraphic::itemChange(GraphicsItemChange change, const QVariant& value) {
    // Dragging snaps to whole millimetres inside the band under the item; keyboard moves go
    // through the model and are placed exactly.
    if (change == ItemPositionChange && m_moved) {
        QPointF p = value.toPointF();
        const int band = m_designer->bandAt(p.y() + 0.5);
        // Outside the bands there is nothing to snap to, so the position passes unchanged.
        if (band < 0) return p;
        const double top = m_designer->bandContentTop(band);
        // Keeps the right edge on the page: 30 mm on a 210 mm page allows x up to 180. An item
        // wider than the page is held at 0.
        const double maxX = std::max(0.0, m_designer->pageWidthMm() - m_model.width);
        const double x = std::clamp(snapMm(p.x()), 0.0, maxX);
        const double y = std::max(0.0, snapMm(p.y() - top));
        return QPointF(x * kPxPerMm, top + y * kPxPerMm);
    }
    return QGraphicsRectItem::itemChange(change, value);
}

void ItemGraphic::mousePressEvent(QGraphicsSceneMouseEvent* e) {
    m_resizing = e->button() == Qt::LeftButton && onHandle(e->pos());
    m_moved = false;
    if (m_resizing) {
        e->accept();
        return;
    }
    // The base class goes first, as it handles Qt's own selection and the start of a move; the
    // designer is then told, with whether Ctrl or Shift was held.
    QGraphicsRectItem::mousePressEvent(e);
    m_designer->selectItem({m_band, m_item}, (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) != 0);
}

void ItemGraphic::mouseMoveEvent(QGraphicsSceneMouseEvent* e) {
    if (m_resizing) {
        const bool line = m_model.kind == PrintItem::Kind::Line;
        // A line may have no width or no height, being upright or level; other items keep at least
        // 1 mm each way.
        const double minMm = line ? 0 : kMinSizeMm;
        const double w = std::max(minMm, snapMm(e->pos().x()));
        const double h = std::max(minMm, snapMm(e->pos().y()));
        prepareGeometryChange();
        m_model.width = w;
        m_model.height = h;
        setRect(0, 0, std::max(w * kPxPerMm, 2.0), std::max(h * kPxPerMm, 2.0));
        return;
    }
    // Must be set before the base class moves the item, because itemChange snaps only while this
    // flag is set.
    m_moved = true;
    QGraphicsRectItem::mouseMoveEvent(e);
}

void ItemGraphic::mouseReleaseEvent(QGraphicsSceneMouseEvent* e) {
    const bool edited = m_resizing || m_moved;
    if (m_resizing) {
        // The new size goes straight into the model; position follows from the page.
        ItemRef ref{m_band, m_item};
        // Starts from the model's current item and replaces only the size, so its other properties
        // are kept.
        PrintItem it = m_designer->model().bands.at(m_band).items.at(m_item);
        it.width = m_model.width;
        it.height = m_model.height;
        // Cleared before the designer is called; nothing of this graphic is used after that call.
        m_resizing = false;
        m_designer->setItem(ref, it);
        return;
    }
    QGraphicsRectItem::mouseReleaseEvent(e);
    m_moved = false;
    // A plain click neither resized nor moved anything, so the model is left alone.
    if (edited) m_designer->takeGeometryFromPage();
}

void ItemGraphic::hoverMoveEvent(QGraphicsSceneHoverEvent* e) {
    setCursor(onHandle(e->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
}

} // namespace qmx
