// List screen base (资料列表): a query shown in a DataGrid with the toolbar 新增/修改/删除/刷新/
// 查找/打印/导出/关闭, an editor dialog for one row, and deletion through a record.
#pragma once
#include "framework/editordialog.h"
#include "framework/gridscreen.h"
#include "platform/errors.h"
#include <QAction>

namespace qmx {

class ListScreen : public GridScreen {
    Q_OBJECT
public:
    enum Action { Add, Edit, Delete, Refresh, Find, Print, Export, Close };

    ListScreen(const QString& screenName, const QString& caption, QWidget* parent = nullptr);

    QAction* action(Action a) const { return m_actions[a]; }

    // Without the right to modify, 新增 and 删除 show the refusal and stop; 修改 opens the editor
    // read-only.
    void setModifyAllowed(bool allowed, const QString& refusal = QStringLiteral("无此权限"));
    bool modifyAllowed() const { return m_modifyAllowed; }

    // The toolbar's flows; Insert, Enter (or double click) and Delete on the grid call them too.
    // 新增: the editor on a new row; after OK the list is read again and moves to the new row.
    virtual void addRecord();
    // 修改 (needs a row): the editor on the current row; after OK the list is read again and
    // stays on the row.
    virtual void editRecord();
    // 删除 (needs a row): asks, deletes in one transaction, says so; the row leaves the list.
    virtual void deleteRecord();
    // 查找: the title dialog on the current column.
    virtual void find();

protected:
    using EditorFactory = std::function<EditorDialog*(const QVariant& key)>;
    // The editor window for a key (an invalid key: a new row). Its parent should be this screen.
    void setEditor(EditorFactory factory);
    template <class E> void setEditor() {
        setEditor([this](const QVariant& key) -> EditorDialog* { return new E(key, this); });
    }
    // Deletes the row with this key inside the screen's transaction; raises qmx::Error to refuse,
    // RowGone when the row no longer exists (the list is then read again).
    using Deleter = std::function<void(Tdm& db, const QVariant& key)>;
    class RowGone : public BusinessError {
    public:
        RowGone() : BusinessError(rowGoneText()) {}
    };
    void setDeleter(Deleter deleter, const QString& question = QStringLiteral("删除当前记录吗"),
                    const QString& done = QStringLiteral("删除成功"));
    // Deletes through the record R (its CheckBeforeDelete / AfterDelete run).
    template <class R> void setDeleteRecord(const QString& question = QStringLiteral("删除当前记录吗"),
                                            const QString& done = QStringLiteral("删除成功")) {
        setDeleter([](Tdm& db, const QVariant& key) {
            R r(db);
            r.Load(key);
            if (!r.found()) throw RowGone();
            r.Delete();
        }, question, done);
    }
    // Message for 修改/删除 on an empty list (e.g. "没有要编辑的单据"); empty: nothing is said.
    void setNoRowMessage(const QString& text) { m_noRow = text; }

    // Runs an editor modally (through execModal); after OK reads the list again and moves to
    // the saved row. True when the editor saved.
    bool runEditor(EditorDialog* editor);

private:
    // The current row's key; invalid (after the message) when there is no row.
    QVariant currentRowKey();

    QAction* m_actions[Close + 1] = {};
    EditorFactory m_editor;
    Deleter m_deleter;
    QString m_question;
    QString m_deleted;
    QString m_noRow;
    QString m_refusal;
    bool m_modifyAllowed = true;
};

} // namespace qmx
