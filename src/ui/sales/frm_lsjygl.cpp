// Price history picker on the picker base.
#include "sales/frm_lsjygl.h"
#include "sales/prices.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qmx {

Tfrm_lsjygl::Tfrm_lsjygl(int unit, int goods, bool sales, const QString& goodsNumber, const QString& goodsName,
                         QWidget* parent)
    : PickerDialog(QStringLiteral("frm_lsjygl"), QStringLiteral("历史交易价格"), parent) {
    setKeyField(QStringLiteral("autoid"));
    setColumns({{"djbh", "单据编号", 120}, {"djrq", "登记日期", 90}, {"sub_wpdj", "单价", 80, true, false, "0.00"}});
    setSearch([unit, goods, sales](const QString&) { return OrderPriceHistoryQuery(unit, goods, sales); });
    // The list is the goods' history: nothing to find.
    findEdit()->hide();
    auto* heading = new QLabel(QStringLiteral("物品编号：%1，物品名称：%2").arg(goodsNumber, goodsName));
    heading->setObjectName(QStringLiteral("lblHeading"));
    findBar()->insertWidget(0, heading);
    chooseButton()->setText(QStringLiteral("选择"));
    cancelButton()->setText(QStringLiteral("关闭"));
}

void Tfrm_lsjygl::choose() {
    const int row = grid()->currentRow();
    const Decimal price = row >= 0 ? Decimal::fromVariant(grid()->value(row, QStringLiteral("sub_wpdj"))).rounded(4) : Decimal();
    PickerDialog::choose();
    if (result() == QDialog::Accepted) m_price = price;
}

} // namespace qmx
