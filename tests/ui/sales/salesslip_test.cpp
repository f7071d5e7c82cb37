// The sales slip and sales return windows driven as a clerk would: a customer's sales order
// taken by "选单" and posted, free lines priced for the customer whichever way he was chosen, the
// three print formats with the balance before and after the slip, a partial return against the
// delivery with a refund from the cash account, view-only openings of the four slip, return and
// receipt windows, the tab opener.
#include "accounts/balances.h"
#include "accounts/zkinfo.h"
#include "app/opendocument.h"
#include "app/sys_czyqxb.h"
#include "framework/goodsdropdown.h"
#include "framework/tabpool.h"
#include "goods/frm_wpset.h"
#include "masterdata/dwinfo.h"
#include "pdftotext.h"
#include "sales/frm_dwjlcx.h"
#include "sales/frm_xsddsel.h"
#include "sales/frm_xsdgl.h"
#include "sales/frm_xsthdgl.h"
#include "sales/orderbuilder.h"
#include "purchasing/frm_rkdgl.h"
#include "sales/orders.h"
#include "stock/goods.h"
#include "stock/stockcost.h"
#include "orderrows.h"
#include "stockbuilder.h"
#include "stockwindowtest.h"
#include "uitest.h"
#include "units/frm_dwinfo.h"
#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace qmx;

