// Operator management (业务员管理, 业务员登记): the list, saving an entry, deleting.
#pragma once
#include "platform/listquery.h"
#include <QString>

namespace qmx {

class Tdm;

// What the entry window edits. autoid 0 is a new operator; a new operator may log in, is no
// administrator and has no password (he logs in with an empty one).
struct OperatorEntry {
    int autoid = 0;
    QString kh_no;   // 员工编号
    QString kh_xm;   // 员工姓名
    QString kh_lxdw; // 联系电话
    QString kh_qy;   // area
    bool kh_isczy = true;  // 是否操作员
    bool kh_isgly = false; // 是否管理员
    bool kh_jbxx = false;  // 是否基本信息授权
};

// The list of the operator window: autoid, kh_no, kh_xm, kh_lxdw, kh_isczy, kh_isgly, kh_jbxx
// (never the password column), in key order.
ListQuery OperatorListQuery();
// The entry of an existing operator; autoid 0 when there is none with this key.
OperatorEntry LoadOperatorEntry(Tdm& db, int autoid);
// Saves in its own transaction (joining the caller's when open): number, name, telephone,
// area and the three flags; password and the other columns are kept. Returns the key.
// Raises "错误:编号重复故不能保存!!!" for a number another operator has.
int SaveOperator(Tdm& db, const OperatorEntry& entry);
// Deletes in its own transaction, with the operator's rights and authorisations.
// Raises "错误:管理员不能删除" for the administrator. The window asks first.
void DeleteOperator(Tdm& db, int autoid);
// The administrator's row (IsAdminNumber, kh_yhyinfo.h) is neither edited ("管理员不能编辑!!!")
// nor deleted ("管理员不能删除") from the operator window; the window refuses before asking.

} // namespace qmx
