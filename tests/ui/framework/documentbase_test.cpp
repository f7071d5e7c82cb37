// The document base as a new family's window uses it: the unit picker of the type's side, header
// values set from code, the state label, 插入行 with the line order renumbered, stored lines
// removed at the save, and several print entries.
#include "framework/fieldvalidator.h"
#include "masterdata/dwinfo.h"
#include "stock/stockwindow.h"
#include "stockbuilder.h"
#include "stockwindowtest.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace qmx;

namespace {

using test::dec;

// A purchase receipt declared on the stock base: a supplier, a customer order number, two
// print entries (the second adds a variable of its own).
class ReceiptWindow : public StockScreen {
public:
    explicit ReceiptWindow(bool newAfterSaveBox = false)
        : StockScreen({.caption = QStringLiteral("采购入库单"), .type = DocType::PurchaseReceipt,
                       .actionId = QStringLiteral("act_cgrkd"),
                       .noLinesText = QStringLiteral("没有明细记录不能保存"),
                       .prints = {PrintEntry{QStringLiteral("入库单"), StockDocumentForm(QStringLiteral("其他入库单"))},
                                  PrintEntry{QStringLiteral("标签"), StockDocumentForm(QStringLiteral("其他入库单")), true,
                                             true, false, {}, [](PrintData& d) { d.setVariable(QStringLiteral("份数"), 2); }}},
                       .newAfterSaveBox = newAfterSaveBox},
                      nullptr) {
        bindText("djbh", QStringLiteral("单据编号："), &Tdbjl::djbh);
        bindDate("DJRQ", QStringLiteral("登记日期："), &Tdbjl::DJRQ);
        bindUnit(QStringLiteral("供应商："));
        bindText("khddh", QStringLiteral("订单号："), &Tdbjl::khddh);
        bindWarehouse(QStringLiteral("仓库："));
        bindMaker(QStringLiteral("制单员："));
        showStateLabel();
        setColumns({{"wp_no", "物品编号", 100},
                    {"wp_mc", "物品名称", 150, true},
                    {"sub_wpsl", "数量", 80},
                    {"sub_wpdj", "单价", 80},
                    {"sub_wpje", "金额", 90},
                    {"sub_xh", "序号", 40, true},
                    {"sub_bz", ""}});
        finishSetup();
    }
};

class DocumentBaseTest : public test::StockWindowTest {
protected:
    int unit(const QString& name, const QString& type) { return test::addNamedUnit(db(), name + type, name, type); }
    QList<int> order(const ReceiptWindow& w) {
        QList<int> out;
        for (const LineRow& r : w.lines()->rows()) out << r.as<Tdbjlsub>().sub_xh.get();
        return out;
    }
};

TEST_F(DocumentBaseTest, UnitSideHeaderValuesAndStateLabel) {
    unit("甲", "K");
    const int supplier = unit("甲", "G");
    ReceiptWindow w;
    w.startNew();
    EXPECT_EQ(w.stateLabel()->text(), "未审");
    // "甲" names a customer and a supplier: the receipt takes the supplier without a picker.
    auto* unitBox = qobject_cast<QLineEdit*>(w.field("dw_mc"));
    unitBox->setText("甲");
    QTest::keyClick(unitBox, Qt::Key_Return);
    EXPECT_EQ(w.header().DWID.get(), supplier);

    // A picker (here: code) fills a header value; the window shows it and saves it.
    w.setHeaderValues([](Tdbjl& h) { h.khddh = "PO-9"; });
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.field("khddh"))->text(), "PO-9");
    typeLine(w);
    ASSERT_TRUE(w.save(false)) << shown.last().toStdString();
    const int id = value("SELECT max(ID) FROM dbjl").toInt();
    EXPECT_EQ(value("SELECT khddh FROM dbjl WHERE ID = ?", {id}).toString(), "PO-9");
    EXPECT_EQ(value("SELECT DWID FROM dbjl WHERE ID = ?", {id}).toInt(), supplier);

    ASSERT_TRUE(w.openStored(id));
    EXPECT_EQ(w.stateLabel()->text(), "未审");
    AuditStockDocument(session(), id);
    ASSERT_TRUE(w.openStored(id));
    EXPECT_EQ(w.stateLabel()->text(), "已审");
}

