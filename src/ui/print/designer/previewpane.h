// Live preview of the template designer: the pages the report renderer draws from the template
// being edited, kept as recorded pictures and shown one at a time.
#pragma once
#include "print/printdata.h"
#include "print/printtemplate.h"
#include <QList>
#include <QPicture>
#include <QWidget>

class QSpinBox;
class QLabel;

namespace qmx {

class PreviewPage;

class PreviewPane : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget* parent = nullptr);

    // Draws every page of the template with the data afresh (the template is copied).
    void render(const PrintTemplate& t, const PrintData& data);

    int pageCount() const { return int(m_pages.size()); }
    // Page `page` as drawn: the paper in pixels at the picture's resolution.
    const QPicture& page(int page) const { return m_pages.at(page); }
    // The template the shown pages were drawn from.
    const PrintTemplate& shownTemplate() const { return m_template; }
    int currentPage() const;
    void setCurrentPage(int page);

private:
    PrintTemplate m_template;
    QList<QPicture> m_pages;
    QSizeF m_paper; // pixels of the pictures
    PreviewPage* m_view;
    QSpinBox* m_pageBox;
    QLabel* m_pageCount;
    friend class PreviewPage;
};

} // namespace qmx
