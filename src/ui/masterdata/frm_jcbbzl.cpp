// Currency list and editor.
#include "masterdata/frm_jcbbzl.h"
#include "app/startup.h"
#include "masterdata/jc_bb.h"
#include "masterdata/refdata.h"

namespace qmx {

// Sets up the currency list and its editor, which binds symbol, name and exchange rate before
// loading the record. The list gives the rate a display format with four decimals and hands
// deletion to deleteCurrency. The right to modify is read from the session once, when the list is
// built.
Tfrm_jcbbzldj::Tfrm_jcbbzldj(const QVariant& key, QWidget* parent)
    : RecordEditor(key, QStringLiteral("基础币别资料"), parent) {
    setObjectName(QStringLiteral("frm_jcbbzldj"));
    setSavedMessage(refdata_text::saved);
    bind(&TJC_BB::BBFH, QStringLiteral("币别代号："));
    bind(&TJC_BB::BBMC, QStringLiteral("币别名称："));
    bind(&TJC_BB::hl, QStringLiteral("汇率："));
    loadRecord();
}

Tfrm_jcbbzl::Tfrm_jcbbzl(QWidget* parent)
    : RefListScreen(QStringLiteral("frm_jcbbzl"), QStringLiteral("币别资料"), parent) {
    setQuery(currencyListQuery());
    setColumns({{"ID", "ID", 50},
                {"BBFH", "币别符号", 80},
                {"BBMC", "币别说明", 160},
                {.field = "hl", .caption = "汇率", .width = 90, .format = "0.0000"}});
    setEditor<Tfrm_jcbbzldj>();
    setDeleteFunction(deleteCurrency, refdata_text::confirmDelete);
    setModifyAllowed(currentSession().level(Level::Currencies) >= 2);
}

} // namespace qmx
