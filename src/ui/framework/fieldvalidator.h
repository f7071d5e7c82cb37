// Input limits of editor fields taken from the record's column sizes.
#pragma once
#include <QValidator>

namespace qmx {

// At most `width` characters, counted as the database counts them (a character outside the Basic
// Multilingual Plane counts once, where QLineEdit::setMaxLength would count two UTF-16 units).
// Typing or pasting beyond the limit is refused.
class TextWidthValidator : public QValidator {
    Q_OBJECT
public:
    explicit TextWidthValidator(int width, QObject* parent = nullptr) : QValidator(parent), m_width(width) {}
    int width() const { return m_width; }
    State validate(QString& input, int& pos) const override;

private:
    int m_width;
};

// A decimal of a NUMERIC(precision, scale) column: an optional minus sign, at most
// precision - scale whole digits and at most scale places after the point.
class DecimalValidator : public QValidator {
    Q_OBJECT
public:
    DecimalValidator(int precision, int scale, QObject* parent = nullptr);
    int scale() const { return m_scale; }
    State validate(QString& input, int& pos) const override;

private:
    int m_whole;
    int m_scale;
};

} // namespace qmx
