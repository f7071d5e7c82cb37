// Main window and navigation: menu, launch pad and toolbar share one right check per action;
// tab pool, closing rules, exit and log out.
#include "app/actions.h"
#include "app/appstart.h"
#include "app/calculator.h"
#include "app/form1.h"
#include "app/frm_cssz.h"
#include "app/frm_xtdh.h"
#include "app/kortool.h"
#include "../../core/app/operators_support.h"
#include "framework/screenhooks.h"
#include "framework/tabpool.h"
#include "uitest.h"
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <set>

using namespace qmx;
using namespace qmx::test;

namespace {

// Drives the main window through its menu, launch pad and toolbar and checks which windows open,
// which prompts appear and how tabs and the program close. Tests that need the window log in and
// then call show(), which builds the form and puts recorders in place of its modal, restart and
// shortcut hooks. attach() swaps an action's window for a plain one, so navigation is tested apart
// from the real screens. After closing a window a test calls settle(), because deferred deletes
// must run before tab counts and pointers are read.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Fixture that owns the form and the records its hooks write to. Hooks and factories are shared
// state outside the fixture, so what a test replaces must be put back in TearDown.
class Form1Test : public OperatorTest {
protected:
    void TearDown() override {
        // The form goes first, while the hooks it may call and the login and database set up by
        // the base fixture are still there.
        form.reset();
        settle();
        // The modal hook set in show() captures this fixture, so it must not stay installed once
        // the test is over.
        screenHooks() = defaultScreenHooks();
        // The program's own windows come back.
        for (auto it = m_factories.rbegin(); it != m_factories.rend(); ++it) Actions::setFactory(it->first, it->second);
        OperatorTest::TearDown();
    }

    // Builds a new form, destroying an earlier one, and shows it. The hooks have to be in place
    // before form->show(), since showing the navigation window already runs the shortcut hook
    // once.
    void show() {
        form = std::make_unique<Form1>();
        // Records the dialog's class and answers Rejected without running it, so no test waits for
        // a click. The name comes from the meta object and includes the namespace, as in
        // "qmx::Tfrm_cssz".
        screenHooks().runModal = [this](QDialog* d) {
            modals << d->metaObject()->className();
            return int(QDialog::Rejected);
        };
        form->setRestartHook([this] { ++restarts; });
        form->nav()->setShortcutHook([this] { ++shortcuts; });
        form->show();
    }

    // Attaches a plain window to an action for the test; counts the windows made.
    void attach(const QString& id, const QString& caption = QString()) {
        // The current factory is read before it is replaced; afterwards it could no longer be
        // restored.
        m_factories.append({id, Actions::factory(id)});
        // The lambda keeps its own copy of the caption, because it runs later, when the action is
        // triggered. A number is noted only when the context carries a new document. With a parent
        // the widget becomes a window of its own, without one a plain widget that can be put into
        // a tab.
        Actions::setFactory(id, [this, caption](const ActionContext& c) -> QWidget* {
            made << c.def.id;
            if (c.newDoc) numbers << c.newDoc->djbh;
            auto* w = new QWidget(c.parent, c.parent ? Qt::Window : Qt::Widget);
            w->setWindowTitle(caption);
            w->setProperty("arg", c.def.arg);
            return w;
        });
        // Entries take their enabled state from the factories, so an open form has to be told.
        // Before show() there is nothing to refresh.
        if (form) form->refreshActions();
    }

    QAction* menuEntry(const QString& id) { return form->action(id); }
    template <class T = QAbstractButton>
    T* padButton(const QString& objectName) {
        // Gives null when no child has this name or when it is not a T, so callers assert the
        // result before using it.
        return form->nav()->findChild<T*>(objectName);
    }
    QTabWidget* pc() { return form->nav()->pc(); }
    int inUse() { return form->nav()->pool()->inUseCount(); }


