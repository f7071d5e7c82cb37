// Quotation window (报价单, Tfrm_pjdgl).
#pragma once
#include "framework/documentscreen.h"
#include "sales/quotations.h"

class QTableView;

namespace qmx {

// A quotation to a customer: its lines (goods typed or picked, quantity, price, amount) and, for
// the current line, the components its goods are made of. "获取子表数据" takes the components
// from the goods' composition, replacing what the line held.
class Tfrm_pjdgl : public DocumentScreenOf<Tpjd, Tpjdsub> {
    Q_OBJECT
public:
    explicit Tfrm_pjdgl(QWidget* parent = nullptr);

    // "获取子表数据" for the current line.
    void fillComponents();
    QPushButton* componentsButton() const { return m_fill; }
    QTableView* componentGrid() const { return m_componentView; }
    LinesModel* components() const { return m_components; }

protected:
    void unitChosen(int unit) override;
    // Other goods on a line: the components of the goods it had go.
    void takeGoods(LineRow& row, const TJC_WPINFO& goods) override;
    // A quotation offers the goods' sales price.
    Decimal goodsPrice(const LineRow& row, const TJC_WPINFO& goods) override;
    QHash<int, GoodsCaption> storedGoodsCaptions(Tdm& db, int id) const override;
    QHash<int, Decimal> storedStock(Tdm&, int) const override { return {}; }

private:
    // The component grid shows the components of a line (none for -1).
    void showComponents(int row);

    QPushButton* m_fill;
    QTableView* m_componentView;
    LinesModel* m_components;
    // Captions of the goods the components show, by goods key.
    mutable QHash<int, GoodsCaption> m_captions;
};

} // namespace qmx
