// Stock document windows driven as a clerk would: an other issue typed with the keyboard and
// posted, the receipt's line arithmetic, refused saves that keep what was typed, paging, cancel
// audit and delete, the document opener, view-only operators, loss and overage reports and
// their printing.
#include "app/opendocument.h"
#include "app/sys_czyqxb.h"
#include "dbfixture.h"
#include "stockbuilder.h"
#include "stockwindowtest.h"
#include "framework/screenhooks.h"
#include "framework/tabpool.h"
#include "goods/frm_wpset.h"
#include "refrows.h"
#include "stock/dbjlsub.h"
#include "stock/frm_psd.h"
#include "stock/frm_qtckdgl.h"
#include "stock/frm_qtrkdgl.h"
#include "stock/goods.h"
#include "stock/stockcost.h"
#include "pdftotext.h"
#include "print/printtemplate.h"
#include "uitest.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace qmx;

namespace {

using test::dec;

class DocumentWindowsTest : public test::StockWindowTest {
protected:
    void SetUp() override {
        StockWindowTest::SetUp();
        wh2 = test::addWarehouse(db(), "02", "门店");
        nut = goods("LM-02", "六角螺母");
        receive(screw, "10", "2", wh);
        receive(nut, "10", "3", wh);
        shown.clear();
    }
    int goods(const QString& no, const QString& name, const char* costPrice = "0") {
        return test::addGoodsItem(db(), no, name, dec(costPrice));
    }
    int receive(int goodsKey, const char* qty, const char* price, int warehouse, bool post = true) {
        StockBuffer d = test::stockDocument(db(), 13, QDate(2026, 1, 5), QString("R%1").arg(++numbers), warehouse);
        test::addStockLine(d, goodsKey, dec(qty), dec(price));
        return SaveStockDocument(session(), d, post);
    }
    void param(int id, bool on) {
        db().exec("UPDATE SYS_XTCS SET value1 = ? WHERE ID = ?", {on ? 1 : 0, id});
        reloadLinks();
    }
    void loginWith(const QString& no, const QStringList& granted) {
        const int id = test::newOperator(db(), no, "甲" + no);
        AddMissingRights(db(), id);
        for (const QString& r : granted) SetRightGranted(db(), id, r, true);
        login(id);
    }
    Decimal stock(int goodsKey, int warehouse) { return StockOnHand(db(), warehouse, goodsKey); }

    static QStringList goodsNumbers(DocumentScreen& w) {
        QStringList out;
        for (const LineRow& r : w.lines()->rows()) out << r.shown.value("wp_no").toString();
        return out;
    }
    // Fills the current line's goods cell and quantity directly (flows other than typing).
    static void fillLine(DocumentScreen& w, int row, const QString& goodsText, const char* qty) {
        ASSERT_TRUE(w.lines()->setValue(row, "wp_no", goodsText));
        ASSERT_TRUE(w.lines()->setValue(row, "sub_wpsl", qty));
    }
    int storedIssue(const char* qty, bool post) {
        StockBuffer d = test::stockDocument(db(), 23, QDate(2026, 1, 6), QString("C%1").arg(++numbers), wh);
        test::addStockLine(d, screw, dec(qty), Decimal());
        return SaveStockDocument(session(), d, post);
    }

