// Status bar calculator: the desktop's program, or the built-in window.
#include "app/calculator.h"
#include "platform/errors.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cmath>

namespace qmx {

namespace {

// Largest result shown: Decimal holds a little under 10^15 with four places.
constexpr double kLimit = 1e14;
// Limit for typed digits before the point; a 13th is ignored. Typed numbers thus stay below 10^12,
// while kLimit guards the results.
constexpr int kIntegerDigits = 12;

// These characters are also the values kept in m_pending, so "*" and "/" from the keyboard are
// turned into them first.
const QChar kTimes(u'×');
const QChar kDivide(u'÷');

} // namespace

// One pass over the table: a program of the running desktop is returned at once, otherwise the
// first installed one is remembered. Under KDE with gnome-calculator and kcalc installed, first
// becomes gnome-calculator, but kcalc matches next and is returned.
QString DesktopCalculator() {
    struct Program {
        const char* name;
        const char* desktop; // XDG_CURRENT_DESKTOP entry it belongs to
    };
    static const Program programs[] = {
        {"gnome-calculator", "GNOME"}, {"kcalc", "KDE"},   {"galculator", "XFCE"},
        {"qalculate-gtk", ""},         {"mate-calc", "MATE"}, {"xcalc", ""},
    };
    // Upper case matches the spelling in the table; "ubuntu:GNOME" becomes UBUNTU and GNOME, and
    // the second one matches.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper().split(u':', Qt::SkipEmptyParts);
    QString first;
    for (const Program& p : programs) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(p.name));
        if (path.isEmpty()) continue;
        // An empty desktop name never matches, so such a program can be chosen only as the first
        // one installed.
        if (*p.desktop && desktops.contains(QString::fromLatin1(p.desktop))) return path;
        if (first.isEmpty()) first = path;
    }
    return first;
}

CalculatorDialog::CalculatorDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("calculatorDialog"));
    setWindowTitle(QStringLiteral("计算器"));

    m_expression = new QLabel(this);
    m_expression->setObjectName(QStringLiteral("expression"));
    m_expression->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display = new QLineEdit(this);
    m_display->setObjectName(QStringLiteral("display"));
    m_display->setReadOnly(true);
    // With focus the line edit would receive the keys itself instead of leaving them to
    // keyPressEvent.
    m_display->setFocusPolicy(Qt::NoFocus);
    m_display->setAlignment(Qt::AlignRight);
    QFont f = m_display->font();
    f.setPointSize(f.pointSize() + 6);
    m_display->setFont(f);
    m_display->setMinimumWidth(240);

    auto* keys = new QGridLayout;
    auto key = [&](const QString& text, const char* name, int row, int col, auto action, int span = 1) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // The keyboard stays with the window, so Enter means "=" rather than the focused button.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumSize(52, 40);
        connect(b, &QPushButton::clicked, this, action);
        keys->addWidget(b, row, col, 1, span);
    };
    key(QStringLiteral("C"), "btn_clear", 0, 0, [this] { clear(); }, 2);
    key(QStringLiteral("←"), "btn_back", 0, 2, [this] { backspace(); });
    key(QString(kDivide), "btn_divide", 0, 3, [this] { operation(kDivide); });
    // Row and column of each digit, indexed by the digit: 7 sits at row 1, column 0. The 0 at row
    // 4 spans two columns, which leaves column 2 for the point.
    static const int digitAt[10][2] = {{4, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 0}, {2, 1}, {2, 2}, {1, 0}, {1, 1}, {1, 2}};
    for (int d = 0; d <= 9; ++d) {
        // The name needs a variable of its own because key() receives only a pointer into its
        // bytes.
        const QByteArray name = "btn_" + QByteArray::number(d);
        key(QString::number(d), name.constData(), digitAt[d][0], digitAt[d][1], [this, d] { digit(d); }, d == 0 ? 2 : 1);
    }
    key(QStringLiteral("×"), "btn_times", 1, 3, [this] { operation(kTimes); });
    key(QStringLiteral("-"), "btn_minus", 2, 3, [this] { operation(u'-'); });
    key(QStringLiteral("+"), "btn_plus", 3, 3, [this] { operation(u'+'); });
    key(QStringLiteral("."), "btn_point", 4, 2, [this] { point(); });
    key(QStringLiteral("="), "btn_equals", 4, 3, [this] { equals(); });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_expression);
    lay->addWidget(m_display);
    lay->addLayout(keys);
    // The buttons and the display refuse the focus, so the dialog must accept it to receive keys.
    setFocusPolicy(Qt::StrongFocus);
    refresh();
}

QString CalculatorDialog::displayText() const { return m_display->text(); }

// A number still being typed may end in a point: "12." is read as 12. Text that does not parse
// counts as zero.
Decimal CalculatorDialog::entryValue() const {
    QString text = m_entry;
    if (text.endsWith(u'.')) text.chop(1);
    return Decimal::parse(text).value_or(Decimal());
}

void CalculatorDialog::digit(int d) {
    if (!m_error.isEmpty()) clear();
    if (m_fresh) {
        m_entry = QStringLiteral("0");
        m_fresh = false;
    }
    const qsizetype dot = m_entry.indexOf(u'.');
    // Digits beyond the limit are dropped silently. "1.2345" has 6 - 1 - 1 = 4 places, so a fifth
    // is ignored.
    if (dot >= 0 ? m_entry.size() - dot - 1 >= Decimal::kScale : m_entry.size() >= kIntegerDigits) return;
    // A lone zero is replaced, which prevents leading zeros: 0 then 5 gives "5", while "0." keeps
    // its zero.
    if (m_entry == QStringLiteral("0")) m_entry = QString::number(d);
    else m_entry += QString::number(d);
    refresh();
}

