// Tab pool of the navigation window.
#include "framework/tabpool.h"
#include <QApplication>
#include <QPointer>
#include "platform/prompter.h"
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qmx {

TabPool::TabPool(QTabWidget* tabs) : QObject(tabs), m_tabs(tabs) {
    setObjectName(QStringLiteral("TabPool"));
    m_first = tabs->count();
    for (int i = 0; i < kPages; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        auto* lay = new QVBoxLayout(page);
        lay->setContentsMargins(0, 0, 0, 0);
        const int index = tabs->addTab(page, QString());
        tabs->setTabVisible(index, false);
    }
    m_previous = tabs->currentIndex();
    connect(tabs->tabBar(), &QTabBar::tabBarDoubleClicked, this, [this](int) { closeActive(); });
}

TabPool* TabPool::of(QTabWidget* tabs) {
    return tabs ? tabs->findChild<TabPool*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool TabPool::inUse(int index) const { return isPoolPage(index) && m_tabs->isTabVisible(index); }

int TabPool::inUseCount() const {
    int n = 0;
    for (int i = 0; i < kPages; ++i) n += inUse(pageIndex(i)) ? 1 : 0;
    return n;
}

QWidget* TabPool::windowAt(int index) const { return isPoolPage(index) ? m_windows[index - m_first].data() : nullptr; }

bool TabPool::embed(QWidget* window, const QString& title) {
    m_previous = m_tabs->currentIndex();
    int index = -1;
    for (int i = 0; i < kPages && index < 0; ++i)
        if (!inUse(pageIndex(i))) index = pageIndex(i);
    if (index < 0) {
        prompter().message(QStringLiteral("页标签打开过多，会影响软件速度，请关闭几个窗体"), QStringLiteral("提示"));
        return false;
    }
    QWidget* page = m_tabs->widget(index);
    // Taken before the window moves into the page: reparenting forgets its focus.
    const QPointer<QWidget> chosen = window->focusWidget();
    window->setParent(page, Qt::Widget); // drops the window frame
    window->setAttribute(Qt::WA_DeleteOnClose);
    page->layout()->addWidget(window);
    m_windows[index - m_first] = window;
    m_tabs->setTabVisible(index, true);
    m_tabs->setTabText(index, title);
    // Off the page being left first: switching away from a page that holds the focus hands it
    // to the new page's first field, over the window's own choice.
    if (QWidget* f = QApplication::focusWidget(); f && m_tabs->isAncestorOf(f)) m_tabs->setFocus(Qt::OtherFocusReason);
    m_tabs->setCurrentIndex(index);
    window->show();
    // The clerk goes on with the keyboard in the window just opened: its own choice of focus
    // (the grid, a find box) made when shown, else the one made before the move, else the
    // window itself, so that its shortcuts answer.
    QWidget* focus = window->focusWidget();
    if (!focus) focus = chosen;
    if (focus) focus->setFocus(Qt::OtherFocusReason);
    else window->setFocus(Qt::OtherFocusReason);
    // Freed from the event loop: when the whole tab widget is being torn down, this pool goes
    // with it and the pending release is dropped instead of touching a half-destroyed widget.
    connect(window, &QObject::destroyed, this, [this, index] {
        QMetaObject::invokeMethod(this, [this, index] { release(index); }, Qt::QueuedConnection);
    });
    return true;
}

void TabPool::release(int index) {
    m_tabs->setTabVisible(index, false);
    m_tabs->setTabText(index, QString());
    m_tabs->setCurrentIndex(afterClose());
    emit pageFreed(index);
}

int TabPool::afterClose() const {
    if (m_previous > 0) {
        for (int i = m_tabs->count() - 1; i >= 0; --i)
            if (m_tabs->isTabVisible(i)) return i;
        return 0;
    }
    return qMax(0, m_previous);
}

bool TabPool::closeActive() {
    QWidget* w = windowAt(m_tabs->currentIndex());
    return w && w->close();
}

bool EmbedInTab(QWidget* window, QTabWidget* tabs, const QString& title) {
    TabPool* pool = TabPool::of(tabs);
    if (!pool) pool = new TabPool(tabs);
    return pool->embed(window, title);
}

namespace {
QPointer<QTabWidget>& navigationTabs() {
    static QPointer<QTabWidget> tabs;
    return tabs;
}
} // namespace

void SetNavigationTabs(QTabWidget* tabs) { navigationTabs() = tabs; }

QTabWidget* NavigationTabs() { return navigationTabs(); }

int TabAfterClose(QTabWidget* tabs) {
    TabPool* pool = TabPool::of(tabs);
    return pool ? pool->afterClose() : 0;
}

} // namespace qmx
