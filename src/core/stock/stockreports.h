// Stock reports (库存报表): stock status, projected stock, the stock ledger of a goods item, the
// receipt-issue-balance report, the shortage list, other receipts and issues by unit and the
// loss and overage summary. Each is one read-only statement with bound values for a report
// screen to run.
//
// Stock and stock value are the sums over the audited lines (sub_sh = 1) that stockcost.h
// defines, read from the kept balance CK_KCYE where no date or batch splits them; a line that is
// not audited (a draft, a production plan's lines) never counts. Values are cost values
// (quantity × sub_cbj), so every figure agrees with StockOnHand and StockValue.
//
// A warehouse key of 0 means all warehouses; it is bound like any other value, so each report
// is one statement whether or not a warehouse is chosen. An operator restricted to authorised
// basic information sees only goods under his granted top-level categories.
#pragma once
#include "app/session.h"
#include "platform/listquery.h"
#include <QDate>
#include <QString>
#include <QStringList>

namespace qmx {

class Tdm;

namespace stock_report_text {
inline const QString allWarehouses = QStringLiteral("全部仓库");
} // namespace stock_report_text

// Whether any goods row or category lies directly under the code (a row to drill into).
bool goodsHasChildren(Tdm& db, const QString& code);

// 库存状况 (Tfrm_kczk). Rows: the goods and categories directly under `level`, or with `flat` every
// goods item that is not a category; `find` keeps rows whose number or name contains the text.
// Columns ID, WP_SFXJ, WP_XH, WP_NO, WP_MC, WP_GG, WP_JLDW, WP_ISCPF, WP_BZ, WP_CCBM, sub_ph,
// zsl (stock), zje (stock value), zdl (on order: open sales order quantities less what audited
// slips issued), ztl (in transit: open purchase order quantities less what audited receipts took
// in), qlsl (shortage: max(0, on order - stock - in transit)). With byBatch one row per goods and
// batch.
struct StockStatusFilter {
    QString level = QStringLiteral("00000");
    bool flat = false;
    int warehouse = 0;
    bool byBatch = false;
    QString find;
};
ListQuery stockStatusQuery(const Session& s, const StockStatusFilter& f);

// 虚拟库存 (Tfrm_kczkyn): rows as the stock status; zsl, zje stock including saved drafts (not a
// production plan's lines, whose demand the order and material terms carry); xsddsl and cgddsl
// open sales and purchase order quantities; xqsl gross requirement and qlsl the MRP quantity
// from the audited material rows of open orders; ynsl the projected stock
//   zsl - xsddsl + cgddsl - xqsl + qlsl + requisitioned - completed.
// With a warehouse, stock and order lines are those of the warehouse, and the open quantities of
// material-planning lines of force-completed orders of the warehouse add to qlsl and ynsl.
ListQuery projectedStockQuery(const Session& s, const StockStatusFilter& f);

// 库存明细账 (Tfrm_kczkmx): the audited lines of the goods dated from..to in posting order, with the
// running balance over all its audited lines before them. Columns autoid, sub_id, djbh, djlx,
// djrq, rksl (receipt), cksl (issue), sub_cbj, ysl (balance quantity), yye (balance value),
// dw_mc, sub_bz, dwid. With byBatch only the lines of that batch.
ListQuery stockLedgerQuery(int goods, int warehouse, bool byBatch, const QString& batch, const QDate& from,
                           const QDate& to);

// 收发存报表 (Tfrm_scfp), period from..to: per goods with stock or movement, qcksl/qckje opening
// quantity and value, bqrksl/bqrkje receipts, bqcksl/bqckje issues, qmwpsl/qmwpje closing (opening
// + receipts - issues). Columns also sub_wpid, wp_no, wp_mc, wp_xh, wp_gg, wp_jldw, wp_sjbm.
// A category code keeps the goods directly under it; empty or "00000": all goods.
ListQuery receiptIssueBalanceQuery(const Session& s, const QDate& from, const QDate& to, int warehouse,
                                   const QString& category = QString());

// 缺料表 (Tfrm_qlb): stock limits (JC_KCSX) whose lower limit exceeds the planned stock (VIEW_KC).
// Columns wp_chk, AUTOID, WPID, CKID, XX1, XX2, sub_xnkc, sub_sjkc, wp_no, wp_mc, wp_xh, wp_gg,
// wp_jldw, wp_dwid, wp_sx, dw_no, dw_mc, qks (lower limit - planned stock).
ListQuery shortageQuery(const Session& s, int warehouse);

// 出入汇总表 (Tfrm_crhzb): audited other receipts (13) and issues (23) of the period per business
// unit whose name contains the text. Columns dwid, dw_no, dw_mc, rk, ck, zsl (rk - ck), zje.
ListQuery otherInOutByUnitQuery(const Session& s, const QDate& from, const QDate& to, const QString& unitName);
// 其他出入库明细账 (Tfrm_qthzb): the same lines of one unit per goods. Columns sub_wpid, wp_no,
// wp_mc, wp_xh, wp_gg, wp_jldw, rksl, cksl, zsl.
ListQuery otherInOutDetailQuery(const Session& s, int unit, const QDate& from, const QDate& to);

// 报损、报溢 (Tfrm_ckpyhzb): audited loss (61) and overage (62) quantities of the period per goods
// whose name contains the text. Columns sub_wpid, wp_no, wp_mc, wp_xh, wp_gg, wp_jldw, bssl, bysl.
ListQuery lossOverageQuery(const Session& s, const QDate& from, const QDate& to, const QString& goodsName);

} // namespace qmx
