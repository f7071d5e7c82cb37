// Warehouse name box.
#include "framework/warehousebox.h"
#include "framework/screenhooks.h"
#include "app/startup.h"
#include "masterdata/refdata.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include <QComboBox>

namespace qmx {

// Fills a combo box with warehouse names and reads the choice back as a key. The first item is
// added before the query runs, so it stands at index 0 whatever the query brings.
void fillWarehouseBox(QComboBox* box, const QString& firstText) {
    box->clear();
    box->addItem(firstText, 0);
    runFlow([&] {
        const ListQuery l = warehouseListQuery();
        QSqlQuery q = currentSession().db.query(l.sql, l.params);
        while (q.next()) box->addItem(q.value(QStringLiteral("CK_MC")).toString(), q.value(QStringLiteral("ID")).toInt());
    });
}

// Index 0 is the added first item and -1 means no current item, so both give 0.
int chosenWarehouse(const QComboBox* box) { return box->currentIndex() > 0 ? box->currentData().toInt() : 0; }

} // namespace qmx
