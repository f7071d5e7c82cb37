// Customer goods picker on the picker base.
#include "units/frm_khwpsel.h"
#include "app/session.h"
#include "app/startup.h"
#include "masterdata/dwinfo.h"
#include <QPushButton>

namespace qmx {

// Lists one customer's price rows in the picker base and keeps the goods keys behind the rows the
// user chose. The search callback reads m_unitId on every search, so the list stays bound to that
// unit whatever text is typed.
Tfrm_khwpsel::Tfrm_khwpsel(int unitId, QWidget* parent)
    : PickerDialog(QStringLiteral("frm_khwpsel"), QStringLiteral("供选客户物料"), parent), m_unitId(unitId) {
    setKeyField(QStringLiteral("id"));
    setColumns({{.field = "chk", .caption = "选择", .width = 40, .check = true},
                {"wp_no", "物品编号", 90},
                {"wp_mc", "物品名称", 160},
                {"wp_xh", "型号", 80},
                {"wp_gg", "规格", 80},
                {"wp_jldw", "计量单位", 60},
                {"xflh", "需方料号", 90},
                {.field = "wpdj", .caption = "不含税单价", .width = 80, .format = "0.0000"},
                {.field = "wpsl", .caption = "税率", .width = 50, .format = "0.00"},
                {.field = "wpbhsdj", .caption = "含税单价", .width = 80, .format = "0.0000"},
                {"djrq", "登记日期", 90}});
    setTickField(QStringLiteral("chk"));
    setSearch([this](const QString& text) { return customerGoodsQuery(currentSession(), m_unitId, text.trimmed()); });
    cancelButton()->setText(QStringLiteral("关闭"));
}

void Tfrm_khwpsel::choose() {
    const QList<int> rows = rowsToChoose();
    QList<int> goods;
    // wpid is not a displayed column, so the query has to supply it under that name.
    for (int r : rows) goods << grid()->value(r, QStringLiteral("wpid")).toInt();
    // The keys are collected before the base may close the dialog, and kept only if it accepted;
    // otherwise m_goods stays as it was.
    PickerDialog::choose();
    if (result() == QDialog::Accepted) m_goods = goods;
}

} // namespace qmx
