// In/out reason list and editor.
#include "masterdata/frm_crlx.h"
#include "app/startup.h"
#include "masterdata/jc_qtcrlx.h"
#include "masterdata/refdata.h"
#include <QComboBox>

namespace qmx {

Tfrm_crlxdj::Tfrm_crlxdj(const QVariant& key, QWidget* parent)
    : RefEditor(key, QStringLiteral("出入类型登记"), parent) {
    setObjectName(QStringLiteral("frm_crlxdj"));
    m_name = addText(QStringLiteral("crlx"), QStringLiteral("出入说明："), 50);
    m_direction = new QComboBox;
    for (ReasonDirection d : {ReasonDirection::Receipt, ReasonDirection::Issue})
        m_direction->addItem(reasonDirectionText(reasonDirectionCode(d)), QVariant::fromValue(int(d)));
    addField(QStringLiteral("djlb"), QStringLiteral("出入类型："), m_direction);
    if (isNew()) return;
    TJC_QTCRLX r(database());
    r.Load(key);
    if (!r.found()) rowGone();
    m_name->setText(r.crlx.get());
    const bool issue = r.djlb.get() == reasonDirectionCode(ReasonDirection::Issue);
    m_direction->setCurrentIndex(issue ? 1 : 0);
}

void Tfrm_crlxdj::saveRecord() {
    const ReasonValues v{m_name->text(), ReasonDirection(m_direction->currentData().toInt())};
    Tdm& db = database();
    store([&] { return addReason(db, v); }, [&](int id) { return editReason(db, id, v); });
}

Tfrm_crlx::Tfrm_crlx(QWidget* parent)
    : RefListScreen(QStringLiteral("frm_crlx"), QStringLiteral("出入类型"), parent) {
    setListQuery(reasonListQuery());
    setKeyField(QStringLiteral("id"));
    setColumns({{"crlx", "名称", 200}, {"djlbmc", "出入类型", 80}});
    setEditor<Tfrm_crlxdj>();
    setDeleteFunction(deleteReason, refdata_text::confirmDelete);
    setModifyAllowed(currentSession().level(Level::InOutTypes) >= 2);
}

} // namespace qmx
