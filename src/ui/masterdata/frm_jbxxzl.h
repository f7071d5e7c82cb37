// Value lists (基本资料): the window Tfrm_jbxxzl with the tree of list kinds beside the values
// of the chosen kind, and the editor Tfrm_jbxxdj ("基本资料").
#pragma once
#include "masterdata/jc_qtlx.h"
#include "masterdata/refscreen.h"

class QTreeWidget;

namespace qmx {

// Editor of one value ("项目内容："). A new value takes the kind given here; a stored one
// keeps its kind.
class Tfrm_jbxxdj : public RecordEditor<TJC_QTLX> {
    Q_OBJECT
public:
    // kind: the list kind for a new value; empty takes the default kind ("计量单位").
    Tfrm_jbxxdj(const QVariant& key, const QString& kind, QWidget* parent = nullptr);

    // The kind of the value: the stored one, or for a new value the one given.
    QString kind() const { return record().ZDLX.get(); }
};

// Modal window "基本资料", opened with the value-list level above 0 (below 2 read-only). It
// opens on the default kind's values with no kind chosen in the tree; choosing a kind shows its
// values, and new values take it.
class Tfrm_jbxxzl : public RefListScreen {
    Q_OBJECT
public:
    explicit Tfrm_jbxxzl(QWidget* parent = nullptr);

    QTreeWidget* kindTree() const { return m_tree; }
    // The kind chosen in the tree; empty before any is chosen.
    const QString& selectedKind() const { return m_kind; }
    // The kind whose values the list shows.
    const QString& shownKind() const { return m_shown; }
    // Chooses the kind in the tree (as a click on it would); false when the tree lacks it.
    bool selectKind(const QString& kind);

    // After an edit the list is not read again (unlike after an add).
    void editRecord() override;

private:
    void showKind(const QString& kind);

    QTreeWidget* m_tree;
    QString m_kind;
    QString m_shown;
};

} // namespace qmx
