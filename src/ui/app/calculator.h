// The status bar's calculator (计算器): the desktop's own calculator program when one is
// installed, otherwise a small built-in calculator window.
#pragma once
#include "platform/decimal.h"
#include <QDialog>

class QLabel;
class QLineEdit;

namespace qmx {

// Path of the desktop's calculator program, empty when none is installed. The program that
// belongs to the running desktop (XDG_CURRENT_DESKTOP) comes first, then gnome-calculator,
// kcalc, galculator, qalculate-gtk, mate-calc and xcalc in that order.
QString DesktopCalculator();

// Built-in calculator: digits, point, + - × ÷, = and C, worked by mouse or keyboard (digits,
// ".", "+", "-", "*", "/", Enter or "=", Backspace, C or Delete; Esc closes). Operations run in
// the order typed; results are exact to four decimal places (Decimal). Division by zero and
// results out of range show a message in the display until the next key.
class CalculatorDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalculatorDialog(QWidget* parent = nullptr);

    // What the display shows.
    QString displayText() const;

    // The keys, as the buttons and the keyboard press them.
    void digit(int d);
    void point();
    void operation(QChar op); // '+', '-', u'×', u'÷'
    void equals();
    void backspace();
    void clear();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The displayed value as a number.
    Decimal entryValue() const;
    // Applies the pending operation to the accumulator and the entry; false after an error.
    bool applyPending();
    void showError(const QString& text);
    void refresh();

    QLineEdit* m_display = nullptr;
    QLabel* m_expression = nullptr;
    QString m_entry = QStringLiteral("0");
    Decimal m_acc;
    QChar m_pending;     // null: no operation waiting
    bool m_fresh = true; // the next digit starts a new number
    QString m_error;     // shown instead of the number until the next key
};

} // namespace qmx
