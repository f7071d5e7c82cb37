// Reference-table list base.
#include "masterdata/refscreen.h"
#include "masterdata/refdata.h"

namespace qmx {

// Gives the reference-table lists their shared button captions, shortcuts and key column, and
// adapts a delete function that returns a bool to the deleter of the list base.
RefListScreen::RefListScreen(const QString& screenName, const QString& caption, QWidget* parent)
    : ListScreen(screenName, caption, parent) {
    // The buttons of these windows, with Alt+letter as on their captions.
    action(Add)->setText(QStringLiteral("新增.&A"));
    action(Add)->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::ALT | Qt::Key_A)});
    action(Edit)->setText(QStringLiteral("编辑.&E"));
    action(Edit)->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_E), QKeySequence(Qt::ALT | Qt::Key_E)});
    action(Close)->setText(QStringLiteral("返回"));
    setKeyField(QStringLiteral("ID"));
}

void RefListScreen::setDeleteFunction(std::function<bool(Tdm&, int)> remove, const QString& question) {
    setDeleter([remove = std::move(remove)](Tdm& db, const QVariant& key) {
        // A false result leaves as a RowGone exception, so returning normally stands for a delete
        // that found its row.
        if (!remove(db, key.toInt())) throw RowGone();
    }, question, refdata_text::deleted);
}

} // namespace qmx
