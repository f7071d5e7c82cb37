// Monthly sales per customer (销售汇总表, Tfrm_xshzb): the audited slips and returns of a year per
// customer and month, counter sales included and money received on the spot shown apart; "月明细表"
// lists the month's documents (Tfrm_xshzbmx). They print on "销售月报表" and "销售日报表".
#pragma once
#include "salesreports/tradescreens.h"

class QSpinBox;

namespace qmx {

class Tfrm_xshzbmx : public TradeReportScreen {
    Q_OBJECT
public:
    Tfrm_xshzbmx(int unit, const QString& unitName, int yymm, QWidget* parent = nullptr);
    int yymm() const { return m_yymm; }
    // "销售日报表": the documents two to a row ("pairs": djrq1, djbh1, zjje1, djrq2, djbh2, zjje2),
    // "月份", "单位名称" and "总金额".
    PrintData printData() const;
    void printGrid() override;
    QStringList filterTexts() const override;

private:
    int m_unit, m_yymm;
    QString m_unitName;
};

class Tfrm_xshzb : public TradeReportScreen {
    Q_OBJECT
public:
    explicit Tfrm_xshzb(QWidget* parent = nullptr);
    QSpinBox* yearBox() const { return m_year; }
    QLineEdit* unitNoBox() const { return m_unitNo; }
    QAction* detailAction() const { return m_detail; }
    // "销售月报表": the rows shown, "年份" and the current row's "单位名称".
    PrintData printData() const;
    void printGrid() override;

public slots:
    // "月明细表": the current row's month; without a row "没有要看的明细表".
    void openDetail();

private:
    QSpinBox* m_year;
    QLineEdit* m_unitNo;
    QAction* m_detail;
};

} // namespace qmx
