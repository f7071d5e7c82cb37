// Order templates window, its editors and the chooser for sales orders.
#include "ordertemplates/frm_cpmk.h"
#include "app/kortool.h"
#include "app/startup.h"
#include "framework/datagrid.h"
#include "framework/screenhooks.h"
#include "masterdata/dwinfo.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "app/actions.h"
#include "units/pickunit.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qmx {

namespace {

// Lets the user keep order templates with their goods lines and pick one for a sales order. One
// grid holds the templates, the other the lines of the current one, so a change of row on the left
// reloads the right. Edits run in modal editors, and an accepted one reloads its grid on the saved
// key. Both editors keep the picked customer or goods key in a member beside the bound fields and
// copy it into the record on saving. Choosing accepts the window, and the caller then reads the
// lines of the template that is still current.
const QString kCaption = QStringLiteral("提示");
const QString kConfirmDelete = QStringLiteral("删除当前记录吗");
const QString kDeleted = QStringLiteral("删除成功");

} // namespace

Tfrm_dybzdj::Tfrm_dybzdj(const QVariant& key, QWidget* parent)
    : RecordEditor(key, QStringLiteral("调用模板类别"), parent) {
    setObjectName(QStringLiteral("frm_dybzdj"));
    bind(&TJC_CP::DJRQ, QStringLiteral("登记日期："));
    bind(&TJC_CP::BZ, QStringLiteral("备注："));
    bind(&TJC_CP::ZDY, QStringLiteral("制单员："));
    m_unitName = shownOnly();
    m_unitName->setObjectName(QStringLiteral("dw_mc"));
    QToolButton* pick = nullptr;
    addField(QStringLiteral("dwid"), QStringLiteral("单位名称："), withPickButton(m_unitName, &pick));
    connect(pick, &QToolButton::clicked, this, [this] {
        // A key of 0 means nothing was picked, and the present customer stays.
        if (const int key = PickUnit(this, kUnitCustomer)) setUnit(key);
    });
    setSaveFunction([this](Tdm& db, TJC_CP& r) {
        // The customer is not a bound field, so its key has to be put into the record before the
        // save.
        r.dwid = m_unit;
        saveRecord(db, r);
    });
    loadRecord();
    // Must follow loadRecord, because the customer key comes from the loaded record.
    setUnit(record().dwid.get());
}

void Tfrm_dybzdj::setUnit(int unitKey) {
    m_unit = unitKey;
    runFlow([&] {
        m_unitName->setText(unitKey > 0 ? OrderTemplateUnitName(database(), unitKey) : QString());
    });
}

Tfrm_dymk::Tfrm_dymk(const QVariant& key, QWidget* parent) : RecordEditor(key, QStringLiteral("frm_dymk"), parent) {
    setObjectName(QStringLiteral("frm_dymk"));
    m_goods = new GoodsFields(this, [this](const QString& c, const QString& l, QWidget* w) { addField(c, l, w); });
    connect(m_goods, &GoodsFields::chosen, this, &Tfrm_dymk::setGoods);
    bind(&TJC_CPSUB::SL, QStringLiteral("数量："));
    bind(&TJC_CPSUB::DJ, QStringLiteral("单价："));
    bind(&TJC_CPSUB::BZ, QStringLiteral("备注："));
    setSaveFunction([this](Tdm& db, TJC_CPSUB& r) {
        r.WPID = m_goods->goods();
        saveRecord(db, r);
    });
    loadRecord();
    m_goods->show(database(), record().WPID.get());
}

int Tfrm_dymk::goods() const { return m_goods->goods(); }
QLineEdit* Tfrm_dymk::goodsNoEdit() const { return m_goods->numberBox(); }

void Tfrm_dymk::setGoods(int goodsKey) {
    m_goods->show(database(), goodsKey);
    if (auto* qty = qobject_cast<QLineEdit*>(fieldWidget(QStringLiteral("SL")))) qty->setText(QStringLiteral("1"));
}

