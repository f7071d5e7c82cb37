// Business history, business drafts and the custom field definitions windows: the lists over
// documents of several kinds, their commands with the rights table, and the field rows kept per
// operator and screen.
#include "../../core/app/operators_support.h"
#include "app/fieldsettings.h"
#include "app/form1.h"
#include "app/frm_xtdh.h"
#include "app/frm_djcgxx.h"
#include "app/frm_dyzd.h"
#include "app/frm_jylc.h"
#include "app/rights.h"
#include "sales/frm_xsthdgl.h"
#include "framework/titledialog.h"
#include "stock/stockdocument.h"
#include "stockbuilder.h"
#include "stockwindowtest.h"
#include "uitest.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

using namespace qmx;

namespace {

using test::dec;

// Runs the history, drafts and field definition windows against a test database and compares three
// things after each command: the grid, the recorded prompts and the stored rows. The first fixture
// seeds six documents dated 2 to 7 March 2026, three audited for the history and three unaudited
// for the drafts, so cancelling or auditing one moves it from one list to the other. The second
// fixture works on field rows, which an operator receives as a copy of a template. Both rely on
// the shared prompter: answers are queued before a command, and it is cleared so that the compared
// texts belong to that command alone.
class OverviewWindowsTest : public test::StockWindowTest {
protected:
    // The base set-up has to run first, because the rows stored here use its database, warehouse
    // and goods. The customer must exist before the sale, which stores its key, and the receipt of
    // 10 is posted before the sale of 2.
    void SetUp() override {
        StockWindowTest::SetUp();
        customer = test::addNamedUnit(db(), "K1", "上海甲", "K");
        received = stored(13, QDate(2026, 3, 2), "10", true);
        slip = stored(21, QDate(2026, 3, 3), "2", true, customer);
        draft = stored(23, QDate(2026, 3, 4), "1", false);
        plan = stored(41, QDate(2026, 3, 5), "1", false);
        // Money documents are kept outside dbjl, so this one is inserted directly. SH 0 puts it
        // among the drafts.
        db().exec("INSERT INTO sfd (ID, DJLX, DJBH, DWID, DJRQ, SH) VALUES (1, 31, 'SK1', ?, ?, 0)",
                  {customer, DateParam(QDate(2026, 3, 6))});
        // SH 1 puts the transfer into the history. The row has no DJLX column filled, yet the list
        // must show it as type 33, and without a unit it drops out of a search by unit name.
        db().exec("INSERT INTO QL_TXZZ (ID, DJBH, DJRQ, SH) VALUES (1, 'TX1', ?, 1)", {DateParam(QDate(2026, 3, 7))});
        shown.clear();
    }
    // Saves a one-line document at price 2 and returns the key it was saved under. The counter is
    // raised first, so the seeded documents are D1 to D4 and the next one a test stores is D5.
    // With post false the document stays a draft.
    int stored(int type, const QDate& date, const char* qty, bool post, int unitKey = 0) {
        StockBuffer d = test::stockDocument(db(), type, date, QString("D%1").arg(++m_number), wh, unitKey);
        test::addStockLine(d, screw, dec(qty), dec("2"));
        return SaveStockDocument(session(), d, post);
    }
    // Compares the whole caption including its mnemonic, so "编辑.&E" has to be given exactly. A
    // missing command records a failure without stopping the test; the null result then makes the
    // caller's condition false too.
    static QAction* command(QDialog& w, const QString& text) {
        for (QAction* a : w.findChild<QToolBar*>()->actions())
            if (a->text() == text) return a;
        ADD_FAILURE() << "no command " << text.toStdString();
        return nullptr;
    }
    // Stops at the first row of the type. Where two drafts share type 23, the upper one is chosen,
    // and the lower one is reached only after the upper has left the list. False means that no row
    // has this type.
    static bool moveTo(DataGrid* grid, int djlx) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->value(r, "djlx").toInt() == djlx) {
                grid->setCurrentRow(r);
                return true;
            }
        return false;
    }
    // Keeps the row order, so comparing with a list of names checks the sorting as well as the
    // content.
    static QStringList types(DataGrid* grid) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) out << grid->value(r, "lxmc").toString();
        return out;
    }
    // Sets the period to March 2026 explicitly, so the seeded dates are found whatever day the
    // test runs on.
    void history(Tfrm_jylc& w) {
        w.fromBox()->setDate(QDate(2026, 3, 1));
        w.toBox()->setDate(QDate(2026, 3, 31));
        w.search();
    }
    // Logs the new operator in at once. A window that is already open then answers to the new
    // rights, which the drafts test uses to try several clerks on one window.
    int clerk(const QStringList& rights) {
        const int id = test::addOperator(db(), QString("2%1").arg(++m_clerks), QString("职员%1").arg(m_clerks), rights);
        login(id);
        return id;
    }
    // Reads the audit flag from the database rather than the grid. It covers dbjl only; the money
    // documents need their own query.
    int sh(int id) { return value("SELECT sh FROM dbjl WHERE ID = ?", {id}).toInt(); }
    int customer = 0, received = 0, slip = 0, draft = 0, plan = 0;
    int m_number = 0, m_clerks = 0;
};

