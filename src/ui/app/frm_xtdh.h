// Navigation window (frm_xtdh): the toolbar, and a page control whose first tab " 导 航" is the
// launch pad, followed by the ten pages of the tab pool.
#pragma once
#include <QWidget>
#include <functional>

class QAbstractButton;
class QTabWidget;
class QToolBar;

namespace qmx {

class Form1;
class TabPool;

class Tfrm_xtdh : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_xtdh(Form1& main, QWidget* parent = nullptr);

    QTabWidget* pc() const { return m_pc; }
    QTabWidget* launchPad() const { return m_pad; }
    QToolBar* toolbar() const { return m_toolbar; }
    TabPool* pool() const { return m_pool; }

    // False while a pool page is in use, after "请关闭打开的窗体" / "提示".
    bool canClose();

    // Called each time the window is shown; by default creates the desktop shortcut
    // "QMX ERP". Tests replace it.
    using ShortcutHook = std::function<void()>;
    void setShortcutHook(ShortcutHook hook) { m_shortcut = std::move(hook); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildLaunchPad();
    QWidget* buildPadPage(const QString& page);
    // The button runs the action and follows its enabled state.
    void bind(QAbstractButton* button, const QString& actionId);

    Form1& m_main;
    QToolBar* m_toolbar = nullptr;
    QTabWidget* m_pc = nullptr;
    QTabWidget* m_pad = nullptr;
    TabPool* m_pool = nullptr;
    ShortcutHook m_shortcut;
};

} // namespace qmx
