// Unit prices (客户商品单价 JC_KHWPZL, 交易价格表 JC_GKJGB) and the price look-ups of the
// documents: latest discount, price-list row at a date, customer price, last document price.
// Customers' rows (khlb "K") serve sales, suppliers' rows ("G") purchases; the newest row by
// date, then by key, wins.
#pragma once
#include "platform/listquery.h"
#include "records/tbase.h"
#include "sales/xs_dd.h"
#include <optional>
#include <memory>

namespace qmx {

namespace price_text {
inline const QString noGoods = QStringLiteral("请选择对应的物品编号");
inline const QString noUnit = QStringLiteral("请选择对应的单位");
inline const QString badDiscount = QStringLiteral("折扣必须大于0");
inline const QString negativePrice = QStringLiteral("单价不能为负数");
inline const QString negativeRate = QStringLiteral("税率不能为负数");
} // namespace price_text

class TJC_KHWPZL : public Tbase {
public:
    explicit TJC_KHWPZL(Tdm& db) : Tbase(db, "JC_KHWPZL", "id", KeyKind::Counted) {}

    IntField id{this, "id"};
    IntField dwid{this, "dwid", "单位"};
    IntField wpid{this, "wpid", "物品"};
    DecimalField wpdj{this, "wpdj", "单价", numeric(18, 4)};
    DecimalField wpsl{this, "wpsl", "税率", numeric(9, 2)};
    DecimalField wpbhsdj{this, "wpbhsdj", "不含税单价", numeric(18, 4)};
    TextField khlb{this, "khlb", "单位类别", chars(1)};
    DateField djrq{this, "djrq", "登记日期"};
    TextField xflh{this, "xflh", "需方料号", chars(20)};
    TextField bz{this, "bz", "备注", chars(40)};
    TextField cpzy{this, "cpzy", "产品摘要", chars(500)};
    DecimalField jhdj{this, "jhdj", "进货单价", numeric(18, 4)};
    DecimalField zjxsdj{this, "zjxsdj", "最近销售单价", numeric(18, 4)};
    DecimalField zkl{this, "zkl", "折扣", numeric(9, 2)};

protected:
    void Defaults() override { zkl = Decimal(1); }
    // A unit and a goods item are needed, the discount is above 0, price and tax rate are not
    // negative; the price without tax follows the price and rate.
    void CheckBeforeSave() override;
};

class TJC_GKJGB : public Tbase {
public:
    explicit TJC_GKJGB(Tdm& db) : Tbase(db, "JC_GKJGB", "ID", KeyKind::Counted) {}

    IntField ID{this, "ID"};
    IntField DJLX{this, "DJLX", "单据类型"};
    IntField DWID{this, "DWID", "单位"};
    TextField DJBH{this, "DJBH", "单据编号", chars(30)};
    IntField DJID{this, "DJID", "单据"};
    IntField WPID{this, "WPID", "物品"};
    DecimalField WPDJ{this, "WPDJ", "单价", numeric(18, 4)};
    DecimalField WPSL{this, "WPSL", "税率", numeric(9, 2)};
    DecimalField WPBHSDJ{this, "WPBHSDJ", "不含税单价", numeric(18, 4)};
    DateField djrq{this, "djrq", "登记日期"};
};

enum class PriceSide { Customer, Supplier };
// The row kind (khlb) of a side: "K" customers, "G" suppliers.
QString priceSideCode(PriceSide side);

// The price list of a unit on one side, oldest first: every column of JC_KHWPZL, the goods'
// wp_no, wp_mc, wp_xh, wp_gg, wp_jldw, wp_lsjg and zhdj (retail price × discount).
ListQuery unitPriceListQuery(int unit, PriceSide side);

// The discount factor of the unit's newest price-list row of the goods; 1 when there is none
// (a row without a factor counts as none).
Decimal LatestDiscount(Tdm& db, int unit, int goods, PriceSide side = PriceSide::Customer);
// The unit's newest price-list row of the goods dated on or before the date, loaded; a new,
// empty record when there is none.
std::unique_ptr<TJC_KHWPZL> PriceListRowAt(Tdm& db, int unit, int goods, const QDate& date,
                                           PriceSide side = PriceSide::Supplier);
struct CustomerPriceValue {
    Decimal price;     // list price × discount
    Decimal listPrice; // the goods' retail price (wp_LSJG)
    Decimal discount;
};
// A sales line's price for the customer: list price the goods' retail price, the latest discount.
CustomerPriceValue CustomerPrice(Tdm& db, int unit, int goods);
// The price of the newest line of the goods on a document of the unit and type; 0 when none.
Decimal LastDocumentPrice(Tdm& db, int unit, int goods, int type);
// The prices the goods had on the unit's documents of the types (历史价格): autoid, DJRQ, djbh,
// DJLX, sub_wpsl, sub_wpdj; newest first, at most 100 rows.
ListQuery PriceHistoryQuery(int unit, int goods, const QList<int>& types);

// The one price routine of an order line, whatever way its goods arrived (typed, found in the
// drop-down, either picker, a template, the recent order, a pasted line, the history). A sales
// line takes the list price (the goods' retail price, or `sourcePrice` when the line brings its
// own) and the customer's discount (1 when none, and 1 for a source price, which is kept as it
// is); price = list price × discount, amount = round2(quantity × price). A purchase line takes
// the supplier's price-list row at the order date (price, tax rate, price without tax), else the
// price of the supplier's last receipt of the goods, or `sourcePrice` when given; amount =
// quantity × price. Goods, quantity and header must be set. A sales line with a source price may
// bring its own discount (quick entry, where the clerk types both).
void PriceOrderLine(Tdm& db, const TXS_DD& order, TXS_DDSUB& line, const std::optional<Decimal>& sourcePrice = {},
                    const std::optional<Decimal>& sourceDiscount = {});
// 历史交易价格: the prices of the goods on the unit's orders of the side (sales or purchase),
// newest first: sub_fid, djbh, djrq, sub_wpdj.
ListQuery OrderPriceHistoryQuery(int unit, int goods, bool sales);
// A price chosen for a sales line (历史交易价格): the list price follows so that list price ×
// discount gives it; the amount follows the price.
void SetSalesLinePrice(TXS_DDSUB& line, const Decimal& price);

} // namespace qmx