TEST_F(OverviewWindowsTest, HistoryListsAuditedDocumentsAndCancelsThroughTheTypesFlow) {
    Tfrm_jylc w;
    history(w);
    EXPECT_EQ(types(w.grid()), (QStringList{"其他入库单", "销售单", "提现或转账"}));
    EXPECT_EQ(w.grid()->currentRow(), 2) << "positioned on the last row";
    test::screenshot(&w, "frm_jylc");

    // A type change searches; 33 finds the transfers.
    w.typeBox()->setCurrentIndex(w.typeBox()->findText("33.提现或转账"));
    EXPECT_EQ(types(w.grid()), QStringList{"提现或转账"});
    // Back to the entry without a type filter; otherwise the name search would look among the
    // transfers only.
    w.typeBox()->setCurrentIndex(0);
    // Enter in the name field searches.
    w.unitBox()->setText("上海");
    test::pressKey(w.unitBox(), Qt::Key_Return);
    EXPECT_EQ(types(w.grid()), QStringList{"销售单"});
    // The emptied filter has to be searched again, since the later check expects the receipt and
    // the transfer to be listed too.
    w.unitBox()->clear();
    w.search();

    // 反审 asks first; No changes nothing.
    ASSERT_TRUE(moveTo(w.grid(), 21));
    shown.defaultAnswer = false;
    w.cancelAudit();
    EXPECT_EQ(shown.texts(), QStringList{"反审当前单据吗?"});
    // After No the sale must still be audited in the database, not just still listed.
    EXPECT_EQ(sh(slip), 1);
    shown.clear();
    shown.answers = {true};
    w.cancelAudit();
    EXPECT_EQ(shown.texts(), (QStringList{"反审当前单据吗?", "处理成功"}));
    EXPECT_EQ(sh(slip), 0);
    // The sale is now unaudited and so no longer belongs to the history; the other two keep their
    // order.
    EXPECT_EQ(types(w.grid()), (QStringList{"其他入库单", "提现或转账"})) << "read again";

    // Transfers have no flow here yet; said before any question.
    ASSERT_TRUE(moveTo(w.grid(), 33));
    shown.clear();
    w.cancelAudit();
    EXPECT_EQ(shown.texts(), QStringList{overview_text::notYet});
}

TEST_F(OverviewWindowsTest, HistoryRefusesWithoutTheTypesModifyLevelAndViewsOnly) {
    clerk({"jylcck", "qtrkdcx"}); // history and other receipts, view only
    Tfrm_jylc w;
    history(w);
    ASSERT_TRUE(moveTo(w.grid(), 13));
    // Yes is the prepared answer, so if the question were asked the cancel would go through and
    // the flag would change. The unchanged flag therefore shows that the right stopped it.
    shown.defaultAnswer = true;
    w.cancelAudit();
    EXPECT_EQ(shown.texts(), QStringList{NoRightText()}) << "refused before the question";
    EXPECT_EQ(sh(received), 1);

    // 查看 opens the document's window view only.
    QStringList opened;
    // Stands in for running the dialog: it notes what would have opened and returns Rejected, so
    // the test does not wait for input.
    screenHooks().runModal = [&](QDialog* d) {
        auto* doc = qobject_cast<DocumentScreen*>(d);
        // The flag prints as 1 or 0. A view-only receipt gives "qmx::Tfrm_qtrkdgl 1"; an editable
        // one, or a dialog that is no DocumentScreen, would end in 0.
        opened << QString("%1 %2").arg(d->metaObject()->className()).arg(doc && doc->isViewOnly());
        return int(QDialog::Rejected);
    };
    w.view();
    EXPECT_EQ(opened, QStringList{"qmx::Tfrm_qtrkdgl 1"});

    // The pop-up menu: ticked rows only, and the unit name copied into the filter.
    db().exec("UPDATE dbjl SET chk = 1 WHERE ID = ?", {slip});
    w.tickedOnlyAction()->setChecked(true);
    // Switching the action reads the list again without a call to search. Only the sale was ticked
    // in the database.
    EXPECT_EQ(types(w.grid()), QStringList{"销售单"});
    w.copyUnitAction()->trigger();
    EXPECT_EQ(w.unitBox()->text(), "上海甲");
    w.tickedOnlyAction()->setChecked(false);
    w.typeBox()->setCurrentIndex(w.typeBox()->findText("32.付款单"));
    // No payment was seeded, so this type gives the empty list that the next command needs.
    ASSERT_EQ(w.grid()->rowCount(), 0);
    shown.clear();
    w.view();
    EXPECT_EQ(shown.texts(), QStringList{"没有要编辑的单据"});
}