    std::unique_ptr<Form1> form;
    // Filled in the order of events: ids of actions whose attached factory ran, document numbers
    // those windows were offered, and class names of modal dialogs.
    QStringList made, numbers, modals;
    int restarts = 0, shortcuts = 0;

private:
    // One entry per attach() call. TearDown walks the list backwards, so an action attached twice
    // ends with the factory it had before the first call.
    QList<std::pair<QString, WindowFactory>> m_factories; // replaced factories, to restore
};

// Every path to a guarded screen refuses before anything is created, with the entry's own
// text; the same paths open the screen once the right is granted.
TEST_F(Form1Test, RightsAreCheckedOnEveryPath) {
    struct Case {
        const char* action;
        const char* button; // launch-pad or toolbar button
        const char* refusal;
        const char* grant;
    };
    // The second entry's refusal ends in "!!!" and the others' do not, so a single shared text for
    // all screens would fail here.
    const Case cases[] = {
        {"act_wpzl", "pad_act_wpzl", "无此权限", "spzlck"},
        {"act_cgrkd", "pad_act_cgrkd", "无此权限!!!", "cgrkck"},
        {"act_jylc", "tool_act_jylc", "无此权限", "jylcck"},
        {"act_ddspcz", "pad_act_ddspcz", "无此权限", "ddspcx"},
    };
    loginAs(addOperator(db(), "01", "张三"));
    show();
    for (const Case& c : cases) {
        attach(c.action);
        QAbstractButton* b = padButton(c.button);
        ASSERT_TRUE(b) << c.button;
        // A click on a disabled button does nothing, so the refusal below proves a right check
        // only if the button is enabled.
        ASSERT_TRUE(b->isEnabled()) << c.button;
        test::prompter().clear();
        menuEntry(c.action)->trigger();
        b->click();
        // One refusal from the menu and one from the button; a path that skipped the check would
        // leave only one.
        ASSERT_EQ(test::prompter().shown.size(), 2u) << c.action;
        for (const auto& s : test::prompter().shown) {
            EXPECT_EQ(s.kind, "message");
            EXPECT_EQ(s.text, c.refusal) << c.action;
            EXPECT_EQ(s.caption, "提示");
        }
    }
    EXPECT_TRUE(made.isEmpty());
    EXPECT_EQ(inUse(), 0);
    EXPECT_TRUE(value("SELECT js_hm FROM xt_js WHERE js_tb = 'ck_rkd'").isNull()); // no number drawn

    QStringList grants;
    for (const Case& c : cases) grants << c.grant;
    // The form is neither rebuilt nor refreshed after this second login, so the entries must look
    // at the rights of whoever is logged in when they are triggered.
    loginAs(addOperator(db(), "02", "李四", grants));
    test::prompter().clear();
    for (const Case& c : cases) {
        menuEntry(c.action)->trigger();
        padButton(c.button)->click();
    }
    EXPECT_TRUE(test::prompter().shown.empty()) << test::prompter().last().toStdString();
    // Four actions by two paths make eight windows: opening an action again gives another tab and
    // does not return to the first.
    EXPECT_EQ(made.size(), 8);
    EXPECT_EQ(inUse(), 8);
    // The attached windows have an empty title, so this tab text cannot come from them.
    EXPECT_EQ(pc()->tabText(pc()->currentIndex()), "销售订单查找");
}

// The reference tables' entries refuse without their view right and open their windows with it
// (read-only at that level: the windows' own tests).
TEST_F(Form1Test, ReferenceTablesNeedTheirViewRight) {
    struct Case { const char* action; const char* window; const char* view; };
    const Case cases[] = {
        {"act_bmzl", "qmx::Tfrm_bminfo", "bmzlcx"},
        {"act_crlx", "qmx::Tfrm_crlx", "crlxck"},
        {"act_bbzl", "qmx::Tfrm_jcbbzl", "bbzlck"},
        {"act_jbxx", "qmx::Tfrm_jbxxzl", "jbzlck"},
    };
    loginAs(addOperator(db(), "01", "张三"));
    show();
    for (const Case& c : cases) {
        test::prompter().clear();
        menuEntry(c.action)->trigger();
        EXPECT_EQ(test::prompter().texts(), QStringList{"无此权限"}) << c.action;
    }
    ASSERT_TRUE(padButton("pad_act_jbxx"));
    test::prompter().clear();
    // The launch pad is a second path to the same window and must refuse in the same way.
    padButton("pad_act_jbxx")->click();
    EXPECT_EQ(test::prompter().texts(), QStringList{"无此权限"});
    EXPECT_TRUE(modals.isEmpty());

    QStringList views, windows;
    for (const Case& c : cases) views << c.view;
    loginAs(addOperator(db(), "02", "李四", views));
    test::prompter().clear();
    for (const Case& c : cases) {
        menuEntry(c.action)->trigger();
        windows << c.window;
    }
    padButton("pad_act_jbxx")->click();
    // Four names from the menu plus one more from the launch-pad button, in the order triggered.
    // No factory is replaced here, so these are the real dialogs, stopped by the modal hook.
    EXPECT_EQ(modals, windows + QStringList{"qmx::Tfrm_jbxxzl"});
    EXPECT_TRUE(test::prompter().shown.empty()) << test::prompter().last().toStdString();
}

TEST_F(Form1Test, SettingsOnlyForTheAdministrator) {
    // Holding other rights does not help: the entry stays enabled, and the refusal comes when it
    // is triggered.
    loginAs(addOperator(db(), "01", "张三", {"spzlxg", "ckzlxg"}));
    show();
    ASSERT_TRUE(menuEntry("act_cssz")->isEnabled());
    menuEntry("act_cssz")->trigger();
    EXPECT_TRUE(modals.isEmpty());
    EXPECT_EQ(test::prompter().last(), "无此权限");

    loginAs(adminKey());
    test::prompter().clear();
    menuEntry("act_cssz")->trigger();
    EXPECT_EQ(modals, QStringList{"qmx::Tfrm_cssz"});
    EXPECT_TRUE(test::prompter().shown.empty());
}

// Ten tab windows fill the pool; the eleventh is refused before its window is built. Opening
// draws no number: each new document shows the next one until its first save.
TEST_F(Form1Test, EleventhTabIsRefused) {
    loginAs(adminKey());
    show();
    attach("act_skd");
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(form->runAction("act_skd")) << i;
    EXPECT_EQ(inUse(), 10);
    // Tab 0 is the launch pad, so the tenth window sits at index 10.
    EXPECT_EQ(pc()->tabText(10), "收款单");
    // The number is the prefix, the code of the server's date and a three-digit counter. The first
    // and the tenth window both show 001, because nothing was saved in between.
    const QString day = DateCode(g_tool().ServerDate());
    EXPECT_EQ(numbers.first(), "SKD" + day + "001");
    EXPECT_EQ(numbers.last(), "SKD" + day + "001");

    padButton("pad_act_skd")->click();
    EXPECT_EQ(test::prompter().last(), "页标签打开过多，会影响软件速度，请关闭几个窗体");
    EXPECT_EQ(test::prompter().shown.back().caption, "提示");
    // Still ten: the refused opening never reached the factory.
    EXPECT_EQ(made.size(), 10);
    EXPECT_TRUE(value("SELECT js_hm FROM xt_js WHERE js_tb = 'skd'").isNull());
    test::screenshot(form.get(), "form1_tabs");

    // Closing one frees a page for the next.
    form->nav()->pool()->windowAt(pc()->currentIndex())->close();
    // The page counts as free only after the closed window has been dealt with, hence settle()
    // before the count.
    settle();
    EXPECT_EQ(inUse(), 9);
    EXPECT_TRUE(form->runAction("act_skd"));
}

TEST_F(Form1Test, NavigationRefusesToCloseWhileATabIsOpen) {
    loginAs(adminKey());
    show();
    attach("act_xsdd", "销售订单");
    ASSERT_TRUE(form->runAction("act_xsdd"));
    // A guarded pointer turns null if the window is destroyed, so the later check shows that the
    // refused closings left it alive.
    QPointer<QWidget> w = form->nav()->pool()->windowAt(pc()->currentIndex());
    ASSERT_TRUE(w);

    EXPECT_FALSE(form->nav()->close());
    EXPECT_EQ(test::prompter().last(), "请关闭打开的窗体");
    EXPECT_EQ(test::prompter().shown.back().caption, "提示");
    // Closing the main window (exit, 退出系统) asks the navigation window first.
    test::prompter().clear();
    test::prompter().answers = {true};
    form->findChild<QToolButton*>("tool_act_tc")->click();
    // The toolbar button asks first and, after yes, the open tab still stops the closing: two
    // prompts in this order.
    EXPECT_EQ(test::prompter().texts(), (QStringList{"是否退出系统", "请关闭打开的窗体"}));
    // The menu's exit is held back by the open tab as well, so the form is still visible.
    menuEntry("act_tcxt")->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(w);

    w->close();
    settle();
    EXPECT_EQ(inUse(), 0);
    // With the last window gone the launch pad is the current page again.
    EXPECT_EQ(pc()->currentIndex(), 0);
    test::prompter().clear();
    menuEntry("act_tcxt")->trigger(); // closes without asking
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(test::prompter().shown.empty());
}

TEST_F(Form1Test, ExitAsksFirst) {
    loginAs(adminKey());
    show();
    QToolButton* exit = form->findChild<QToolButton*>("tool_act_tc");
    ASSERT_TRUE(exit);
    // Answering no must leave the window open after exactly one question.
    test::prompter().answers = {false};
    exit->click();
    ASSERT_EQ(test::prompter().shown.size(), 1u);
    EXPECT_EQ(test::prompter().shown[0].kind, "confirm");
    EXPECT_EQ(test::prompter().shown[0].text, "是否退出系统");
    EXPECT_EQ(test::prompter().shown[0].caption, "提示");
    EXPECT_TRUE(form->isVisible());

    test::prompter().answers = {true};
    exit->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Form1Test, LogOutStartsTheProgramAgain) {
    loginAs(adminKey());
    show();
    attach("act_skd");
    ASSERT_TRUE(form->runAction("act_skd"));
    menuEntry("act_zx")->trigger();
    EXPECT_EQ(test::prompter().last(), "请关闭打开的窗体"); // open work is closed first
    // The restart must not happen when closing was refused, or a second program would start beside
    // the open work.
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(form->isVisible());

    form->nav()->pool()->windowAt(pc()->currentIndex())->close();
    settle();
    menuEntry("act_zx")->trigger();
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Form1Test, MenuLaunchPadAndStatusBar) {
    loginAs(addOperator(db(), "01", "张三", {"spzlck", "dwzlck"}));
    show();
    QStringList tops;
    for (QAction* a : form->menuBar()->actions()) tops << a->text();
    EXPECT_EQ(tops, mainMenus());

    // Hidden entries are in the menu but not shown; the others are shown.
    const QStringList hiddenEntries{"销售金额方案", "预存款折扣方案", "预存款管理", "成本管理",
                                    "物品选择", "生产组装单", "生产领料单"};
    QStringList hiddenSeen;
    // The search covers submenus at every depth. Entries that only open a submenu are skipped, so
    // the list holds hidden commands alone.
    for (QMenu* m : form->menuBar()->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (!a->menu() && !a->isVisible()) hiddenSeen << a->text();
    // Both lists are sorted, because only the set of hidden entries matters here, not their place
    // in the menus.
    hiddenSeen.sort();
    QStringList expectedHidden = hiddenEntries;
    expectedHidden.sort();
    EXPECT_EQ(hiddenSeen, expectedHidden);
    // A submenu's object name is the path of captions leading to it, joined by "/".
    QMenu* purchase = form->menuBar()->findChild<QMenu*>("menu_日常录入/进货管理");
    ASSERT_TRUE(purchase);
    QStringList purchaseEntries;
    for (QAction* a : purchase->actions()) purchaseEntries << a->text();
    EXPECT_EQ(purchaseEntries, (QStringList{"采购订单", "采购入库单", "采购退货单", "采购开票", "采购计划"}));

    // Screens not built yet are disabled on every path; attaching a window enables them.
    EXPECT_FALSE(menuEntry("act_cgjhda")->isEnabled());
    EXPECT_FALSE(padButton("pad_act_cgjhda")->isEnabled());
    EXPECT_FALSE(menuEntry("act_yhxjzk")->isEnabled());
    EXPECT_FALSE(padButton("pad_销售汇总表")->isEnabled()); // report buttons without an action
    for (const char* id : {"act_cssz", "act_zx", "act_tcxt"}) EXPECT_TRUE(menuEntry(id)->isEnabled()) << id;
    padButton("pad_act_cgjhda")->click();
    EXPECT_TRUE(test::prompter().shown.empty());
    attach("act_cgjhda");
    EXPECT_TRUE(menuEntry("act_cgjhda")->isEnabled());
    EXPECT_TRUE(padButton("pad_act_cgjhda")->isEnabled());
    // One factory per window class serves the menu and the launch pad with their own modes.
    const WindowFactory unitWindow = Actions::factory("act_gyszl");
    Actions::setWindowFactory("Tfrm_khinfo", [](const ActionContext& c) -> QWidget* {
        // The label shows the action's argument as its text, which lets the test read the mode the
        // window was opened with: "G" for this button.
        auto* w = new QLabel(c.def.arg);
        w->setObjectName("khinfo");
        return w;
    });
    form->refreshActions();
    padButton("pad_act_gyszl")->click();
    Actions::setWindowFactory("Tfrm_khinfo", unitWindow);
    QLabel* units = form->nav()->findChild<QLabel*>("khinfo");
    ASSERT_TRUE(units);
    EXPECT_EQ(units->text(), "G");
    EXPECT_EQ(pc()->tabText(pc()->currentIndex()), "单位资料");
    units->close();
    settle();

    // Launch pad: " 导 航" first, "采购管理" shown first, two pages with hidden tabs.
    EXPECT_EQ(pc()->tabText(0), " 导 航");
    // This holds with no window open: the launch pad plus the pool's ten pages, which exist all
    // the time.
    EXPECT_EQ(pc()->count(), 11);
    QTabWidget* pad = form->nav()->launchPad();
    QStringList pages, shownPages;
    for (int i = 0; i < pad->count(); ++i) {
        pages << pad->tabText(i);
        if (pad->isTabVisible(i)) shownPages << pad->tabText(i);
    }
    EXPECT_EQ(pages, (QStringList{"销售管理", "采购管理", "仓库管理", "财务管理", "报表中心", "基础管理",
                                  "委外管理", "生产管理"}));
    // The first six pages are shown; the last two exist with their tabs hidden.
    EXPECT_EQ(shownPages, pages.mid(0, 6));
    EXPECT_EQ(pad->tabText(pad->currentIndex()), "采购管理");
    QAbstractButton* production = pad->widget(4)->findChild<QAbstractButton*>("pad_act_sczldgl");
    ASSERT_TRUE(production);
    // isHidden() and not isVisible(): the button's page is not the current one, so even a button
    // meant to be seen would count as not visible.
    EXPECT_TRUE(production->isHidden());

    // Status bar.
    EXPECT_EQ(form->findChild<QLabel*>("paneOperator")->text(), "操作员：张三");
    EXPECT_EQ(form->findChild<QLabel*>("paneLogin")->text(),
              "登陆日期：" + g_tool().ServerDate().toString("yyyy-MM-dd") + ";   版本号：" + QMX_VERSION);
    EXPECT_EQ(form->findChild<QLabel*>("paneWeekday")->text(), WeekdayName(QDate::currentDate()));
    // The time moves on while the test runs, so only its length is compared; "09:05:30" has eight
    // characters.
    EXPECT_EQ(form->findChild<QLabel*>("paneClock")->text().size(), 8);
    EXPECT_EQ(form->findChild<QToolButton*>("calculator")->toolTip(), "计算器");
    EXPECT_EQ(form->windowTitle(), "QMX ERP");

    form->resize(1200, 760);
    test::screenshot(form.get(), "form1_launchpad");
    QMenu* daily = form->menuBar()->findChild<QMenu*>("menu_日常录入");
    // popup() returns at once, where exec() would wait for a choice.
    daily->popup(form->mapToGlobal(QPoint(60, 20)));
    test::screenshot(daily, "form1_menu_daily");
    purchase->popup(form->mapToGlobal(QPoint(200, 40)));
    test::screenshot(purchase, "form1_menu_purchase");
    purchase->hide();
    daily->hide();
    QMenu* basic = form->menuBar()->findChild<QMenu*>("menu_基本资料");
    basic->popup(form->mapToGlobal(QPoint(10, 20)));
    test::screenshot(basic, "form1_menu_basic");
    basic->hide();
}

TEST_F(Form1Test, OpeningModes) {
    loginAs(adminKey());
    show();
    attach("act_cgdzd", "采购往来对账单管理"); // free
    attach("act_khwjgl", "客户商品单价");     // tab captioned like the window
    ASSERT_TRUE(form->runAction("act_cgdzd"));
    ASSERT_TRUE(form->runAction("act_khwjgl"));
    // Two windows are open but only one uses a page: the free one lies outside the tab pool.
    EXPECT_EQ(inUse(), 1);
    EXPECT_EQ(pc()->tabText(pc()->currentIndex()), "客户商品单价");
    QWidget* free = nullptr;
    // The free window is no child of the tabs, so it is looked for by its title among the
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "采购往来对账单管理") free = w;
    ASSERT_TRUE(free);
    EXPECT_TRUE(free->isVisible());
    EXPECT_EQ(free->parentWidget(), form.get());
    QPointer<QWidget> freed(free);
    free->close();
    settle();
    EXPECT_FALSE(freed); // freed when closed
}

TEST_F(Form1Test, ShortcutEachTimeTheNavigationWindowIsShown) {
    loginAs(adminKey());
    show();
    EXPECT_EQ(shortcuts, 1);
    // Hiding and showing the main window shows the navigation window inside it again, which runs
    // the hook a second time.
    form->hide();
    form->show();
    EXPECT_EQ(shortcuts, 2);
}

TEST_F(Form1Test, OpensMaximised) {
    loginAs(adminKey());
    show();
    EXPECT_TRUE(form->isMaximized());
}

// Each launch-pad button shows its action's icon from the icon theme (a report button the icon
// of its report's menu action); without the theme the style's own icons stand in.
TEST_F(Form1Test, LaunchPadButtonsHaveTheirOwnIcons) {
    // The icon theme belongs to the whole program, so its names are kept here and set back at the
    // end for the tests that follow.
    const QString theme = QIcon::themeName(), fallbackTheme = QIcon::fallbackThemeName();
    UseIconTheme();
    loginAs(adminKey());
    show();
    std::set<QString> seenIds;
    QHash<QString, QString> iconOwner; // icon name -> the action that shows it
    for (const PadEntry& e : padEntries()) {
        if (e.kind == PadKind::Link) continue;
        // A report button has no action of its own: its icon comes from iconFrom and its object
        // name from the caption, as in "pad_销售汇总表".
        const QString id = e.action.isEmpty() ? e.iconFrom : e.action;
        auto* b = padButton<QToolButton>("pad_" + (e.action.isEmpty() ? e.caption : e.action));
        ASSERT_TRUE(b) << e.caption.toStdString();
        const ActionDef* def = findAction(id);
        ASSERT_TRUE(def) << e.caption.toStdString();
        ASSERT_FALSE(def->icon.isEmpty()) << id.toStdString();
        EXPECT_TRUE(QIcon::hasThemeIcon(def->icon)) << def->icon.toStdString();
        EXPECT_EQ(b->icon().name(), def->icon) << e.caption.toStdString();
        // Repeats are dropped before the ownership check; otherwise an action found on two pages
        // would clash with itself over its icon.
        if (!seenIds.insert(id).second) continue; // the same action on two pages
        EXPECT_FALSE(iconOwner.contains(def->icon))
            << def->icon.toStdString() << " on " << id.toStdString() << " and " << iconOwner.value(def->icon).toStdString();
        iconOwner.insert(def->icon, id);
    }
    EXPECT_FALSE(seenIds.empty());
    form->resize(1200, 760);
    test::screenshot(form.get(), "form1_launchpad_icons");

    // The form is built anew, so that its buttons choose their icons while no theme can be found.
    // The fallback has to be replaced too, or it would still supply them.
    form.reset();
    QIcon::setThemeName("qmx-no-such-theme");
    QIcon::setFallbackThemeName("qmx-no-such-theme");
    show();
    for (const char* name : {"pad_act_cgdd", "pad_act_wpzl", "pad_销售汇总表"}) {
        auto* b = padButton<QToolButton>(name);
        ASSERT_TRUE(b) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
        // An icon with an image but no theme name shows that it did not come from a theme.
        EXPECT_TRUE(b->icon().name().isEmpty()) << name;
    }
    QIcon::setThemeName(theme);
    QIcon::setFallbackThemeName(fallbackTheme);
}

// Without a calculator program the status bar's calculator opens the built-in one, once.
TEST_F(Form1Test, CalculatorFallsBackToTheBuiltInOne) {
    loginAs(adminKey());
    show();
    QTemporaryDir emptyBin;
    const QByteArray path = qgetenv("PATH");
    // With only an empty folder in PATH no calculator program is found, whatever the machine has
    // installed. PATH is put back right after the clicks, before a failing check can leave the
    // test.
    qputenv("PATH", emptyBin.path().toUtf8());
    auto* button = form->findChild<QToolButton*>("calculator");
    ASSERT_TRUE(button);
    button->click();
    button->click();
    qputenv("PATH", path);
    EXPECT_TRUE(test::prompter().shown.empty()) << test::prompter().last().toStdString();
    const auto calculators = form->findChildren<CalculatorDialog*>();
    // The second click must reuse the open calculator and not add another.
    ASSERT_EQ(calculators.size(), 1);
    CalculatorDialog* calc = calculators.first();
    EXPECT_TRUE(calc->isVisible());
    QTest::keyClicks(calc, "6/4=");
    EXPECT_EQ(calc->displayText(), "1.5");
}

TEST_F(Form1Test, UnknownIdsAreRefused) {
    EXPECT_THROW(Actions::setFactory("act_nosuch", windowOf<QWidget>()), Error);
    EXPECT_THROW(Actions::setWindowFactory("Tfrm_nosuch", windowOf<QWidget>()), Error);
    // act_wpzl is a known id, but it opens a window, so it is refused as a command.
    EXPECT_THROW(Actions::setCommand("act_wpzl", [] {}), Error);
}

} // namespace

