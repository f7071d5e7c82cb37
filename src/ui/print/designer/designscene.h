// The template designer's page: one graphics item per band and per template item, laid out in
// millimetres (kPxPerMm scene pixels each). The items only show and gather edits; the template
// model in the designer stays the one truth.
#pragma once
#include "print/printtemplate.h"
#include <QGraphicsRectItem>
#include <QGraphicsScene>

namespace qmx {

class TemplateDesigner;

constexpr double kPxPerMm = 4.0;
// Strip above each band's content holding the band's name, in millimetres.
constexpr double kBandLabelMm = 5.0;
// Mime type of the data list's entries: "field\n<set>\n<column>" or "variable\n<name>".
inline const QString kFieldMime = QStringLiteral("application/x-qmx-print-field");

// A band: its label strip and its content area; data list entries are dropped here.
class BandGraphic : public QGraphicsRectItem {
public:
    BandGraphic(TemplateDesigner* designer, int band, double top, double widthMm, double heightMm);
    int band() const { return m_band; }
    double contentTop() const { return m_top + kBandLabelMm * kPxPerMm; }
    double bottom() const { return contentTop() + rect().height() - kBandLabelMm * kPxPerMm; }

protected:
    void paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget* w) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* e) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* e) override;
    void dropEvent(QGraphicsSceneDragDropEvent* e) override;
    // Dragging the bottom edge sets the band's height.
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* e) override;

private:
    bool onBottomEdge(const QPointF& local) const;
    TemplateDesigner* m_designer;
    int m_band;
    double m_top;
    bool m_resizing = false;
    double m_height = 0; // mm, while resizing
};

// A template item: moved with the mouse (snapped to whole millimetres) and resized from its
// bottom right corner.
class ItemGraphic : public QGraphicsRectItem {
public:
    ItemGraphic(TemplateDesigner* designer, int band, int item, const PrintItem& model, const QRectF& sceneRect);
    int band() const { return m_band; }
    int item() const { return m_item; }
    // The item's rectangle in scene pixels (position included).
    QRectF sceneBox() const { return QRectF(pos(), rect().size()); }
    void setModel(const PrintItem& model) { m_model = model; update(); }

protected:
    void paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget* w) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* e) override;

private:
    bool onHandle(const QPointF& local) const;
    TemplateDesigner* m_designer;
    int m_band;
    int m_item;
    PrintItem m_model;
    bool m_resizing = false;
    bool m_moved = false;
};

// What an item shows in the designer: its text, or the source it prints in brackets.
QString designText(const PrintItem& it);

} // namespace qmx
