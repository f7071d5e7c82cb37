// Reasons of other stock receipts and issues (出入类型): the list Tfrm_crlx and its editor
// Tfrm_crlxdj ("出入类型登记").
#pragma once
#include "masterdata/jc_qtcrlx.h"
#include "masterdata/refscreen.h"

namespace qmx {

// Editor of one reason: its name (出入说明, required) and direction (入库 / 出库).
// A new reason starts as a receipt.
class Tfrm_crlxdj : public RecordEditor<TJC_QTCRLX> {
    Q_OBJECT
public:
    Tfrm_crlxdj(const QVariant& key, QWidget* parent = nullptr);
};

// Modal list "出入类型". Opened with the in/out type level above 0; below 2 it is read-only.
class Tfrm_crlx : public RefListScreen {
    Q_OBJECT
public:
    explicit Tfrm_crlx(QWidget* parent = nullptr);
};

} // namespace qmx
