// The goods drop-down (物品下拉): the goods a typed text finds, listed beside the box it is typed in.
#pragma once
#include <QObject>
#include <QPointer>

class QLineEdit;
class QTableWidget;
class QWidget;

namespace qmx {

// While a goods number is typed into a box, the goods whose number, name, model, 规格 or short
// code contain the text (at most `limit`) are listed under the box, or above it when asked. The
// typing stays in the box: Down and Up choose a row, Enter takes it (chosen), Esc closes the
// list; a click takes a row. Enter with no row chosen is left to the box. The list closes when
// the box goes away.
class GoodsDropDown : public QObject {
    Q_OBJECT
public:
    // The list lives in `host` (the window), so that it is not clipped by the box's parent.
    GoodsDropDown(QLineEdit* box, QWidget* host, int limit);
    ~GoodsDropDown() override;
    // Above the box instead of under it (a box low in its grid).
    void setAbove(bool above) { m_above = above; }
    // Lists what the text finds; closed when it finds nothing. The number of goods listed.
    int search(const QString& text);
    bool isOpen() const;
    QTableWidget* list() const { return m_list; }
    // The goods key of the row chosen; 0 when none is.
    int current() const;

signals:
    void chosen(int goods);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void place();
    void close();
    void take(int row);

    QPointer<QLineEdit> m_box;
    QPointer<QTableWidget> m_list;
    int m_limit;
    bool m_above = false;
};

} // namespace qmx
