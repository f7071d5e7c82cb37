// Choosing a business unit from a document window: the unit picker (单位登记), or the one unit
// a typed text names.
#pragma once
#include <QString>

class QWidget;

namespace qmx {

// Opens the unit picker for customers ("K") or suppliers ("G") with the text in its find box;
// returns the chosen unit's key, 0 when cancelled.
int PickUnit(QWidget* parent, const QString& type, const QString& text = {});
// For a unit typed into a document: the one trading unit the text matches is taken without
// showing the picker; otherwise (none, several, or an empty text) the picker opens with the
// text. Returns the key, 0 when cancelled. A database error is shown and gives 0.
int TakeOrPickUnit(QWidget* parent, const QString& type, const QString& text);

} // namespace qmx
