// Unit price windows: customer prices (客户商品单价, Tfrm_khwpzl), supplier prices (供应商物料价格,
// Tfrm_gyswjgl) and their shared editor (客户物品价格, Tfrm_khwpdj).
#pragma once
#include "goods/goodsfields.h"
#include "masterdata/refscreen.h"
#include "sales/prices.h"

class QLabel;
class QPushButton;

namespace qmx {

class DataGrid;

// Editor of one price-list row of a unit. A customer's row carries a discount on the goods'
// retail price; a supplier's row its price with tax and the tax rate (the price without tax
// follows them). Both carry the unit's own part number.
class Tfrm_khwpdj : public RecordEditor<TJC_KHWPZL> {
    Q_OBJECT
public:
    Tfrm_khwpdj(const QVariant& key, PriceSide side, int unit, const QString& unitName, QWidget* parent = nullptr);

    int goods() const { return m_goods->goods(); }
    QLineEdit* goodsNumberBox() const { return m_goods->numberBox(); }
    // The goods of the row, as the picker's choice does: its captions and retail price, and
    // for a customer the discount back to 1; the focus moves on to the price.
    void setGoods(int goodsKey);

private:
    void showGoods(int goodsKey);
    void showDerived();

    PriceSide m_side;
    GoodsFields* m_goods;
    Decimal m_retail;
    QLineEdit* m_retailBox = nullptr;
    QLineEdit* m_discounted = nullptr;
    QLineEdit* m_exTax = nullptr;
};

// The units of one side on the left ("客户名称：" / "供应商：" with "查找"), the price list of
// the chosen unit on the right, edited through Tfrm_khwpdj.
class UnitPriceScreen : public RefListScreen {
    Q_OBJECT
public:
    UnitPriceScreen(PriceSide side, const QString& screenName, const QString& caption, QWidget* parent = nullptr);

    DataGrid* unitGrid() const { return m_units; }
    QLineEdit* findBox() const { return m_find; }
    QPushButton* findButton() const { return m_findButton; }
    QLabel* heading() const { return m_heading; }
    int shownUnit() const { return m_unit; }

    // Lists the units whose number or name contains the find box's text (both-ways units too).
    void findUnits();
    // Shows the price list of the unit list's current row.
    void showCurrentUnit();
    // Needs a unit in the unit list: the current one, whose prices are then shown.
    void addRecord() override;

private:
    PriceSide m_side;
    DataGrid* m_units;
    QLineEdit* m_find;
    QPushButton* m_findButton;
    QLabel* m_heading;
    int m_unit = 0;
    QString m_unitName;
};

// "客户商品单价": opened with the customer-price right above 0; changes need level 2. A double
// click on a customer shows its prices.
class Tfrm_khwpzl : public UnitPriceScreen {
    Q_OBJECT
public:
    explicit Tfrm_khwpzl(QWidget* parent = nullptr);
};

// "供应商物料价格": the price list follows the selected supplier.
class Tfrm_gyswjgl : public UnitPriceScreen {
    Q_OBJECT
public:
    explicit Tfrm_gyswjgl(QWidget* parent = nullptr);
};

} // namespace qmx
