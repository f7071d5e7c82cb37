// Small reference tables (warehouses, departments, in/out reasons, currencies, value lists):
// the deletes their screens perform, the value list's save, and the statements of their lists.
// The other saves are the generic saveRecord (records/saverecord.h) on the table's record.
//
// Every delete or save runs as one transaction on the given connection and raises
// BusinessError ("错误:" + the rule's message) or DbError when refused; nothing is stored then.
// Confirmations and success messages belong to the screens (texts below).
#pragma once
#include "platform/listquery.h"
#include <QString>
#include <QStringList>

namespace qmx {

class Tdm;
class Dialect;
class TJC_QTLX;

// Texts the list and editor screens show.
namespace refdata_text {
inline const QString saved = QStringLiteral("保存成功");                   // after an editor's save
inline const QString deleted = QStringLiteral("删除成功");                 // after a delete
inline const QString confirmDelete = QStringLiteral("删除当前记录吗");     // before a delete
inline const QString confirmDeleteWarehouse = QStringLiteral("确定删除当前记录吗");
inline const QString noRightToDelete = QStringLiteral("无权限");           // warehouse delete at level 1
inline const QString noRight = QStringLiteral("无此权限");                 // warehouse list at level 0
inline const QString caption = QStringLiteral("提示");
} // namespace refdata_text

// --- warehouses (仓库资料, JC_CKINFO) ---
// Right levels (ckzlck/ckzlxg): 0 the list does not open ("无此权限"); 1 read-only: the editor's
// save is disabled and delete shows "无权限"; 2 full.
// False when the row no longer exists.
bool deleteWarehouse(Tdm& db, int id);
// Columns ID, CK_NO, CK_MC, CK_BZ, ck_jsf, ck_lx.
ListQuery warehouseListQuery();
// Warehouses an operator may pick in documents: all of them, or for an operator restricted to
// authorised basic information (kh_jbxx) only those granted to him (SYS_JBXXSQ kind "仓库").
ListQuery warehousesVisibleTo(int operatorKey, bool restricted);

// --- departments (部门资料, JC_BMINFO) ---
// Right levels (bmzlcx/bmzlxg): 0 the list does not open ("无此权限"); 1 read-only: the editor
// cannot save, add and delete say "无此权限"; 2 full. The same holds for in/out reasons
// (crlxck/crlxxg), currencies (bbzlck/bbzlxg) and value lists (jbzlck/jbzlxg).
bool deleteDepartment(Tdm& db, int id);
// Columns ID, bh, mc.
ListQuery departmentListQuery();

// --- reasons of other receipts and issues (出入类型, JC_QTCRLX) ---
enum class ReasonDirection { Receipt, Issue };  // "R" 入库, "C" 出库
QString reasonDirectionCode(ReasonDirection d);
// "入库" for "R", "出库" for "C", empty otherwise.
QString reasonDirectionText(const QString& code);
bool deleteReason(Tdm& db, int id);
// Columns id, crlx, djlb and djlbmc (the direction as "入库"/"出库").
ListQuery reasonListQuery();

// --- currencies (币别资料, JC_BB) ---
// The base currency "RMB" is never deleted.
bool deleteCurrency(Tdm& db, int id);
// Columns ID, BBFH, BBMC, hl.
ListQuery currencyListQuery();

// --- value lists (基本资料, JC_QTLX) ---
// The kind a value takes when none is chosen, and the list shown on opening.
QString defaultValueKind();  // "计量单位"
// The kinds of the tree: "计量单位", "区域", "采购员", "物料类别", then any other kind stored
// in the table (for example "收付账户"), in name order.
QStringList valueListKinds(Tdm& db);
// Saves a value as saveRecord does; a new value without a kind takes defaultValueKind(). A
// "收付账户" value adds or renames its account in the same transaction (the record does that).
void saveValue(Tdm& db, TJC_QTLX& r);
// A "收付账户" value deletes its account too, with the account's own checks.
bool deleteValue(Tdm& db, int id);
// Values of one kind: columns ID, ZDLX, SVALUE.
ListQuery valueListQuery(const QString& kind);
// The value picker (Tfrm_jbxx): values of a kind containing the text (as typed, no wildcards).
ListQuery valueSearchQuery(const Dialect& dialect, const QString& kind, const QString& text);

} // namespace qmx
