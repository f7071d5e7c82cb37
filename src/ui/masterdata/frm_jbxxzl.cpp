// Value list window: kind tree, values grid, value editor.
#include "masterdata/frm_jbxxzl.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "masterdata/refdata.h"
#include "platform/prompter.h"
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qmx {

// Shows the values of one list kind beside a tree of kinds and edits single values. A choice in
// the tree sets m_kind, which new values take, and calls showKind, which sets m_shown and the
// grid's query. The two differ at the start: the default kind is shown while m_kind is still
// empty.
Tfrm_jbxxdj::Tfrm_jbxxdj(const QVariant& key, const QString& kind, QWidget* parent)
    : RecordEditor(key, QStringLiteral("基本资料"), parent) {
    setObjectName(QStringLiteral("frm_jbxxdj"));
    setSavedMessage(refdata_text::saved);
    bind(&TJC_QTLX::SVALUE, QStringLiteral("项目内容："));
    preset([kind](TJC_QTLX& r) { r.ZDLX = kind; });
    setSaveFunction(saveValue);
    loadRecord();
}

Tfrm_jbxxzl::Tfrm_jbxxzl(QWidget* parent)
    : RefListScreen(QStringLiteral("frm_jbxxzl"), QStringLiteral("基本资料"), parent) {
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("tvKinds"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setMinimumWidth(140);
    runFlow([&] {
        for (const QString& k : valueListKinds(currentSession().db)) m_tree->addTopLevelItem(new QTreeWidgetItem({k}));
    });
    // The tree goes to the left of the grid.
    placeBesideGrid(m_tree, Side::Left, 160, 620);

    setColumns({{"ID", "ID", 50}, {"SVALUE", "摘要", 220}, {"ZDLX", "类型", 100}});
    setEditor([this](const QVariant& key) -> EditorDialog* { return new Tfrm_jbxxdj(key, m_kind, this); });
    setDeleteFunction(deleteValue, refdata_text::confirmDelete);
    setModifyAllowed(currentSession().level(Level::ValueLists) >= 2);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        m_kind = item->text(0);
        showKind(m_kind);
    });
    showKind(defaultValueKind());
    grid()->setFocus();
}

void Tfrm_jbxxzl::showKind(const QString& kind) {
    m_shown = kind;
    setQuery(valueListQuery(kind));
    // Until the grid is open only the query is set; after that a change of kind reads the new rows
    // at once.
    if (grid()->isOpen()) refresh();
}

bool Tfrm_jbxxzl::selectKind(const QString& kind) {
    const auto found = m_tree->findItems(kind, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    // Making the item current fires currentItemChanged, and that handler switches the list.
    m_tree->setCurrentItem(found.first());
    return true;
}

void Tfrm_jbxxzl::editRecord() {
    if (grid()->currentRow() < 0) return;
    const QVariant key = grid()->currentKey();
    runFlow([&] {
        std::unique_ptr<EditorDialog> editor(new Tfrm_jbxxdj(key, m_kind, this));
        if (!modifyAllowed()) editor->setReadOnly(true);
        execModal(editor.get());
    });
}

} // namespace qmx
