// Department list and editor.
#include "masterdata/frm_bminfo.h"
#include "app/startup.h"
#include "masterdata/jc_bminfo.h"
#include "masterdata/refdata.h"

namespace qmx {

Tfrm_bmzldj::Tfrm_bmzldj(const QVariant& key, QWidget* parent)
    : RefEditor(key, QStringLiteral("部门资料登记"), parent) {
    setObjectName(QStringLiteral("frm_bmzldj"));
    m_no = addText(QStringLiteral("bh"), QStringLiteral("部门编号："), 20);
    m_name = addText(QStringLiteral("mc"), QStringLiteral("部门名称："), 100);
    if (isNew()) return;
    TJC_BMINFO r(database());
    r.Load(key);
    if (!r.found()) rowGone();
    m_no->setText(r.bh.get());
    m_name->setText(r.mc.get());
}

void Tfrm_bmzldj::saveRecord() {
    const DepartmentValues v{m_no->text(), m_name->text()};
    Tdm& db = database();
    store([&] { return addDepartment(db, v); }, [&](int id) { return editDepartment(db, id, v); });
}

Tfrm_bminfo::Tfrm_bminfo(QWidget* parent)
    : RefListScreen(QStringLiteral("frm_bminfo"), QStringLiteral("部门资料"), parent) {
    setListQuery(departmentListQuery());
    setColumns({{"bh", "部门编号", 100}, {"mc", "部门名称", 220}});
    setEditor<Tfrm_bmzldj>();
    setDeleteFunction(deleteDepartment, refdata_text::confirmDelete);
    setModifyAllowed(currentSession().level(Level::Departments) >= 2);
}

} // namespace qmx