namespace {

using test::dec;

class SalesSlipTest : public test::StockWindowTest {
protected:
    void SetUp() override {
        StockWindowTest::SetUp();
        UnitValues v;
        v.dw_no = "K01";
        v.dw_mc = "华联商贸";
        v.dw_lx = "K";
        v.dw_lxr = "王经理";
        v.dw_lxdh = "0571-8888";
        v.dw_sjhm = "13900001111";
        v.dw_khdz = "杭州市文一路8号";
        v.dw_hsf = true;
        v.dw_yf = dec("5");
        customer = addUnit(db(), v);
        db().exec("UPDATE JC_WPINFO SET WP_LSJG = 20 WHERE ID = ?", {screw});
        db().exec("UPDATE SYS_XTCS SET defvalue = '13' WHERE ID = 21");
        reloadLinks();
        StockBuffer in = test::stockDocument(db(), 13, QDate(2026, 1, 5), "R1", wh);
        test::addStockLine(in, screw, dec("10"), dec("2"));
        SaveStockDocument(session(), in, true);
    }
    // An audited sales order of the customer: qty screws at 11.3 (tax 13%).
    int order(const char* qty) {
        return test::addAuditedOrder(session(), 1, customer, wh, screw, dec(qty), "DD001", "PO-77");
    }
    static QString text(DocumentScreen& w, const char* field) { return qobject_cast<QLineEdit*>(w.field(field))->text(); }
    // The picker answers: every offered row ticked and chosen; the rows offered are counted.
    void chooseAllOrderLines(int& offered) {
        screenHooks().runModal = [&offered](QDialog* d) {
            auto* p = dynamic_cast<Tfrm_xsddsel*>(d);
            if (!p) {
                ADD_FAILURE() << "unexpected modal window " << d->windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            offered = p->search();
            p->allButton()->click();
            p->choose();
            return p->result();
        };
    }
    Decimal orderDelivered(int orderKey) {
        return Decimal::fromVariant(value("SELECT SUB_FHSL FROM XS_DDSUB WHERE SUB_FID = ?", {orderKey})).rounded(4);
    }

    int customer = 0;
};

// The customer typed and taken by Enter, his order taken by "选单", saved and audited by the
// keyboard: stock falls, his receivable rises, the order line counts the delivery, and the
// picker no longer offers a line that is on the slip.
TEST_F(SalesSlipTest, OrderTakenBySelectionIsPosted) {
    const int o = order("4");
    Tfrm_xsdgl w;
    w.startNew();
    showActive(&w);
    ASSERT_EQ(QApplication::focusWidget(), w.field("dw_mc"));
    commit("华联");
    press(Qt::Key_Return); // the one matching customer is taken
    EXPECT_EQ(w.header().DWID.get(), customer);
    EXPECT_EQ(QApplication::focusWidget(), w.field("DJRQ"));
    EXPECT_EQ(text(w, "dw_lxr"), "王经理");
    EXPECT_EQ(text(w, "dw_khdz"), "杭州市文一路8号");
    EXPECT_EQ(text(w, "dw_sjhm"), "13900001111");
    EXPECT_EQ(text(w, "yf"), "5");
    EXPECT_EQ(text(w, "scje"), "0");

    int offered = -1;
    chooseAllOrderLines(offered);
    w.pickOrdersButton()->click();
    EXPECT_EQ(offered, 1);
    ASSERT_EQ(w.lines()->rowCount(), 2); // the order line and an empty one
    const Tdbjlsub& l = w.lines()->rows()[0].as<Tdbjlsub>();
    EXPECT_EQ(l.sub_wpsl.get(), dec("4"));
    EXPECT_EQ(l.sub_wpdj.get(), dec("11.3"));
    EXPECT_EQ(l.sub_wpje.get(), dec("45.2"));
    EXPECT_EQ(l.sub_bz.get(), "PO-77");
    EXPECT_EQ(w.lines()->value(0, "wp_mc").toString(), "十字螺丝");
    EXPECT_EQ(w.header().khddh.get(), "PO-77");
    // Already on the slip: not offered again.
    w.pickOrdersButton()->click();
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(w.lines()->rowCount(), 2);
    test::screenshot(&w, "frm_xsdgl");

    qobject_cast<QComboBox*>(w.field("ckid"))->setCurrentIndex(1);
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // 保存并审核
    EXPECT_EQ(shown.texts(), QStringList{"保存过账成功!!!"});
    EXPECT_EQ(StockOnHand(db(), wh, screw), dec("6"));
    EXPECT_EQ(UnitBalance(db(), customer), dec("45.2"));
    EXPECT_EQ(orderDelivered(o), dec("4"));
    // "是否新增": a new slip follows.
    EXPECT_FALSE(w.isStored());
    EXPECT_EQ(w.header().DWID.get(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE DJLX = 21 AND sh = 1").toInt(), 1);
}

// A free line takes the customer's list price and discount and, for a customer who pays tax,
// the default rate: the same whichever way the customer was chosen, also after another
// customer without tax was chosen first.
TEST_F(SalesSlipTest, FreeLinesArePricedForTheCustomerHoweverHeWasChosen) {
    const int noTax = test::addNamedUnit(db(), "K02", "城西小店", "K");
    db().exec("INSERT INTO JC_KHWPZL (id, dwid, wpid, wpdj, khlb, djrq, zkl) VALUES (1, ?, ?, 18, 'K', '2026-01-01', 0.9)",
              {customer, screw});
    for (const bool byDots : {false, true}) {
        SCOPED_TRACE(byDots ? "..." : "Enter");
        Tfrm_xsdgl w;
        w.startNew();
        showActive(&w);
        int next = noTax;
        screenHooks().runModal = [&next](QDialog* d) {
            auto* p = dynamic_cast<Tfrm_dwinfo*>(d);
            if (!p) return int(QDialog::Rejected);
            p->search();
            for (int r = 0; r < p->grid()->rowCount(); ++r)
                if (p->grid()->value(r, "ID").toInt() == next) p->grid()->setCurrentRow(r);
            p->choose();
            return p->result();
        };
        auto* unit = qobject_cast<QLineEdit*>(w.field("dw_mc"));
        const auto choose = [&](int key, const QString& name) {
            next = key;
            unit->setFocus();
            unit->clear();
            if (byDots) {
                unit->actions().first()->trigger();
            } else {
                commit(name);
                press(Qt::Key_Return);
            }
            ASSERT_EQ(w.header().DWID.get(), key);
        };
        choose(noTax, "城西小店");
        EXPECT_EQ(text(w, "yf"), "0");
        choose(customer, "华联商贸");
        EXPECT_EQ(text(w, "yf"), "5");
        EXPECT_EQ(text(w, "dw_lxr"), "王经理");
        ASSERT_TRUE(w.lines()->setValue(0, "wp_no", "LS-01"));
        const Tdbjlsub& l = w.lines()->rows()[0].as<Tdbjlsub>();
        EXPECT_EQ(l.sub_zqdj.get(), dec("20"));
        EXPECT_EQ(l.sub_zkl.get(), dec("0.9"));
        EXPECT_EQ(l.sub_wpdj.get(), dec("18"));
        EXPECT_EQ(l.sub_sl.get(), dec("13"));
        EXPECT_EQ(l.sub_bhsdj.get(), dec("15.9292"));
        // Changing the discount keeps the list price: the price follows.
        ASSERT_TRUE(w.lines()->setValue(0, "sub_wpsl", "2"));
        ASSERT_TRUE(w.lines()->setValue(0, "sub_zkl", "0.5"));
        EXPECT_EQ(l.sub_wpdj.get(), dec("10"));
        EXPECT_EQ(l.sub_wpje.get(), dec("20"));
    }
}

// Typing a code into the goods cell of the slip or the receipt lists at most a hundred goods;
// Enter takes the one chosen (on the slip at the customer's price).
TEST_F(SalesSlipTest, TypedGoodsCodeListsAHundredGoodsAtMost) {
    for (int i = 0; i < 105; ++i) test::addGoodsItem(db(), QString("LX-%1").arg(i, 3, 10, QChar('0')), QString("垫片%1").arg(i));
    struct Case {
        const char* name;
        std::function<StockScreen*()> make;
        const char* price; // the slip's customer price (the receipt's pricing is the receipt tests')
    };
    const Case cases[] = {
        {"slip", [] { return new Tfrm_xsdgl; }, "20"},
        {"receipt", [] { return new Tfrm_rkdgl; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<StockScreen> w(c.make());
        w->startNew();
        w->setHeaderValues([&](Tdbjl& h) { h.DWID = customer; });
        showActive(w.get());
        w->grid()->setFocus();
        w->grid()->goTo(0, "wp_no");
        type("LX");
        GoodsDropDown* drop = w->grid()->goodsDropDown();
        ASSERT_TRUE(drop && drop->isOpen());
        EXPECT_EQ(drop->list()->rowCount(), 100);
        press(Qt::Key_Escape);
        press(Qt::Key_Backspace);
        press(Qt::Key_Backspace);
        type("LS-0");
        ASSERT_TRUE(drop->isOpen());
        ASSERT_EQ(drop->list()->rowCount(), 1);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        EXPECT_EQ(w->lines()->rows().at(0).goods(), screw);
        if (c.price) EXPECT_EQ(w->lines()->rows().at(0).as<Tdbjlsub>().sub_wpdj.get(), dec(c.price));
    }
}

// The goods name's picker prices a line at what the customer paid on his earliest audited slip
// up to this slip's date (0 when there is none), keeps the free line's list price, discount and
// tax so that a new discount still prices it, and leaves an empty line after it.
TEST_F(SalesSlipTest, GoodsNamePickerPricesAtTheEarliestSale) {
    const auto slip = [&](const char* date, const char* price, bool audited) {
        StockBuffer d = test::stockDocument(db(), 21, QDate::fromString(date, Qt::ISODate), QString("XS%1").arg(date), wh);
        d.header->DWID = customer;
        test::addStockLine(d, screw, dec("1"), dec(price));
        SaveStockDocument(session(), d, audited);
    };
    db().exec("UPDATE JC_WPINFO SET wp_ckid = ? WHERE ID = ?", {wh, screw}); // the picker lists the warehouse's goods
    slip("2026-02-01", "12", true);
    slip("2026-01-10", "9", true);
    slip("2026-01-02", "7", false); // not audited: not a sale yet
    const struct {
        const char* slipDate;
        const char* price;
        const char* priceExTax;
    } cases[] = {{"2026-03-01", "9", "7.9646"}, {"2026-02-01", "9", "7.9646"}, {"2026-01-05", "0", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slipDate);
        Tfrm_xsdgl w;
        w.startNew();
        w.setHeaderValues([&](Tdbjl& h) {
            h.DWID = customer;
            h.DJRQ = QDate::fromString(c.slipDate, Qt::ISODate);
        });
        int pickers = 0;
        screenHooks().runModal = [&](QDialog* d) {
            auto* p = dynamic_cast<Tfrm_wpset*>(d);
            if (!p) return int(QDialog::Rejected);
            ++pickers;
            p->findEdit()->setText("LS-01");
            EXPECT_EQ(p->search(), 1);
            p->grid()->setCurrentRow(0);
            QTest::keyClick(p->grid(), Qt::Key_Return);
            return p->result();
        };
        w.grid()->goTo(0, "wp_mc");
        QTest::keyClick(w.grid(), Qt::Key_F4);
        ASSERT_EQ(pickers, 1);
        ASSERT_EQ(w.lines()->rowCount(), 2) << shown.texts().join("|").toStdString();
        EXPECT_EQ(w.lines()->rows()[1].goods(), 0);
        const Tdbjlsub& l = w.lines()->rows()[0].as<Tdbjlsub>();
        EXPECT_EQ(l.sub_wpid.get(), screw);
        EXPECT_EQ(l.sub_wpdj.get(), dec(c.price));
        EXPECT_EQ(l.sub_bhsdj.get(), dec(c.priceExTax));
        EXPECT_EQ(l.sub_zqdj.get(), dec("20"));
        EXPECT_EQ(l.sub_sl.get(), dec("13"));
        ASSERT_TRUE(w.lines()->setValue(0, "sub_wpsl", "2"));
        ASSERT_TRUE(w.lines()->setValue(0, "sub_zkl", "0.5"));
        EXPECT_EQ(l.sub_wpdj.get(), dec("10"));
        EXPECT_EQ(l.sub_wpje.get(), dec("20"));
    }
}

// The price history (F3) needs both the customer and the line's goods; on the return the
// price chosen from the customer's slips is taken, on the receipt it is shown for reference only.
TEST_F(SalesSlipTest, PriceHistoryNeedsUnitAndGoods) {
    StockBuffer sold = test::stockDocument(db(), 21, QDate(2026, 1, 8), "XS-H", wh);
    sold.header->DWID = customer;
    test::addStockLine(sold, screw, dec("1"), dec("17"));
    SaveStockDocument(session(), sold, true);
    StockBuffer bought = test::stockDocument(db(), 11, QDate(2026, 1, 9), "RK-H", wh);
    bought.header->DWID = customer;
    test::addStockLine(bought, screw, dec("1"), dec("3"));
    SaveStockDocument(session(), bought, true);
    struct Case {
        const char* name;
        std::function<StockScreen*()> make;
        const char* price; // on the line after the history was chosen
    };
    const Case cases[] = {
        {"return", [] { return new Tfrm_xsthdgl; }, "17"},
        {"receipt", [] { return new Tfrm_rkdgl; }, "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<StockScreen> w(c.make());
        w->startNew();
        showActive(w.get());
        QAction* history = nullptr;
        for (QAction* a : w->actions())
            if (a->text() == "历史价格选择") history = a;
        ASSERT_TRUE(history);
        int opened = 0;
        QString offered;
        screenHooks().runModal = [&](QDialog* d) {
            auto* p = dynamic_cast<Tfrm_dwjlcx*>(d);
            if (!p) return int(QDialog::Rejected);
            ++opened;
            p->search();
            if (p->grid()->rowCount() != 1) return int(QDialog::Rejected);
            offered = p->grid()->value(0, "djbh").toString();
            p->grid()->setCurrentRow(0);
            p->choose();
            return p->result();
        };
        w->grid()->goTo(0, "sub_wpdj");
        history->trigger(); // neither customer nor goods
        w->setHeaderValues([&](Tdbjl& h) { h.DWID = customer; });
        history->trigger(); // no goods on the line
        EXPECT_EQ(shown.texts(), QStringList(2, "物品名称，单位名称不能为空!!!"));
        EXPECT_EQ(opened, 0);
        ASSERT_TRUE(w->lines()->setValue(0, "wp_no", "LS-01"));
        ASSERT_TRUE(w->lines()->setValue(0, "sub_wpdj", "9"));
        w->grid()->goTo(0, "sub_wpdj");
        history->trigger();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(offered, c.price == QString("17") ? "XS-H" : "RK-H");
        EXPECT_EQ(w->lines()->rows()[0].as<Tdbjlsub>().sub_wpdj.get(), dec(c.price));
        shown.shown.clear();
    }
}

// A name typed into the return's 物品名称 is the goods picker's search; the goods chosen fill
// the line with its floating share and reference price, and Enter goes on to the quantity.
// Nothing chosen leaves the line empty.
TEST_F(SalesSlipTest, ReturnGoodsNameTypedOpensThePicker) {
    db().exec("UPDATE JC_WPINFO SET wp_fdbl = 0.2, WP_CBJG = 2, WP_RGFY = 0.5 WHERE ID = ?", {screw});
    Tfrm_xsthdgl w;
    w.startNew();
    w.setHeaderValues([&](Tdbjl& h) { h.DWID = customer; });
    showActive(&w);
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose);
        QString searched;
        screenHooks().runModal = [&](QDialog* d) {
            auto* p = dynamic_cast<Tfrm_wpset*>(d);
            if (!p) return int(QDialog::Rejected);
            searched = p->findEdit()->text();
            if (!choose) return int(QDialog::Rejected);
            p->search();
            p->grid()->setCurrentRow(0);
            QTest::keyClick(p->grid(), Qt::Key_Return);
            return p->result();
        };
        w.grid()->setFocus();
        w.grid()->goTo(0, "wp_mc");
        typeCjk("十字");
        press(Qt::Key_Return);
        EXPECT_EQ(searched, "十字");
        if (!choose) {
            EXPECT_EQ(w.lines()->rows()[0].goods(), 0);
            EXPECT_EQ(w.lines()->value(0, "wp_mc").toString(), "");
            continue;
        }
        const Tdbjlsub& l = w.lines()->rows()[0].as<Tdbjlsub>();
        EXPECT_EQ(l.sub_wpid.get(), screw);
        EXPECT_EQ(w.lines()->value(0, "wp_mc").toString(), "十字螺丝");
        EXPECT_EQ(l.sub_dfb.get(), dec("0.2"));
        EXPECT_EQ(l.sub_ckdj.get(), dec("3"));
        EXPECT_EQ(currentField(w), "sub_wpsl");
    }
}

// The return's currency is chosen from the currencies, the base one for a new return, and an
// order's currency is taken by "选单".
TEST_F(SalesSlipTest, ReturnCurrencyIsChosenFromTheList) {
    db().exec("INSERT INTO JC_BB (ID, BBFH, BBMC, hl) VALUES (2, 'USD', '美元', 7)");
    const int o = order("2");
    db().exec("UPDATE XS_DD SET bbfh = 'USD' WHERE ID = ?", {o});
    AuditStockDocument(session(), GenerateStockDocument(session(), o, 21));
    Tfrm_xsthdgl w;
    w.startNew();
    auto* currency = qobject_cast<QComboBox*>(w.field("bbfh"));
    ASSERT_TRUE(currency);
    EXPECT_EQ(currency->currentText(), "RMB");
    EXPECT_GE(currency->findText("USD"), 0);
    EXPECT_EQ(w.header().bbfh.get(), "RMB");
    w.setHeaderValues([&](Tdbjl& h) { h.DWID = customer; });
    int offered = -1;
    screenHooks().runModal = [&](QDialog* d) {
        auto* p = dynamic_cast<Tfrm_xsdthsel*>(d);
        if (!p) return int(QDialog::Rejected);
        offered = p->search();
        p->allButton()->click();
        p->choose();
        return p->result();
    };
    w.pickOrdersButton()->click();
    ASSERT_EQ(offered, 1);
    EXPECT_EQ(currency->currentText(), "USD");
    currency->setCurrentIndex(currency->findText("RMB"));
    EXPECT_EQ(w.header().bbfh.get(), "RMB");
}

// Goods without a customer are refused and the line stays empty.
TEST_F(SalesSlipTest, GoodsNeedACustomer) {
    Tfrm_xsdgl w;
    w.startNew();
    w.lines()->setValue(0, "wp_no", "LS-01");
    EXPECT_EQ(w.lines()->rows()[0].goods(), 0);
    EXPECT_TRUE(shown.texts().join("|").contains("请选择单位!!!")) << shown.texts().join("|").toStdString();
    shown.clear();
    w.pickOrdersButton()->click();
    EXPECT_EQ(shown.texts(), QStringList{"请选择好单位"});
}

// Before the customer or supplier is chosen, a typed code and the goods picker (F4) say so and
// open no picker; nothing comes onto the line.
TEST_F(SalesSlipTest, GoodsPickersWaitForTheUnit) {
    struct Case {
        const char* name;
        std::function<StockScreen*()> make;
        const char* text;
    };
    const Case cases[] = {
        {"slip", [] { return new Tfrm_xsdgl; }, "请选择单位!!!"},
        {"receipt", [] { return new Tfrm_rkdgl; }, "单位名称不能为空"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<StockScreen> w(c.make());
        w->startNew();
        showActive(w.get());
        int opened = 0;
        screenHooks().runModal = [&](QDialog*) {
            ++opened;
            return int(QDialog::Rejected);
        };
        shown.clear();
        w->grid()->setFocus();
        w->grid()->goTo(0, "wp_mc");
        press(Qt::Key_F4);
        w->grid()->goTo(0, "wp_no");
        type("LS-01");
        press(Qt::Key_Return);
        if (w->grid()->goodsDropDown() && w->grid()->goodsDropDown()->isOpen()) press(Qt::Key_Return);
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(shown.texts(), QStringList(2, c.text));
        EXPECT_EQ(w->lines()->rows()[0].goods(), 0);
    }
}

// Order lines taken for one customer are not delivered to another chosen afterwards.
TEST_F(SalesSlipTest, OrderLinesOfAnotherCustomerAreRefused) {
    order("4");
    const int second = test::addNamedUnit(db(), "K03", "另一客户", "K");
    Tfrm_xsdgl w;
    w.startNew();
    w.setHeaderValues([&](Tdbjl& h) {
        h.DWID = customer;
        h.ckid = wh;
    });
    int offered = -1;
    chooseAllOrderLines(offered);
    w.pickOrdersButton()->click();
    ASSERT_EQ(offered, 1);
    w.setHeaderValues([&](Tdbjl& h) { h.DWID = second; });
    EXPECT_FALSE(w.save(true));
    EXPECT_EQ(shown.texts(), QStringList{"错误:订单的单位与单据的单位不一致,不能保存"});
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE DJLX = 21").toInt(), 0);
    EXPECT_EQ(w.lines()->rows()[0].as<Tdbjlsub>().sub_wpsl.get(), dec("4")); // what was typed stays
}

// Each print format renders the slip: Chinese text, amounts, and on the narrow slip the
// balance before this slip and after it (an earlier slip of 10 is owed already).
TEST_F(SalesSlipTest, EveryPrintFormatShowsTheSlipAndTheBalances) {
    const auto slip = [&](const char* qty, const char* price) {
        StockBuffer d = test::stockDocument(db(), 21, QDate(2026, 3, 2), QString("XS%1").arg(qty), wh);
        d.header->DWID = customer;
        test::addStockLine(d, screw, dec(qty), dec(price));
        return SaveStockDocument(session(), d, true);
    };
    slip("1", "10");
    const int id = slip("2", "11.5");
    Tfrm_xsdgl w;
    ASSERT_TRUE(w.openStored(id));
    EXPECT_EQ(text(w, "scje"), "10");
    EXPECT_EQ(w.balances(), std::make_pair(dec("10"), dec("33")));
    QTemporaryDir dir;
    for (int format = 0; format < 3; ++format) {
        SCOPED_TRACE(format);
        const QString pdf = dir.filePath(QString("slip%1.pdf").arg(format));
        ASSERT_TRUE(PrintDocument(w.printDeclaration(format), PrintOutput::pdf(pdf), &w));
        const QString t = test::pdfText(pdf);
        if (t.isNull()) GTEST_SKIP() << "pdftotext missing";
        EXPECT_TRUE(t.contains("华联商贸")) << t.toStdString();
        EXPECT_TRUE(t.contains("十字螺丝")) << t.toStdString();
        EXPECT_TRUE(t.contains("23")) << t.toStdString();
        if (format == 0) {
            EXPECT_TRUE(t.contains(QRegularExpression("上欠余额：\\s*10"))) << t.toStdString();
            EXPECT_TRUE(t.contains(QRegularExpression("累计余额：\\s*33"))) << t.toStdString();
            EXPECT_TRUE(t.contains("贰拾叁")) << t.toStdString();
        }
    }
}

// Standing on its own (a modal opening), the slip's tall header still leaves room for eight
// lines, as far as the screen allows.
TEST_F(SalesSlipTest, StandAloneSlipLeavesRoomForLines) {
    Tfrm_xsdgl w;
    w.startNew();
    showActive(&w);
    const int line = w.grid()->verticalHeader()->defaultSectionSize();
    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    EXPECT_TRUE(w.grid()->viewport()->height() >= 8 * line || w.height() >= screenHeight - 60)
        << w.grid()->viewport()->height() << " " << w.height() << " " << screenHeight;
    EXPECT_GE(w.grid()->viewport()->height(), 3 * line);
}

// A stored slip opened from elsewhere comes up in a navigation tab titled by its customer;
// the opener reports nothing ended.
TEST_F(SalesSlipTest, StoredSlipOpensInATab) {
    StockBuffer d = test::stockDocument(db(), 21, QDate(2026, 3, 2), "XS1", wh);
    d.header->DWID = customer;
    test::addStockLine(d, screw, dec("1"), dec("10"));
    const int id = SaveStockDocument(session(), d, false);
    QTabWidget tabs;
    SetNavigationTabs(&tabs);
    EXPECT_FALSE(OpenDocument(session(), DocType::SalesSlip, id, "查看"));
    SetNavigationTabs(nullptr);
    auto* pool = TabPool::of(&tabs);
    ASSERT_TRUE(pool);
    ASSERT_EQ(pool->inUseCount(), 1);
    int page = -1;
    for (int i = 0; i < tabs.count(); ++i)
        if (pool->inUse(i)) page = i;
    EXPECT_EQ(tabs.tabText(page), "华联商贸  销售单");
    auto* w = qobject_cast<Tfrm_xsdgl*>(pool->windowAt(page));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->documentId(), id);
    EXPECT_TRUE(w->isViewOnly());
    // Opened from a modal window (a report's drill-down) the slip is modal too, not a tab behind it.
    {
        QDialog report;
        report.setWindowModality(Qt::ApplicationModal);
        report.show();
        bool shownModally = false;
        screenHooks().runModal = [&](QDialog* d) {
            auto* v = dynamic_cast<Tfrm_xsdgl*>(d);
            shownModally = v && v->documentId() == id && v->isViewOnly();
            return int(QDialog::Rejected);
        };
        SetNavigationTabs(&tabs);
        EXPECT_FALSE(OpenDocument(session(), DocType::SalesSlip, id, "查看"));
        SetNavigationTabs(nullptr);
        EXPECT_TRUE(shownModally);
        EXPECT_EQ(pool->inUseCount(), 1);
    }
    // The modal viewer shows it editable.
    bool editable = false;
    screenHooks().runModal = [&](QDialog* d) {
        auto* v = dynamic_cast<Tfrm_xsdgl*>(d);
        editable = v && v->documentId() == id && !v->isViewOnly();
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(OpenSalesSlipView(session(), id));
    EXPECT_TRUE(editable);
}

// A slip delivered the order's 4; the return takes 1 of them by "选单" (offered up to what was
// delivered), refunds 5 from the cash account with a discount of 1: stock rises, the order line
// counts the return, the account falls by the refund, the customer is credited the rest, and the
// discount and the maker are kept.
TEST_F(SalesSlipTest, PartialReturnWithARefundIsPosted) {
    const int o = order("4");
    AuditStockDocument(session(), GenerateStockDocument(session(), o, 21));
    ASSERT_EQ(UnitBalance(db(), customer), dec("45.2"));
    const int cash = addAccount(db(), "现金");
    Tfrm_xsthdgl w;
    w.startNew();
    showActive(&w);
    commit("华联");
    press(Qt::Key_Return);
    ASSERT_EQ(w.header().DWID.get(), customer);
    int offered = -1;
    Decimal proposed;
    screenHooks().runModal = [&](QDialog* d) {
        auto* p = dynamic_cast<Tfrm_xsdthsel*>(d);
        if (!p) return int(QDialog::Rejected);
        offered = p->search();
        proposed = offered > 0 ? Decimal::fromVariant(p->grid()->value(0, "sl")).rounded(4) : Decimal();
        p->allButton()->click();
        p->choose();
        return p->result();
    };
    w.pickOrdersButton()->click();
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(proposed, dec("4"));
    ASSERT_EQ(w.lines()->rows()[0].as<Tdbjlsub>().sub_wpsl.get(), dec("4"));
    ASSERT_TRUE(w.lines()->setValue(0, "sub_wpsl", "1"));
    EXPECT_EQ(w.lines()->rows()[0].as<Tdbjlsub>().sub_wpje.get(), dec("11.3"));
    w.pickOrdersButton()->click(); // the line on the return is not offered again
    EXPECT_EQ(offered, 0);
    auto* account = qobject_cast<QComboBox*>(w.field("zkid"));
    account->setCurrentIndex(account->findData(cash));
    qobject_cast<QLineEdit*>(w.field("sfje"))->setText("5");
    qobject_cast<QLineEdit*>(w.field("yhje"))->setText("1");
    ASSERT_TRUE(w.save(true));
    EXPECT_EQ(shown.texts(), QStringList{"保存过账成功!!"});
    EXPECT_EQ(StockOnHand(db(), wh, screw), dec("7"));
    EXPECT_EQ(Decimal::fromVariant(value("SELECT SUB_THSL FROM XS_DDSUB WHERE SUB_FID = ?", {o})).rounded(4), dec("1"));
    EXPECT_EQ(AccountBalance(db(), cash), dec("-5"));
    EXPECT_EQ(UnitBalance(db(), customer), dec("39.9")); // 45.2 − (11.3 − 5 − 1)
    EXPECT_EQ(Decimal::fromVariant(value("SELECT yhje FROM dbjl WHERE DJLX = 22")).rounded(4), dec("1"));
    EXPECT_EQ(value("SELECT zdr FROM dbjl WHERE DJLX = 22").toString(), session().operatorName());

    // Printed on its own form, with the refund.
    Tfrm_xsthdgl stored;
    ASSERT_TRUE(stored.openStored(value("SELECT ID FROM dbjl WHERE DJLX = 22").toInt()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("return.pdf");
    ASSERT_TRUE(PrintDocument(stored.printDeclaration(), PrintOutput::pdf(pdf), &stored));
    const QString t = test::pdfText(pdf);
    if (t.isNull()) GTEST_SKIP() << "pdftotext missing";
    for (const char* expected : {"销售退货单", "华联商贸", "十字螺丝", "11.30"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected << "\n" << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression("退款金额：\\s*5"))) << t.toStdString();
}

// Started from the menu (a tab, not modal), each window stays open after a save with a new
// document for the next one; the unit's picker button can be seen.
TEST_F(SalesSlipTest, WindowsInATabStayOpenOnANewDocumentAfterASave) {
    const int supplier = test::addNamedUnit(db(), "G01", "东方五金", "G");
    const struct {
        const char* name;
        int unit;
        std::function<DocumentScreen*()> make;
    } cases[] = {
        {"xsdgl", customer, [] { return new Tfrm_xsdgl; }},
        {"xsthdgl", customer, [] { return new Tfrm_xsthdgl; }},
        {"rkdgl", supplier, [] { return new Tfrm_rkdgl; }},
        {"cgthdgl", supplier, [] { return new Tfrm_cgthdgl; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        std::unique_ptr<DocumentScreen> w(c.make());
        w->startNew();
        w->show();
        auto* unit = qobject_cast<QLineEdit*>(w->field("dw_mc"));
        // The unit's "..." is seen: a line edit shows its actions by their icons only.
        ASSERT_FALSE(unit->actions().isEmpty());
        EXPECT_FALSE(unit->actions().first()->icon().isNull());
        dynamic_cast<StockScreen&>(*w).setHeaderValues([&](Tdbjl& h) { h.DWID = c.unit; });
        typeLine(*w);
        ASSERT_TRUE(shown.texts().isEmpty()) << shown.texts().join("|").toStdString();
        ASSERT_TRUE(w->save(false)) << shown.texts().join("|").toStdString();
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isStored());
        EXPECT_EQ(w->lines()->rowCount(), 1);
        EXPECT_EQ(w->lines()->rows()[0].goods(), 0);
    }
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE DJLX IN (11, 12, 21, 22)").toInt(), 4);
}

// Level 1 and "查看" leave no command that changes a slip, a return or a receipt enabled,
// "取消审核" and "是否新增" included; closing, printing and paging stay.
TEST_F(SalesSlipTest, LevelOneAndViewModeChangeNothing) {
    struct Case {
        const char* no;
        const char* right;
        int type;
        std::function<DocumentScreen*()> make;
    };
    const Case cases[] = {
        {"05", "xsdck", 21, [] { return new Tfrm_xsdgl; }},
        {"06", "xsthdck", 22, [] { return new Tfrm_xsthdgl; }},
        {"07", "cgrkck", 11, [] { return new Tfrm_rkdgl; }},
        {"08", "cgthck", 12, [] { return new Tfrm_cgthdgl; }},
    };
    QHash<int, int> stored;
    for (const Case& c : cases) {
        StockBuffer d = test::stockDocument(db(), c.type, QDate(2026, 3, 2), QString("D%1").arg(c.type), wh);
        d.header->DWID = customer;
        test::addStockLine(d, screw, dec("1"), dec("10"));
        stored[c.type] = SaveStockDocument(session(), d, true);
    }
    const QStringList stay{"关闭", "打印(&P)", "直接打印"};
    const auto unchangeable = [&](DocumentScreen& w) {
        EXPECT_TRUE(w.isViewOnly());
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (!stay.contains(b->text()) && b->parent() && b->window() == &w)
                EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        if (w.newAfterSaveBox()) EXPECT_FALSE(w.newAfterSaveBox()->isEnabled());
        EXPECT_FALSE(w.insertLineAction()->isEnabled());
        EXPECT_FALSE(w.deleteAction()->isEnabled());
        EXPECT_TRUE(w.closeButton()->isEnabled());
        EXPECT_TRUE(w.firstAction()->isEnabled());
        EXPECT_FALSE(w.cancelAudit());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        {
            SCOPED_TRACE("查看");
            loginAdmin();
            std::unique_ptr<DocumentScreen> w(c.make());
            ASSERT_TRUE(w->openStored(stored[c.type]));
            w->setViewOnly(true);
            unchangeable(*w);
        }
        {
            SCOPED_TRACE("level 1");
            const int op = test::newOperator(db(), c.no, QString("甲") + c.no);
            AddMissingRights(db(), op);
            SetRightGranted(db(), op, c.right, true);
            login(op);
            std::unique_ptr<DocumentScreen> w(c.make());
            ASSERT_TRUE(w->openStored(stored[c.type]));
            unchangeable(*w);
        }
    }
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE sh = 1 AND DJLX IN (11, 12, 21, 22)").toInt(), 4);
}

} // namespace