TEST_F(DocumentBaseTest, InsertedLinesAreRenumberedAndRemovedStoredLinesGoAtTheSave) {
    const int supplier = unit("乙", "G");
    StockBuffer d = test::stockDocument(db(), 11, QDate(2026, 1, 5), "R1", wh, supplier);
    test::addStockLine(d, screw, dec("1"), dec("2"));
    test::addStockLine(d, screw, dec("3"), dec("2"));
    const int id = SaveStockDocument(session(), d);
    const QList<int> keys = [&] {
        QList<int> k;
        QSqlQuery q = db().query("SELECT autoid FROM dbjlsub WHERE sub_id = ? ORDER BY sub_xh", {id});
        while (q.next()) k << q.value(0).toInt();
        return k;
    }();
    ASSERT_EQ(keys.size(), 2);

    ReceiptWindow w;
    ASSERT_TRUE(w.openStored(id));
    EXPECT_EQ(order(w), (QList<int>{1, 2}));
    // 插入行 before the second line: an empty line there, the order renumbered.
    w.grid()->goTo(1, "sub_wpsl");
    w.insertLine();
    ASSERT_EQ(w.lines()->rowCount(), 3);
    EXPECT_EQ(w.lines()->rows()[1].goods(), 0);
    EXPECT_EQ(order(w), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(w.lines()->removedKeys().isEmpty()); // a new line leaves no mark

    // Deleting the first stored line marks its key; nothing is deleted until the save.
    w.grid()->goTo(0, "sub_wpsl");
    w.deleteLine();
    EXPECT_EQ(w.lines()->removedKeys(), (QList<qint64>{keys[0]}));
    EXPECT_EQ(w.currentDocument().removedLines, (QList<qint64>{keys[0]}));
    EXPECT_EQ(value("SELECT count(*) FROM dbjlsub WHERE sub_id = ?", {id}).toInt(), 2);
    EXPECT_EQ(w.currentDocument().lines.size(), 1); // the empty inserted line is not saved
    ASSERT_TRUE(w.save(false)) << shown.last().toStdString();
    EXPECT_EQ(value("SELECT count(*) FROM dbjlsub WHERE sub_id = ?", {id}).toInt(), 1);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sub_wpsl FROM dbjlsub WHERE sub_id = ?", {id})), dec("3"));
}

// A column reaches its line field: its caption when the window gives none, an editor that takes
// what the column holds.
TEST_F(DocumentBaseTest, ColumnsTakeCaptionAndEditorFromTheField) {
    ReceiptWindow w;
    w.startNew();
    LinesModel* m = w.lines();
    EXPECT_EQ(m->headerData(m->columnOf("sub_bz"), Qt::Horizontal).toString(), "备注");
    EXPECT_EQ(m->headerData(m->columnOf("sub_wpsl"), Qt::Horizontal).toString(), "数量");
    const auto editorOf = [&](const char* field) {
        return qobject_cast<QLineEdit*>(
            w.grid()->itemDelegate()->createEditor(w.grid()->viewport(), {}, m->index(0, m->columnOf(field))));
    };
    std::unique_ptr<QLineEdit> qty(editorOf("sub_wpsl")), note(editorOf("sub_bz"));
    ASSERT_TRUE(qty && note);
    auto* places = qobject_cast<const DecimalValidator*>(qty->validator());
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(places->scale(), 4);
    auto* width = qobject_cast<const TextWidthValidator*>(note->validator());
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->width(), 50);
    // A text the field refuses is refused by the model too (no change, no edit signal).
    EXPECT_FALSE(m->setValue(0, "sub_wpsl", "1.2.3"));
}

// "是否新增" ticked starts a new document after the save; unticked shows the saved one again, so
// that saving twice changes it instead of storing a second document.
TEST_F(DocumentBaseTest, NewAfterSaveBoxDecidesWhatFollowsTheSave) {
    const int supplier = unit("丙", "G");
    ReceiptWindow w(true);
    ASSERT_NE(w.newAfterSaveBox(), nullptr);
    EXPECT_TRUE(w.newAfterSaveBox()->isChecked());
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        w.newAfterSaveBox()->setChecked(ticked);
        w.startNew();
        w.setHeaderValues([&](Tdbjl& h) { h.DWID = supplier; });
        typeLine(w);
        ASSERT_TRUE(w.save(false)) << shown.last().toStdString();
        EXPECT_EQ(w.isStored(), !ticked);
    }
    const int saved = w.documentId();
    ASSERT_TRUE(w.lines()->setValue(0, "sub_wpsl", "5"));
    ASSERT_TRUE(w.save(false));
    EXPECT_EQ(w.documentId(), saved);
    EXPECT_EQ(count("dbjl"), 2);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sub_wpsl FROM dbjlsub WHERE sub_id = ?", {saved})), dec("5"));
    EXPECT_EQ(ReceiptWindow().newAfterSaveBox(), nullptr);
}

TEST_F(DocumentBaseTest, EachPrintEntryGathersItsOwnData) {
    ReceiptWindow w;
    w.startNew();
    typeLine(w);
    const PrintData first = w.printData(0), second = w.printData(1);
    EXPECT_FALSE(first.hasVariable("份数"));
    EXPECT_EQ(second.variable("份数").toInt(), 2);
    EXPECT_EQ(second.field("lines", "wp_mc").toString(), "十字螺丝");
    EXPECT_EQ(second.field("header", "khddh").toString(), "");
    EXPECT_EQ(w.printDeclaration(1).form.templateName, w.printDeclaration(0).form.templateName);
}

} // namespace
