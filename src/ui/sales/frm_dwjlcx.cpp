// Price history picker.
#include "sales/frm_dwjlcx.h"
#include "framework/screenhooks.h"
#include "platform/prompter.h"
#include "sales/prices.h"
#include <QLineEdit>
#include <QPushButton>

namespace qmx {

// Shows the earlier prices of one goods item for one unit and hands the chosen one back to the
// caller. The unit, goods and document types are fixed at construction, so the search text is
// ignored and its box hidden. PickHistoryPrice runs the dialog and returns the price that choose
// stored.
Tfrm_dwjlcx::Tfrm_dwjlcx(int unit, int goods, const QList<int>& types, QWidget* parent)
    : PickerDialog(QStringLiteral("frm_dwjlcx"), QStringLiteral("历史价格选择"), parent) {
    setKeyField(QStringLiteral("autoid"));
    setColumns({{"DJRQ", "日期", 90},
                {"djbh", "单据编号", 120},
                {.field = "sub_wpsl", .caption = "数量", .width = 80, .format = "0.00"},
                {.field = "sub_wpdj", .caption = "单价", .width = 90, .format = "0.0000"}});
    setSearch([unit, goods, types](const QString&) { return PriceHistoryQuery(unit, goods, types); });
    findEdit()->hide();
    cancelButton()->setText(QStringLiteral("关闭"));
}

// The price is read before the base class acts on the choice, but kept only if the dialog was
// accepted. It is rounded to 4 places: 12.34567 becomes 12.3457.
void Tfrm_dwjlcx::choose() {
    const int row = grid()->currentRow();
    const Decimal price = row >= 0 ? Decimal::fromVariant(grid()->value(row, QStringLiteral("sub_wpdj"))).rounded(4) : Decimal();
    PickerDialog::choose();
    if (result() == QDialog::Accepted) m_price = price;
}

std::optional<Decimal> PickHistoryPrice(QWidget* parent, int unit, int goods, const QList<int>& types) {
    // An empty result means no choice was made, which callers must keep apart from a chosen price
    // of 0.
    if (unit <= 0 || goods <= 0) {
        prompter().message(QStringLiteral("物品名称，单位名称不能为空!!!"), QStringLiteral("提示"));
        return std::nullopt;
    }
    Tfrm_dwjlcx w(unit, goods, types, parent);
    if (execModal(&w) != QDialog::Accepted) return std::nullopt;
    return w.chosenPrice();
}

} // namespace qmx