    int wh2 = 0, nut = 0, numbers = 0;
};

// The whole keyboard path of an other issue: header by Enter, goods typed by number and by part
// of the name, quantities, a line appended by Enter, save and post; stock falls and the window
// stays open on a new document.
TEST_F(DocumentWindowsTest, OtherIssueTypedWithTheKeyboardIsPostedAndStockFalls) {
    Tfrm_qtckdgl w;
    w.startNew();
    showActive(&w);
    const QString number = qobject_cast<QLineEdit*>(w.field("djbh"))->text();
    EXPECT_TRUE(number.startsWith("QTCKD")) << number.toStdString();
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.field("zdr"))->text(), session().operatorName());

    ASSERT_EQ(QApplication::focusWidget(), w.field("djbh"));
    for (const char* next : {"DJRQ", "bz", "crlx", "bmid", "llr", "ckid"}) {
        press(&w, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.field(next)) << next;
    }
    press(&w, Qt::Key_Down); // the first warehouse
    EXPECT_EQ(qobject_cast<QComboBox*>(w.field("ckid"))->currentData().toInt(), wh);
    press(&w, Qt::Key_Return);
    ASSERT_TRUE(w.grid()->hasFocus());
    EXPECT_EQ(currentField(w), "wp_no");

    type("LS-01"); // by number
    press(&w, Qt::Key_Return);
    EXPECT_EQ(goodsNumbers(w), QStringList{"LS-01"});
    EXPECT_EQ(w.lines()->value(0, "wp_mc").toString(), "十字螺丝");
    EXPECT_EQ(w.lines()->decimal(0, "sub_kcs"), dec("10"));
    EXPECT_EQ(currentField(w), "sub_wpsl");
    EXPECT_EQ(w.statusLine()->text(), "十字螺丝  库存数：10  成本价：2");
    type("3");
    press(&w, Qt::Key_Return);
    EXPECT_EQ(currentField(w), "sub_bz");
    press(&w, Qt::Key_Return); // past the last cell: a new line, at its goods cell
    ASSERT_EQ(w.lines()->rowCount(), 2);
    EXPECT_EQ(w.grid()->currentIndex().row(), 1);
    EXPECT_EQ(currentField(w), "wp_no");

    typeCjk("螺母"); // by part of the name
    press(&w, Qt::Key_Return);
    EXPECT_EQ(goodsNumbers(w), (QStringList{"LS-01", "LM-02"}));
    type("2");
    press(&w, Qt::Key_Tab);
    EXPECT_EQ(w.lines()->rows()[0].as<Tdbjlsub>().sub_wpje.get(), dec("6")); // 3 x cost 2
    EXPECT_EQ(w.lines()->rows()[1].as<Tdbjlsub>().sub_wpje.get(), dec("6")); // 2 x cost 3
    EXPECT_EQ(w.grid()->footer()->text(), "合计  出库数量：5    金额：12");
    test::screenshot(&w, "frm_qtckdgl");

    press(&w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // 保存过账
    EXPECT_EQ(shown.texts(), QStringList{"保存过账成功!!!"});
    EXPECT_EQ(stock(screw, wh), dec("7"));
    EXPECT_EQ(stock(nut, wh), dec("8"));
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE djbh = ? AND DJLX = 23", {number}).toInt(), 1);
    EXPECT_EQ(value("SELECT zdr FROM dbjl WHERE djbh = ?", {number}).toString(), session().operatorName());
    // Still open, on a new empty document with the next number.
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isStored());
    EXPECT_NE(qobject_cast<QLineEdit*>(w.field("djbh"))->text(), number);
    EXPECT_EQ(goodsNumbers(w), QStringList{""});
}

// Text matching several goods opens the picker with that text; cancelling it leaves the line
// empty and the cursor where it was.
TEST_F(DocumentWindowsTest, AmbiguousGoodsTextOpensThePicker) {
    Tfrm_qtckdgl w;
    w.startNew();
    QString pickerText;
    screenHooks().runModal = [&](QDialog* d) {
        if (auto* p = dynamic_cast<Tfrm_wpset*>(d)) pickerText = p->findEdit()->text();
        return int(QDialog::Rejected);
    };
    showActive(&w);
    w.grid()->setFocus();
    w.grid()->goTo(0, "wp_no");
    type("L");
    press(&w, Qt::Key_Return);
    EXPECT_EQ(pickerText, "L");
    EXPECT_EQ(goodsNumbers(w), QStringList{""});
    EXPECT_EQ(currentField(w), "wp_no");
}