Tfrm_cpmk::Tfrm_cpmk(QWidget* parent, int unitKey) : QDialog(parent), m_unit(unitKey), m_fixedUnit(unitKey > 0) {
    setObjectName(QStringLiteral("frm_cpmk"));
    setWindowTitle(QStringLiteral("调用模板"));
    resize(1000, 560);
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QStringLiteral("选择"), this, &Tfrm_cpmk::choose);
    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("新增"), this, &Tfrm_cpmk::addTemplate);
    m_menu->addAction(QStringLiteral("修改"), this, &Tfrm_cpmk::editTemplate);
    m_menu->addAction(QStringLiteral("删除"), this, &Tfrm_cpmk::deleteTemplate);
    auto* kinds = new QToolButton;
    kinds->setText(QStringLiteral("类别"));
    kinds->setMenu(m_menu);
    kinds->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(kinds);
    bar->addAction(QStringLiteral("新增.&A"), this, &Tfrm_cpmk::addLine);
    bar->addAction(QStringLiteral("编辑.&E"), this, &Tfrm_cpmk::editLine);
    bar->addAction(QStringLiteral("删除"), this, &Tfrm_cpmk::deleteLine);
    bar->addAction(QStringLiteral("返回"), this, &QDialog::reject);
    layout->addWidget(bar);

    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("单位名称：")));
    m_unitName = new QLineEdit;
    m_unitName->setObjectName(QStringLiteral("edt_dwmc"));
    find->addWidget(m_unitName, 1);
    m_search = new QPushButton(QStringLiteral("查询"));
    find->addWidget(m_search);
    layout->addLayout(find);
    connect(m_search, &QPushButton::clicked, this, &Tfrm_cpmk::search);
    connect(m_unitName, &QLineEdit::returnPressed, this, &Tfrm_cpmk::search);

    auto* split = new QSplitter(Qt::Horizontal);
    m_templates = new DataGrid;
    m_templates->setObjectName(QStringLiteral("grd_templates"));
    m_templates->setKeyField(QStringLiteral("ID"));
    m_templates->setColumns({{"dw_mc", "单位名称", 160}, {"DJRQ", "登记日期", 90}, {"BZ", "备注", 160}, {"ZDY", "制单员", 70}});
    m_templates->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_templates, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_menu->popup(m_templates->viewport()->mapToGlobal(p)); });
    connect(m_templates, &DataGrid::currentRowChanged, this, [this] { showLines(); });
    connect(m_templates, &DataGrid::rowActivated, this, &Tfrm_cpmk::choose);
    split->addWidget(m_templates);
    m_lines = new DataGrid;
    m_lines->setObjectName(QStringLiteral("grd_lines"));
    m_lines->setKeyField(QStringLiteral("ID"));
    m_lines->setColumns({{"wp_no", "物品编号", 90}, {"wp_mc", "物品名称", 150}, {"wp_xh", "型号", 80},
                         {"wp_gg", "规格", 80}, {"wp_jldw", "计量单位", 60},
                         {.field = "SL", .caption = "数量", .width = 70, .format = "0.00"},
                         {.field = "DJ", .caption = "单价", .width = 70, .format = "0.00"}, {"BZ", "备注", 120}});
    connect(m_lines, &DataGrid::rowActivated, this, &Tfrm_cpmk::editLine);
    split->addWidget(m_lines);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    if (m_fixedUnit) {
        // A customer's own templates only: the box shows whose and cannot change it.
        m_unitName->setText(OrderTemplateUnitName(currentSession().db, m_unit));
        m_unitName->setReadOnly(true);
        m_search->setEnabled(false);
    }
    showTemplates();
}

void Tfrm_cpmk::search() {
    if (!m_fixedUnit) {
        const QString text = m_unitName->text().trimmed();
        if (text.isEmpty()) {
            m_unit = 0;
        } else {
            const int key = TakeOrPickUnit(this, kUnitCustomer, text);
            if (key == 0) return;
            m_unit = key;
            runFlow([&] {
                m_unitName->setText(OrderTemplateUnitName(currentSession().db, key));
            });
        }
    }
    showTemplates();
}

void Tfrm_cpmk::showTemplates(int keepKey) {
    runFlow([&] {
        m_templates->setQuery(orderTemplateListQuery(m_unit));
        m_templates->reload();
        if (keepKey) m_templates->locateKey(keepKey);
        if (m_templates->currentRow() < 0 && m_templates->rowCount() > 0) m_templates->setCurrentRow(0);
    });
    showLines();
}

void Tfrm_cpmk::showLines(int keepKey) {
    runFlow([&] {
        m_lines->setQuery(orderTemplateLineQuery(chosenTemplate()));
        m_lines->reload();
        if (keepKey) m_lines->locateKey(keepKey);
    });
}

