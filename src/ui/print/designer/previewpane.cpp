// Live preview: pages recorded through the report renderer and painted scaled to the pane.
#include "print/designer/previewpane.h"
#include "print/reportrenderer.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace qmx {

// The paper of the current page, as wide as the pane allows.
class PreviewPage : public QWidget {
public:
    // Expanding in both directions lets the page take the space the bar leaves, and the minimum
    // size keeps it visible in a narrow splitter.
    explicit PreviewPage(PreviewPane* pane) : m_pane(pane) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(160, 200);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Mid));
        const QSizeF paper = m_pane->m_paper;
        const int current = m_pane->currentPage();
        // There is nothing to draw before the first render() or when it recorded no pages, where
        // currentPage() is -1; the grey background stays.
        if (paper.isEmpty() || current < 0 || current >= m_pane->pageCount()) return;
        // The smaller ratio makes the whole sheet fit with 8 pixels to spare. A 408 x 608 widget
        // and an 800 x 1200 paper give 400 / 800 = 0.5 and 600 / 1200 = 0.5.
        const double scale = std::min((width() - 8) / paper.width(), (height() - 8) / paper.height());
        const QSizeF shown = paper * scale;
        p.translate((width() - shown.width()) / 2, 4);
        p.fillRect(QRectF(QPointF(0, 0), shown), Qt::white);
        // Scaled only now, because the white sheet above was already measured in widget pixels
        // while the picture is in paper pixels.
        p.scale(scale, scale);
        p.drawPicture(0, 0, m_pane->page(current));
    }

private:
    PreviewPane* m_pane;
};

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("preview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("预览  第")));
    m_pageBox = new QSpinBox;
    m_pageBox->setRange(1, 1);
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(QStringLiteral("页 共 0 页"));
    bar->addWidget(m_pageCount);
    bar->addStretch();
    layout->addLayout(bar);
    m_view = new PreviewPage(this);
    layout->addWidget(m_view, 1);
    // Turning the page only repaints, since all pages are already recorded.
    connect(m_pageBox, &QSpinBox::valueChanged, m_view, qOverload<>(&QWidget::update));
}

void PreviewPane::render(const PrintTemplate& t, const PrintData& data) {
    m_template = t;
    m_pages.clear();
    QPicture measure;
    // Pages are recorded at the picture's own resolution; layout measures text there too.
    const double dpi = measure.logicalDpiY();
    const QSizeF mm = PrintPageSizeMm(m_template);
    // Millimetres become picture pixels: at 96 dpi, 210 mm is 210 * 96 / 25.4, about 794.
    m_paper = mm * dpi / 25.4;
    const ReportRenderer renderer(m_template, data, &measure);
    for (int i = 0; i < renderer.pageCount(); ++i) {
        QPicture pic;
        QPainter p(&pic);
        // The renderer draws from the top left of the margins.
        p.translate(m_template.marginLeft * dpi / 25.4, m_template.marginTop * dpi / 25.4);
        renderer.paintPage(p, i);
        // The recording has to be closed before the picture is stored.
        p.end();
        m_pages.append(pic);
    }
    // The page number survives a new render as far as it can: page 7 becomes page 4 when only 4
    // are left.
    const int keep = m_pageBox->value();
    m_pageBox->setRange(1, std::max(1, pageCount()));
    m_pageBox->setValue(std::min(keep, std::max(1, pageCount())));
    m_pageCount->setText(QStringLiteral("页 共 %1 页").arg(pageCount()));
    // Asked for explicitly, as the spin box emits nothing when its number stays the same.
    m_view->update();
}

int PreviewPane::currentPage() const { return pageCount() == 0 ? -1 : m_pageBox->value() - 1; }

// Pages count from 0 here and from 1 in the box, which limits a number outside its range.
void PreviewPane::setCurrentPage(int page) { m_pageBox->setValue(page + 1); }

} // namespace qmx