// A window in a navigation tab starts in its first header field and gives its page back when
// it is closed or closes after a save.
TEST_F(DocumentWindowsTest, TabWindowsFreeTheirPage) {
    QTabWidget tabs;
    tabs.show();
    for (bool bySave : {false, true}) {
        SCOPED_TRACE(bySave);
        auto* w = new Tfrm_qtrkdgl;
        w->startNew();
        ASSERT_TRUE(EmbedInTab(w, &tabs, w->windowTitle()));
        EXPECT_EQ(w->focusWidget(), w->field("djbh"));
        QPointer<QWidget> alive(w);
        if (bySave) {
            qobject_cast<QComboBox*>(w->field("ckid"))->setCurrentIndex(1);
            fillLine(*w, 0, "LS-01", "1");
            EXPECT_TRUE(w->save(false));
        } else {
            w->closeButton()->click();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(TabPool::of(&tabs)->inUseCount(), 0);
    }
}

// The receipt's amount arithmetic: quantity or price sets the amount; the amount sets the price
// when there is a quantity.
TEST_F(DocumentWindowsTest, ReceiptLineArithmetic) {
    struct Step { const char* field; const char* text; const char* qty; const char* price; const char* amount; };
    const Step steps[] = {
        {"sub_wpsl", "4", "4", "2", "8"},          // price proposed from the cost (2)
        {"sub_wpdj", "2.5", "4", "2.5", "10"},
        {"sub_wpje", "12", "4", "3", "12"},
        {"sub_wpsl", "0", "0", "3", "0"},
        {"sub_wpje", "5", "0", "3", "5"},          // no quantity: the price stays
    };
    Tfrm_qtrkdgl w;
    w.startNew();
    fillLine(w, 0, "LS-01", "0");
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.field) + "=" + s.text);
        ASSERT_TRUE(w.lines()->setValue(0, s.field, s.text));
        const Tdbjlsub& l = w.lines()->rows()[0].as<Tdbjlsub>();
        EXPECT_EQ(l.sub_wpsl.get(), dec(s.qty));
        EXPECT_EQ(l.sub_wpdj.get(), dec(s.price));
        EXPECT_EQ(l.sub_wpje.get(), dec(s.amount));
    }
    EXPECT_FALSE(w.lines()->setValue(0, "sub_wpsl", "x"));
}

// Refused saves show the window's or the record's message and keep everything typed; the
// receipt closes after its save, taking the goods' default warehouse for its lines.
TEST_F(DocumentWindowsTest, RefusedSavesKeepTheDocumentAndMessagesFollowTheWindow) {
    Tfrm_qtckdgl issue;
    issue.startNew();
    qobject_cast<QComboBox*>(issue.field("ckid"))->setCurrentIndex(1);
    EXPECT_FALSE(issue.save(false));
    EXPECT_EQ(shown.last(), "出库明细为空不能保存!!!");
    fillLine(issue, 0, "LS-01", "11");
    shown.clear();
    EXPECT_FALSE(issue.save(true));
    EXPECT_EQ(shown.texts(), QStringList{"错误:" + Tdbjlsub::negativeStockText()});
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE DJLX = 23").toInt(), 0);
    EXPECT_EQ(goodsNumbers(issue), QStringList{"LS-01"});
    EXPECT_EQ(issue.lines()->rows()[0].as<Tdbjlsub>().sub_wpsl.get(), dec("11"));
    shown.clear();
    EXPECT_TRUE(issue.save(false)); // a plain save does not post, so stock is not checked
    EXPECT_EQ(shown.texts(), QStringList{"保存成功!!!"});
    EXPECT_EQ(stock(screw, wh), dec("10"));

    db().exec("UPDATE JC_WPINFO SET wp_ckid = ? WHERE ID = ?", {wh2, nut});
    Tfrm_qtrkdgl receipt;
    receipt.startNew();
    receipt.show();
    qobject_cast<QComboBox*>(receipt.field("ckid"))->setCurrentIndex(1);
    EXPECT_FALSE(receipt.save(false));
    EXPECT_EQ(shown.last(), "没有明细记录不能保存");
    fillLine(receipt, 0, "LM-02", "5");
    EXPECT_EQ(receipt.lines()->rows()[0].as<Tdbjlsub>().sub_ckid.get(), wh2);
    EXPECT_TRUE(receipt.save(true));
    EXPECT_EQ(shown.last(), "保存过账成功!!!");
    EXPECT_FALSE(receipt.isVisible());
    EXPECT_EQ(stock(nut, wh2), dec("5"));
    EXPECT_EQ(value("SELECT crlx FROM dbjl WHERE DJLX = 13 ORDER BY ID DESC LIMIT 1").toInt(), 2);
}

