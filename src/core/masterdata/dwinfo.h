// Business units (单位资料): the saves, deletes and moves the unit windows perform, the tree
// levels, searches and pickers they list, and the limit to granted units for restricted operators.
//
// Every save, delete and move is one transaction on the given connection (joining the caller's
// when one is open) and raises BusinessError ("错误:" + the rule's message) or DbError when
// refused; nothing is stored then.
#pragma once
#include "io/rowimport.h"
#include "platform/decimal.h"
#include "platform/listquery.h"
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace qmx {

class Tdm;
struct Session;

namespace unit_text {
inline const QString gone = QStringLiteral("此记录已经不存在");         // edit of a row deleted meanwhile
inline const QString noRight = QStringLiteral("无此权限");              // unit level 0
inline const QString noDeleteRight = QStringLiteral("无删除权限!!!");   // delete at unit level 1
inline const QString nothingToDelete = QStringLiteral("没有要删除的记录");
inline const QString imported = QStringLiteral("处理成功");
inline const QString caption = QStringLiteral("提示");
} // namespace unit_text

// Unit types (dw_lx).
inline const QString kUnitCustomer = QStringLiteral("K");    // 客户
inline const QString kUnitSupplier = QStringLiteral("G");    // 供应商
inline const QString kUnitOutsourcing = QStringLiteral("W"); // 委外
// "客户", "供应商", "委外"; empty for another code.
QString unitTypeText(const QString& code);

// What the unit detail window edits. dw_qjfs is not among them: a save keeps the stored value.
struct UnitValues {
    QString dw_no;    // 单位编号, unique
    QString dw_mc;    // 单位名称, required
    QString dw_lxr;   // 联系人
    QString dw_lxdh;  // 联系电话
    QString dw_lx;    // 类型: kUnitCustomer, kUnitSupplier, kUnitOutsourcing; required
    QString dw_sjbm;  // parent code; empty or "00000" for the top level
    bool dw_tyf = false; // 停用否
    QString dw_czhm;  // 传真号码
    QString dw_sjhm;  // 手机号码
    QString dw_khdz;  // 单位地址
    QString dw_bbfh;  // 币别 (JC_BB.BBFH)
    bool dw_gkf = false; // offered as customer and as supplier
    bool dw_hsf = false; // 含税
    QString dw_zjm;   // 助记码
    Decimal dw_yf;    // 运费
};

// One row of the detail window's page "物品资料" (JC_DWWP).
struct UnitGoodsLine {
    int wpid = 0;   // goods key; 0 is refused
    Decimal wpdj;   // 定价
    Decimal zjdj;   // 最近一次交易价, as read (kept through a save)
    QDate djrq;     // 登记日期
};

// A new unit under v.dw_sjbm with its supplied goods; returns its key. The unit gets the next
// code under its parent and makes the parent a category ("*").
int addUnit(Tdm& db, const UnitValues& v, const QList<UnitGoodsLine>& goods = {});
// Rewrites the unit and replaces its supplied goods. A row deleted meanwhile is refused with
// "此记录已经不存在". The unit stays where it is (v.dw_sjbm is not used): moveUnits moves.
void editUnit(Tdm& db, int id, const UnitValues& v, const QList<UnitGoodsLine>& goods);
// Deletes the unit after its checks (children, invoices, orders, price lists), with its grants
// (SYS_JBXXSQ), and clears the parent's category flag when it was the last child. False when
// the row no longer exists.
bool deleteUnit(Tdm& db, int id);
// "剪切" / "粘贴": moves the units under parentCode in one transaction. Each moved unit gets the
// next code there; both parents' flags follow, and grants of the unit (SYS_JBXXSQ) take the new
// code. Categories, rows that no longer exist, units already under parentCode and a parent
// code that names no node are left alone. Returns how many units moved.
int moveUnits(Tdm& db, const QList<int>& ids, const QString& parentCode);

// "导入" of the spreadsheet import (Tfrm_dwdr): each row (the rows below the headings) becomes a
// new unit under parentCode in its own transaction; columns 1 dw_no, 2 dw_mc, 3 dw_lxr,
// 4 dw_lxdh, 5 dw_lx, 7 dw_czhm, 8 dw_sjhm, 9 dw_khdz (6 is ignored, missing cells are empty).
// Returns the refused rows; none means "处理成功". Call it outside a transaction.
QList<RowFailure> importUnits(Tdm& db, const QList<QStringList>& rows, const QString& parentCode);

// Keys of the lines (XS_DDSUB.AUTOID) of the unit's most recent sales order; empty without one.
QList<qint64> lastOrderLineKeys(Tdm& db, int unitId);

// --- lists, searches and pickers ---
// Each statement lists JC_DWINFO's columns; for an operator restricted to authorised basic
// information (kh_jbxx) it keeps only the units granted to him (SYS_JBXXSQ kind "单位") and
// the units below them.

// A node with children (a category): the management window lists its level on a double click.
bool unitHasChildren(Tdm& db, const QString& code);

// The units an operator may see: the whole table, or the granted ones.
ListQuery unitsVisibleTo(const Session& s);
// One level of the unit tree: the nodes whose parent is parentCode. The management window's
// type (K, G; empty for all) limits the top level only.
ListQuery unitLevelQuery(const Session& s, const QString& parentCode, const QString& type = {});
// The management window's side panel.
enum class UnitSearchField { Number, Name, Contact }; // dw_no, dw_mc, dw_lxr
enum class UnitMatch { Contains, StartsWith, Equals }; // 过滤; a number prefix; 定位
// Units whose field matches the text (case-insensitive, wildcards taken literally), by code.
ListQuery unitSearchQuery(const Session& s, UnitSearchField field, const QString& text,
                          UnitMatch match = UnitMatch::Contains);
// "定位" beyond the level shown: the first unit (by code) whose field equals the text, with the
// parent code of its level; none when no unit the operator may see has it.
struct UnitPlace {
    int id = 0;
    QString parentCode;
};
std::optional<UnitPlace> locateUnit(const Session& s, UnitSearchField field, const QString& text);
// The unit picker (单位登记): trading units (no categories, not stopped) of the mode's type or
// flagged both-ways, whose contact, name, number or mnemonic contains the text.
enum class UnitPickerMode { Customer, Supplier };
ListQuery unitPickerQuery(const Session& s, UnitPickerMode mode, const QString& text);
// The price windows' unit lists: trading units (no categories, not stopped) of the mode's type;
// with a text, also units flagged both-ways, where the number or the name contains the text.
ListQuery priceUnitsQuery(const Session& s, UnitPickerMode mode, const QString& text);
// The picker's one match, taken without showing the window; none for zero or several.
std::optional<int> singleUnitMatch(const Session& s, UnitPickerMode mode, const QString& text);

// The detail window's page "物品资料": id, dwid, wpid, wpdj, zjdj, djrq, wp_no, wp_mc, wp_xh,
// wp_gg, wp_jldw of the unit's supplied goods.
ListQuery unitGoodsQuery(int unitId);
// Goods rows the detail window appends after the goods picker: ID, wp_no, wp_mc, wp_xh, wp_gg,
// wp_jldw of the given goods, by key. Empty keys give no rows.
ListQuery goodsForUnitLinesQuery(const QList<int>& goodsKeys);
// 供选客户物料: the unit's price list rows (JC_KHWPZL) with the goods' number, name, model,
// 规格 and unit, where one of them or the part number (xflh) contains the text.
ListQuery customerGoodsQuery(const Session& s, int unitId, const QString& text);
// 人员供选: kh_no, kh_xm of the operators whose number or name contains the text.
ListQuery salespersonQuery(const Session& s, const QString& text);

} // namespace qmx
