// Loss and overage reports saved as stock documents.
#include "stock/lossoverage.h"
#include "records/tbase.h"
#include "stock/doctype.h"

namespace qmx {

int SaveLossOverageDocument(const Session& s, StockBuffer doc, bool post) {
    const int type = doc.header->DJLX.get();
    const bool loss = type == docTypeCode(DocType::LossReport);
    if (!loss && type != docTypeCode(DocType::OverageReport))
        Tbase::Fail(QStringLiteral("单据类型不是报损单或报溢单"));
    // Every line in the header's warehouse; SaveStockDocument values the lines from the goods'
    // cost price.
    for (Owned<Tdbjlsub>& l : doc.lines) l->sub_ckid = 0;
    return SaveStockDocument(s, doc, post, loss ? lossoverage_text::lossNoLines : lossoverage_text::overageNoLines);
}

} // namespace qmx