int Tfrm_cpmk::chosenTemplate() const {
    // The row is tested first, so the grid's key is read only when there is a current row.
    return m_templates->currentRow() < 0 ? 0 : m_templates->currentKey().toInt();
}

void Tfrm_cpmk::choose() {
    if (chosenTemplate() == 0) return;
    accept();
}

bool Tfrm_cpmk::runEditor(EditorDialog* editor) {
    // Takes over the editor, so it is destroyed on return and also when an exception passes.
    // Callers must not use the pointer afterwards.
    std::unique_ptr<EditorDialog> owned(editor);
    return execModal(editor) == QDialog::Accepted;
}

void Tfrm_cpmk::addTemplate() {
    try {
        const Session s = currentSession();
        auto* e = new Tfrm_dybzdj(QVariant(), this);
        // The date comes from the server, so a wrong clock on the workstation does not enter the
        // record.
        const QDate today = s.tool.ServerDate();
        const QString maker = s.operatorName();
        e->preset([today, maker](TJC_CP& r) {
            r.DJRQ = today;
            r.ZDY = maker;
        });
        // While the list is filtered, a new template starts with that customer; the picker in the
        // editor can still change it.
        if (m_unit > 0) e->setUnit(m_unit);
        // Owned here and not run through runEditor, because savedKey has to be read after the
        // dialog closes and before the editor is destroyed.
        std::unique_ptr<EditorDialog> owned(e);
        if (execModal(e) == QDialog::Accepted) showTemplates(e->savedKey().toInt());
    } catch (const Error& ex) {
        prompter().error(ex.message());
    }
}

void Tfrm_cpmk::editTemplate() {
    const int key = chosenTemplate();
    if (!key) return;
    try {
        auto* e = new Tfrm_dybzdj(key, this);
        // The key is known beforehand, so nothing is needed from the editor once runEditor has
        // destroyed it.
        if (runEditor(e)) showTemplates(key);
    } catch (const Error& ex) {
        prompter().error(ex.message());
    }
}

void Tfrm_cpmk::deleteTemplate() {
    const int key = chosenTemplate();
    if (!key || !prompter().confirm(kConfirmDelete, kCaption)) return;
    if (!runFlow([&] {
        deleteOrderTemplate(currentSession().db, key);
    }))
        return;
    prompter().message(kDeleted, kCaption);
    showTemplates();
}

void Tfrm_cpmk::addLine() {
    const int tpl = chosenTemplate();
    if (!tpl) return;
    try {
        auto* e = new Tfrm_dymk(QVariant(), this);
        // Ties the new line to the template that was current when the action began.
        e->preset([tpl](TJC_CPSUB& r) { r.FID = tpl; });
        // Kept alive past the dialog for savedKey, as in addTemplate.
        std::unique_ptr<EditorDialog> owned(e);
        if (execModal(e) == QDialog::Accepted) showLines(e->savedKey().toInt());
    } catch (const Error& ex) {
        prompter().error(ex.message());
    }
}

void Tfrm_cpmk::editLine() {
    // Also reached by activating a row of the lines grid. Both grids need a current row, because
    // the key below is read without a further test.
    if (!chosenTemplate() || m_lines->currentRow() < 0) return;
    const int key = m_lines->currentKey().toInt();
    try {
        if (runEditor(new Tfrm_dymk(key, this))) showLines(key);
    } catch (const Error& ex) {
        prompter().error(ex.message());
    }
}

void Tfrm_cpmk::deleteLine() {
    if (!chosenTemplate() || m_lines->currentRow() < 0) return;
    const int key = m_lines->currentKey().toInt();
    if (!prompter().confirm(kConfirmDelete, kCaption)) return;
    if (!runFlow([&] {
        deleteOrderTemplateLine(currentSession().db, key);
    }))
        return;
    prompter().message(kDeleted, kCaption);
    showLines();
}

QList<OrderTemplateLine> ChooseOrderTemplate(QWidget* parent, int unitKey) {
    if (unitKey <= 0) return {};
    try {
        Tfrm_cpmk w(parent, unitKey);
        if (execModal(&w) != QDialog::Accepted) return {};
        return OrderTemplateLines(currentSession().db, w.chosenTemplate());
    } catch (const Error& e) {
        prompter().error(e.message());
        return {};
    }
}

QMX_ACTION_WINDOW("act_dymb", windowOf<Tfrm_cpmk>());

} // namespace qmx
