// Data check window (数据修复).
#include "app/frm_sjxf.h"
#include "app/datacheck.h"
#include "app/maintenance.h"
#include "app/startup.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qmx {

namespace {
// Runs the ticked data checks, lists their differences and lets an administrator repair the
// classes found. The constructor fills the list of checks from DataChecks and keeps each id under
// kIdRole beside the visible caption. Check sends the ticked ids to RunDataCheck and stores the id
// of each difference in its table row. Repair takes its ids from those rows, not from the ticks,
// so a check has to come first; after a successful repair it runs Check again.
constexpr int kIdRole = Qt::UserRole + 1;
const QString kRepairAsk = QStringLiteral("修复将按单据重写所选项目。先把当前数据备份到\n%1\n是否继续？");
const QString kRepairDone = QStringLiteral("修复完成！修复前的数据已备份到\n%1");
const QString kAllAgree = QStringLiteral("数据全部一致");
const QString kWaitText = QStringLiteral("正在处理，请稍候");
} // namespace

Tfrm_sjxf::Tfrm_sjxf(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_sjxf"));
    setWindowTitle(QStringLiteral("数据修复"));
    m_classes = new QListWidget(this);
    m_classes->setObjectName(QStringLiteral("lstClasses"));
    for (const auto& c : DataChecks()) {
        auto* item = new QListWidgetItem(c->caption(), m_classes);
        item->setData(kIdRole, c->id());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // Leaves room for one row more than there are checks, plus 8 pixels: six checks of 20 pixels
    // give 7 * 20 + 8 = 148. The remaining height goes to the table of differences.
    m_classes->setMaximumHeight(m_classes->sizeHintForRow(0) * (m_classes->count() + 1) + 8);

    m_list = new QTableWidget(0, 2, this);
    m_list->setObjectName(QStringLiteral("grdDiff"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("差异")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 120);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));

    m_check = new QPushButton(QStringLiteral("检查"), this);
    m_check->setDefault(true);
    m_repair = new QPushButton(QStringLiteral("修复"), this);
    // Stays off until Check has found something to repair.
    m_repair->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    connect(m_check, &QPushButton::clicked, this, &Tfrm_sjxf::Check);
    connect(m_repair, &QPushButton::clicked, this, &Tfrm_sjxf::Repair);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_summary, 1);
    buttons->addWidget(m_check);
    buttons->addWidget(m_repair);
    buttons->addWidget(m_close);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("检查项目："), this));
    lay->addWidget(m_classes);
    lay->addWidget(m_list, 1);
    lay->addLayout(buttons);
    resize(760, 480);
}

// Collects the ids of the ticked checks in list order; the result is empty when nothing is ticked.
QStringList Tfrm_sjxf::chosen() const {
    QStringList ids;
    for (int i = 0; i < m_classes->count(); ++i)
        if (m_classes->item(i)->checkState() == Qt::Checked) ids << m_classes->item(i)->data(kIdRole).toString();
    return ids;
}

void Tfrm_sjxf::Check() {
    const QStringList ids = chosen();
    QHash<QString, QString> captions;
    for (const auto& c : DataChecks()) captions.insert(c->id(), c->caption());
    QList<DataDifference> diff;
    try {
        // The wait window is destroyed when the try block is left, also by an exception, so it is
        // gone before the error message appears.
        WaitWindow wait(kWaitText);
        diff = ids.isEmpty() ? QList<DataDifference>() : RunDataCheck(currentSession().db, ids);
    } catch (const Error& e) {
        prompter().error(e.message());
        return;
    }
    // Cleared only after the check has succeeded: an error leaves the earlier rows, the summary
    // and the repair button as they were.
    m_list->setRowCount(0);
    for (const DataDifference& d : diff) {
        const int r = m_list->rowCount();
        m_list->insertRow(r);
        // An id without a known caption is shown as the id itself.
        auto* what = new QTableWidgetItem(captions.value(d.check, d.check));
        // Repair reads this id back; the visible caption would not do for RepairData.
        what->setData(kIdRole, d.check);
        m_list->setItem(r, 0, what);
        m_list->setItem(r, 1, new QTableWidgetItem(d.text));
    }
    m_list->resizeColumnToContents(0);
    m_summary->setText(diff.isEmpty() ? kAllAgree : QStringLiteral("共 %1 处差异").arg(diff.size()));
    // Only what was found can be repaired, and only by the administrator.
    m_repair->setEnabled(!diff.isEmpty() && currentSession().isAdmin());
}

void Tfrm_sjxf::Repair() {
    const Session s = currentSession();
    // Repair is a public slot and can be called without the button, so the right is checked here
    // too, before anything is asked or written.
    if (!s.isAdmin()) {
        prompter().message(QStringLiteral("无此权限"), QStringLiteral("提示"));
        return;
    }
    // The classes whose differences are listed.
    QStringList ids;
    // A class can fill many rows but is passed on once, in order of first appearance: rows a, b, a
    // give a, b. Ticks changed since the last check have no effect here.
    for (int r = 0; r < m_list->rowCount(); ++r) {
        const QString id = m_list->item(r, 0)->data(kIdRole).toString();
        if (!ids.contains(id)) ids << id;
    }
    if (ids.isEmpty()) return;
    // Worked out once, so that the question and RepairData use the same path even if the user
    // takes a while to answer. The closing message shows the path RepairData returns.
    const QString backup = DefaultBackupPath(s.db.config(), QDateTime::currentDateTime());
    if (!prompter().confirm(kRepairAsk.arg(backup), QStringLiteral("提示"))) return;
    QString made;
    try {
        WaitWindow wait(kWaitText);
        made = RepairData(s, ids, backup);
    } catch (const Error& e) {
        prompter().error(e.message());
        return;
    }
    prompter().message(kRepairDone.arg(made), QStringLiteral("提示"));
    // Reads the differences again with the ticks as they are now, so the list and the repair
    // button show what is left.
    Check();
}

} // namespace qmx
