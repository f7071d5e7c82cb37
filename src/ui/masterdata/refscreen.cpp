// Reference-table list and editor bases.
#include "masterdata/refscreen.h"
#include "masterdata/refdata.h"

namespace qmx {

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
        if (!remove(db, key.toInt())) throw RowGone();
    }, question, refdata_text::deleted);
}

RefEditor::RefEditor(const QVariant& key, const QString& caption, QWidget* parent)
    : EditorDialog(key, caption, parent) {
    setSavedMessage(refdata_text::saved);
}

QLineEdit* RefEditor::addText(const QString& column, const QString& label, int maxLength) {
    auto* w = new QLineEdit;
    if (maxLength > 0) w->setMaxLength(maxLength);
    addField(column, label, w);
    return w;
}

void RefEditor::rowGone() { Fail(QStringLiteral("此记录已经不存在")); }

void RefEditor::store(const std::function<int()>& add, const std::function<bool(int)>& edit) {
    if (isNew()) {
        setSavedKey(add());
        return;
    }
    if (!edit(key().toInt())) rowGone();
    setSavedKey(key());
}

} // namespace qmx