void CalculatorDialog::point() {
    if (!m_error.isEmpty()) clear();
    if (m_fresh) {
        m_entry = QStringLiteral("0");
        m_fresh = false;
    }
    if (!m_entry.contains(u'.')) m_entry += u'.';
    refresh();
}

// Works strictly from left to right. For 2 + 3 × 4 =, "+" stores 2, "×" first applies the waiting
// plus and stores 5, and "=" gives 20.
void CalculatorDialog::operation(QChar op) {
    if (!m_error.isEmpty()) clear();
    // A second operator in a row replaces the first.
    if (!(m_fresh && !m_pending.isNull())) {
        if (!applyPending()) return;
        m_entry = m_acc.toPlain();
        m_fresh = true;
    }
    m_pending = op;
    refresh();
}

void CalculatorDialog::equals() {
    if (!m_error.isEmpty()) {
        clear();
        return;
    }
    // The operator is cleared after use, so a second "=" changes nothing. "5 + =" gives 10,
    // because the entry still holds 5 when the plus is applied.
    if (!m_pending.isNull()) {
        if (!applyPending()) return;
        m_pending = QChar();
        m_entry = m_acc.toPlain();
    }
    m_fresh = true;
    refresh();
}

void CalculatorDialog::backspace() {
    if (!m_error.isEmpty()) {
        clear();
        return;
    }
    if (m_fresh) return; // a result is not edited
    m_entry.chop(1);
    if (m_entry.isEmpty()) m_entry = QStringLiteral("0");
    refresh();
}

void CalculatorDialog::clear() {
    m_entry = QStringLiteral("0");
    m_acc = Decimal();
    m_pending = QChar();
    m_fresh = true;
    m_error.clear();
    refresh();
}

// Without a waiting operator the entry simply becomes the accumulator; that is how the first
// number gets stored. On false, showError has already reset the calculation, so callers must
// return without touching the state.
bool CalculatorDialog::applyPending() {
    const Decimal b = entryValue();
    if (m_pending.isNull()) {
        m_acc = b;
        return true;
    }
    const Decimal a = m_acc;
    // Tested before the estimate, which would otherwise divide by zero as well.
    if (m_pending == kDivide && b.isZero()) {
        showError(QStringLiteral("除数不能为零"));
        return false;
    }
    // Out of range results are refused before the exact operation could overflow.
    double estimate = 0;
    if (m_pending == u'+') estimate = a.toDouble() + b.toDouble();
    else if (m_pending == u'-') estimate = a.toDouble() - b.toDouble();
    else if (m_pending == kTimes) estimate = a.toDouble() * b.toDouble();
    else estimate = a.toDouble() / b.toDouble();
    // The double only decides whether to go on; the result itself comes from Decimal. 10000000000
    // × 20000 is estimated at 2e14 and refused, and fabs applies the same limit to negative
    // results.
    if (std::fabs(estimate) >= kLimit) {
        showError(QStringLiteral("超出计算范围"));
        return false;
    }
    try {
        if (m_pending == u'+') m_acc = a + b;
        else if (m_pending == u'-') m_acc = a - b;
        else if (m_pending == kTimes) m_acc = a * b;
        else m_acc = a / b;
    } catch (const Error& e) {
        showError(e.message());
        return false;
    }
    return true;
}

// Resets the calculation as clear() does but sets m_error, which the next key press finds and
// clears.
void CalculatorDialog::showError(const QString& text) {
    m_error = text;
    m_acc = Decimal();
    m_pending = QChar();
    m_entry = QStringLiteral("0");
    m_fresh = true;
    refresh();
}

// The widgets only mirror the state: methods that change the entry, operator or error must end
// here, or the window shows old values.
void CalculatorDialog::refresh() {
    m_display->setText(m_error.isEmpty() ? m_entry : m_error);
    m_expression->setText(m_pending.isNull() ? QString() : m_acc.toPlain() + u' ' + m_pending);
}

void CalculatorDialog::keyPressEvent(QKeyEvent* event) {
    const QString t = event->text();
    // Keys such as the arrows give no text and leave c null, so they match none of the character
    // tests.
    const QChar c = t.size() == 1 ? t.at(0) : QChar();
    // isDigit() also accepts digits of other scripts, such as full-width ones; the second test
    // keeps to ASCII 0 to 9.
    if (c.isDigit() && c.unicode() < 128) digit(c.digitValue());
    else if (c == u'.' || c == u',') point();
    else if (c == u'+' || c == u'-') operation(c);
    else if (c == u'*' || c == u'x' || c == u'X' || c == kTimes) operation(kTimes);
    else if (c == u'/' || c == kDivide) operation(kDivide);
    else if (c == u'=' || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) equals();
    else if (event->key() == Qt::Key_Backspace) backspace();
    else if (c == u'c' || c == u'C' || event->key() == Qt::Key_Delete) clear();
    else {
        QDialog::keyPressEvent(event); // Esc closes
        return;
    }
    event->accept();
}

} // namespace qmx
