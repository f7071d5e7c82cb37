// Currency list and editor.
#include "masterdata/frm_jcbbzl.h"
#include "app/startup.h"
#include "masterdata/jc_bb.h"
#include "masterdata/refdata.h"

namespace qmx {

Tfrm_jcbbzldj::Tfrm_jcbbzldj(const QVariant& key, QWidget* parent)
    : RefEditor(key, QStringLiteral("基础币别资料"), parent) {
    setObjectName(QStringLiteral("frm_jcbbzldj"));
    m_symbol = addText(QStringLiteral("BBFH"), QStringLiteral("币别代号："), 10);
    m_name = addText(QStringLiteral("BBMC"), QStringLiteral("币别名称："), 50);
    m_rate = addText(QStringLiteral("hl"), QStringLiteral("汇率："));
    m_rate->setAlignment(Qt::AlignRight);
    if (isNew()) return;
    TJC_BB r(database());
    r.Load(key);
    if (!r.found()) rowGone();
    m_symbol->setText(r.BBFH.get());
    m_name->setText(r.BBMC.get());
    m_rate->setText(r.hl.get().toPlain());
}

void Tfrm_jcbbzldj::saveRecord() {
    const QString rateText = m_rate->text().trimmed();
    const auto rate = rateText.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(rateText);
    if (!rate) Fail(QStringLiteral("汇率不是有效的数字"));
    const CurrencyValues v{m_symbol->text(), m_name->text(), *rate};
    Tdm& db = database();
    store([&] { return addCurrency(db, v); }, [&](int id) { return editCurrency(db, id, v); });
}

Tfrm_jcbbzl::Tfrm_jcbbzl(QWidget* parent)
    : RefListScreen(QStringLiteral("frm_jcbbzl"), QStringLiteral("币别资料"), parent) {
    setListQuery(currencyListQuery());
    setColumns({{"ID", "ID", 50},
                {"BBFH", "币别符号", 80},
                {"BBMC", "币别说明", 160},
                {.field = "hl", .caption = "汇率", .width = 90, .format = "0.0000"}});
    setEditor<Tfrm_jcbbzldj>();
    setDeleteFunction(deleteCurrency, refdata_text::confirmDelete);
    setModifyAllowed(currentSession().level(Level::Currencies) >= 2);
}

} // namespace qmx
