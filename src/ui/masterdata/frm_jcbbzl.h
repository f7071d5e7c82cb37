// Currencies (币别资料): the list Tfrm_jcbbzl and its editor Tfrm_jcbbzldj ("基础币别资料").
#pragma once
#include "masterdata/jc_bb.h"
#include "masterdata/refscreen.h"

namespace qmx {

// Editor of one currency: symbol, name, exchange rate. A symbol documents use cannot change.
class Tfrm_jcbbzldj : public RecordEditor<TJC_BB> {
    Q_OBJECT
public:
    Tfrm_jcbbzldj(const QVariant& key, QWidget* parent = nullptr);
};

// Modal list "币别资料". Opened with the currency level above 0; below 2 it is read-only.
class Tfrm_jcbbzl : public RefListScreen {
    Q_OBJECT
public:
    explicit Tfrm_jcbbzl(QWidget* parent = nullptr);
};

} // namespace qmx
