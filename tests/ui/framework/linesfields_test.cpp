// Field settings (字段设置) of the document windows' lines grid: the operator's titles, widths and
// shown columns applied when a window is made, edited through "设置字段" from the pop-up menu,
// kept per operator, and the widths he drags kept in his layout file.
#include "app/fieldsettings.h"
#include "app/sys_czyqxb.h"
#include "framework/frm_sfields.h"
#include "purchasing/frm_rkdgl.h"
#include "sales/frm_cgdd.h"
#include "sales/frm_xsdd.h"
#include "sales/frm_xsdgl.h"
#include "sales/frm_xsthdgl.h"
#include "stockwindowtest.h"
#include <QAction>
#include <QHeaderView>
#include <QTableWidget>
#include <memory>

using namespace qmx;

namespace {

class LinesFieldsTest : public test::StockWindowTest {
protected:
    static int columnOf(DocumentScreen& w, const QString& field) { return w.lines()->columnOf(field); }
    static QString caption(DocumentScreen& w, const QString& field) {
        return w.lines()->headerData(columnOf(w, field), Qt::Horizontal).toString();
    }
    QString admin() const { return session().operatorName(); }
};

// Every slip and order window offers "字段设置" last in its pop-up menu and shows its lines as
// the operator set them: another title and width for one column, another column hidden.
TEST_F(LinesFieldsTest, StoredSettingsShapeTheLinesOfEveryDocumentWindow) {
    struct Case {
        const char* screen;
        std::function<DocumentScreen*()> make;
    };
    const Case cases[] = {
        {"frm_xsdgl", [] { return new Tfrm_xsdgl; }},   {"frm_xsthdgl", [] { return new Tfrm_xsthdgl; }},
        {"frm_rkdgl", [] { return new Tfrm_rkdgl; }},   {"frm_cgthdgl", [] { return new Tfrm_cgthdgl; }},
        {"frm_xsdd", [] { return new Tfrm_xsdd; }},     {"frm_cgdd", [] { return new Tfrm_cgdd; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        QString renamed, hidden;
        {
            std::unique_ptr<DocumentScreen> plain(c.make());
            ASSERT_EQ(plain->objectName(), c.screen);
            ASSERT_TRUE(plain->fieldSettingsAction());
            EXPECT_EQ(plain->actions().last(), plain->fieldSettingsAction());
            ASSERT_GE(plain->lines()->columnCount(), 3);
            renamed = plain->lines()->columns().at(1).field;
            hidden = plain->lines()->columns().at(2).field;
            EXPECT_FALSE(plain->grid()->isColumnHidden(2));
        }
        StoreFieldSettings(db(), admin(), c.screen,
                           {{0, renamed, "改名", 177, true, 0}, {0, hidden, "藏起", 50, false, 0}});
        std::unique_ptr<DocumentScreen> w(c.make());
        EXPECT_EQ(caption(*w, renamed), "改名");
        EXPECT_EQ(w->grid()->columnWidth(columnOf(*w, renamed)), 177);
        EXPECT_TRUE(w->grid()->isColumnHidden(columnOf(*w, hidden)));
    }
}

// "字段设置" on a slip: the operator without rows starts from the grid's columns; what he saves
// shows at once (the hidden amount leaves the footer, the renamed quantity is summed under its
// new title) and is his alone.
TEST_F(LinesFieldsTest, FieldSettingsWindowChangesTheSlipOfThisOperatorOnly) {
    Tfrm_xsdgl w;
    w.startNew();
    int rows = -1;
    QString firstTitle;
    screenHooks().runModal = [&](QDialog* d) {
        auto* s = dynamic_cast<Tfrm_sfields*>(d);
        if (!s) return int(QDialog::Rejected);
        rows = s->table()->rowCount();
        firstTitle = s->table()->item(0, 0)->text();
        for (int r = 0; r < rows; ++r) {
            const QString title = s->table()->item(r, 0)->text();
            if (title == "数量") s->table()->item(r, 0)->setText("出库数");
            if (title == "金额") s->table()->item(r, 2)->setCheckState(Qt::Unchecked);
        }
        s->saveButton()->click();
        return s->result();
    };
    ASSERT_TRUE(w.lines()->setValue(0, "sub_wpsl", "3"));
    EXPECT_TRUE(w.grid()->footer()->text().contains("金额：")) << w.grid()->footer()->text().toStdString();
    w.fieldSettingsAction()->trigger();
    EXPECT_EQ(rows, w.lines()->columnCount());
    EXPECT_EQ(firstTitle, "物品编号");
    EXPECT_EQ(caption(w, "sub_wpsl"), "出库数");
    EXPECT_TRUE(w.grid()->isColumnHidden(columnOf(w, "sub_wpje")));
    EXPECT_FALSE(w.grid()->footer()->text().contains("金额：")) << w.grid()->footer()->text().toStdString();
    EXPECT_TRUE(w.grid()->footer()->text().contains("出库数：3")) << w.grid()->footer()->text().toStdString();
    // Hidden, the amount is passed over by Enter.
    w.grid()->goTo(0, "sub_wpdj");
    QTest::keyClick(w.grid(), Qt::Key_Return);
    EXPECT_EQ(currentField(w), "sub_bz");

    Tfrm_xsdgl again;
    EXPECT_EQ(caption(again, "sub_wpsl"), "出库数");

    const int op = test::newOperator(db(), "05", "李四");
    AddMissingRights(db(), op);
    SetRightGranted(db(), op, "xsdck", true);
    SetRightGranted(db(), op, "xsdxg", true);
    login(op);
    Tfrm_xsdgl other;
    EXPECT_EQ(caption(other, "sub_wpsl"), "数量");
    EXPECT_FALSE(other.grid()->isColumnHidden(columnOf(other, "sub_wpje")));
    EXPECT_EQ(value("SELECT count(*) FROM JC_FIELDSMC WHERE czy = '李四'").toInt(), 0);
}

// A width the clerk drags is there again in the next window of the same screen, once the first
// was closed; a window of another screen keeps its own.
TEST_F(LinesFieldsTest, DraggedWidthsComeBackAfterClosing) {
    {
        Tfrm_rkdgl w;
        w.startNew();
        w.grid()->horizontalHeader()->resizeSection(columnOf(w, "sub_bz"), 260);
        w.reject();
    }
    Tfrm_rkdgl again;
    EXPECT_EQ(again.grid()->columnWidth(columnOf(again, "sub_bz")), 260);
    Tfrm_cgthdgl other;
    EXPECT_EQ(other.grid()->columnWidth(columnOf(other, "sub_bz")), 120);
}

} // namespace
