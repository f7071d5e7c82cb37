// Parameter settings window (参数设置).
#include "app/frm_cssz.h"
#include "framework/screenhooks.h"
#include "app/startup.h"
#include "framework/unsavedchanges.h"
#include "app/paramsettings.h"
#include "platform/decimal.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace qmx {

namespace {
// Lets the clerk edit the stored parameters and writes them back in one go. The constructor builds
// both pages and calls LoadData, which fills them and keeps a snapshot of the shown values in
// m_saved. isModified compares the widgets with that snapshot, and a successful Save renews it.
// reject relies on both to decide whether to ask before closing.
constexpr int kColText = 0;
constexpr int kColCheck = 1;
// Holds the switch's ID on the text item, so Save can match a row to its parameter without showing
// the number.
constexpr int kIdRole = Qt::UserRole + 1;
} // namespace

Tfrm_cssz::Tfrm_cssz(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_cssz"));
    setWindowTitle(QStringLiteral("参数设置"));
    resize(520, 420);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));

    // "其他": the switch list.
    auto* other = new QWidget;
    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("说明"), QStringLiteral("选择")});
    m_grid = new QTableView(other);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Keeps the texts from being edited; the check boxes still react to the mouse, as that does
    // not open an editor.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false); // Tab leaves the grid; arrows move inside it
    m_grid->verticalHeader()->setVisible(true); // row numbers
    m_grid->horizontalHeader()->setSectionResizeMode(kColText, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(kColCheck, QHeaderView::Fixed);
    m_grid->setColumnWidth(kColCheck, 60);
    m_grid->installEventFilter(this);
    auto* otherLay = new QVBoxLayout(other);
    otherLay->addWidget(m_grid);
    m_tabs->addTab(other, QStringLiteral("其他"));

    // "成本核算": costing method and default tax rate.
    auto* costing = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("成本核算"), costing);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto* groupLay = new QVBoxLayout(group);
    // One exclusive group: checking a method unchecks the one before.
    auto* buttons = new QButtonGroup(this);
    for (const QString& name : CostMethodNames()) {
        auto* rb = new QRadioButton(name, group);
        buttons->addButton(rb);
        groupLay->addWidget(rb);
        m_methods << rb;
    }
    // Gives the group a choice from the start, which also stands when loading fails.
    // CostMethodNames() must therefore not be empty.
    m_methods.first()->setChecked(true);
    auto* rateLabel = new QLabel(QStringLiteral("默认税率："), costing);
    m_taxRate = new QLineEdit(costing);
    m_taxRate->setObjectName(QStringLiteral("edtSl"));
    m_taxRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_taxRate->setMaximumWidth(120);
    // Up to three digits and two decimals: "13", "6.5" and "999.99" can be typed, "1000" and
    // "1.234" cannot. Each part is optional, so an empty field passes too.
    m_taxRate->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}(\\.\\d{0,2})?")), m_taxRate));
    // Shown with the box's pattern "0.00" once the entry is done.
    connect(m_taxRate, &QLineEdit::editingFinished, this, [this] {
        // "6.5" becomes "6.50"; text that does not parse stays as typed.
        if (auto d = Decimal::parse(m_taxRate->text())) m_taxRate->setText(d->toString(2));
    });
    rateLabel->setBuddy(m_taxRate);
    auto* rateLay = new QHBoxLayout;
    rateLay->addWidget(rateLabel);
    rateLay->addWidget(m_taxRate);
    rateLay->addStretch();
    auto* costingLay = new QVBoxLayout(costing);
    costingLay->addWidget(group);
    costingLay->addLayout(rateLay);
    costingLay->addStretch();
    m_tabs->addTab(costing, QStringLiteral("成本核算"));
    m_tabs->setCurrentIndex(0);

    m_save = new QPushButton(QStringLiteral("保存"), this);
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    // Without this, Enter in the tax rate field would press a button of the dialog.
    m_save->setAutoDefault(false);
    m_close->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &Tfrm_cssz::Save);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_save);
    bottom->addWidget(m_close);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_tabs);
    lay->addLayout(bottom);

    setTabOrder(m_tabs, m_grid);
    setTabOrder(m_grid, m_methods[0]);
    for (int i = 1; i < m_methods.size(); ++i) setTabOrder(m_methods[i - 1], m_methods[i]);
    setTabOrder(m_methods.last(), m_taxRate);
    setTabOrder(m_taxRate, m_save);
    setTabOrder(m_save, m_close);

    // Comes last because it fills the widgets created above and may disable the save button.
    LoadData();
}

