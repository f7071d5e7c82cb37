// Product composition record: a product cannot be its own component.
#include "stock/jc_wpzc.h"
#include "stock/jc_wpinfo.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_WPZC)

TJC_WPZC::TJC_WPZC(Tdm& db) : Tbase(db, "JC_WPZC", "ID", KeyKind::Counted) {}

TJC_WPZC::~TJC_WPZC() = default;

void TJC_WPZC::CheckBeforeSave() {
    if (wpzid.get() == wpsubid.get()) Fail(QStringLiteral("主表物品名称与子表名称不能相同!!!"));
}

TJC_WPINFO& TJC_WPZC::component() {
    if (!m_component) {
        m_component = std::make_unique<TJC_WPINFO>(db());
        m_component->Load(wpsubid.get());
    }
    return *m_component;
}

} // namespace qmx
