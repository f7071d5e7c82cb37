// Printable document formats and sample data for them.
#include "print/printform.h"
#include "app/kortool.h"
#include <QDate>

namespace qmx {

// Builds the alias lists that let templates written with older data-set names read sets named by
// meaning, and prepares slip and sample data to go under those names. The same older name points
// to different sets by form: "rmd" is the lines of a stock document, the pairs of a slip and the
// header of an order, so a template needs the form of its own document kind. The aliases are plain
// name pairs, kept apart from the rows they lead to.
PrintForm StockDocumentForm(const QString& templateName) {
    return {templateName, {{QStringLiteral("rmm"), QStringLiteral("header")}, {QStringLiteral("rmd"), QStringLiteral("lines")}}};
}

PrintForm SalesSlipForm(const QString& templateName) {
    return {templateName, {{QStringLiteral("rmm"), QStringLiteral("header")}, {QStringLiteral("rmdb"), QStringLiteral("lines")},
                           {QStringLiteral("rmd"), QStringLiteral("pairs")}}};
}

PrintForm SalesOrderForm(const QString& templateName) {
    return {templateName, {{QStringLiteral("rmd"), QStringLiteral("header")}, {QStringLiteral("rmdb"), QStringLiteral("lines")},
                           {QStringLiteral("rmm"), QStringLiteral("pairs")}}};
}

PrintForm PurchaseOrderForm(const QString& templateName) {
    return {templateName, {{QStringLiteral("rmd"), QStringLiteral("header")}, {QStringLiteral("rmm"), QStringLiteral("lines")}}};
}

PrintDataSet SlipPairs(const PrintDataSet& lines) {
    // The two lists run in parallel: a value read from a column here lands under the name at the
    // same position below, so a change to one needs the same change to the other.
    static const QStringList from{"wp_no", "wp_mc", "sub_wpsl", "sub_wpdj", "sub_wpje", "wp_jldw"};
    static const QStringList to{"wpno", "wpmc", "wpsl", "wpdj", "wpje", "wpjldw"};
    PrintDataSet out;
    out.columns = to;
    for (const QString& c : to) out.columns << c + u'1';
    for (qsizetype r = 0; r < lines.rows.size(); r += 2) {
        QVariantList row;
        for (int half = 0; half < 2; ++half)
            for (const QString& c : from) row << (r + half < lines.rows.size() ? lines.value(int(r + half), c) : QVariant());
        out.addRow(row);
    }
    return out;
}

void SetSlipVariables(PrintData& data, const PrintDataSet& lines, Decimal previousBalance, Decimal totalBalance,
                      Decimal returns) {
    Decimal total;
    const int c = lines.columnIndex(QStringLiteral("sub_wpje"));
    // Without the amount column the total stays zero, and the variables are still set.
    if (c >= 0)
        for (const QVariantList& r : lines.rows) total += PrintDecimal(r.value(c));
    data.setVariable(QStringLiteral("scje"), QVariant::fromValue(previousBalance));
    data.setVariable(QStringLiteral("ye"), QVariant::fromValue(totalBalance));
    data.setVariable(QStringLiteral("thje"), QVariant::fromValue(returns));
    data.setVariable(QStringLiteral("总金额"), QVariant::fromValue(total));
    // The sign is written separately and the words are made from the positive amount: -12.50
    // becomes "负" followed by the words for 12.50.
    data.setVariable(QStringLiteral("大写金额"), total < Decimal(0) ? QStringLiteral("负") + AmountInWords(-total)
                                                                   : AmountInWords(total));
}

PrintData SampleStockDocument(int lines) {
    PrintData data;
    PrintDataSet header;
    header.columns = {"ID", "djbh", "DJRQ", "dw_no", "dw_mc", "ck_mc", "bz", "zdr", "jsr", "llr", "bmid_mc", "crlx_mc",
                      "shrq"};
    // Values go by position and must keep the order of the column names above.
    header.addRow({1, QStringLiteral("QC20240210001"), QDate(2024, 2, 10), QStringLiteral("0001"),
                   QStringLiteral("华东贸易有限公司"), QStringLiteral("成品仓"), QStringLiteral("样本单据"),
                   QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("赵六"), QStringLiteral("生产部"),
                   QStringLiteral("领用"), QDate(2024, 2, 11)});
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
    // Only the aliases are wanted here, so the template name is left empty.
    StockDocumentForm(QString()).apply(data);
    return data;
}

} // namespace qmx
