// Day-end closing window (日结报表, Tfrm_xsrjgl): the closed dates, "日结" and "反日结", and the
// sales gross-profit table (销售毛利表) by goods with category subtotals over a date range.
#pragma once
#include <QDate>
#include <QDialog>

class QAction;
class QDateEdit;
class QTabWidget;

namespace qmx {

class DataGrid;

class Tfrm_xsrjgl : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_xsrjgl(QWidget* parent = nullptr);

    DataGrid* daysGrid() const { return m_days; }
    DataGrid* profitGrid() const { return m_profit; }
    QTabWidget* tabs() const { return m_tabs; }
    QDateEdit* fromEdit() const { return m_from; }
    QDateEdit* toEdit() const { return m_to; }
    QAction* closeDayAction() const { return m_close; }
    QAction* reopenAction() const { return m_reopen; }
    QAction* quitAction() const { return m_quit; }

    // "日结": asks the date (Tfrm_rzdj) and closes it. True when closed. Both need the
    // modify right of day-end closing (level 2); level 1 only looks.
    bool closeDay();
    // "反日结": asks reopenQuestion() and reopens the selected date. True when reopened.
    bool reopenDay();
    static QString reopenQuestion(const QDate& day);
    // Reads the closed dates again.
    void refreshDays();
    // Reads the gross-profit table for the chosen dates.
    void searchProfit();
    // The gross-profit table of one listed date (double click on the list).
    void showDay(int row);
    // A category subtotal row of the gross-profit table (drawn highlighted).
    bool isSubtotalRow(int row) const;

protected:
    // Closing stores the operator's column settings of the gross-profit table.
    void done(int result) override;

private:
    DataGrid* m_days;
    DataGrid* m_profit;
    QTabWidget* m_tabs;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QAction* m_close;
    QAction* m_reopen;
    QAction* m_quit;
    bool m_closed = false;
};

} // namespace qmx
