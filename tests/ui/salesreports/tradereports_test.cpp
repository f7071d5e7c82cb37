// Sales and purchase report windows driven as a manager would: the summaries with their highlighted
// "合计" rows and the drafts tick, drill-down to the lines and on to the document (view only), the
// order reports with their totals and filters, the monthly report and its documents with the
// shipped templates, and every report reachable through its action.
#include "app/actions.h"
#include "app/opendocument.h"
#include "dbfixture.h"
#include "framework/crosstabwindow.h"
#include "framework/screenhooks.h"
#include "masterdata/dwinfo.h"
#include "orderbuilder.h"
#include "pdftotext.h"
#include "purchasereports/frm_cgddwrk.h"
#include "purchasereports/frm_cgdwphzb.h"
#include "purchasereports/frm_cgpb1.h"
#include "refrows.h"
#include "salesreports/frm_wxsfhd.h"
#include "salesreports/frm_xsddkhzb.h"
#include "salesreports/frm_xsflhzb.h"
#include "salesreports/frm_xshzb.h"
#include "salesreports/frm_xspb1.h"
#include "sales/orders.h"
#include "stock/stockdocument.h"
#include "stockbuilder.h"
#include "testenv.h"
#include "uitest.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace qmx;

namespace {

using test::dec;

// Each test gets a fresh fixture with its own warehouse, one goods item, one customer, one
// supplier and stock on hand. Tests book documents through post, run a window directly, and catch
// its dialogs and opened documents through the hooks, so no window waits for a click.
class TradeReportWindowsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginAdmin();
        wh = test::addWarehouse(db(), "01", "总仓");
        g = test::addGoodsItem(db(), "G1", "螺栓");
        customer = addUnitOf("K1", "甲公司", "K");
        supplier = addUnitOf("S1", "乙供应", "G");
        // Stock of 100 at cost 2, dated before March, gives the later sales something to draw on
        // and a known cost: 8 sold must show a cost amount of 16.
        post(13, QDate(2026, 2, 1), "100", "2", 0);
    }
    // The hooks and openers are shared by the whole process, and the lambdas the tests install
    // capture their locals by reference. Left in place, they would point at variables that ended
    // with the test. A test that registers an opener for another document type must have it
    // cleared here too.
    void TearDown() override {
        screenHooks() = defaultScreenHooks();
        RegisterDocumentOpener(DocType::SalesSlip, {});
        RegisterDocumentOpener(DocType::PurchaseReceipt, {});
        RegisterDocumentOpener(DocType::SalesOrder, {});
        RegisterDocumentOpener(DocType::PurchaseOrder, {});
        setGCzy(nullptr);
        DbTest::TearDown();
    }
    int addUnitOf(const QString& no, const QString& name, const QString& type) { return test::addNamedUnit(db(), no, name, type); }
    // Books a one-line document for the fixture's goods and returns the key that SaveStockDocument
    // gives it. With audit false it stays a draft. order and orderLine tie the line to an order
    // line, so that its quantity counts against that order; 0 leaves it without one.
    int post(int type, const QDate& date, const char* qty, const char* price, int unitKey, bool audit = true, int order = 0,
             int orderLine = 0) {
        // The running number keeps document numbers distinct within a test: the opening stock is
        // D1 and the first document a test posts is D2.
        StockBuffer d = test::stockDocument(db(), type, date, QString("D%1").arg(++number), wh, unitKey);
        test::addStockLine(d, g, dec(qty), dec(price));
        d.lines.first()->sub_ddid = order;
        d.lines.first()->sub_ddsubid = orderLine;
        return SaveStockDocument(session(), d, audit);
    }
    // Works for any window with fromBox and toBox. It sets just the dates, so the test still has
    // to call refresh. The opening stock of 1 February lies outside this range.
    template <class W>
    void inMarch(W& w) {
        w.fromBox()->setDate(QDate(2026, 3, 1));
        w.toBox()->setDate(QDate(2026, 3, 31));
    }
    // Rounds to four places so that a quotient or product with a longer fraction still compares
    // equal to the short literals given to dec.
    static Decimal cell(DataGrid* grid, int row, const char* field) {
        return Decimal::fromVariant(grid->value(row, field)).rounded(4);
    }
    // The type's documents open into these: the key and whether view only.
    static void recordOpens(DocType type, qint64& key, bool& viewOnly) {
        // key and viewOnly are held by reference and written when the opener runs, so they must
        // outlive the action that is triggered.
        RegisterDocumentOpener(type, [&key, &viewOnly](qint64 k, bool view) {
            key = k;
            viewOnly = view;
            return true;
        });
    }
    // Every modal window (the unit picker) is cancelled and counted.
    static void cancelModals(int& count) {
        // The cast to int matters in the hooks with two returns: a lambda's return type is
        // deduced, and all its returns must agree.
        screenHooks().runModal = [&count](QDialog*) {
            ++count;
            return int(QDialog::Rejected);
        };
    }
    // Looks the entry up by its exact text. A missing entry is recorded as a failure, but
    // ADD_FAILURE does not stop the test, so the caller gets a null pointer to deal with.
    static QAction* popup(DataGrid* grid, const QString& text) {
        for (QAction* a : grid->actions())
            if (a->text() == text) return a;
        ADD_FAILURE() << "no pop-up entry " << text.toStdString();
        return nullptr;
    }
    static QStringList popupTexts(DataGrid* grid) {
        QStringList out;
        for (QAction* a : grid->actions()) out << a->text();
        return out;
    }
    // The distribution table a pop-up entry shows: title, then each row as "key: cells".
    static QStringList crossTab(DataGrid* grid, const QString& entry) {
        // Triggers the entry and reads the table inside the runModal hook, while the dialog still
        // exists. The result holds the title, the column heads joined by " | ", then the rows,
        // such as "K1 甲公司: 10 5". It stays empty if the entry is missing or another dialog comes
        // up.
        QStringList shown;
        screenHooks().runModal = [&](QDialog* d) {
            auto* t = qobject_cast<Tfrm_tjb*>(d);
            if (!t) return int(QDialog::Rejected);
            shown << t->titleLabel()->text();
            QStringList across;
            // Column 0 holds the row's own name, so the heads and the figures both start at column
            // 1.
            for (int c = 1; c < t->grid()->columnCount(); ++c) across << t->grid()->horizontalHeaderItem(c)->text();
            shown << across.join(" | ");
            for (int r = 0; r < t->grid()->rowCount(); ++r) {
                QStringList cells;
                for (int c = 1; c < t->grid()->columnCount(); ++c) cells << t->grid()->item(r, c)->text();
                shown << t->grid()->item(r, 0)->text() + ": " + cells.join(" ");
            }
            return int(QDialog::Accepted);
        };
        if (QAction* a = popup(grid, entry)) a->trigger();
        // Drops the hook because it refers to the local list. It does not restore an earlier one,
        // so a test that needs its own runModal must set it after calling crossTab.
        screenHooks().runModal = {};
        return shown;
    }

    int wh = 0, g = 0, customer = 0, supplier = 0, number = 0;
};

