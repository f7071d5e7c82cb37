// The session's goods services for windows (tdblink's PickGoods and ShowGoods): the goods picker
// and the goods window opened modally on behalf of a caller.
#pragma once
#include <QList>
#include <QString>

class QWidget;

namespace qmx {

// Opens "物品选择" with the warehouse key (0: none) and the text in its find box, searched at
// once, modally. Keys of the chosen goods in the picker's order; empty when cancelled. Callers
// load the records they need.
QList<int> PickGoods(QWidget* parent, int warehouseKey, const QString& text);

// For a goods cell a clerk typed into: the one goods item the text finds is taken without
// showing anything; otherwise the picker opens with the text (as PickGoods).
QList<int> PickGoodsForText(QWidget* parent, int warehouseKey, const QString& text);

// Opens "物品资料" on a goods item; "保存" is enabled only when `editable` (and the operator may
// modify goods). True when the window saved.
bool ShowGoods(QWidget* parent, int goodsKey, bool editable);

} // namespace qmx
