// Loss and overage reports: lines priced from the goods' cost price, saved as stock documents.
#include "stock/lossoverage.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "records/tbase.h"
#include "stock/doctype.h"
#include <QHash>

namespace qmx {

namespace {

// Cost price (WP_CBJG) of each goods item of the lines, in one query.
QHash<int, Decimal> costPrices(Tdm& db, const QList<StockLine>& lines) {
    QVariantList keys;
    for (const StockLine& l : lines)
        if (l.sub_wpid > 0 && !keys.contains(l.sub_wpid)) keys << l.sub_wpid;
    QHash<int, Decimal> out;
    if (keys.isEmpty()) return out;
    QStringList marks;
    for (qsizetype i = 0; i < keys.size(); ++i) marks << QStringLiteral("?");
    QSqlQuery q = db.query(QStringLiteral("SELECT ID, coalesce(WP_CBJG, 0) FROM JC_WPINFO WHERE ID IN (%1)")
                               .arg(marks.join(QLatin1Char(','))),
                           keys);
    while (q.next()) out.insert(q.value(0).toInt(), Decimal::fromVariant(q.value(1)));
    q.finish();
    return out;
}

} // namespace

int SaveLossOverageDocument(const Session& s, StockDocument doc, bool post) {
    const bool loss = doc.DJLX == docTypeCode(DocType::LossReport);
    if (!loss && doc.DJLX != docTypeCode(DocType::OverageReport))
        Tbase::Fail(QStringLiteral("单据类型不是报损单或报溢单"));
    Transaction tx(s.db);
    const QHash<int, Decimal> cost = costPrices(s.db, doc.lines);
    for (StockLine& l : doc.lines) {
        if (l.sub_wpid <= 0) continue;
        const Decimal c = cost.value(l.sub_wpid);
        l.sub_ckid = 0; // the header's warehouse
        l.sub_ckdj = c;
        if (loss) l.sub_wpdj = c;
        l.sub_wpje = l.sub_wpdj * l.sub_wpsl;
    }
    const int id = SaveStockDocument(s, doc, post, loss ? lossoverage_text::lossNoLines : lossoverage_text::overageNoLines);
    tx.commit();
    return id;
}

} // namespace qmx
