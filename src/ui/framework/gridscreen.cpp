// Grid screen base: toolbar, grid, status line, field settings on open and close.
#include "framework/gridscreen.h"
#include "framework/gridsettings.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include <QAction>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace qmx {

QVBoxLayout* buildScreenFrame(QDialog* screen, QToolBar** toolBar, QVBoxLayout** top, QWidget* main) {
    *toolBar = new QToolBar;
    (*toolBar)->setToolButtonStyle(Qt::ToolButtonTextOnly);
    *top = new QVBoxLayout;
    (*top)->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(*toolBar);
    layout->addLayout(*top);
    layout->addWidget(main, 1);
    return layout;
}

GridScreen::GridScreen(const QString& screenName, const QString& caption, QWidget* parent)
    : QDialog(parent), m_screenName(screenName) {
    setObjectName(screenName);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    m_grid = new DataGrid;
    m_status = new QLabel;
    buildScreenFrame(this, &m_toolBar, &m_top, m_grid)->addWidget(m_status);

    m_settings = new QAction(QStringLiteral("字段设置"), m_grid);
    connect(m_settings, &QAction::triggered, this, [this] {
        runFlow([&] {
            OpenFieldSettings(m_screenName, m_grid, this);
        });
    });
    m_grid->addAction(m_settings);
    connect(m_grid, &DataGrid::currentRowChanged, this, &GridScreen::updateStatus);
    connect(m_grid, &DataGrid::reloaded, this, &GridScreen::updateStatus);
    resize(800, 520);
}

void GridScreen::setColumns(const QList<GridColumn>& columns) {
    m_grid->setColumns(columns);
    if (!hasDm()) return;
    runFlow([&] {
        RegisterFieldScreen(m_screenName, windowTitle(), m_grid);
        ApplyFieldSettings(m_screenName, currentOperatorName(), m_grid);
    });
}

QAction* GridScreen::addToolAction(const QString& text, std::function<void()> run, const QKeySequence& shortcut) {
    QAction* a = m_toolBar->addAction(text);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    const auto useShortcut = [this, a](const QKeySequence& keys) {
        if (a->shortcut() == keys) return;
        a->setShortcut(keys);
        if (!keys.isEmpty() && !actions().contains(a)) addAction(a);
    };
    if (!shortcut.isEmpty()) {
        useShortcut(shortcut);
    } else {
        // Toolbar buttons take no mnemonics: "编辑.&E" answers to Alt+E through a shortcut, also
        // when the window renames the command later.
        useShortcut(QKeySequence::mnemonic(text));
        connect(a, &QAction::changed, this, [a, useShortcut] { useShortcut(QKeySequence::mnemonic(a->text())); });
    }
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return a;
}

int GridScreen::refresh() {
    // The wait window goes before an error box is shown.
    QString error;
    int rows = -1;
    {
        WaitWindow wait(m_waitText);
        try {
            rows = m_grid->reload();
        } catch (const Error& e) {
            error = e.message();
        }
    }
    if (rows < 0) prompter().error(error);
    return rows;
}

void GridScreen::printGrid() {
    // The hook is optional; when none is set, nothing happens.
    if (const auto& print = screenHooks().printGrid) print(m_grid, windowTitle());
}

void GridScreen::exportGrid() {
    if (const auto& write = screenHooks().exportGrid) write(m_grid);
}

void GridScreen::updateStatus() { m_status->setText(m_grid->recPosText()); }

void GridScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Lets a screen that is shown again save its settings at the next close. Rows already loaded
    // are kept, as only a grid that is not open is refreshed.
    m_closed = false;
    if (!m_grid->isOpen()) refresh();
}

void GridScreen::done(int result) {
    if (!m_closed && hasDm()) {
        m_closed = true;
        runFlow([&] {
            SaveFieldSettings(m_screenName, m_grid);
        });
    }
    QDialog::done(result);
}

void GridScreen::placeBesideGrid(QWidget* side, Side where, int sideWidth, int gridWidth) {
    auto* box = static_cast<QVBoxLayout*>(layout());
    // Taken before the splitter adopts the grid, because that removes the grid from this layout
    // and its position would be lost.
    const int at = box->indexOf(grid());
    auto* split = new QSplitter(Qt::Horizontal);
    const bool left = where == Side::Left;
    split->addWidget(left ? side : grid());
    split->addWidget(left ? grid() : side);
    // Only the grid's side grows when the window is widened.
    split->setStretchFactor(left ? 1 : 0, 1);
    split->setSizes(left ? QList<int>{sideWidth, gridWidth} : QList<int>{gridWidth, sideWidth});
    box->insertWidget(at, split, 1);
}

} // namespace qmx
