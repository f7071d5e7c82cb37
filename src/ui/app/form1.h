// Main window (Form1): the menu built from the action table, the status bar, and the
// navigation window frm_xtdh filling it. Every path that opens a screen (menu, launch pad,
// toolbar, other windows) goes through runAction, which checks the right first.
#pragma once
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QDialog;
class QLabel;
class QTabWidget;
class QTimer;
class QToolButton;

namespace qmx {

struct ActionDef;
class Tdm;
class Tfrm_xtdh;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The main window of the running program, or null.
    static Form1* instance();
    // The window's title on this connection: an archive says it is one and only reads.
    static QString titleFor(const Tdm& db);

    Tfrm_xtdh* nav() const { return m_nav; }
    // The navigation window's page control (launch pad and tab pool).
    QTabWidget* navTabs() const;
    // The QAction of an action id (menu entry, also for actions without a visible entry).
    QAction* action(const QString& id) const { return m_actions.value(id); }

    // Runs an action: right check (refusal message, nothing created), then the window in its
    // mode or the command. True when a window opened or the command ran.
    bool runAction(const QString& id);
    // Enables each action whose window or command is attached, disables the others.
    void refreshActions();

    // Starts a new instance of the program for "注销"; by default the running executable with
    // the same arguments. Tests replace it.
    using RestartHook = std::function<void()>;
    void setRestartHook(RestartHook hook) { m_restart = std::move(hook); }

    // "退出": asks "是否退出系统"; Yes closes the main window.
    void Exit();
    // "退出系统": closes the main window without asking.
    void ExitNow();
    // "注销": starts the program again for a fresh login and ends this one.
    void LogOut();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenu();
    void buildStatusBar();
    void fillStatusBar();
    void openCalculator();
    bool openWindow(const ActionDef& def);
    bool runCommand(const ActionDef& def);

    Tfrm_xtdh* m_nav = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, std::function<void()>> m_ownCommands;
    QLabel* m_operator = nullptr;
    QLabel* m_login = nullptr;
    QLabel* m_weekday = nullptr;
    QLabel* m_clock = nullptr;
    QToolButton* m_calculator = nullptr;
    QPointer<QDialog> m_calculatorWindow; // the built-in calculator while it is open
    QTimer* m_clockTimer = nullptr;
    bool m_statusFilled = false;
    RestartHook m_restart;
};

// Runs an action in the main window; false when there is none or the action did not open.
bool RunAction(const QString& id);

} // namespace qmx
