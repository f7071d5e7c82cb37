// Sales order window (销售订单, Tfrm_xsdd).
#pragma once
#include "sales/orderscreen.h"

class QCheckBox;
class QComboBox;
class QListWidget;

namespace qmx {

// The clerk takes a customer's order: the customer found by a few letters, goods by number or
// part of a name, quantities and prices typed; saved, audited, printed, and turned into a sales
// slip when the goods leave. Lines are priced at the customer's discount on the list price.
class Tfrm_xsdd : public OrderScreen {
    Q_OBJECT
public:
    explicit Tfrm_xsdd(QWidget* parent = nullptr);
    QPushButton* printPlainButton() const { return m_printPlain; }
    // "打印(有价格)" (format 0) and "打印(无价格)" (1): to the default printer, no dialog.
    bool printDirect(int format);
    QAction* templateAction() const { return m_template; }
    // "调用模板": the lines of one of the customer's order templates, at the template's prices.
    void takeTemplate();
    // "获取最近销售订单记录": the lines of the customer's newest sales order, at their prices.
    void takeRecentOrder();
    QAction* recentOrderAction() const { return m_recent; }
    // "计量单位" on the current line: a unit of measure chosen from the list swaps the line to the
    // goods of the same name, model and 规格 in that unit ("在物品资料中没有登记" when none);
    // quantity and prices stay.
    void changeMeasure();
    QAction* measureAction() const { return m_measure; }
    // "相关销售单：": the slips made from this order; choosing one opens it.
    QComboBox* relatedSlipsBox() const { return m_slips; }

    // The quick-entry area above the lines: goods box and its match list, then 数量, 单价, 折扣,
    // 折后单价, 计量单位, 备注 and "新增", which appends a line priced by the one price routine.
    struct QuickEntry {
        QLineEdit* goods;
        QListWidget* matches;
        QLineEdit* name;
        QLineEdit* quantity;
        QLineEdit* price;
        QLineEdit* discount;
        QLineEdit* netPrice;
        QComboBox* unit; // the goods' unit; data: the goods key
        QLineEdit* remark;
        QPushButton* add;
    };
    const QuickEntry& quickEntry() const { return m_quick; }
    // Enter in the goods box: none found, nothing; several, the list takes the focus; one, taken.
    // Enter in the empty box goes on to the lines.
    void quickGoodsEntered();
    // Takes the goods of the key into the quick-entry fields at the customer's price.
    void quickTakeGoods(int goods);
    // "新增": the goods chosen (by key) appended with the typed quantity and prices; quantity 0 or
    // empty is refused.
    void quickAdd();

protected:
    void takeUnitValues(TXS_DD& header, const TJC_DWINFO& unit) override;
    // The default warehouse: parameter 9, else the newest slip's.
    void newDocumentDefaults(TXS_DD& h) override;

private:
    // The customer lines are taken for; 0 (told "单位名称不能为空") when none, or when view only.
    int chosenUnit() const;
    QPushButton* m_printPlain;
    QAction* m_template;
    QAction* m_recent;
    QAction* m_measure;
    QComboBox* m_slips;
    QuickEntry m_quick;
    void buildQuickEntry();
    void quickSearch(const QString& text);
    void quickNetPrice();
    void clearQuickEntry();
    void showRelatedSlips();
    void openRelatedSlip(int index);
};

} // namespace qmx
