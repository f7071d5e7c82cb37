/*
 * Sets up the shared sheet import window for goods: it supplies the texts, allows importing from
 * goods level 2 upwards, and hands the rows with the category code to importGoods().
 */
#include "goods/frm_wldrdj.h"
#include "app/startup.h"
#include "platform/tdm.h"
#include "stock/goods.h"

namespace qmx {

Tfrm_wldrdj::Tfrm_wldrdj(const QString& parentCode, QWidget* parent)
    : SheetImportWindow(QStringLiteral("物料导入"), QStringLiteral("物料编号、品名、规格、条码、零售价、备注"),
                        QStringLiteral("导入成功"), currentSession().level(Level::Goods) >= 2,
                        [parentCode](const QList<QStringList>& rows) {
                            // Runs at import time, after the constructor has returned, hence the
                            // copied parentCode.
                            return importGoods(currentSession().db, rows, parentCode);
                        },
                        parent) {
    setObjectName(QStringLiteral("Tfrm_wldrdj"));
}

} // namespace qmx
