// Warehouse list and editor.
#include "masterdata/frm_ckinfo.h"
#include "app/rights.h"
#include "app/startup.h"
#include "masterdata/jc_ckinfo.h"
#include "masterdata/refdata.h"
#include "platform/prompter.h"
#include <QCheckBox>
#include <QToolBar>

namespace qmx {

Tfrm_ckdj::Tfrm_ckdj(const QVariant& key, QWidget* parent)
    : RefEditor(key, QStringLiteral("仓库资料登记"), parent) {
    setObjectName(QStringLiteral("frm_ckdj"));
    m_id = addText(QStringLiteral("ID"), QStringLiteral("ID："));
    m_id->setReadOnly(true);
    m_id->setFocusPolicy(Qt::NoFocus);
    m_no = addText(QStringLiteral("CK_NO"), QStringLiteral("仓库编号："), 5);
    m_name = addText(QStringLiteral("CK_MC"), QStringLiteral("仓库名称："), 50);
    m_remark = addText(QStringLiteral("CK_BZ"), QStringLiteral("备    注："), 50);
    m_counted = new QCheckBox(QStringLiteral("计算仓"));
    addField(QStringLiteral("ck_jsf"), QString(), m_counted);
    if (isNew()) return;
    TJC_CKINFO r(database());
    r.Load(key);
    if (!r.found()) rowGone();
    m_id->setText(QString::number(r.ID.get()));
    m_no->setText(r.CK_NO.get());
    m_name->setText(r.CK_MC.get());
    m_remark->setText(r.CK_BZ.get());
    m_counted->setChecked(r.ck_jsf.get());
}

void Tfrm_ckdj::saveRecord() {
    const WarehouseValues v{m_no->text(), m_name->text(), m_remark->text(), m_counted->isChecked()};
    Tdm& db = database();
    store([&] { return addWarehouse(db, v); }, [&](int id) { return editWarehouse(db, id, v); });
}

Tfrm_ckinfo::Tfrm_ckinfo(QWidget* parent)
    : RefListScreen(QStringLiteral("frm_ckinfo"), QStringLiteral("仓库资料"), parent),
      m_level(currentSession().level(Level::Warehouses)) {
    setListQuery(warehouseListQuery());
    setColumns({{"ID", "ID", 50},
                {"CK_NO", "仓库编号", 80},
                {"CK_MC", "仓库名称", 160},
                {"CK_BZ", "备注", 200},
                {.field = "ck_jsf", .caption = "计算否", .width = 60, .check = true}});
    setEditor([this](const QVariant& key) -> EditorDialog* {
        auto* e = new Tfrm_ckdj(key, this);
        if (!canModify()) e->setReadOnly(true);
        return e;
    });
    setDeleteFunction(deleteWarehouse, refdata_text::confirmDeleteWarehouse);
}

void Tfrm_ckinfo::deleteRecord() {
    if (!canModify()) {
        prompter().message(refdata_text::noRightToDelete, refdata_text::caption);
        return;
    }
    RefListScreen::deleteRecord();
}

void Tfrm_ckinfo::enableChoose() {
    QAction* a = new QAction(QStringLiteral("选择"), this);
    a->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    toolBar()->insertAction(action(Add), a);
    connect(a, &QAction::triggered, this, &Tfrm_ckinfo::choose);
}

void Tfrm_ckinfo::choose() {
    if (grid()->rowCount() > 0) accept();
}

int Tfrm_ckinfo::chosenId() const { return grid()->currentKey().toInt(); }

} // namespace qmx