// With the line warehouse parameter the issue shows each line's warehouse: the goods' holding
// warehouse, then for a new line the warehouse of the line before.
TEST_F(DocumentWindowsTest, LineWarehouseParameter) {
    const int bolt = goods("LB-03", "螺栓");
    receive(bolt, "4", "1", wh2);
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        param(16, on);
        Tfrm_qtckdgl w;
        w.startNew();
        EXPECT_EQ(w.grid()->isColumnHidden(w.lines()->columnOf("sub_ckid")), !on);
        fillLine(w, 0, "LB-03", "1");
        EXPECT_EQ(w.lines()->rows()[0].as<Tdbjlsub>().sub_ckid.get(), on ? wh2 : 0);
        w.grid()->goTo(0, "sub_bz");
        w.grid()->setFocus();
        QTest::keyClick(w.grid(), Qt::Key_Return);
        ASSERT_EQ(w.lines()->rowCount(), 2);
        EXPECT_EQ(w.lines()->rows()[1].as<Tdbjlsub>().sub_ckid.get(), on ? wh2 : 0);
    }
}

// Paging through the stored issues, cancel audit, delete; a new document ignores both.
TEST_F(DocumentWindowsTest, PagingCancelAuditAndDelete) {
    const int a = storedIssue("1", true), b = storedIssue("2", false), c = storedIssue("3", true);
    Tfrm_qtckdgl w;
    w.startNew();
    EXPECT_FALSE(w.cancelAudit());
    EXPECT_FALSE(w.deleteDocument());
    EXPECT_TRUE(shown.texts().isEmpty());
    struct Move { QAction* action; int expected; };
    w.previousAction()->trigger(); // from a new document: the last one
    EXPECT_EQ(w.documentId(), c);
    for (const Move& m : {Move{w.firstAction(), a}, Move{w.previousAction(), a}, Move{w.nextAction(), b},
                          Move{w.lastAction(), c}, Move{w.nextAction(), c}, Move{w.previousAction(), b}}) {
        m.action->trigger();
        EXPECT_EQ(w.documentId(), m.expected) << m.action->text().toStdString();
    }
    EXPECT_EQ(goodsNumbers(w), QStringList{"LS-01"});
    EXPECT_EQ(w.lines()->rows()[0].as<Tdbjlsub>().sub_wpsl.get(), dec("2"));

    w.lastAction()->trigger();
    EXPECT_EQ(stock(screw, wh), dec("6"));
    EXPECT_TRUE(w.cancelAudit());
    EXPECT_EQ(shown.last(), "取消审核成功!!!");
    EXPECT_EQ(stock(screw, wh), dec("9"));
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {c}).toInt(), 0);
    EXPECT_FALSE(w.cancelAudit());
    EXPECT_EQ(shown.last(), "错误:已经取消单据，不能再次审核了");

    shown.answers = {false, true};
    EXPECT_FALSE(w.deleteDocument());
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE ID = ?", {c}).toInt(), 1);
    EXPECT_TRUE(w.deleteDocument());
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE ID = ?", {c}).toInt(), 0);
    EXPECT_FALSE(w.isStored());
}

