// Main window: menu, status bar, running of actions.
#include "app/form1.h"
#include "app/actions.h"
#include "app/calculator.h"
#include "app/frm_xtdh.h"
#include "app/kortool.h"
#include "app/maintenance.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "framework/tabpool.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QStatusBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <optional>

namespace qmx {

namespace {

// Builds the main window around the action table and runs those actions. The constructor registers
// the window's own commands, then builds the menu, the status bar and the navigation window. A
// triggered QAction and the free function RunAction both end in runAction, which checks
// availability and right before it branches to runCommand or openWindow. g_form1 points to the
// window so that code without a reference to it can reach it. Exit, ExitNow and LogOut all end in
// close(), so closeEvent has the last word on whether the program quits.
Form1* g_form1 = nullptr;

const QString kTitle = QStringLiteral("QMX ERP");
const QString kPoolFull = QStringLiteral("页标签打开过多，会影响软件速度，请关闭几个窗体");

// A small calculator drawn for the status bar.
QIcon calculatorIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
    p.setBrush(QColor(170, 210, 170));
    p.drawRect(QRectF(4.5, 2.5, 7, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    // Nine keys in steps of 2.5 from (4.5, 7.5): the last one (r = 2, c = 2) starts at (9.5, 12.5)
    // and ends at (11, 14), inside the body that ends at (13.5, 15.5).
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.drawRect(QRectF(4.5 + c * 2.5, 7.5 + r * 2.5, 1.5, 1.5));
    return QIcon(pm);
}

} // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(hasDm() ? titleFor(currentSession().db) : kTitle);
    // Restored size; the window opens maximised whoever shows it.
    resize(1100, 720);
    setWindowState(Qt::WindowMaximized);
    g_form1 = this;

    // These ids need no attached handler: refreshActions and runAction look here before they ask
    // Actions::available. They must be registered before the refreshActions call at the end, or
    // their entries would start disabled. The right check applies to them as well.
    m_ownCommands.insert(QStringLiteral("act_tc"), [this] { Exit(); });
    m_ownCommands.insert(QStringLiteral("act_tcxt"), [this] { ExitNow(); });
    m_ownCommands.insert(QStringLiteral("act_zx"), [this] { LogOut(); });
    m_restart = [] {
        // mid(1) drops the program's own path, which startDetached takes as a separate parameter.
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    };

