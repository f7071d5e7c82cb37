// Navigation window: toolbar, launch pad and tab pool.
#include "app/frm_xtdh.h"
#include "app/actiontable.h"
#include "app/form1.h"
#include "app/shortcut.h"
#include "framework/tabpool.h"
#include "platform/prompter.h"
#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qmx {

namespace {

// Builds the navigation window: a toolbar over a page control whose first tab is the launch pad,
// with buttons laid out from the toolbar, page and entry tables. Each button that names an action
// goes through one binding step, so a click runs that action by its id on the main form and the
// button's enabled state follows it. The tab pool shares the page control and decides whether the
// window may close: while one of its pages is in use, closing is refused. Each show of the window
// calls a replaceable hook.
constexpr int kLinkColumns = 4;

QToolButton* padButton(const QString& caption, const QIcon& icon, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumSize(104, 72);
    b->setAutoRaise(true);
    return b;
}

QPushButton* padLink(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #1a4fa0; text-decoration: underline; border: none;"
                                    " text-align: left; padding: 2px 6px; }"
                                    "QPushButton:disabled { color: #9a9a9a; }"));
    return b;
}

// A launch-pad button's icon: its action's icon from the icon theme (a report button borrows the
// icon of its report's menu action), the style's standard icon when the theme has none.
QIcon padIcon(const PadEntry& e, const QStyle* style) {
    // The fallback is worked out first because it serves three cases: no action found, an action
    // without an icon name, and a name the theme does not have.
    const QIcon fallback = style->standardIcon(e.kind == PadKind::Report ? QStyle::SP_FileDialogContentsView
                                                                         : QStyle::SP_FileDialogDetailedView);
    const ActionDef* def = findAction(e.action.isEmpty() ? e.iconFrom : e.action);
    return def && !def->icon.isEmpty() ? QIcon::fromTheme(def->icon, fallback) : fallback;
}

} // namespace

Tfrm_xtdh::Tfrm_xtdh(Form1& main, QWidget* parent) : QWidget(parent), m_main(main) {
    setObjectName(QStringLiteral("frm_xtdh"));
    setWindowTitle(QStringLiteral("QMX ERP — 系统导航"));

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto& tools = toolbarEntries();
    for (size_t i = 0; i < tools.size(); ++i) {
        // The stretching spacer goes in just before the last button: with five entries it is added
        // when i is 4, pushing only the fifth to the right edge. An empty table adds neither.
        if (i + 1 == tools.size()) { // the last one sits at the right
            auto* spacer = new QWidget(m_toolbar);
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            m_toolbar->addWidget(spacer);
        }
        auto* b = new QToolButton(m_toolbar);
        b->setText(tools[i].caption);
        b->setObjectName(QStringLiteral("tool_") + tools[i].action);
        // An entry whose action is not in the table, or has no icon name, keeps its caption alone.
        if (const ActionDef* def = findAction(tools[i].action); def && !def->icon.isEmpty())
            b->setIcon(QIcon::fromTheme(def->icon));
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); // a widget in a tool bar keeps its own style
        m_toolbar->addWidget(b);
        bind(b, tools[i].action);
    }

    m_pc = new QTabWidget(this);
    m_pc->setObjectName(QStringLiteral("pc"));
    // The launch pad is added before the pool is created on the same page control, which keeps it
    // the first tab.
    m_pc->addTab(buildLaunchPad(), QStringLiteral(" 导 航"));
    m_pool = new TabPool(m_pc);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_toolbar);
    lay->addWidget(m_pc, 1);

    // Only stored here; it runs on show, so a caller can still replace it between construction and
    // the first show.
    m_shortcut = [] { DesktopShortcut(QStringLiteral("QMX ERP")); };
}

QWidget* Tfrm_xtdh::buildLaunchPad() {
    m_pad = new QTabWidget;
    m_pad->setObjectName(QStringLiteral("pcPad"));
    for (const PadPage& p : padPages()) {
        const int index = m_pad->addTab(buildPadPage(p.caption), p.caption);
        // A hidden page is still built and keeps its index; only its tab is not shown.
        m_pad->setTabVisible(index, !p.hidden);
        if (p.caption == padFirstPage()) m_pad->setCurrentIndex(index);
    }
    return m_pad;
}

QWidget* Tfrm_xtdh::buildPadPage(const QString& page) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("page_") + page);
    auto* lay = new QVBoxLayout(w);
    auto* buttons = new QHBoxLayout;
    lay->addLayout(buttons);

    QHash<QString, QGroupBox*> groups;
    QHash<QString, int> groupCounts;
    auto groupBox = [&](const QString& title) {
        // A title not seen before inserts a null pointer, and the reference lets the new box be
        // stored straight into the hash. Boxes therefore appear in the order in which their titles
        // first occur among the entries.
        QGroupBox*& g = groups[title];
        if (!g) {
            g = new QGroupBox(title, w);
            // Constructing the grid layout with the box as parent installs it there, which is what
            // the cast on g->layout() further down relies on.
            new QGridLayout(g);
            lay->addWidget(g);
        }
        return g;
    };

    for (const PadEntry& e : padEntries()) {
        if (e.page != page) continue;
        QAbstractButton* b = nullptr;
        if (e.kind == PadKind::Button) {
            auto* tb = padButton(e.caption, padIcon(e, w->style()), w);
            buttons->addWidget(tb);
            b = tb;
        } else {
            QGroupBox* g = groupBox(e.group);
            // Each group counts its own entries, and the count gives the cell: with four columns,
            // the sixth entry has n = 5 and lands in row 1, column 1. Hidden entries are counted
            // too, so they leave a gap.
            const int n = groupCounts[e.group]++;
            if (e.kind == PadKind::Link) b = padLink(e.caption, g);
            else b = padButton(e.caption, padIcon(e, g->style()), g);
            static_cast<QGridLayout*>(g->layout())->addWidget(b, n / kLinkColumns, n % kLinkColumns);
        }
        b->setObjectName(QStringLiteral("pad_") + (e.action.isEmpty() ? e.caption : e.action));
        // An explicit hide persists when the page itself is shown later.
        if (e.hidden) b->setVisible(false);
        if (e.action.isEmpty()) b->setEnabled(false); // a report button without an action
        else bind(b, e.action);
    }
    buttons->addStretch(1);
    lay->addStretch(1);
    return w;
}

// The id is captured by value, since the click comes long after this call has returned. An id the
// main form does not know leaves the button disabled.
void Tfrm_xtdh::bind(QAbstractButton* button, const QString& actionId) {
    connect(button, &QAbstractButton::clicked, this, [this, actionId] { m_main.runAction(actionId); });
    if (QAction* a = m_main.action(actionId)) {
        // The state is copied once now because changed() reports only later changes. Using the
        // button as the connection's context ends the link when the button is destroyed.
        button->setEnabled(a->isEnabled());
        connect(a, &QAction::changed, button, [button, a] { button->setEnabled(a->isEnabled()); });
    } else {
        button->setEnabled(false);
    }
}

bool Tfrm_xtdh::canClose() {
    if (m_pool->inUseCount() == 0) return true;
    prompter().message(QStringLiteral("请关闭打开的窗体"), QStringLiteral("提示"));
    return false;
}

void Tfrm_xtdh::closeEvent(QCloseEvent* event) {
    if (canClose()) event->accept();
    else event->ignore();
}

void Tfrm_xtdh::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // An empty hook is skipped, since calling an empty std::function throws; setting one therefore
    // turns this step off.
    if (m_shortcut) m_shortcut();
}

} // namespace qmx