// The document opener shows a stored document modally; "查看" opens it view only; a cancel
// audit ends the window with OK.
TEST_F(DocumentWindowsTest, DocumentOpener) {
    const int id = storedIssue("4", true);
    for (DocType t : {DocType::OtherReceipt, DocType::OtherIssue, DocType::LossReport, DocType::OverageReport})
        EXPECT_TRUE(HasDocumentOpener(t)) << docTypeCode(t);
    int modals = 0;
    screenHooks().runModal = [&](QDialog* d) {
        ++modals;
        auto* w = dynamic_cast<Tfrm_qtckdgl*>(d);
        EXPECT_NE(w, nullptr);
        if (!w) return int(QDialog::Rejected);
        EXPECT_EQ(w->documentId(), id);
        if (w->isViewOnly()) {
            EXPECT_FALSE(w->saveButton()->isEnabled());
            EXPECT_FALSE(w->postButton()->isEnabled());
            return int(QDialog::Rejected);
        }
        w->cancelAuditButton()->click();
        return w->result();
    };
    EXPECT_FALSE(OpenDocument(session(), DocType::OtherIssue, id, "查看"));
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {id}).toInt(), 1);
    EXPECT_TRUE(OpenDocument(session(), DocType::OtherIssue, id, "修改"));
    EXPECT_EQ(modals, 2);
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {id}).toInt(), 0);
}

