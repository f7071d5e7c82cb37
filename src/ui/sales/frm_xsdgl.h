// Sales slip window (销售单, Tfrm_xsdgl).
#pragma once
#include "masterdata/jc_dwinfo.h"
#include "stock/stockwindow.h"
#include <memory>

namespace qmx {

// Goods leaving for a customer: the customer with his delivery address, contacts and the
// balance before this slip, the handler, lines typed freely (priced by the customer's discount,
// with the default tax rate for customers who pay tax) or taken from his open sales orders
// ("选单"). Saving posts stock out and the receivable up once audited. Three print formats.
class Tfrm_xsdgl : public StockScreen {
    Q_OBJECT
public:
    explicit Tfrm_xsdgl(QWidget* parent = nullptr);

    // "选单": the customer's open order lines not on the slip yet, through the picker.
    void pickOrders();
    // Appends the slip lines made from these order lines (the picker's choice), and takes the
    // order's customer order number, currency and freight into the header.
    void addOrderLines(const QList<int>& orderLines);
    // "直接打印": the configured format to the configured printer, no dialog.
    bool printDirect();
    // What the customer owed before this slip and will owe after it.
    std::pair<Decimal, Decimal> balances() const;

    QPushButton* pickOrdersButton() const { return m_pickOrders; }
    QPushButton* receiptButton() const { return m_receipt; }
    QPushButton* directPrintButton() const { return m_directPrint; }
    QPushButton* insertLineButton() const { return m_insertLine; }

protected:
    void unitChosen(int unit) override;
    void takeGoods(LineRow& row, const TJC_WPINFO& goods) override;
    // The goods name's picker: priced as a free line, at what the customer paid for the goods
    // on his earliest audited slip up to this slip's date (0 when he never bought them).
    void takeNamedGoods(LineRow& row, const TJC_WPINFO& goods) override;
    Decimal goodsPrice(const LineRow& row, const TJC_WPINFO& goods) override;

private:
    // The unit's record (contacts, tax flag, freight), read once per unit shown.
    const TJC_DWINFO& unitInfo(int unit) const;
    void pickHandler();
    void addSlipPrintData(PrintData& data) const;

    QPushButton *m_pickOrders, *m_receipt, *m_directPrint, *m_insertLine;
    mutable std::unique_ptr<TJC_DWINFO> m_unitInfo;
};

} // namespace qmx
