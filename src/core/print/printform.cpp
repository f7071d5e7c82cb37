// Printable document formats and sample data for them.
#include "print/printform.h"
#include <QDate>

namespace qmx {

PrintForm StockDocumentForm(const QString& templateName) {
    return {templateName, {{QStringLiteral("rmm"), QStringLiteral("header")}, {QStringLiteral("rmd"), QStringLiteral("lines")}}};
}

PrintData SampleStockDocument(int lines) {
    PrintData data;
    PrintDataSet header;
    header.columns = {"ID", "djbh", "DJRQ", "dw_no", "dw_mc", "ck_mc", "bz", "zdr", "jsr"};
    header.addRow({1, QStringLiteral("QC20240210001"), QDate(2024, 2, 10), QStringLiteral("0001"),
                   QStringLiteral("华东贸易有限公司"), QStringLiteral("成品仓"), QStringLiteral("样本单据"),
                   QStringLiteral("张三"), QStringLiteral("李四")});
    data.setDataSet(QStringLiteral("header"), header);

    PrintDataSet rows;
    rows.columns = {"wp_no", "wp_mc", "wp_xh", "wp_gg", "wp_jldw", "sub_wpsl", "sub_wpdj", "sub_wpje", "sub_bz"};
    for (int i = 1; i <= lines; ++i) {
        const Decimal qty(i % 7 + 1), price = Decimal::fromRaw(125000 + i * 100); // 12.5 + i/100
        rows.addRow({QStringLiteral("%1").arg(i, 5, 10, QChar(u'0')), QStringLiteral("样品物品%1").arg(i),
                     QStringLiteral("XH-%1").arg(i), QStringLiteral("10x20"), QStringLiteral("个"),
                     QVariant::fromValue(qty), QVariant::fromValue(price), QVariant::fromValue(qty * price),
                     QString()});
    }
    data.setDataSet(QStringLiteral("lines"), rows);
    data.setVariable(QStringLiteral("公司名称"), QStringLiteral("示例商贸有限公司"));
    data.setVariable(QStringLiteral("制单人"), QStringLiteral("张三"));
    data.setVariable(QStringLiteral("审核人"), QStringLiteral("王五"));
    StockDocumentForm(QString()).apply(data);
    return data;
}

} // namespace qmx
