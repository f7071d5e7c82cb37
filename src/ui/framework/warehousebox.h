// Warehouse name box (仓库名称) of the stock windows and reports.
#pragma once

class QComboBox;
class QString;

namespace qmx {

// Fills the box with every warehouse name (key as item data), after a first item with key 0
// and the given text (empty: no choice).
void fillWarehouseBox(QComboBox* box, const QString& firstText);
// Key of the chosen warehouse; 0 for the first item or none.
int chosenWarehouse(const QComboBox* box);

} // namespace qmx
