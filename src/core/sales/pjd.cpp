// Quotation records: header checks and the line's components travelling with it.
#include "sales/pjd.h"
#include "sales/xs_dd.h"

namespace qmx {

// Refuses a quotation header without a unit or a valid date before it is saved, and copies a line
// together with its components.
QMX_REGISTER_RECORD(Tpjd)
QMX_REGISTER_RECORD(Tpjdsub)
QMX_REGISTER_RECORD(Tpjdsub2)

Tpjd::Tpjd(Tdm& db) : Tbase(db, "pjd", "ID", KeyKind::Counted) {
    declareUnique("ux_pjd_djbh", {"djbh"}, order_text::duplicateNumber);
}

void Tpjd::CheckBeforeSave() {
    if (DWID.get() <= 0) Fail(order_text::noUnit);
    if (!DJRQ.get().isValid()) Fail(order_text::noDate);
}

void Tpjdsub::copyFrom(const Tpjdsub& other) {
    Tbase::copyFrom(other);
    components.clear();
    for (const auto& c : other.components) {
        // Each component gets a record of its own; with shared pointers, an edit in one line would
        // change the other.
        auto copy = std::make_shared<Tpjdsub2>(c->database());
        copy->copyFrom(*c);
        components << copy;
    }
}

} // namespace qmx