TEST_F(TradeReportWindowsTest, SalesSummaryHighlightsTotalsCountsDraftsOnRequestAndDrillsToTheSlip) {
    const int slip = post(21, QDate(2026, 3, 5), "10", "5", customer);
    post(22, QDate(2026, 3, 8), "2", "5", customer);
    // A draft of 3, which must stay out of the sums until the drafts tick is set.
    post(21, QDate(2026, 3, 9), "3", "5", customer, false);
    Tfrm_xspb1 w;
    inMarch(w);
    ASSERT_EQ(w.refresh(), 2);
    // 10 sold less 2 returned is 8, and at the opening cost of 2 the cost amount is 16.
    EXPECT_EQ(cell(w.grid(), 0, "sub_wpsl"), dec("8"));
    EXPECT_EQ(cell(w.grid(), 0, "cbje"), dec("16"));
    EXPECT_EQ(w.grid()->value(1, "wp_mc").toString(), "合计");
    // The total row is highlighted and left out of the footer sum.
    QueryModel* m = w.grid()->queryModel();
    EXPECT_TRUE(m->data(m->index(1, 0), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(m->data(m->index(0, 0), Qt::BackgroundRole).isValid());
    // Were the total row added as well, the footer would read 16.00.
    EXPECT_EQ(w.grid()->footerText(w.grid()->columnOf("sub_wpsl")), "8.00");
    test::screenshot(&w, "xspb1");
    w.draftsBox()->setChecked(true);
    w.search();
    // The draft now counts: 8 + 3 = 11.
    EXPECT_EQ(cell(w.grid(), 0, "sub_wpsl"), dec("11"));
    // Back to booked documents before drilling down, where two lines are expected: the slip and
    // the return.
    w.draftsBox()->setChecked(false);
    w.search();

    // "明细账": the customer's lines; "调阅单据" opens the slip view only.
    qint64 opened = 0;
    bool viewOnly = false;
    recordOpens(DocType::SalesSlip, opened, viewOnly);
    // Starts at -1 so that a detail window that never opened is told apart from one that opened
    // empty.
    int lines = -1;
    // Runs inside the trigger call below, so the captured values are ready when it returns. The
    // checks in it are EXPECT, since ASSERT returns without a value and would not compile in a
    // lambda that returns int.
    screenHooks().runModal = [&](QDialog* d) {
        if (auto* detail = qobject_cast<Tfrm_xspbmx*>(d)) {
            lines = detail->grid()->rowCount();
            EXPECT_EQ(detail->unitBox()->text(), "甲公司");
            EXPECT_EQ(detail->grid()->queryModel()->data(detail->grid()->queryModel()->index(1, 9)).toString(), "退货单");
            detail->grid()->setCurrentRow(0);
            detail->openAction()->trigger();
        }
        return int(QDialog::Rejected);
    };
    // Drilling down starts from the current row, so the goods row is chosen here rather than the
    // total.
    w.grid()->setCurrentRow(0);
    w.detailAction()->trigger();
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(opened, slip);
    EXPECT_TRUE(viewOnly);
}

TEST_F(TradeReportWindowsTest, PurchaseDetailPrintsOnItsTemplateWithTheSupplierAndDates) {
    post(11, QDate(2026, 3, 5), "10", "3", supplier);
    post(12, QDate(2026, 3, 6), "3", "3", supplier);
    Tfrm_cgpb1 w;
    inMarch(w);
    ASSERT_EQ(w.refresh(), 2);
    // 10 received less 3 returned is 7. The second row repeats the 7 as the supplier's total and
    // carries his name in the wp_xh column.
    EXPECT_EQ(cell(w.grid(), 0, "sub_wpsl"), dec("7"));
    EXPECT_EQ(cell(w.grid(), 1, "sub_wpsl"), dec("7"));
    EXPECT_EQ(w.grid()->value(1, "wp_xh").toString(), "乙供应");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("cgmx.pdf");
    bool printed = false;
    screenHooks().runModal = [&](QDialog* d) {
        if (auto* detail = qobject_cast<Tfrm_cgpbmx1*>(d)) {
            EXPECT_EQ(detail->grid()->rowCount(), 2);
            const PrintData data = detail->printData();
            EXPECT_EQ(data.variable("单位名称").toString(), "乙供应");
            EXPECT_EQ(data.variable("日期").toString(), "2026-03-01至2026-03-31");
            // The output must be set before printing, so that the template goes to the file read
            // back below.
            detail->setTemplateOutput(PrintOutput::pdf(pdf));
            printed = detail->printTemplate("采购明细", data);
        }
        return int(QDialog::Rejected);
    };
    w.grid()->setCurrentRow(0);
    w.detailAction()->trigger();
    // Stops here if the detail window never opened or the printing failed, as there would be no
    // file to read.
    ASSERT_TRUE(printed);
    const QString text = test::pdfText(pdf);
    // A null string means the tool is missing, and the test is skipped. Text that is merely empty
    // is not null and goes on to fail the checks below.
    if (text.isNull()) GTEST_SKIP() << "pdftotext not installed";
    EXPECT_TRUE(text.contains("采购明细"));
    EXPECT_TRUE(text.contains("乙供应"));
    EXPECT_TRUE(text.contains("入库单"));
}

TEST_F(TradeReportWindowsTest, OrderReportsShowTotalsFiltersAndOpenLines) {
    const test::TestOrder o = test::saveTestOrder(session(), TXS_DD::sales, customer, wh, "XSDD1", {{g, dec("10")}});
    const int order = o.id, line = o.lines.first();
    post(21, QDate(2026, 3, 5), "6", "5", customer, true, order, line);
    // A draft delivery against the same order line. If it counted, the shortfall below would be 1
    // instead of 4.
    post(21, QDate(2026, 3, 6), "3", "5", customer, false, order, line);

    Tfrm_xsddkhzb byCustomer;
    inMarch(byCustomer);
    ASSERT_EQ(byCustomer.refresh(), 2);
    // Of the 10 ordered, the booked 6 count as delivered, which leaves 10 - 6 = 4.
    EXPECT_EQ(cell(byCustomer.grid(), 0, "sjfs"), dec("6"));
    EXPECT_EQ(cell(byCustomer.grid(), 0, "jy"), dec("4"));
    EXPECT_EQ(byCustomer.totalsLabel()->text(), "订单数量：10.00    销售数量：6.00    余缺数量：4.00");
    byCustomer.matchBox()->setCurrentIndex(1); // 名称
    // Part of a name is enough: "螺" finds "螺栓", and the total row comes with it.
    byCustomer.matchTextBox()->setText("螺");
    EXPECT_EQ(byCustomer.refresh(), 2);
    byCustomer.matchTextBox()->setText("没有");
    EXPECT_EQ(byCustomer.refresh(), 0);
    // With no rows the totals must go back to zero and not keep the figures of the search before.
    EXPECT_EQ(byCustomer.totalsLabel()->text(), "订单数量：0.00    销售数量：0.00    余缺数量：0.00");

    Tfrm_wxsfhd open;
    // The order line is listed for 10 March but no longer for 9 March further down, so the due
    // date itself is included.
    open.dueBox()->setDate(QDate(2026, 3, 10));
    ASSERT_EQ(open.refresh(), 1);
    EXPECT_EQ(open.grid()->value(0, "djbh").toString(), "XSDD1");
    EXPECT_EQ(cell(open.grid(), 0, "jy"), dec("4"));
    open.grid()->setCurrentRow(0);
    // Takes the goods number of the current row into the filter. Searching again must still find
    // that row.
    open.copyToFilters();
    EXPECT_EQ(open.goodsNoBox()->text(), "G1");
    EXPECT_EQ(open.refresh(), 1);
    // "单据调阅" opens the line's order by its key, view only.
    qint64 opened = 0;
    RegisterDocumentOpener(DocType::SalesOrder, [&](qint64 key, bool view) {
        EXPECT_TRUE(view);
        opened = key;
        return true;
    });
    open.openAction()->trigger();
    EXPECT_EQ(opened, order);
    open.dueBox()->setDate(QDate(2026, 3, 9));
    EXPECT_EQ(open.refresh(), 0);
    // Cleared so that the next trigger, on an empty list, can be seen to open nothing.
    opened = 0;
    open.openAction()->trigger();
    EXPECT_EQ(opened, 0);
}

// The pop-up distribution tables of the rows shown: the ordered quantity of 客户销售订单汇总表 and
// the shortfall of 末发货销售商品汇总表, goods across or customers across, total rows left out.
TEST_F(TradeReportWindowsTest, OrderReportsDistributeOverGoodsAndCustomers) {
    const int g2 = test::addGoodsItem(db(), "G2", "螺母");
    const int other = addUnitOf("K2", "丙公司", "K");
    const test::TestOrder first = test::saveTestOrder(session(), TXS_DD::sales, customer, wh, "XSDD1", {{g, dec("10")}, {g2, dec("5")}});
    test::saveTestOrder(session(), TXS_DD::sales, other, wh, "XSDD2", {{g, dec("4")}});
    // Delivers 6 of the first customer's 10 G1. This changes the shortfall tables but not the
    // tables of ordered quantities.
    post(21, QDate(2026, 3, 5), "6", "5", customer, true, first.id, first.lines.first());

    Tfrm_xsddkhzb byCustomer;
    inMarch(byCustomer);
    ASSERT_EQ(byCustomer.refresh(), 5); // three goods rows and two total rows
    // Ordered quantities, so K1 shows 10 although 6 are delivered. K2 ordered no G2 and gets a 0,
    // not a gap. The space at the end of the title is part of the expected text.
    EXPECT_EQ(crossTab(byCustomer.grid(), "按物品分布表"),
              (QStringList{"按客户销售订单汇总表分布 ", "G1 螺栓 | G2 螺母", "K1 甲公司: 10 5", "K2 丙公司: 4 0"}));
    EXPECT_EQ(crossTab(byCustomer.grid(), "按客户分布表"),
              (QStringList{"按客户名称进行分布订单数量 ", "K1 甲公司 | K2 丙公司", "G1 螺栓: 10 4", "G2 螺母: 5 0"}));
    // A filter narrows the table to the rows shown.
    byCustomer.matchBox()->setCurrentIndex(0); // 编号
    byCustomer.matchTextBox()->setText("G2");
    // One goods row and its total. K2 has no G2 row, so he drops out of the table along with the
    // G1 column.
    ASSERT_EQ(byCustomer.refresh(), 2);
    EXPECT_EQ(crossTab(byCustomer.grid(), "按物品分布表"), (QStringList{"按客户销售订单汇总表分布 ", "G2 螺母", "K1 甲公司: 5"}));

    Tfrm_wxsfhd open;
    open.dueBox()->setDate(QDate(2026, 3, 10));
    // Three open lines without total rows: K1 lacks 4 of G1 and 5 of G2, K2 lacks 4 of G1.
    ASSERT_EQ(open.refresh(), 3);
    // Compares the whole list, so adding, renaming or reordering a pop-up entry means changing it
    // here.
    EXPECT_EQ(popupTexts(open.grid()),
              (QStringList{"对话框", "导出EXCEL", "复制到查询栏", "字段设置", "按物品分布表", "按客户分布表"}));
    EXPECT_EQ(crossTab(open.grid(), "按物品分布表"),
              (QStringList{"余缺数 分布表 ", "G1 螺栓 | G2 螺母", "K1 甲公司: 4 5", "K2 丙公司: 4 0"}));
    EXPECT_EQ(crossTab(open.grid(), "按客户分布表"),
              (QStringList{"余缺数  分布表 ", "K1 甲公司 | K2 丙公司", "G1 螺栓: 4 4", "G2 螺母: 5 0"}));
    // The hook stands in for the export and just notes which view it was given, which must be the
    // window's own grid.
    QTableView* exported = nullptr;
    screenHooks().exportGrid = [&](QTableView* v) { exported = v; };
    popup(open.grid(), "导出EXCEL")->trigger();
    EXPECT_EQ(exported, open.grid());
}

TEST_F(TradeReportWindowsTest, MonthlySalesListTheMonthsDocumentsAndPrintBothTemplates) {
    StockBuffer paid = test::stockDocument(db(), 21, QDate(2026, 3, 5), "P1", wh, customer);
    test::addStockLine(paid, g, dec("10"), dec("5"));
    // The slip is paid in full: 10 x 5 = 50.
    paid.header->sfje = dec("50");
    paid.header->zkid = 1;
    const int counter = SaveStockDocument(session(), paid, true);
    post(22, QDate(2026, 3, 20), "2", "5", customer);
    Tfrm_xshzb w;
    w.yearBox()->setValue(2025);
    EXPECT_EQ(w.refresh(), 0);
    // Empties the record of prompts, so that the message checked next comes from this trigger.
    test::prompter().clear();
    w.detailAction()->trigger();
    EXPECT_EQ(test::prompter().last(), "没有要看的明细表");
    w.yearBox()->setValue(2026);
    ASSERT_EQ(w.refresh(), 1);
    // The slip gives 50 and the return takes off 2 x 5 = 10, so zjje is 50, ye is 40 and skje
    // shows the 50 paid.
    EXPECT_EQ(cell(w.grid(), 0, "zjje"), dec("50"));
    EXPECT_EQ(cell(w.grid(), 0, "ye"), dec("40"));
    EXPECT_EQ(cell(w.grid(), 0, "skje"), dec("50"));
    QTemporaryDir dir;
    w.setTemplateOutput(PrintOutput::pdf(dir.filePath("month.pdf")));
    w.grid()->setCurrentRow(0);
    EXPECT_EQ(w.printData().variable("单位名称").toString(), "甲公司");
    EXPECT_TRUE(w.printTemplate("销售月报表", w.printData()));

    qint64 opened = 0;
    RegisterDocumentOpener(DocType::SalesSlip, [&](qint64 key, bool view) {
        EXPECT_TRUE(view);
        opened = key;
        return true;
    });
    bool dayPrinted = false;
    screenHooks().runModal = [&](QDialog* d) {
        if (auto* docs = qobject_cast<Tfrm_xshzbmx*>(d)) {
            EXPECT_EQ(docs->grid()->rowCount(), 2);
            const PrintData data = docs->printData();
            // The template sets two documents side by side, so two documents make one row of
            // pairs. The return is the second half, zjje2 = -10, and the total is 50 - 10 = 40.
            EXPECT_EQ(data.rowCount("pairs"), 1);
            EXPECT_EQ(data.field("pairs", "zjje2").value<Decimal>(), dec("-10"));
            EXPECT_EQ(data.variable("总金额").value<Decimal>(), dec("40"));
            docs->setTemplateOutput(PrintOutput::pdf(dir.filePath("day.pdf")));
            dayPrinted = docs->printTemplate("销售日报表", data);
            // Row 0 is the slip of 5 March, the earlier of the two, so its key must reach the
            // opener.
            docs->openDocument(0);
        }
        return int(QDialog::Rejected);
    };
    w.detailAction()->trigger();
    EXPECT_TRUE(dayPrinted);
    EXPECT_EQ(opened, counter);
}

TEST_F(TradeReportWindowsTest, OpenPurchaseQuantitiesPerGoodsOpenTheirSuppliers) {
    const test::TestOrder o = test::saveTestOrder(session(), TXS_DD::purchase, supplier, wh, "CGDD1", {{g, dec("100")}});
    post(11, QDate(2026, 3, 5), "60", "2", supplier, true, o.id, o.lines.first());
    Tfrm_cgdwphzb w;
    ASSERT_EQ(w.refresh(), 1);
    // 100 ordered less 60 received leaves 40 still to come.
    EXPECT_EQ(cell(w.grid(), 0, "jy"), dec("40"));
    int suppliers = -1;
    screenHooks().runModal = [&](QDialog* d) {
        if (auto* detail = qobject_cast<Tfrm_cgdwmx*>(d)) {
            suppliers = detail->grid()->rowCount();
            EXPECT_EQ(detail->grid()->value(0, "dw_mc").toString(), "乙供应");
            EXPECT_EQ(cell(detail->grid(), 0, "jy"), dec("40"));
        }
        return int(QDialog::Rejected);
    };
    w.grid()->setCurrentRow(0);
    w.detailAction()->trigger();
    EXPECT_EQ(suppliers, 2); // the supplier and the goods' total row
}

// "单据调阅" of the overdue purchase lines opens the purchase order by its key and type, view only.
TEST_F(TradeReportWindowsTest, OverduePurchaseLinesOpenTheirPurchaseOrder) {
    // The same 100 ordered and 60 received, here listed by order line up to a due date.
    const test::TestOrder o = test::saveTestOrder(session(), TXS_DD::purchase, supplier, wh, "CGDD1", {{g, dec("100")}});
    post(11, QDate(2026, 3, 5), "60", "2", supplier, true, o.id, o.lines.first());
    Tfrm_cgddwrk w;
    w.dueBox()->setDate(QDate(2026, 3, 10));
    ASSERT_EQ(w.refresh(), 1);
    EXPECT_EQ(cell(w.grid(), 0, "jy"), dec("40"));
    qint64 opened = 0;
    bool viewOnly = false;
    recordOpens(DocType::PurchaseOrder, opened, viewOnly);
    w.grid()->setCurrentRow(0);
    w.openAction()->trigger();
    EXPECT_EQ(opened, o.id);
    EXPECT_TRUE(viewOnly);
}

TEST_F(TradeReportWindowsTest, ACustomerNameTypedIntoTheCategoryReportIsTakenBeforeItCounts) {
    const int other = addUnitOf("K2", "丙公司", "K");
    post(21, QDate(2026, 3, 5), "10", "5", customer);
    post(21, QDate(2026, 3, 6), "4", "5", other);
    int pickers = 0;
    cancelModals(pickers);
    Tfrm_xsflhzb w;
    inMarch(w);
    // One customer named: taken without the picker, and only his sales count.
    w.unitBox()->setText("甲公司");
    // Both customers bought the same goods, so the report has one row either way and the quantity
    // tells whose sales count.
    ASSERT_EQ(w.refresh(), 1);
    EXPECT_EQ(w.unitKey(), customer);
    EXPECT_EQ(cell(w.grid(), 0, "sub_wpsl"), dec("10"));
    EXPECT_EQ(pickers, 0);
    // A name of several: the picker opens; cancelled, the rows shown stay and no key is taken.
    w.unitBox()->setText("公司");
    // setText does not emit textEdited as typing does, so the signal is raised by hand. The window
    // still holds the key of 甲公司 at this point, and the new text must do away with it.
    w.unitBox()->textEdited("公司");
    EXPECT_EQ(w.refresh(), 1);
    EXPECT_EQ(pickers, 1);
    EXPECT_EQ(w.unitKey(), 0);
    EXPECT_EQ(cell(w.grid(), 0, "sub_wpsl"), dec("10"));
    // No name: every customer.
    w.unitBox()->clear();
    // Both customers count again: 10 + 4 = 14.
    ASSERT_EQ(w.refresh(), 1);
    EXPECT_EQ(cell(w.grid(), 0, "sub_wpsl"), dec("14"));
}

TEST_F(TradeReportWindowsTest, TheCursorStartsInTheFirstFilter) {
    Tfrm_cgkhdhzb perSupplier;
    Tfrm_cgddwrk overdue;
    Tfrm_xsflhzb perCategory;
    // The windows are shown in turn and stay open together. Each must become active before the
    // next is shown, so that it has set its own focus.
    for (TradeReportScreen* w : std::initializer_list<TradeReportScreen*>{&perSupplier, &overdue, &perCategory}) {
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // The window shown last is active; the other keeps its own focus for when it is.
    EXPECT_EQ(perSupplier.focusWidget(), perSupplier.matchTextBox());
    EXPECT_EQ(overdue.focusWidget(), overdue.dueBox());
    // The application has one focus widget, which belongs to the active window. The two earlier
    // windows are therefore asked for their own focusWidget instead.
    EXPECT_EQ(QApplication::focusWidget(), perCategory.unitBox());
}

TEST_F(TradeReportWindowsTest, ASupplierNameTypedIntoThePurchaseLinesIsFoundAmongSuppliers) {
    post(11, QDate(2026, 3, 5), "10", "3", supplier);
    post(12, QDate(2026, 3, 6), "3", "3", supplier);
    int pickers = 0;
    cancelModals(pickers);
    // Opened directly with unit key 0 and no name, unlike the drill-down, so the supplier has to
    // be found from the typed text.
    Tfrm_cgpbmx1 w(0, {}, QDate(2026, 3, 1), QDate(2026, 3, 31), false);
    w.unitBox()->setText("乙供应");
    EXPECT_EQ(w.refresh(), 2);
    EXPECT_EQ(w.unitKey(), supplier);
    EXPECT_EQ(pickers, 0);
}

TEST_F(TradeReportWindowsTest, EveryReportIsReachableThroughItsAction) {
    // The names are listed by hand, so a new report is covered once its action is added here.
    test::expectActionWindows({"act_xshzb", "act_xsmxb", "act_fcxswphzb", "act_khxswphzb", "act_khxsddhzb", "act_xsddwphzb",
                               "act_wfhxswphzb", "act_khxsyhzb", "act_wlflhzb", "act_cgrkhzb", "act_cgrkmxb", "act_cgddwdgys",
                               "act_cgddwdh", "act_cqcgdd", "act_cgjhdkhhzb"});
}

} // namespace
