// Loss and overage reports saved as stock documents.
#include "stock/lossoverage.h"
#include "records/tbase.h"
#include "stock/doctype.h"

namespace qmx {

int SaveLossOverageDocument(const Session& s, StockDocument doc, bool post) {
    const bool loss = doc.DJLX == docTypeCode(DocType::LossReport);
    if (!loss && doc.DJLX != docTypeCode(DocType::OverageReport))
        Tbase::Fail(QStringLiteral("单据类型不是报损单或报溢单"));
    // Every line in the header's warehouse; SaveStockDocument values the lines from the goods'
    // cost price.
    for (StockLine& l : doc.lines) l.sub_ckid = 0;
    return SaveStockDocument(s, doc, post, loss ? lossoverage_text::lossNoLines : lossoverage_text::overageNoLines);
}

} // namespace qmx
