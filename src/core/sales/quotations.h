// Quotation flows (报价单): save with lines and components, delete, the components of a line
// from the goods' composition (获取子表数据), the quotation list, and turning a quotation into a
// sales order. Each write runs as one transaction on the session's connection (joining the
// caller's when one is open); a refusal ("错误:" + the rule's message) leaves nothing stored.
#pragma once
#include "app/session.h"
#include "platform/listquery.h"
#include "records/document.h"
#include "sales/pjd.h"
#include "stock/stockdocquery.h"
#include <QHash>

namespace qmx {

// A quotation as it is edited: the header (pjd) and its lines (pjdsub), each line carrying its
// components (pjdsub2). A stored line keeps its key.
using QuotationBuffer = DocumentBuffer<Tpjd, Tpjdsub>;

// A new quotation without lines, numbered from "ck_pjd" at its first save.
QuotationBuffer NewQuotation(Tdm& db);
// The stored quotation with its lines and their components; the header's found() is false when
// it is gone.
QuotationBuffer LoadQuotation(Tdm& db, int id);

// Saves the quotation: the header (unit and date required), stored lines left out deleted,
// stored lines updated in place, new lines inserted, and every line's components written anew.
// Every line needs goods and a quantity above 0; its amount is quantity × price to 2 places, a
// component's the same. A new quotation with a number series draws its number here. Returns the
// key.
int SaveQuotation(const Session& s, const QuotationBuffer& quotation);
// Deletes the quotation with its lines and components; false when it no longer exists.
bool DeleteQuotation(const Session& s, int id);
// The keys of the stored quotations in paging order.
QList<int> QuotationKeys(Tdm& db);

// "获取子表数据": the line's components become one per composition row (JC_WPZC) of its goods:
// the component goods at its price (售价), quantity = composition quantity × the line's
// quantity. What the line held before is replaced. Returns the captions of the components'
// goods, by goods key.
QHash<int, GoodsCaption> FillQuotationComponents(Tdm& db, Tpjdsub& line);
// The captions of the goods on a stored quotation's lines and components, by goods key.
QHash<int, GoodsCaption> QuotationGoodsCaptions(Tdm& db, int id);

// The quotation list (单据日期, 单据编号, 单位编号, 单位名称, 联系人, 联系电话, 备注) of a period,
// the unit's name containing `unitName` (all units when empty), by date and key.
ListQuery QuotationListQuery(const Session& s, const QDate& from, const QDate& to, const QString& unitName);

// A new sales order for the stored quotation's customer, dated today and due today, with one
// order line per quotation line at the quotation's quantity and price; saved through the order
// flow (number from the sales order series). Returns the order's key.
int QuotationToOrder(const Session& s, int id);

// The quotation family as the document window uses it: no posting and no audit.
class QuotationKind : public DocumentKind<Tpjd, Tpjdsub> {
public:
    Buffer create(Tdm& db, int) const override { return NewQuotation(db); }
    bool load(Tdm& db, int id, int type, Buffer& into) const override;
    int save(const Session& s, const Buffer& doc, bool post, const QString& noLinesText) const override;
    void audit(const Session&, int) const override {}
    void cancelAudit(const Session&, int) const override {}
    bool remove(const Session& s, int id) const override { return DeleteQuotation(s, id); }
    QList<int> keys(Tdm& db, int) const override { return QuotationKeys(db); }
    DocumentState state(const Tpjd&) const override { return {}; }
    bool isLineFilled(const Tpjdsub& line) const override { return line.sub_wpid.get() > 0; }
};
const QuotationKind& quotationKind();

} // namespace qmx