TEST_F(OverviewWindowsTest, DraftsAuditAndDeleteThroughTheDocumentsFlowsWithTheirRights) {
    Tfrm_djcgxx w;
    EXPECT_EQ(types(w.grid()), (QStringList{"其他出库单", "生产计划单", "收款单"}));
    EXPECT_TRUE(command(w, "编辑.&E") && command(w, "删除") && command(w, "审核"));
    test::screenshot(&w, "frm_djcgxx");

    // Types the window does not audit are named, not reported as done.
    ASSERT_TRUE(moveTo(w.grid(), 41));
    w.audit();
    EXPECT_EQ(shown.texts(), QStringList{"生产计划单不能在这里审核"});
    ASSERT_TRUE(moveTo(w.grid(), 31));
    shown.clear();
    w.audit();
    EXPECT_EQ(shown.texts(), QStringList{overview_text::notYet});
    EXPECT_EQ(value("SELECT SH FROM sfd WHERE ID = 1").toInt(), 0);

    // A clerk with the history view level may not delete; with the modify level but only viewing
    // other issues neither.
    for (const QStringList& rights : {QStringList{"jylcck", "qtckdxg"}, QStringList{"jylcxg", "qtckdcx"}}) {
        clerk(rights);
        ASSERT_TRUE(moveTo(w.grid(), 23));
        shown.clear();
        // With Yes prepared, a missing rights check would really delete the draft, and the count
        // after the loop would show it.
        shown.defaultAnswer = true;
        w.remove();
        EXPECT_EQ(shown.texts(), QStringList{NoRightText()}) << rights.join(',').toStdString();
    }
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE ID = ?", {draft}).toInt(), 1);

    // Deleting needs the modify level twice, for the history and for the document's own type. This
    // is the first clerk with both, so the first to reach the question.
    clerk({"jylcxg", "qtckdxg"});
    ASSERT_TRUE(moveTo(w.grid(), 23));
    shown.clear();
    shown.answers = {false};
    w.remove();
    EXPECT_EQ(shown.texts(), QStringList{"删除当前记录吗?"});
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE ID = ?", {draft}).toInt(), 1);

    // Audited meanwhile on another workstation: the stale row is refused and the list read again.
    db().exec("UPDATE dbjl SET sh = 1 WHERE ID = ?", {draft});
    // The grid has not been read again and still offers the draft, so the save flow itself has to
    // notice the change.
    shown.clear();
    shown.answers = {true};
    w.remove();
    ASSERT_EQ(shown.texts().size(), 2);
    EXPECT_EQ(shown.shown[1].kind, "error");
    // The document line is still there, so the refused delete has not removed part of the
    // document.
    EXPECT_EQ(value("SELECT count(*) FROM dbjlsub WHERE sub_id = ?", {draft}).toInt(), 1);
    EXPECT_EQ(types(w.grid()), (QStringList{"生产计划单", "收款单"}));
    // Makes the document a draft again. The refused delete has already taken it off the list, so
    // without the refresh the next moveTo would find no row of type 23.
    db().exec("UPDATE dbjl SET sh = 0 WHERE ID = ?", {draft});
    w.refresh();

    ASSERT_TRUE(moveTo(w.grid(), 23));
    shown.clear();
    shown.answers = {true};
    w.remove();
    EXPECT_EQ(shown.texts(), (QStringList{"删除当前记录吗?", "删除成功!!!"}));
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE ID = ?", {draft}).toInt(), 0);
    EXPECT_EQ(types(w.grid()), (QStringList{"生产计划单", "收款单"}));
}

