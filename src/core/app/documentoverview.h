// Business history (经营历程) and business drafts (业务草稿): the audited and the unaudited
// documents of every family in one list, and the audit, cancel-audit and delete run on one of
// them through the document's own flow with the rights of its type.
#pragma once
#include "app/session.h"
#include "platform/listquery.h"
#include <QDate>
#include <QList>
#include <QString>
#include <utility>

namespace qmx {

namespace overview_text {
// A type whose flows the overview windows do not run: type name, then the action's name.
inline const QString notHandled = QStringLiteral("%1不能在这里%2");
// Receipts, payments and transfers until their flows exist.
inline const QString notYet = QStringLiteral("该单据的处理尚未提供");
} // namespace overview_text

// What the history lists: audited documents of a period, of one type (0: every type), whose
// unit's name contains unitName. Sales slips marked received (shzt 1) only with includeReceived;
// tickedOnly keeps the rows whose 选择 (chk) is set.
struct HistoryFilter {
    QDate from, to;
    int type = 0;
    QString unitName;
    bool includeReceived = false;
    bool tickedOnly = false;
};

// The entries of the history's type choice in order: the code (0 for "全部") and the text.
const QList<std::pair<int, QString>>& HistoryTypeChoices();

// One row per document: rowkey (unique over the families), id, djlx, dwid, djrq, sh, djbh, bz,
// dw_no, dw_mc, shzt, lxmc (the type's name as the window shows it), chk; by date, type, key.
// Stock documents come from dbjl, receipts and payments (31, 32) from sfd, transfers (33) from
// QL_TXZZ; a one-type filter reads only its table, and a unit name leaves out the transfers,
// which have no unit.
// An other receipt or issue shows the name of its in/out type (JC_QTCRLX) when it has one.
ListQuery HistoryQuery(const Session& s, const HistoryFilter& f);
// The unaudited documents of every family, same fields, by date, type, key.
ListQuery DraftsQuery();

// The type names of the two lists (the history names a purchase receipt "采购入库单", the drafts
// "入库单"); types neither list names take their document name, unknown codes the code.
QString HistoryTypeName(int djlx);
QString DraftTypeName(int djlx);

enum class ListedAction { Audit, CancelAudit, Delete };
// "审核", "反审", "删除".
QString ListedActionText(ListedAction a);

// Why the logged-in operator may not run the action on a listed document of the type; empty
// when he may. Audit and cancel-audit run on the posting stock documents (11-13, 21-23, 61, 62),
// delete also on requisitions (188); other types are refused by name (overview_text::notHandled),
// receipts, payments and transfers with overview_text::notYet. Each needs the type's own modify
// level; cancel-audit also the history level 1, delete the history level 2 ("无此权限").
QString ListedActionRefusal(const Session& s, ListedAction a, int djlx);

// Runs the action on the listed document in its own flow and transaction; the flows lock the
// header and look at its state again, so a list read before another workstation changed the
// document cannot delete or post it twice. Raises BusinessError with the refusal above, with
// "此记录已经不存在" when the document is gone (or no longer of that type), or with the flow's
// own refusal.
void RunListedAction(const Session& s, ListedAction a, int djlx, int id);

} // namespace qmx
