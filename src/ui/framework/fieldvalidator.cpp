// Field validators: text width in characters, decimal digits and places.
#include "framework/fieldvalidator.h"
#include "platform/text.h"

namespace qmx {

// Checks editor input at each change: text by its character count, decimals by counting digits on
// each side of the point against limits fixed in the constructor.
QValidator::State TextWidthValidator::validate(QString& input, int&) const {
    return m_width > 0 && textLength(input) > m_width ? Invalid : Acceptable;
}

// NUMERIC(10, 2) gives 8 whole digits and 2 places. NUMERIC(4, 4) would give 0 whole digits, so 1
// is kept to allow "0.5".
DecimalValidator::DecimalValidator(int precision, int scale, QObject* parent)
    : QValidator(parent), m_whole(std::max(precision - scale, 1)), m_scale(std::max(scale, 0)) {}

QValidator::State DecimalValidator::validate(QString& input, int&) const {
    const QString t = input.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    int whole = 0, places = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point && m_scale > 0) {
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            if (point) ++places;
            else ++whole;
            // Leading zeros count as well: with 2 whole digits "001" is refused.
            if (whole > m_whole || places > m_scale) return Invalid;
        } else {
            return Invalid;
        }
    }
    // "", "-" and "1." are on the way to a number.
    return whole + places == 0 || t.endsWith(u'.') ? Intermediate : Acceptable;
}

} // namespace qmx
