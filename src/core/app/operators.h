// Operator management (业务员管理, 业务员登记): the list, a new operator's flags, deleting.
// An entry is saved with saveRecord (records/saverecord.h) on the operator's record.
#pragma once
#include "platform/listquery.h"
#include <QString>

namespace qmx {

class Tdm;
class Tkh_yhyinfo;

// The list of the operator window: autoid, kh_no, kh_xm, kh_lxdw, kh_isczy, kh_isgly, kh_jbxx
// (never the password column), in key order.
ListQuery OperatorListQuery();
// Flags of a new operator (after CreateNew): he may log in (是否操作员) and is no administrator;
// without a password he logs in with an empty one.
void NewOperatorFlags(Tkh_yhyinfo& r);
// Deletes in its own transaction, with the operator's rights and authorisations.
// Raises "错误:管理员不能删除" for the administrator. The window asks first.
void DeleteOperator(Tdm& db, int autoid);
// The administrator's row (IsAdminNumber, kh_yhyinfo.h) is neither edited ("管理员不能编辑!!!")
// nor deleted ("管理员不能删除") from the operator window; the window refuses before asking.

} // namespace qmx
