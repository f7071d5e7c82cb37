// The navigation window's pool of ten tab pages that host document and report windows.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class QTabWidget;
class QWidget;

namespace qmx {

// Appends ten hidden pages to a tab widget; a page whose tab is shown is in use. Windows are
// embedded into the first free page and free it again when they close.
class TabPool : public QObject {
    Q_OBJECT
public:
    static constexpr int kPages = 10;

    // Owned by the tab widget. Double-clicking the tab strip closes the active pool window.
    explicit TabPool(QTabWidget* tabs);
    // The pool of a tab widget, or null.
    static TabPool* of(QTabWidget* tabs);

    // Puts the window into the first free page (frameless, filling it, tab captioned `title`,
    // activated) and shows it; the window is deleted when it closes and its page is freed.
    // With every page in use: "页标签打开过多，会影响软件速度，请关闭几个窗体" / "提示", the
    // window is not shown, stays the caller's and false is returned.
    bool embed(QWidget* window, const QString& title);
    // Page to activate after a pool window closed: with a remembered previous page above 0 the
    // last page whose tab is shown, otherwise the previous page itself.
    int afterClose() const;

    QTabWidget* tabs() const { return m_tabs; }
    int pageIndex(int slot) const { return m_first + slot; } // tab index of pool slot 0..9
    bool isPoolPage(int index) const { return index >= m_first && index < m_first + kPages; }
    bool inUse(int index) const;
    int inUseCount() const;
    QWidget* windowAt(int index) const;
    // Closes the window of the active page when it is a pool page; true when it closed.
    bool closeActive();

signals:
    // A page was freed after its window closed (the tab is hidden, afterClose() activated).
    void pageFreed(int index);

private:
    void release(int index);

    QTabWidget* m_tabs;
    int m_first = 0;
    int m_previous = 0;
    std::array<QPointer<QWidget>, kPages> m_windows;
};

// EmbedInTab / TabAfterClose on the pool of a tab widget (created on first use).
bool EmbedInTab(QWidget* window, QTabWidget* tabs, const QString& title);
int TabAfterClose(QTabWidget* tabs);

// The navigation window's tab widget, for windows opened in a tab from elsewhere (a ledger
// opening a sales slip); null while there is none.
void SetNavigationTabs(QTabWidget* tabs);
QTabWidget* NavigationTabs();

} // namespace qmx
