// Product composition record (生产模块, JC_WPZC): one component of a composed goods item.
#pragma once
#include "records/tbase.h"
#include <memory>

namespace qmx {

class TJC_WPINFO;

class TJC_WPZC : public Tbase {
public:
    explicit TJC_WPZC(Tdm& db);
    ~TJC_WPZC() override;

    IntField ID{this, "ID"};
    IntField wpzid{this, "wpzid"};      // the product (goods key)
    IntField wpsubid{this, "wpsubid"};  // the component (goods key)
    TextField wpbz{this, "wpbz", "备注", chars(50)};
    DecimalField wpsl{this, "wpsl", "数量", numeric(18, 4)};

    // The component's goods record, loaded on first use and kept.
    TJC_WPINFO& component();

protected:
    void CheckBeforeSave() override;

private:
    std::unique_ptr<TJC_WPINFO> m_component;
};

} // namespace qmx
