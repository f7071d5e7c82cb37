// Quotation list window (报价单管理, Tfrm_pjdgl1).
#pragma once
#include "framework/reportscreen.h"

namespace qmx {

// The quotations of a period by unit name; new ones are entered and stored ones edited in the
// quotation window, deleted, or turned into a sales order for their customer.
class Tfrm_pjdgl1 : public ReportScreen {
    Q_OBJECT
public:
    explicit Tfrm_pjdgl1(QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }
    QLineEdit* unitBox() const { return m_unit; }

public slots:
    // "新增.&A": the quotation window on a new quotation; after a save the list shows it.
    void addQuotation();
    // "编辑.&E" (or double click): the current quotation in the quotation window.
    void editQuotation();
    void deleteQuotation();
    // "生成销售订单" (the sales order's modify level): a sales order from the current quotation,
    // opened in the sales order window. The order's key, 0 when none was made.
    int makeOrder();

private:
    void convert();
    int currentId() const;
    void runQuotationWindow(class Tfrm_pjdgl& w);

    QDateEdit *m_from, *m_to;
    QLineEdit* m_unit;
};

} // namespace qmx