    buildMenu();
    buildStatusBar();
    // Created after buildMenu, so action() already finds the table's entries while the navigation
    // window is being constructed.
    m_nav = new Tfrm_xtdh(*this, this);
    SetNavigationTabs(m_nav->pc());
    setCentralWidget(m_nav);
    refreshActions();
}

Form1::~Form1() {
    // A window created later has taken over the pointer, and its entry must survive the end of
    // this one.
    if (g_form1 == this) g_form1 = nullptr;
}

Form1* Form1::instance() { return g_form1; }

QString Form1::titleFor(const Tdm& db) { return db.readOnly() ? kTitle + maintenance_text::archiveOpen : kTitle; }

QTabWidget* Form1::navTabs() const { return m_nav->pc(); }

void Form1::buildMenu() {
    QHash<QString, QMenu*> menus;
    // The top menus come first, so their order on the bar follows mainMenus() and not the order of
    // the action table.
    for (const QString& top : mainMenus()) {
        QMenu* m = menuBar()->addMenu(top);
        m->setObjectName(QStringLiteral("menu_") + top);
        menus.insert(top, m);
    }
    // The submenu of a path, created on first use under its parent.
    std::function<QMenu*(const QString&)> menuOf = [&](const QString& path) -> QMenu* {
        if (QMenu* m = menus.value(path)) return m;
        // For "A/B/C" the cut is at 3: the parent "A/B" is found or created by recursion, and "C"
        // is added under it. A path without a slash that is not yet known becomes a further menu
        // on the bar.
        const int cut = path.lastIndexOf(u'/');
        QMenu* parentMenu = cut < 0 ? menuBar()->addMenu(path) : menuOf(path.left(cut))->addMenu(path.mid(cut + 1));
        parentMenu->setObjectName(QStringLiteral("menu_") + path);
        menus.insert(path, parentMenu);
        return parentMenu;
    };

    for (const ActionDef& d : actionTable()) {
        auto* a = new QAction(d.caption, this);
        a->setObjectName(d.id);
        if (!d.icon.isEmpty()) a->setIcon(QIcon::fromTheme(d.icon));
        const QString id = d.id;
        connect(a, &QAction::triggered, this, [this, id] { runAction(id); });
        m_actions.insert(d.id, a);
        // An action without a menu is still in m_actions, so action() finds it and refreshActions
        // maintains it.
        if (d.menu.isEmpty()) continue;
        menuOf(d.menu)->addAction(a);
        if (d.hidden) a->setVisible(false);
    }
    // Connected after the loop, when the submenus created on demand are in the hash too.
    for (QMenu* m : menus) connect(m, &QMenu::aboutToShow, this, &Form1::refreshActions);
}

void Form1::buildStatusBar() {
    auto pane = [this](const char* name, int minWidth) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(minWidth);
        statusBar()->addWidget(l);
        return l;
    };
    m_operator = pane("paneOperator", 160);
    m_login = pane("paneLogin", 300);
    m_weekday = pane("paneWeekday", 80);
    m_clock = pane("paneClock", 80);
    m_calculator = new QToolButton(this);
    m_calculator->setObjectName(QStringLiteral("calculator"));
    m_calculator->setIcon(calculatorIcon());
    m_calculator->setToolTip(QStringLiteral("计算器"));
    m_calculator->setAutoRaise(true);
    statusBar()->addWidget(m_calculator);
    connect(m_calculator, &QToolButton::clicked, this, &Form1::openCalculator);

    m_clockTimer = new QTimer(this);
    // Only prepared here; fillStatusBar starts the timer when the window is first shown.
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this,
            [this] { m_clock->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))); });
}

void Form1::fillStatusBar() {
    m_operator->setText(QStringLiteral("操作员：") + (hasGCzy() ? g_czy().kh_xm.get() : QString()));
    // Declared outside the flow, so the pane is still filled, with an empty date, when the
    // server's date could not be read.
    QString date;
    runFlow([&] {
        date = g_tool().ServerDate().toString(QStringLiteral("yyyy-MM-dd"));
    });
    m_login->setText(QStringLiteral("登陆日期：") + date + QStringLiteral(";   版本号：") + QStringLiteral(QMX_VERSION));
    // The weekday and the clock come from the workstation, the login date from the server.
    m_weekday->setText(WeekdayName(QDate::currentDate()));
    m_clock->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    m_clockTimer->start();
}