// The windows this build has are reached from the menu and open as their own classes; the
// warehouse list keeps its right.
TEST_F(Form1Test, RealWindowsOpenFromTheMenu) {
    loginAs(adminKey());
    show();
    struct Case { const char* action; const char* window; };
    const Case cases[] = {
        {"act_ckzl", "qmx::Tfrm_ckinfo"}, {"act_bmzl", "qmx::Tfrm_bminfo"},   {"act_crlx", "qmx::Tfrm_crlx"},
        {"act_bbzl", "qmx::Tfrm_jcbbzl"}, {"act_jbxx", "qmx::Tfrm_jbxxzl"},   {"act_ywyzl", "qmx::Tfrm_yhy"},
        {"act_yhmm", "qmx::Tfrm_czypsxg"}, {"act_cssz", "qmx::Tfrm_cssz"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison also fails if one entry opens two dialogs.
        modals.clear();
        ASSERT_TRUE(menuEntry(c.action)->isEnabled()) << c.action;
        menuEntry(c.action)->trigger();
        EXPECT_EQ(modals, QStringList{c.window}) << c.action;
    }

    loginAs(addOperator(db(), "01", "张三", {"spzlck"}));
    modals.clear();
    test::prompter().clear();
    menuEntry("act_ckzl")->trigger();
    EXPECT_TRUE(modals.isEmpty());
    // Only the beginning is compared; the refusal may go on after these words.
    EXPECT_TRUE(test::prompter().last().startsWith("无此权限"));
}