void Tfrm_cssz::LoadData() {
    ParamSettings s;
    try {
        s = LoadParamSettings(currentSession().db);
    } catch (const Error& e) {
        // Without the stored values a save would overwrite them with blanks.
        m_save->setEnabled(false);
        prompter().error(e.message());
        // m_saved is still empty here, so isModified() returns true; reject() tests the save
        // button first and therefore closes without offering to save.
        return;
    }
    for (const ParamSwitch& p : s.switches) {
        auto* text = new QStandardItem(p.SM1);
        text->setData(p.ID, kIdRole);
        text->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto* check = new QStandardItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        check->setCheckState(p.value1 ? Qt::Checked : Qt::Unchecked);
        m_model->appendRow({text, check});
    }
    // Puts the current cell on the first switch, so Space works as soon as the grid has the focus.
    if (m_model->rowCount() > 0) m_grid->setCurrentIndex(m_model->index(0, kColCheck));

    const QString method = s.checkedCostMethod();
    // An exclusive group does not let its checked button be unchecked directly. If the stored
    // method matches no button, the first one therefore stays checked.
    for (QRadioButton* rb : m_methods) rb->setChecked(rb->text() == method);
    // A stored rate that is not a number is shown as it is, so that it can be corrected.
    const auto rate = Decimal::parse(s.taxRate);
    m_taxRate->setText(rate ? rate->toString(2) : s.taxRate);
    // Taken from the widgets after formatting, so a stored "6.5" shown as "6.50" does not count as
    // a change.
    m_saved = shownValues();
}

QStringList Tfrm_cssz::shownValues() const {
    // The order is fixed: method, rate, then one check state per row. Two switches, on and off,
    // add "2" and "0", the values of Qt::Checked and Qt::Unchecked. A new input must be added
    // here, or its changes would go unnoticed on closing.
    QStringList out{checkedCostMethod(), m_taxRate->text()};
    for (int r = 0; r < m_model->rowCount(); ++r)
        out << QString::number(m_model->item(r, kColCheck)->checkState());
    return out;
}

void Tfrm_cssz::reject() {
    // Save is passed along for the clerk who chooses to save first; its result tells whether that
    // worked. The dialog closes only when CloseAfterAsking returns true.
    if (CloseAfterAsking(this, m_save->isEnabled() && isModified(), [this] { return Save(); })) QDialog::reject();
}

QString Tfrm_cssz::checkedCostMethod() const {
    for (QRadioButton* rb : m_methods)
        if (rb->isChecked()) return rb->text();
    return CostMethodNames().first();
}

bool Tfrm_cssz::Save() {
    ParamSettingsChange change;
    change.taxRate = m_taxRate->text();
    change.costMethod = checkedCostMethod();
    // Sends every switch, changed or not, identified by its ID; the description is left empty.
    for (int r = 0; r < m_model->rowCount(); ++r)
        change.switches.push_back({m_model->item(r, kColText)->data(kIdRole).toInt(), QString(),
                                   m_model->item(r, kColCheck)->checkState() == Qt::Checked});
    // On failure m_saved keeps its old values, so the edits still count as unsaved and closing
    // asks again.
    if (!runFlow([&] { SaveParamSettings(currentSession().db, change); })) return false;
    m_saved = shownValues();
    prompter().message(QStringLiteral("保存成功!!!"), QStringLiteral("提示"));
    return true;
}

bool Tfrm_cssz::eventFilter(QObject* watched, QEvent* event) {
    // Space toggles the current row's switch whichever column has the focus.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            const QModelIndex cur = m_grid->currentIndex();
            if (cur.isValid()) {
                QStandardItem* check = m_model->item(cur.row(), kColCheck);
                check->setCheckState(check->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            }
            // Consumed here, because the view toggles a focused check box on Space itself and
            // would undo the change.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qmx
