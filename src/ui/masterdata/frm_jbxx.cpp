// Value picker.
#include "masterdata/frm_jbxx.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "masterdata/refdata.h"
#include "platform/tdm.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace qmx {

// Lets the user pick one value of a list kind by searching for part of its text. The text field,
// the button and pick all go through search, which rebuilds the query from the current text and
// reads the rows again. Choosing closes the dialog with OK, after which chosenValue and chosenId
// read the grid's current row.
Tfrm_jbxx::Tfrm_jbxx(const QString& kind, QWidget* parent) : GridScreen(QStringLiteral("frm_jbxx"), kind, parent) {
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("edContent"));
    m_find = new QPushButton(QStringLiteral("查询"));
    // Keeps Enter from pressing this button through the dialog's auto-default handling; Enter in
    // the text field is dealt with in eventFilter.
    m_find->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("内容：")));
    row->addWidget(m_text, 1);
    row->addWidget(m_find);
    topArea()->addLayout(row);
    addToolAction(QStringLiteral("选中"), [this] { choose(); });
    addToolAction(QStringLiteral("关闭"), [this] { reject(); });
    setKeyField(QStringLiteral("ID"));
    setColumns({{"SVALUE", "内容", 240}});
    connect(m_find, &QPushButton::clicked, this, &Tfrm_jbxx::search);
    connect(grid(), &DataGrid::rowActivated, this, &Tfrm_jbxx::choose);
    m_text->installEventFilter(this);
    setSearch();
    resize(360, 420);
    m_text->setFocus();
}

void Tfrm_jbxx::setSearch() {
    setQuery(valueSearchQuery(currentSession().db.dialect(), windowTitle(), m_text->text()));
}

int Tfrm_jbxx::search() {
    setSearch();
    return refresh();
}

void Tfrm_jbxx::choose() {
    if (grid()->currentRow() >= 0) accept();
}

QString Tfrm_jbxx::chosenValue() const { return grid()->currentValue(QStringLiteral("SVALUE")).toString(); }

int Tfrm_jbxx::chosenId() const { return grid()->currentKey().toInt(); }

// An empty optional stands for a closed picker, which keeps it apart from a chosen value that is
// itself empty.
std::optional<QString> Tfrm_jbxx::pick(const QString& kind, const QString& text, QWidget* parent) {
    Tfrm_jbxx w(kind, parent);
    w.m_text->setText(text);
    w.search();
    if (execModal(&w) != QDialog::Accepted) return std::nullopt;
    return w.chosenValue();
}

// Enter in the text field searches and moves to the rows found.
bool Tfrm_jbxx::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Focus moves only when rows were found; otherwise it stays in the text field, ready
            // for another try.
            if (search() > 0) grid()->setFocus();
            return true;
        }
    }
    return GridScreen::eventFilter(watched, event);
}

} // namespace qmx
