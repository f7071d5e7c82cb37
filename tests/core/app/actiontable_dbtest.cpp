// The action table: its cross references, and the defaults of new documents.
#include "app/actiontable.h"
#include "app/kortool.h"
#include "operators_support.h"
#include <QSet>

using namespace qmx;
using namespace qmx::test;

namespace {

class ActionTableTest : public OperatorTest {};

// Ids are unique, every launch-pad and toolbar entry names a row, every menu hangs under one of
// the five top-level menus, and every series a new document draws from has a counter row: a
// typo in any of these would leave an entry that silently opens nothing or numbers without
// a prefix.
TEST_F(ActionTableTest, RowsAndReferencesAreConsistent) {
    QSet<QString> ids;
    for (const ActionDef& d : actionTable()) {
        EXPECT_TRUE(d.id.startsWith("act_")) << d.id.toStdString();
        EXPECT_FALSE(ids.contains(d.id)) << "duplicate " << d.id.toStdString();
        ids.insert(d.id);
        EXPECT_EQ(findAction(d.id), &d);
        if (!d.menu.isEmpty()) {
            EXPECT_TRUE(mainMenus().contains(d.menu.section('/', 0, 0))) << d.id.toStdString();
        }
        EXPECT_EQ(d.mode == OpenMode::Command, d.window.isEmpty()) << d.id.toStdString();
        if (d.mode != OpenMode::Command) {
            EXPECT_TRUE(d.window.startsWith("Tfrm_")) << d.id.toStdString();
        }
        if (d.newDoc.startsDocument()) {
            EXPECT_EQ(value("SELECT count(*) FROM xt_js WHERE lower(js_tb) = lower(?)", {d.newDoc.series}).toInt(), 1)
                << d.id.toStdString() << " " << d.newDoc.series.toStdString();
        }
    }
    EXPECT_EQ(findAction("act_nosuch"), nullptr);

    QSet<QString> pages;
    for (const PadPage& p : padPages()) pages.insert(p.caption);
    EXPECT_TRUE(pages.contains(padFirstPage()));
    for (const PadEntry& e : padEntries()) {
        EXPECT_TRUE(pages.contains(e.page)) << e.caption.toStdString();
        EXPECT_EQ(e.action.isEmpty(), e.kind == PadKind::Report) << e.caption.toStdString();
        if (!e.action.isEmpty()) {
            EXPECT_NE(findAction(e.action), nullptr) << e.action.toStdString();
        }
    }
    for (const ToolbarEntry& t : toolbarEntries()) EXPECT_NE(findAction(t.action), nullptr) << t.action.toStdString();
}

TEST_F(ActionTableTest, NewDocumentDefaults) {
    loginAs(addOperator(db(), "01", "张三"));
    const QDate today = g_tool().ServerDate();
    const QString day = DateCode(today);
    // The last sales slip went out of warehouse 7, the last purchase order into 4.
    const int slips = docTypeCode(DocType::SalesSlip), receipts = docTypeCode(DocType::PurchaseReceipt);
    db().exec("INSERT INTO dbjl (ID, DJLX, ckid) VALUES (1, ?, 3), (2, ?, 7), (3, ?, 9)", {slips, slips, receipts});
    db().exec("INSERT INTO XS_DD (ID, djlx, DJRQ, CKID) VALUES (1, ?, ?, 4), (2, ?, ?, 6)",
              {docTypeCode(DocType::PurchaseOrder), DateParam(today), docTypeCode(DocType::SalesOrder),
               DateParam(today)});

    NewDocDefaults slip = MakeNewDocDefaults(session(), findAction("act_xsd")->newDoc);
    EXPECT_EQ(slip.djbh, "XSD" + day + "001");
    EXPECT_EQ(slip.djrq, today);
    EXPECT_EQ(slip.zdr, "张三");
    EXPECT_EQ(slip.warehouse, 7);
    EXPECT_EQ(slip.currency, "RMB");
    EXPECT_EQ(slip.series, "ck_xsd");
    // Only shown: the next opening shows the same number, and none has been drawn.
    EXPECT_EQ(MakeNewDocDefaults(session(), findAction("act_xsd")->newDoc).djbh, "XSD" + day + "001");
    EXPECT_TRUE(value("SELECT js_hm FROM xt_js WHERE js_tb = 'ck_xsd'").isNull());

    NewDocDefaults order = MakeNewDocDefaults(session(), findAction("act_cgdd")->newDoc);
    EXPECT_EQ(order.djbh, "CGDD" + day + "001");
    EXPECT_EQ(order.warehouse, 4);
    EXPECT_EQ(order.currency, "");

    // A type without earlier documents, and an action without a warehouse default.
    EXPECT_EQ(MakeNewDocDefaults(session(), findAction("act_cgthd")->newDoc).warehouse, 0);
    NewDocDefaults ret = MakeNewDocDefaults(session(), findAction("act_xsthd")->newDoc);
    EXPECT_EQ(ret.djbh, "XSTHD" + day + "001");
    EXPECT_EQ(ret.warehouse, 0);
    EXPECT_EQ(ret.zdr, "张三");
}

} // namespace