TEST_F(OverviewWindowsTest, DraftsAuditEditAndTitleDialog) {
    // Stored before the window is created, so that it is in the list the window opens with. Being
    // dated later than the seeded draft of the same type, it comes below it, and the first audit
    // must touch only the upper one.
    const int issue = stored(23, QDate(2026, 3, 8), "3", false);
    Tfrm_djcgxx w;
    ASSERT_TRUE(moveTo(w.grid(), 23));
    w.audit();
    EXPECT_EQ(shown.texts(), QStringList{"处理成功"});
    EXPECT_EQ(sh(draft), 1);
    EXPECT_EQ(sh(issue), 0);

    // 编辑 opens the document editable and stays on it after the list is read again.
    int opened = 0;
    // Serves both dialogs of this test: a document must be editable, and anything else must be the
    // title dialog. The counter tells how many were opened.
    screenHooks().runModal = [&](QDialog* d) {
        ++opened;
        if (auto* doc = qobject_cast<DocumentScreen*>(d)) {
            EXPECT_FALSE(doc->isViewOnly());
            return int(QDialog::Rejected);
        }
        EXPECT_TRUE(qobject_cast<TitleDialog*>(d)) << d->metaObject()->className();
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(moveTo(w.grid(), 23));
    const QVariant key = w.grid()->currentKey();
    w.edit();
    EXPECT_EQ(opened, 1);
    // The key is compared rather than the row number, because the list is read again after
    // editing.
    EXPECT_EQ(w.grid()->currentKey(), key);
    // A title click opens the title dialog.
    w.grid()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(opened, 2);
}

TEST_F(OverviewWindowsTest, TheMainToolbarOpensDraftsAndHistoryInTheirTabs) {
    test::expectActionWindows({"act_ywcg", "act_jylc", "act_bdzddy"});
    auto form = std::make_unique<Form1>();
    form->nav()->setShortcutHook([] {});
    form->show();
    QTabWidget* pc = form->nav()->pc();
    // Each entry gives the button's object name, the tab caption expected after the click and the
    // class of the window inside that tab.
    for (const auto& [button, tab, window] : {std::tuple{"tool_act_ywcg", "业务草稿", "qmx::Tfrm_djcgxx"},
                                              std::tuple{"tool_act_jylc", "经营历程", "qmx::Tfrm_jylc"}}) {
        auto* b = form->nav()->findChild<QToolButton*>(button);
        ASSERT_TRUE(b && b->isEnabled()) << button;
        b->click();
        EXPECT_EQ(pc->tabText(pc->currentIndex()), tab);
        const QDialog* shownWindow = pc->currentWidget()->findChild<QDialog*>();
        ASSERT_TRUE(shownWindow);
        EXPECT_EQ(QString(shownWindow->metaObject()->className()), window);
        // Keys go to the list at once.
        EXPECT_EQ(shownWindow->focusWidget(), shownWindow->findChild<DataGrid*>()) << window;
    }
    form.reset();
    // Objects released with deleteLater wait for an event loop, which does not run here. Handing
    // out the pending deletions now destroys them before the fixture is taken down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Works with one seeded screen of two fields. The two operators start without field rows of their
// own, so a row found under their names was created by the window.
class FieldDefinitionsTest : public test::StockWindowTest {
protected:
    void SetUp() override {
        StockWindowTest::SetUp();
        SeedFieldScreen(db(), "frm_ckinfo", "仓库资料",
                        {{0, "CK_NO", "仓库编号", 60, true, 0}, {0, "CK_MC", "仓库名称", 160, true, 0}});
        zhang = test::addOperator(db(), "07", "张三");
        test::addOperator(db(), "08", "李四");
    }
    // Returns -1 when the text is not in the column. The choose helper passes the result on
    // unchecked, so the first test asserts that the screen is listed before using it.
    static int rowOf(QTableWidget* t, const QString& text, int column) {
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, column)->text() == text) return r;
        return -1;
    }
    // Operator and screen must both be current before showFields, which works on that pair.
    void choose(Tfrm_dyzd& w, const QString& number) {
        w.operators()->setCurrentCell(rowOf(w.operators(), number, 0), 0);
        w.screens()->setCurrentCell(rowOf(w.screens(), "仓库资料", 0), 0);
        w.showFields();
    }
    // Reads the stored rows by operator name, not number, so a title still waiting in the window
    // can be told from one already written. Index 0 is CK_NO and index 1 is CK_MC.
    QList<FieldSetting> rowsOf(const QString& name) { return LoadFieldSettings(db(), name, "frm_ckinfo"); }
    int zhang = 0;
};

