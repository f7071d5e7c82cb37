/*
 * Builds the spreadsheet import window for business units: the base window supplies the sheet
 * rows, and the callback given to it passes them to importUnits under one parent code.
 */
#include "units/frm_dwdr.h"
#include "app/startup.h"
#include "masterdata/dwinfo.h"
#include "platform/tdm.h"

namespace qmx {

Tfrm_dwdr::Tfrm_dwdr(const QString& parentCode, QWidget* parent)
    : SheetImportWindow(QStringLiteral("单位导入"),
                        QStringLiteral("单位编号、单位名称、联系人、联系电话、类型(K 客户/G 供应商/W 委外)、(不用)、"
                                       "传真号码、手机号码、单位地址"),
                        unit_text::imported, currentSession().level(Level::Units) >= 2,
                        [parentCode](const QList<QStringList>& rows) {
                            // The lambda holds its own copy of parentCode, because the window can
                            // run it long after the constructor has returned.
                            return importUnits(currentSession().db, rows, parentCode);
                        },
                        parent) {
    setObjectName(QStringLiteral("Tfrm_dwdr"));
}

} // namespace qmx
