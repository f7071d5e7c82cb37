// Department list and editor.
#include "masterdata/frm_bminfo.h"
#include "app/startup.h"
#include "masterdata/jc_bminfo.h"
#include "masterdata/refdata.h"

namespace qmx {

// Sets up the department list and its editor on the shared reference-data classes. The editor
// binds its two fields and then loads the record for the key; the list supplies query, columns,
// editor type and delete function, and takes its modify right from the session's department level.
Tfrm_bmzldj::Tfrm_bmzldj(const QVariant& key, QWidget* parent)
    : RecordEditor(key, QStringLiteral("部门资料登记"), parent) {
    setObjectName(QStringLiteral("frm_bmzldj"));
    setSavedMessage(refdata_text::saved);
    bind(&TJC_BMINFO::bh, QStringLiteral("部门编号："));
    bind(&TJC_BMINFO::mc, QStringLiteral("部门名称："));
    loadRecord();
}

Tfrm_bminfo::Tfrm_bminfo(QWidget* parent)
    : RefListScreen(QStringLiteral("frm_bminfo"), QStringLiteral("部门资料"), parent) {
    setQuery(departmentListQuery());
    setColumns({{"bh", "部门编号", 100}, {"mc", "部门名称", 220}});
    setEditor<Tfrm_bmzldj>();
    setDeleteFunction(deleteDepartment, refdata_text::confirmDelete);
    setModifyAllowed(currentSession().level(Level::Departments) >= 2);
}

} // namespace qmx