// An operator at level 1 sees documents and prints them, but changes nothing.
TEST_F(DocumentWindowsTest, LevelOneIsViewOnly) {
    storedIssue("1", false);
    struct Case { const char* no; const char* right; std::function<DocumentScreen*()> make; };
    const Case cases[] = {
        {"01", "qtckdcx", [] { return new Tfrm_qtckdgl; }},
        {"02", "qtrkdcx", [] { return new Tfrm_qtrkdgl; }},
        {"03", "psck", [] { return new Tfrm_psd; }},
        {"04", "pyck", [] { return new Tfrm_pyd; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        loginWith(c.no, {c.right});
        std::unique_ptr<DocumentScreen> w(c.make());
        w->startNew();
        EXPECT_TRUE(w->isViewOnly());
        for (QPushButton* b : {w->saveButton(), w->postButton(), w->deleteLineButton(), w->cancelAuditButton()})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_FALSE(w->deleteAction()->isEnabled());
        EXPECT_FALSE(w->printDesignAction()->isEnabled()); // designing needs the modify level
        EXPECT_TRUE(w->printButton()->isEnabled());
        EXPECT_TRUE(w->lastAction()->isEnabled());
        EXPECT_FALSE(w->lines()->flags(w->lines()->index(0, w->lines()->columnOf("wp_no"))) & Qt::ItemIsEditable);
        w->lastAction()->trigger();
        EXPECT_TRUE(w->isViewOnly());
        EXPECT_FALSE(w->save(true));
    }
    EXPECT_EQ(value("SELECT count(*) FROM dbjl").toInt(), 3); // two receipts and the issue
}

// Loss reports store the goods' cost price whatever the grid held; overage reports the price
// typed. Each window has its own messages.
TEST_F(DocumentWindowsTest, LossAndOverageReports) {
    const int bolt = goods("LB-03", "螺栓", "1.5");
    receive(bolt, "10", "1", wh);
    struct Case {
        std::function<DocumentScreen*()> make;
        const char* noLines;
        const char* posted;
        const char* typedPrice; // nullptr: the price cell cannot be typed into
        const char* storedPrice;
        const char* stockAfter;
        bool resets;
    };
    const Case cases[] = {
        {[] { return new Tfrm_psd; }, "没有明细记录不能保存 ", "保存过账成功!!", nullptr, "1.5", "8", true},
        {[] { return new Tfrm_pyd; }, "明细记录为空不能保存 ", "保存过账!!!", "4", "4", "10", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posted);
        std::unique_ptr<DocumentScreen> w(c.make());
        w->startNew();
        w->show();
        EXPECT_EQ(w->saveButton()->text(), "保存(&S)");
        EXPECT_EQ(w->deleteLineButton()->text(), "删除行(&D)");
        qobject_cast<QComboBox*>(w->field("ckid"))->setCurrentIndex(1);
        shown.clear();
        EXPECT_FALSE(w->save(false));
        EXPECT_EQ(shown.last(), c.noLines);
        fillLine(*w, 0, "LB-03", "2");
        EXPECT_EQ(w->lines()->rows()[0].as<Tdbjlsub>().sub_wpdj.get(), dec("1.5")); // the cost price to start with
        const QModelIndex price = w->lines()->index(0, w->lines()->columnOf("sub_wpdj"));
        EXPECT_EQ(bool(w->lines()->flags(price) & Qt::ItemIsEditable), c.typedPrice != nullptr);
        if (c.typedPrice) ASSERT_TRUE(w->lines()->setValue(0, "sub_wpdj", c.typedPrice));
        else w->lines()->row(0).as<Tdbjlsub>().sub_wpdj = dec("9"); // whatever the grid holds
        const QString number = qobject_cast<QLineEdit*>(w->field("djbh"))->text();
        EXPECT_TRUE(w->save(true));
        EXPECT_EQ(shown.last(), c.posted);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(qobject_cast<QLineEdit*>(w->field("djbh"))->text() != number, c.resets);
        EXPECT_EQ(Decimal::fromVariant(value("SELECT sub_wpdj FROM dbjlsub a JOIN dbjl b ON a.sub_id = b.ID WHERE b.djbh = ?",
                                             {number})), dec(c.storedPrice));
        EXPECT_EQ(stock(bolt, wh), dec(c.stockAfter));
    }
    // Both series draw from the keys the stocktake uses too (lower case).
    EXPECT_EQ(value("SELECT count(*) FROM xt_js WHERE js_tb IN ('psd', 'pyd') AND js_hm IS NOT NULL").toInt(), 2);
}

// A loss line whose goods has no cost price would be worth 0: the window says so under the
// lines while that line is current, and still saves.
TEST_F(DocumentWindowsTest, LossWindowSaysWhenTheGoodsHasNoCostPrice) {
    goods("LB-03", "螺栓", "1.5");
    param(6, true); // zero prices allowed, so the save goes through
    Tfrm_psd w;
    w.startNew();
    w.show();
    qobject_cast<QComboBox*>(w.field("ckid"))->setCurrentIndex(1);
    w.grid()->goTo(0, "wp_no");
    EXPECT_FALSE(w.costNote()->isVisible());
    fillLine(w, 0, "LS-01", "1"); // 十字螺丝, no cost price
    EXPECT_TRUE(w.costNote()->isVisible());
    EXPECT_EQ(w.costNote()->text(), "物品“十字螺丝”没有成本价，报损金额为0：请在物品资料中填写成本价");
    fillLine(w, 0, "LB-03", "1");
    EXPECT_FALSE(w.costNote()->isVisible());

    db().exec("UPDATE JC_WPINFO SET WP_CBJG = 0 WHERE WP_NO = 'LB-03'");
    w.grid()->goTo(0, "sub_bz"); // the stored price is read again when the line is visited
    EXPECT_TRUE(w.costNote()->isVisible());
    EXPECT_TRUE(w.costNote()->text().contains("螺栓"));
    shown.clear();
    EXPECT_TRUE(w.save(false));
    EXPECT_EQ(shown.texts(), QStringList{"保存成功!!!"});
}

// Every window prints through its shipped template, with the document as shown.
TEST_F(DocumentWindowsTest, PrintingUsesTheShippedTemplates) {
    QTemporaryDir dir;
    const std::vector<std::function<DocumentScreen*()>> makers = {
        [] { return new Tfrm_qtckdgl; }, [] { return new Tfrm_qtrkdgl; }, [] { return new Tfrm_psd; },
        [] { return new Tfrm_pyd; }};
    for (const auto& make : makers) {
        std::unique_ptr<DocumentScreen> w(make());
        SCOPED_TRACE(w->windowTitle().toStdString());
        w->startNew();
        qobject_cast<QComboBox*>(w->field("ckid"))->setCurrentIndex(1);
        fillLine(*w, 0, "LS-01", "2");
        const PrintData data = w->printData();
        EXPECT_EQ(data.field("header", "ck_mc").toString(), "总仓");
        EXPECT_EQ(data.field("lines", "wp_mc").toString(), "十字螺丝");
        EXPECT_EQ(data.rowCount("lines"), 1);
        EXPECT_TRUE(w->printDesignAction()->isEnabled());
        const QString pdf = dir.filePath(w->windowTitle() + ".pdf");
        EXPECT_TRUE(PrintDocument(w->printDeclaration(), PrintOutput::pdf(pdf), w.get()));
        EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    }
    EXPECT_TRUE(shown.texts().isEmpty()) << shown.last().toStdString();
}

// Every field a shipped template names is one its window's print data carries: the window's
// own fields and no other document's.
TEST_F(DocumentWindowsTest, ShippedTemplatesNameOnlyFieldsTheirDocumentHas) {
    const struct {
        const char* name;
        std::function<DocumentScreen*()> make;
        QStringList templates;
    } windows[] = {
        {"其他出库单", [] { return new Tfrm_qtckdgl; }, {"其他出库单", "入库单"}},
        {"其他入库单", [] { return new Tfrm_qtrkdgl; }, {"其他入库单", "入库单"}},
        {"报损单", [] { return new Tfrm_psd; }, {"报损单"}},
        {"报溢单", [] { return new Tfrm_pyd; }, {"报溢单"}},
    };
    for (const auto& w : windows) {
        std::unique_ptr<DocumentScreen> screen(w.make());
        screen->startNew();
        PrintData data = screen->printData();
        screen->printDeclaration().form.apply(data);
        for (const QString& name : w.templates) {
            QFile f(":/templates/" + name + ".qpt");
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            const PrintTemplate t = PrintTemplate::fromJson(f.readAll(), name);
            int fields = 0;
            for (const PrintBand& band : t.bands)
                for (const PrintItem& it : band.items) {
                    if (it.column.isEmpty()) continue;
                    ++fields;
                    const QString set = it.dataSet.isEmpty() ? band.dataSet : it.dataSet;
                    const PrintDataSet* rows = data.dataSet(set);
                    ASSERT_NE(rows, nullptr) << w.name << " " << name.toStdString() << " " << set.toStdString();
                    EXPECT_GE(rows->columnIndex(it.column), 0)
                        << w.name << " prints " << name.toStdString() << ": " << set.toStdString() << "."
                        << it.column.toStdString();
                }
            EXPECT_GT(fields, 10) << name.toStdString();
        }
    }
}

// The other issue prints its 领料人, 领料部门 and 出库类型, and once posted its 审核日期.
TEST_F(DocumentWindowsTest, OtherIssuePrintsItsOwnFields) {
    db().exec("INSERT INTO JC_BMINFO (ID, bh, mc) VALUES (7, '07', '装配车间')");
    Tfrm_qtckdgl w;
    w.startNew();
    qobject_cast<QComboBox*>(w.field("ckid"))->setCurrentIndex(1);
    qobject_cast<QLineEdit*>(w.field("llr"))->setText("王领料");
    qobject_cast<QComboBox*>(w.field("bmid"))->setCurrentText("装配车间");
    fillLine(w, 0, "LS-01", "2");
    ASSERT_TRUE(w.save(true)) << shown.last().toStdString();
    w.lastAction()->trigger();
    ASSERT_TRUE(w.isStored());
    const PrintData data = w.printData();
    EXPECT_EQ(data.field("header", "llr").toString(), "王领料");
    EXPECT_EQ(data.field("header", "shrq").toDate(), value("SELECT shrq FROM dbjl WHERE ID = ?", {w.documentId()}).toDate());
    EXPECT_TRUE(data.field("header", "shrq").toDate().isValid());
    EXPECT_FALSE(data.dataSet("header")->columns.contains("jsr"));
    EXPECT_FALSE(data.dataSet("header")->columns.contains("dw_mc"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("issue.pdf");
    ASSERT_TRUE(PrintDocument(w.printDeclaration(), PrintOutput::pdf(pdf), &w));
    QString text = test::pdfText(pdf);
    if (text.isNull()) GTEST_SKIP() << "pdftotext not installed";
    text.remove(QRegularExpression(R"(\s)"));
    EXPECT_TRUE(text.contains("领料人：王领料")) << text.toStdString();
    EXPECT_TRUE(text.contains("领料部门：装配车间"));
    EXPECT_TRUE(text.contains("审核日期：" + data.field("header", "shrq").toDate().toString("yyyy-MM-dd")));
    EXPECT_FALSE(text.contains("经手人"));
}

} // namespace