void Form1::openCalculator() {
    const QString program = DesktopCalculator();
    // A program that is found but fails to start also leads to the built-in calculator.
    if (!program.isEmpty() && QProcess::startDetached(program, {})) return;
    // No calculator program: the built-in one, a single window kept beside the main window.
    if (!m_calculatorWindow) {
        m_calculatorWindow = new CalculatorDialog(this);
        // Closing deletes the window, which resets the QPointer to null; the next click then
        // builds a new one. While it is open, the same window is brought to the front.
        m_calculatorWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_calculatorWindow->show();
    m_calculatorWindow->raise();
    m_calculatorWindow->activateWindow();
}

void Form1::refreshActions() {
    // Rights play no part here: an enabled action can still be refused by runAction.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(m_ownCommands.contains(it.key()) || Actions::available(it.key()));
}

bool Form1::runAction(const QString& id) {
    const ActionDef* def = findAction(id);
    if (!def) return false;
    // Unknown and unattached actions return false silently, before CheckRight can show its
    // refusal.
    if (!m_ownCommands.contains(id) && !Actions::available(id)) return false; // no window yet
    if (!CheckRight(currentSession(), def->right)) return false;
    try {
        return def->mode == OpenMode::Command ? runCommand(*def) : openWindow(*def);
    } catch (const Error& e) {
        prompter().error(e.message());
        return false;
    }
}

bool Form1::runCommand(const ActionDef& def) {
    // value() yields an empty function for an id that is not registered, which tests as false.
    if (auto own = m_ownCommands.value(def.id)) {
        own();
        // True means that the command ran, not that it had an effect: answering No in Exit() also
        // returns true.
        return true;
    }
    if (CommandHandler h = Actions::command(def.id)) {
        h();
        return true;
    }
    return false;
}

bool Form1::openWindow(const ActionDef& def) {
    const WindowFactory make = Actions::factory(def.id);
    if (!make) return false;
    QTabWidget* tabs = navTabs();
    // A full pool refuses before the window is built.
    if (def.mode == OpenMode::Tab && m_nav->pool()->inUseCount() >= TabPool::kPages) {
        prompter().message(kPoolFull, QStringLiteral("提示"));
        return false;
    }
    std::optional<NewDocDefaults> defaults;
    if (def.newDoc.startsDocument()) defaults = MakeNewDocDefaults(currentSession(), def.newDoc);
    // ctx points into the local defaults, so the pointer is valid only until this function returns
    // and a factory must not keep it. Tab windows get no parent here because EmbedInTab places
    // them; the others get the main window.
    const ActionContext ctx{def, defaults ? &*defaults : nullptr, def.mode == OpenMode::Tab ? nullptr : this};
    QWidget* w = make(ctx);
    if (!w) return false;

    switch (def.mode) {
    case OpenMode::Tab: {
        const QString title = def.tabTitle.isEmpty() ? w->windowTitle() : def.tabTitle;
        if (!EmbedInTab(w, tabs, title)) {
            // The window was not taken into a tab and was given no parent, so it is freed here.
            delete w;
            return false;
        }
        return true;
    }
    case OpenMode::Modal:
        if (auto* dlg = qobject_cast<QDialog*>(w)) {
            // A dialog may delete itself on closing; the guard turns null then, which prevents a
            // second delete.
            QPointer<QDialog> guard(dlg);
            execModal(dlg);
            delete guard.data(); // null when the dialog freed itself
            return true;
        }
        // setParent with Qt::Window makes a plain widget a top-level window owned by the main
        // window. Unlike the dialog above, it is only shown, so the call returns while the window
        // is still open.
        if (!w->isWindow()) w->setParent(this, Qt::Window);
        w->setWindowModality(Qt::ApplicationModal);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return true;
    case OpenMode::Free:
        if (!w->isWindow()) w->setParent(this, Qt::Window);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return true;
    case OpenMode::Command:
        break;
    }
    delete w;
    return false;
}

void Form1::Exit() {
    // Yes only requests the close; closeEvent can still refuse it.
    if (prompter().confirm(QStringLiteral("是否退出系统"), QStringLiteral("提示"))) close();
}

void Form1::ExitNow() { close(); }

void Form1::LogOut() {
    // Open tab windows may hold unsaved work: they are closed first, as for exit.
    if (!m_nav->canClose()) return;
    // Only after canClose() agreed, otherwise a second instance would start while this one stays
    // open.
    if (m_restart) m_restart();
    close();
}

void Form1::closeEvent(QCloseEvent* event) {
    if (!m_nav->canClose()) {
        event->ignore();
        return;
    }
    m_clockTimer->stop();
    event->accept();
    // Ends the program even while free windows are still open.
    QCoreApplication::quit();
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    refreshActions();
    // A window can be shown more than once; the flag keeps the server query and the timer start to
    // the first time.
    if (!m_statusFilled) {
        m_statusFilled = true;
        fillStatusBar();
    }
}

bool RunAction(const QString& id) {
    Form1* f = Form1::instance();
    return f && f->runAction(id);
}

} // namespace qmx
