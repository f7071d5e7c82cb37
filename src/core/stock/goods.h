// Goods (物品): the saves, deletes and moves of the goods screens, the goods search every
// document grid and picker uses, and the tree and list statements of the goods screens.
//
// Every save, delete and move runs as one transaction on the given connection and raises
// BusinessError ("错误:" + the rule's message) or DbError when refused; nothing is stored then.
//
// An operator restricted to authorised basic information (kh_jbxx) sees only the goods under the
// top-level categories granted to him (SYS_JBXXSQ kind "物料"): every statement below that takes
// a Session applies that restriction.
#pragma once
#include "app/session.h"
#include "io/rowimport.h"
#include "platform/decimal.h"
#include "platform/listquery.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace qmx {

class Tdm;
class TJC_WPINFO;

namespace goods_text {
inline const QString gone = QStringLiteral("此记录已经不存在");  // edit or move of a row deleted meanwhile
} // namespace goods_text

// What the goods window edits; the defaults are those of a new item.
struct GoodsValues {
    QString WP_NO;              // 物品编号
    QString WP_MC;              // 物品名称 (stored trimmed)
    QString WP_XH;              // 型号
    QString WP_GG;              // 规格
    QString WP_JLDW;            // 计量单位
    QString WP_SJBM = QStringLiteral("00000"); // parent code; "00000" for the top level
    Decimal WP_RGFY;            // 人工费用
    Decimal wp_fdbl;            // ratio, two decimals
    QString wp_cpbz;            // 商标
    Decimal WP_LSJG;            // 售价
    Decimal wp_cgdj;            // purchase price
    int wp_dwid = 0;            // 默认供货商
    Decimal WP_CBJG;            // 成本价格
    QString WP_BZ;              // 产品描述
    QString wp_sx = QStringLiteral("外购件");  // 属性: "外购件" or "自制件"
    int wp_ckid = 0;            // default warehouse
    Decimal wp_xx1;             // lower stock limit in the default warehouse
    Decimal wp_xx2;             // upper stock limit in the default warehouse
    bool WP_TYF = false;        // 停用否
    QString wp_hwh;             // 货位
    QString wp_cpzy;            // notes
    QString wp_lx = QStringLiteral("成品");    // goods type
    int wp_zzjlb = 0;           // 自制件类别
    QString wp_cbhx;            // costing method name; empty: "移动加权平均法"
    int wp_cgzq = 0;            // purchase lead time
    QString wp_qy;              // 区域
    QString wp_cgy;             // 采购员
    QString wp_zjm;             // 助记码
    QString wp_wllb;            // 物料类别
    QString wp_tm;              // 条码
    bool WP_ISCPF = true;       // 产品
    bool operator==(const GoodsValues&) const = default;
};

// Copies the values into a goods record (every field the goods window edits).
void copyGoodsValues(TJC_WPINFO& r, const GoodsValues& v);
// The values of a loaded record (what the goods window shows).
GoodsValues goodsValues(const TJC_WPINFO& r);

// A new goods item under v.WP_SJBM; returns its key.
int addGoods(Tdm& db, const GoodsValues& v);
// A stored item; a row deleted meanwhile is refused with goods_text::gone.
void editGoods(Tdm& db, int id, const GoodsValues& v);
// False when the row no longer exists.
bool deleteGoods(Tdm& db, int id);
// Moves every item (a leaf, or a category whose children are all leaves) under the node with
// `parentCode` ("00000": the top level), all in one transaction: all move or none does.
void moveGoods(Tdm& db, const QList<int>& ids, const QString& parentCode);

// "导入" of the goods import window (Tfrm_wldrdj): each row (the rows below the titles) becomes
// a new bought-in item ("外购件") under parentCode in its own transaction; columns 1 WP_NO,
// 2 WP_MC, 3 WP_GG, 4 wp_tm, 5 WP_LSJG (a number; empty is 0), 6 WP_BZ. Returns the refused rows;
// none means "导入成功". Call it outside a transaction.
QList<RowFailure> importGoods(Tdm& db, const QList<QStringList>& rows, const QString& parentCode);

// The goods types offered by the batch type update.
QStringList goodsTypes();
// Sets the type (wp_lx) of every item and saves each through its record, all in one
// transaction: all change or none does.
void setGoodsType(Tdm& db, const QList<int>& ids, const QString& type);

// One line of a product's composition as the composition window holds it.
struct CompositionLine {
    int componentId = 0;  // wpsubid; lines without a component are not stored
    Decimal quantity;     // wpsl
    QString note;         // wpbz
};
// Replaces the product's composition with the lines that name a component, in one transaction.
void saveComposition(Tdm& db, int productId, const QList<CompositionLine>& lines);
// Removes the product's whole composition.
void deleteComposition(Tdm& db, int productId);

// Whether the session's operator sees only granted goods categories.
bool goodsRestricted(const Session& s);
// For a restricted operator " AND substr(<alias>.WP_CCBM, 1, 5) IN (his granted top-level
// categories)" with its values, `alias` naming the goods table; nothing for any other operator.
QString grantedGoodsCondition(const Session& s, const QString& alias, QVariantList& params);

// The typed search: non-category rows whose number, name, model, 规格 or mnemonic
// code contains the text (case folded, no wildcards), ordered by number. Columns id, wp_no, wp_mc,
// wp_xh, wp_gg, wp_jldw, wp_zjm. limit > 0 keeps the first rows only (the sales order screen
// takes 100, its type-ahead list 10).
ListQuery goodsSearchQuery(const Session& s, const QString& text, int limit = 0);
// The key of the goods whose number is the text, else of the one row the typed search finds; 0
// when it finds none or several (the screen then opens the picker with the text).
int findSingleGoods(const Session& s, const QString& text);
// The goods of another unit of measure for the goods item: the same name, model and 规格 with
// that unit (name and unit are unique together, so at most one), ordered by number.
QList<int> goodsInMeasure(const Session& s, int goods, const QString& measure);
// The goods item and every goods of the same name, model and 规格 in other units: key and unit
// of measure, ordered by number.
QList<std::pair<int, QString>> goodsMeasures(const Session& s, int goods);
// The picker's search: every column of the matching non-category rows; with a warehouse key
// above 0 only goods whose default warehouse it is, with a supplier key above 0 only goods
// listed for that supplier (JC_DWWP). Ordered by number.
ListQuery goodsPickerQuery(const Session& s, const QString& text, int warehouseKey = 0, int supplierKey = 0);
// Categories directly under a code ("00000": the top level): columns wp_ccbm, wp_mc, by code.
ListQuery goodsCategoriesQuery(const Session& s, const QString& parentCode);
// The goods screen's grid: rows directly under a code, with the default supplier's dw_no, dw_mc.
ListQuery goodsListQuery(const Session& s, const QString& parentCode);
// The grid over every goods item the operator may see ("所有范围内").
ListQuery allGoodsListQuery(const Session& s);
// The picker's drill-down: rows directly under a code with the last price sub_wpdj (v_wpjl).
ListQuery goodsChildrenWithPriceQuery(const Session& s, const QString& parentCode);
// The composition window's grid: the lines of a product with the component's number, name,
// model, 规格, unit and last price (v_wpjlb).
ListQuery compositionQuery(int productId);

} // namespace qmx
