// Loss report window (报损单, Tfrm_psd) and overage report window (报溢单, Tfrm_pyd).
#pragma once
#include "stock/stockwindow.h"

namespace qmx {

// What the two windows share: header (date, number, note, warehouse, unit, maker), the lines
// of one warehouse, the buttons' captions.
class CorrectionScreen : public StockScreen {
    Q_OBJECT
protected:
    CorrectionScreen(const DocumentDecl& decl, bool editablePrice, QWidget* parent);
    // The goods' cost price (WP_CBJG).
    Decimal goodsPrice(const LineRow& row, const TJC_WPINFO& goods) override;
};

// Goods written off. Lines are valued at the goods' cost price: the grid shows it and the
// save stores it whatever the grid holds. When the current line's goods has no cost price a
// note under the lines says so (its loss would be worth 0) and where to set it; nothing stops.
class Tfrm_psd : public CorrectionScreen {
    Q_OBJECT
public:
    explicit Tfrm_psd(QWidget* parent = nullptr);
    QLabel* costNote() const { return m_costNote; }

private:
    void updateCostNote();
    QLabel* m_costNote;
};

// Goods found in excess, at the price typed (the goods' cost price to start with).
class Tfrm_pyd : public CorrectionScreen {
    Q_OBJECT
public:
    explicit Tfrm_pyd(QWidget* parent = nullptr);
};

} // namespace qmx
