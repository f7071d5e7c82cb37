// Purchase summary (采购汇总表, Tfrm_cgpb1): net purchases of a period per supplier and goods,
// each supplier closed by its "合计" row; "明细账" opens the supplier's lines (采购明细表,
// Tfrm_cgpbmx1), which print on the template "采购明细".
#pragma once
#include "salesreports/tradescreens.h"

namespace qmx {

class Tfrm_cgpbmx1 : public TradeLinesScreen {
    Q_OBJECT
public:
    Tfrm_cgpbmx1(int unit, const QString& unitName, const QDate& from, const QDate& to, bool drafts,
                 QWidget* parent = nullptr);
    static TradeLinesScreen::Setup setup();
    // The template's data: the lines shown, "单位名称" and "日期" (start "至" end).
    PrintData printData() const;
    QAction* printAction() const { return m_print; }
    QAction* designAction() const { return m_design; }

private:
    QAction* m_print;
    QAction* m_design;
};

class Tfrm_cgpb1 : public TradeByUnitScreen {
    Q_OBJECT
public:
    explicit Tfrm_cgpb1(QWidget* parent = nullptr);
};

} // namespace qmx
