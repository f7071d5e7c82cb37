// The opening quantity entry (初始数量登记) typed with the keyboard: Enter in the quantity moves to
// the price, a zero price is refused unless zero prices are allowed, closing with changes asks.
#include "framework/unsavedchanges.h"
#include "stock/frm_wpcsdj.h"
#include "stock/openingstock.h"
#include "stock/stockcost.h"
#include "stockwindowtest.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qmx;

namespace {

using test::dec;

class OpeningEntryTest : public test::StockWindowTest {
protected:
    void allowZeroPrice(bool on) {
        db().exec("UPDATE SYS_XTCS SET value1 = ? WHERE ID = 6", {on ? 1 : 0});
        reloadLinks();
    }
    static void typeAndEnter(const char* text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
    int openingLines() { return value("SELECT count(*) FROM dbjlsub WHERE sub_djlx = 0").toInt(); }
};

// Whether or not zero prices are allowed, Enter in the quantity saves nothing and goes to the
// price; with zero prices refused an empty price is refused there and the focus stays on it.
TEST_F(OpeningEntryTest, EnterInTheQuantityMovesToThePrice) {
    for (bool zeroAllowed : {true, false}) {
        SCOPED_TRACE(zeroAllowed);
        allowZeroPrice(zeroAllowed);
        shown.clear();
        Tfrm_wpcsdj d(wh, screw);
        showActive(&d);
        d.qtyEdit()->clear();
        d.qtyEdit()->setFocus();
        typeAndEnter("10");
        EXPECT_EQ(QApplication::focusWidget(), d.priceEdit());
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(openingLines(), zeroAllowed ? 0 : 1); // the first round stored nothing either
        EXPECT_TRUE(shown.shown.empty());
        if (zeroAllowed) {
            d.priceEdit()->clear();
            typeAndEnter("2.5");
            EXPECT_EQ(d.result(), int(QDialog::Accepted));
            EXPECT_EQ(StockOnHand(db(), wh, screw), dec("10"));
            EXPECT_EQ(LoadOpeningLine(db(), wh, screw).price, dec("2.5"));
            continue;
        }
        d.priceEdit()->clear();
        typeAndEnter("0");
        EXPECT_EQ(shown.texts(), QStringList{"错误:单价不允许零单价出入"});
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), d.priceEdit());
        EXPECT_EQ(LoadOpeningLine(db(), wh, screw).price, dec("2.5")); // the stored entry unchanged
    }
}

// Esc on a changed entry asks; 取消 keeps it, 否 closes without saving; unchanged closes at once.
TEST_F(OpeningEntryTest, ClosingWithChangesAsks) {
    Tfrm_wpcsdj d(wh, screw);
    showActive(&d);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(shown.shown.empty());

    showActive(&d);
    d.qtyEdit()->setText("3");
    for (Prompter::Answer a : {Prompter::Answer::Cancel, Prompter::Answer::No}) {
        shown.askAnswers = {a};
        d.cancelButton()->click();
        EXPECT_EQ(shown.last(), kModifiedText);
        EXPECT_EQ(d.isVisible(), a == Prompter::Answer::Cancel);
    }
    EXPECT_EQ(openingLines(), 0);
}

} // namespace
