// A new document window shows the next number marked "(未取号)" and draws it at its first save;
// opening, abandoning or viewing a document draws none. A saved document makes way for the next.
#include "app/opendocument.h"
#include "stock/frm_qtckdgl.h"
#include "stock/frm_qtrkdgl.h"
#include "stockwindowtest.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace qmx;

namespace {

class DocumentNumberWindowTest : public test::StockWindowTest {
protected:
    void SetUp() override {
        StockWindowTest::SetUp();
        day = DateCode(g_tool().ServerDate());
        prefix = value("SELECT js_zy FROM xt_js WHERE js_tb = 'ck_qtrkd'").toString();
    }
    QVariant counter() { return value("SELECT js_hm FROM xt_js WHERE js_tb = 'ck_qtrkd'"); }
    static QLineEdit* number(DocumentScreen& w) { return qobject_cast<QLineEdit*>(w.field("djbh")); }
    QString day, prefix;
};

TEST_F(DocumentNumberWindowTest, NumberIsDrawnAtTheFirstSaveOnly) {
    const QString next = prefix + day + "001";
    {
        // Opened and abandoned: shown as not taken, nothing drawn.
        Tfrm_qtrkdgl w;
        w.startNew();
        w.show();
        EXPECT_EQ(number(w)->text(), next);
        EXPECT_FALSE(w.numberTaken());
        EXPECT_TRUE(w.numberHint()->isVisibleTo(&w));
        EXPECT_EQ(w.numberHint()->text(), "(未取号)");
    }
    EXPECT_TRUE(counter().isNull());

    // Saved: the number is drawn then; the window (closed after the save) shows the next one, again
    // not taken.
    Tfrm_qtrkdgl w;
    w.startNew();
    w.show();
    typeLine(w);
    ASSERT_TRUE(w.save(false));
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE djbh = ?", {next}).toInt(), 1);
    EXPECT_EQ(counter().toString(), day + "001");
    EXPECT_EQ(number(w)->text(), prefix + day + "002");
    EXPECT_TRUE(w.numberHint()->isVisibleTo(&w));

    // A number typed by the clerk is his: no hint, kept at save, nothing drawn.
    number(w)->setText("MY-7");
    EXPECT_TRUE(w.numberTaken());
    EXPECT_FALSE(w.numberHint()->isVisibleTo(&w));
    typeLine(w);
    ASSERT_TRUE(w.save(false));
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE djbh = 'MY-7'").toInt(), 1);
    EXPECT_EQ(counter().toString(), day + "001");
}

// A window that stays open after a save starts the next document in its first header field,
// as a new window does, whatever had the focus before.
TEST_F(DocumentNumberWindowTest, NextDocumentStartsInTheFirstField) {
    Tfrm_qtckdgl w;
    w.startNew();
    showActive(&w);
    typeLine(w);
    w.grid()->setFocus();
    ASSERT_TRUE(w.save(false));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.field("djbh"));
}

// A stored document, also opened view only through the opener, shows its own number unmarked
// and draws nothing.
TEST_F(DocumentNumberWindowTest, StoredAndViewOnlyDocumentsDrawNothing) {
    Tfrm_qtrkdgl w;
    w.startNew();
    typeLine(w);
    number(w)->setText("R-1");
    ASSERT_TRUE(w.save(false));
    const int id = value("SELECT ID FROM dbjl WHERE djbh = 'R-1'").toInt();
    int opened = 0;
    screenHooks().runModal = [&opened](QDialog* d) {
        ++opened;
        auto* doc = dynamic_cast<DocumentScreen*>(d);
        EXPECT_NE(doc, nullptr);
        if (doc) {
            EXPECT_TRUE(doc->numberTaken());
            EXPECT_FALSE(doc->numberHint()->isVisibleTo(doc));
            EXPECT_EQ(qobject_cast<QLineEdit*>(doc->field("djbh"))->text(), "R-1");
        }
        return int(QDialog::Rejected);
    };
    for (const char* mode : {"查看", "修改"}) OpenDocument(session(), DocType::OtherReceipt, id, mode);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(counter().isNull());
}

} // namespace
