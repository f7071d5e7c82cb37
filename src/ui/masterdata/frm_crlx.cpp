// In/out reason list and editor.
#include "masterdata/frm_crlx.h"
#include "app/startup.h"
#include "masterdata/jc_qtcrlx.h"
#include "masterdata/refdata.h"

namespace qmx {

// Sets up the list of in/out reasons and its editor. The editor offers the two directions as a
// fixed choice and registers the preset for new records before loadRecord runs; the list shows the
// direction's text and takes its modify right from the session.
Tfrm_crlxdj::Tfrm_crlxdj(const QVariant& key, QWidget* parent)
    : RecordEditor(key, QStringLiteral("出入类型登记"), parent) {
    setObjectName(QStringLiteral("frm_crlxdj"));
    setSavedMessage(refdata_text::saved);
    bind(&TJC_QTCRLX::crlx, QStringLiteral("出入说明："));
    QList<std::pair<QString, QString>> directions;
    for (ReasonDirection d : {ReasonDirection::Receipt, ReasonDirection::Issue})
        directions.append({reasonDirectionText(reasonDirectionCode(d)), reasonDirectionCode(d)});
    bindChoice(&TJC_QTCRLX::djlb, QStringLiteral("出入类型："), directions);
    preset([](TJC_QTCRLX& r) { r.djlb = reasonDirectionCode(ReasonDirection::Receipt); });
    loadRecord();
}

Tfrm_crlx::Tfrm_crlx(QWidget* parent)
    : RefListScreen(QStringLiteral("frm_crlx"), QStringLiteral("出入类型"), parent) {
    setQuery(reasonListQuery());
    // Named explicitly, as the key is not among the columns shown.
    setKeyField(QStringLiteral("id"));
    setColumns({{"crlx", "名称", 200}, {"djlbmc", "出入类型", 80}});
    setEditor<Tfrm_crlxdj>();
    setDeleteFunction(deleteReason, refdata_text::confirmDelete);
    setModifyAllowed(currentSession().level(Level::InOutTypes) >= 2);
}

} // namespace qmx
