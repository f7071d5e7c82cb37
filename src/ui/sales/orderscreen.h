// The order windows' base (订单窗口): the order kind on the document screen, the unit's details,
// the one price routine for every line, "插入行" and the generation of a stock document.
#pragma once
#include "framework/documentscreen.h"
#include "masterdata/jc_dwinfo.h"
#include "sales/orders.h"
#include <optional>

namespace qmx {

class OrderScreen : public DocumentScreenOf<TXS_DD, TXS_DDSUB> {
    Q_OBJECT
public:
    QPushButton* generateButton() const { return m_generate; }
    QPushButton* insertLineButton() const { return m_insertLine; }
    // "生成销售单" / "生成进货单": from the stored order only, refused while the window holds
    // unsaved edits; the window keeps its data whatever happens. The generated document's key,
    // 0 when none was made.
    int generate();
    // "历史交易价格" for the current line: the price chosen from the unit's earlier orders.
    void pickHistoryPrice();
    QAction* historyPriceAction() const { return m_history; }

    // A line arriving from elsewhere (a template, an earlier order, a copied line).
    struct SourceLine {
        int goods = 0;
        Decimal quantity;
        QString remark;
        std::optional<Decimal> price; // kept as it is; none: the unit's price
        std::optional<Decimal> discount; // with a price on a sales line: its discount (else 1)
        bool withCost = false; // sub_cbj: the goods' cost at the order date
    };
    // Appends the lines (the empty last line taken first), each priced by the one price routine.
    void addSourceLines(const QList<SourceLine>& source);
    // "复制": the selected lines (the current one when none is selected) for "粘贴" in any order
    // window of the same side; "粘贴" appends them at their prices.
    void copyLines();
    void pasteLines();
    QAction* copyAction() const { return m_copy; }
    QAction* pasteAction() const { return m_paste; }

protected:
    // stockType: the document "生成…" makes (21 sales slip, 11 purchase receipt).
    OrderScreen(const DocumentDecl& decl, DocType stockType, const QString& generateCaption, QWidget* parent);

    // The unit box with the unit's details shown under it (contact, phone, address, ...), all
    // following the unit chosen.
    void bindOrderUnit(const QString& label, const QList<std::pair<QString, QString>>& details);
    // The unit was chosen: its details are shown; a window may take more from it.
    virtual void takeUnitValues(TXS_DD& header, const TJC_DWINFO& unit) { Q_UNUSED(header) Q_UNUSED(unit) }
    void unitChosen(int unit) override;
    // The goods' cost price at the order date in the order's warehouse (a line's sub_cbj).
    Decimal orderGoodsCost(int goods) const;
    // The unit record of the key, read once while it stays the same.
    const TJC_DWINFO& unitRecord(int unit) const;

    void takeGoods(LineRow& row, const TJC_WPINFO& goods) override;
    // Any goods may be ordered, whichever warehouse they are kept in.
    int pickerWarehouse(const LineRow&) const override { return 0; }
    QHash<int, GoodsCaption> storedGoodsCaptions(Tdm& db, int id) const override;
    // Audited stock over every warehouse.
    QHash<int, Decimal> storedStock(Tdm& db, int warehouse) const override;
    // A new order: due date the order date, currency "RMB".
    void newDocumentDefaults(TXS_DD& h) override;

private:
    DocType m_stockType;
    QPushButton* m_generate;
    QPushButton* m_insertLine;
    QAction* m_history;
    QAction* m_copy;
    QAction* m_paste;
    mutable std::unique_ptr<TJC_DWINFO> m_unit;
};

} // namespace qmx