TEST_F(FieldDefinitionsTest, AnOperatorGetsTheTemplateAndAChangedRowIsWrittenWhenLeft) {
    Tfrm_dyzd w;
    ASSERT_GE(rowOf(w.screens(), "仓库资料", 0), 0);
    choose(w, "07");
    ASSERT_EQ(w.fields()->rowCount(), 2);
    EXPECT_EQ(w.fields()->horizontalHeaderItem(0)->text(), "张三 仓库资料|字段名称");
    EXPECT_EQ(w.fields()->horizontalHeaderItem(1)->text(), "张三 仓库资料|选择");
    EXPECT_EQ(rowsOf("张三").size(), 2) << "copied from the template";
    test::screenshot(&w, "frm_dyzd");

    // A tick is written at once, a title when its row is left.
    w.fields()->setCurrentCell(0, 0);
    // The current row is 0 while the tick changes in row 1, so the write cannot come from leaving
    // a row.
    w.fields()->item(1, 1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(rowsOf("张三")[1].visible);
    w.fields()->item(0, 0)->setText("编号");
    // Still the old title in the database: the edit is pending until the current row moves from 0
    // to 1.
    EXPECT_EQ(rowsOf("张三")[0].title, "仓库编号");
    w.fields()->setCurrentCell(1, 0);
    EXPECT_EQ(rowsOf("张三")[0].title, "编号");
    w.fields()->item(1, 0)->setText("名称");
    w.reject(); // 关闭 writes the pending row
    EXPECT_EQ(rowsOf("张三")[1].title, "名称");
    // The edit went to the operator's own copy and left the template alone.
    EXPECT_EQ(rowsOf(FieldTemplateOperator())[1].title, "仓库名称");
}

TEST_F(FieldDefinitionsTest, RefetchAsksFirstAndOtherOperatorsAreForTheAdministrator) {
    Tfrm_dyzd w;
    choose(w, "07");
    // Makes the stored rows differ from the template, so that keeping them and fetching them again
    // give different results.
    db().exec("UPDATE JC_FIELDSMC SET chk = 0 WHERE czy = '张三'");
    shown.clear();
    shown.answers = {false};
    w.refetch();
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0].kind, "confirm");
    EXPECT_FALSE(rowsOf("张三")[0].visible) << "No keeps his rows";
    shown.answers = {true};
    w.refetch();
    EXPECT_TRUE(rowsOf("张三")[0].visible);
    EXPECT_EQ(w.fields()->item(0, 1)->checkState(), Qt::Checked);
    EXPECT_TRUE(w.refetchButton()->isEnabled());

    // The administrator's own rows are never copied or fetched again.
    choose(w, "00");
    EXPECT_EQ(w.fields()->rowCount(), 2) << "his rows are the template";
    EXPECT_FALSE(w.refetchButton()->isEnabled());
    shown.clear();
    // Called directly, past the disabled button, to show that the method itself does nothing for
    // the administrator.
    w.refetch();
    EXPECT_TRUE(shown.shown.empty());

    // A clerk keeps his own rows, and nobody else's.
    login(zhang);
    Tfrm_dyzd mine;
    choose(mine, "08");
    EXPECT_EQ(shown.texts(), QStringList{NoRightText()});
    // The refusal comes before the template is copied, so no rows appear for the other operator.
    EXPECT_TRUE(rowsOf("李四").isEmpty());
    EXPECT_EQ(mine.fields()->rowCount(), 0);
    choose(mine, "07");
    EXPECT_EQ(mine.fields()->rowCount(), 2);
}

TEST_F(FieldDefinitionsTest, ListAndDocumentScreensRegisterThemselvesWithTheirColumns) {
    // Removes the seeded screen as well, so whatever is found afterwards was registered by the
    // windows created below.
    db().exec("DELETE FROM SYS_BDINFO");
    db().exec("DELETE FROM JC_FIELDSMC");
    { Tfrm_djcgxx drafts; }
    { Tfrm_xsthdgl returns; } // a document window's lines grid
    // Both windows are already destroyed here; their registration is read from the database.
    const QList<FieldScreen> screens = FieldScreens(db());
    ASSERT_EQ(screens.size(), 2);
    EXPECT_EQ(screens[0].screen, "frm_djcgxx");
    EXPECT_EQ(screens[0].caption, "业务草稿");
    EXPECT_EQ(screens[1].screen, "frm_xsthdgl");
    // The expected number comes from the window's own grid, one template row for each column, so a
    // new column needs no change here.
    EXPECT_EQ(LoadFieldSettings(db(), FieldTemplateOperator(), "frm_xsthdgl").size(), Tfrm_xsthdgl().lines()->columnCount());
    QStringList titles;
    for (const FieldSetting& s : LoadFieldSettings(db(), FieldTemplateOperator(), "frm_djcgxx")) titles << s.title;
    EXPECT_EQ(titles, (QStringList{"单据编号", "单据类型", "单位编号", "单位名称", "登记日期", "备注"}));
}

} // namespace
