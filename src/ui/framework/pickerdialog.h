// The picker base (选择窗口) every picker is built on: a find box that searches as the user types,
// a grid with an optional tick column, and a choice returned as keys in grid order.
#pragma once
#include "framework/gridscreen.h"
#include <QVariantList>
#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTimer;

namespace qmx {

// Keyboard use: typing in the find box runs the search again after a short pause; Enter (or the
// Down key) in the find box moves to the grid; arrows move; Space ticks or unticks the current
// row when the tick column is shown; Enter or a double click on a row chooses (with the tick
// column: ticks the row, then chooses every ticked row); Escape cancels.
//
// A picker declares its columns (setColumns), the key field (setKeyField), the search
// (setSearch) and, when it allows several rows, the tick field (setTickField). The tick lives
// on the client copy of the rows only and is cleared whenever the rows are read again.
class PickerDialog : public GridScreen {
    Q_OBJECT
public:
    // name: the window's component name ("frm_wpset"), under which field settings are kept.
    PickerDialog(const QString& name, const QString& caption, QWidget* parent = nullptr);

    QLineEdit* findEdit() const { return m_find; }
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Rows above the grid (holding the find box) and below it (holding "选中" and "取消"),
    // for a picker's own buttons and check boxes.
    QHBoxLayout* findBar() const { return m_findBar; }
    QHBoxLayout* buttonBar() const { return m_buttonBar; }
    // Puts a widget (a category tree) to the left of the grid.
    void setSideWidget(QWidget* side);

    // --- declarations ---
    // The search for a find text, as a core function builds it.
    using Search = std::function<ListQuery(const QString& text)>;
    void setSearch(Search search);
    // The tick column's field (a 0/1 field; added to the rows when the query lacks it). Its
    // column (if declared) is shown while ticking is on. Empty: no ticking. Call after setColumns.
    void setTickField(const QString& field);
    void setTickShown(bool shown);
    bool tickShown() const { return m_tickShown && !m_tickField.isEmpty(); }
    // A check of the rows about to be chosen (shown rows); returns the refusal shown in a message
    // box titled "提示", or an empty text to let the choice go through.
    using ChoiceCheck = std::function<QString(const QList<int>& rows)>;
    void setChoiceCheck(ChoiceCheck check) { m_check = std::move(check); }
    // Milliseconds between the last key typed and the search; 0 searches at every change.
    void setSearchDelay(int ms);

    // --- use ---
    // Puts the text into the find box and searches at once.
    void setFindText(const QString& text);
    // Runs the search for the find box's text now; returns the rows found, -1 after an error.
    int search();
    // Shows other rows than the search's (a category's contents); the find box is kept.
    int showRows(const ListQuery& query);
    // Whether a search is waiting for the pause after typing.
    bool searchPending() const;

    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    void toggleTick(int row);
    // Shown rows that are ticked, top to bottom.
    QList<int> tickedRows() const;

    // "选中": the rows to choose are the ticked ones when ticking is on (the current row when
    // none is ticked), else the current row. Nothing happens on an empty list; the choice check
    // may refuse. Closes with OK otherwise.
    virtual void choose();
    // Keys (key field) of the rows chosen by the last "选中" that closed the picker, in grid order.
    QVariantList chosenKeys() const { return m_chosen; }
    QList<int> chosenIds() const;

signals:
    // After each search or showRows.
    void searched(int rows);

protected:
    // Enter or a double click on a row. By default ticks it (when ticking is on) and chooses.
    virtual void activateRow(int row);
    // The rows "选中" would take now.
    QList<int> rowsToChoose() const;
    // The first showing searches when nothing was read yet.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int runQuery(const ListQuery& query);
    void resetTicks();
    void focusGrid();

    QLineEdit* m_find;
    QPushButton* m_choose;
    QPushButton* m_cancel;
    QHBoxLayout* m_findBar;
    QHBoxLayout* m_buttonBar;
    QTimer* m_timer;
    Search m_search;
    ChoiceCheck m_check;
    QString m_tickField;
    bool m_tickShown = true;
    QVariantList m_chosen;
};

} // namespace qmx
