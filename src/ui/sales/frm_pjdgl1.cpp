// Quotation list window.
#include "sales/frm_pjdgl1.h"
#include "app/actions.h"
#include "app/kortool.h"
#include "app/opendocument.h"
#include "app/rights.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "platform/prompter.h"
#include "sales/frm_pjdgl.h"
#include "sales/quotations.h"
#include <QDateEdit>
#include <QLineEdit>

namespace qmx {

QMX_ACTION_WINDOW("act_bjdgl", windowOf<Tfrm_pjdgl1>());

namespace {
const QString kCaption = QStringLiteral("提示");
}

Tfrm_pjdgl1::Tfrm_pjdgl1(QWidget* parent) : ReportScreen(QStringLiteral("frm_pjdgl1"), QStringLiteral("报价单管理"), parent) {
    const QDate today = windowServerDate();
    m_from = addDateFilter(QStringLiteral("日期："), MonthStartOf(today));
    m_to = addDateFilter(QStringLiteral("到"), today);
    m_unit = addTextFilter(QStringLiteral("单位名称："));
    action(Close)->setText(QStringLiteral("退出.&Q"));
    const struct {
        const char* text;
        void (Tfrm_pjdgl1::*run)();
    } commands[] = {{"新增.&A", &Tfrm_pjdgl1::addQuotation},
                    {"编辑.&E", &Tfrm_pjdgl1::editQuotation},
                    {"删除", &Tfrm_pjdgl1::deleteQuotation},
                    {"生成销售订单", &Tfrm_pjdgl1::convert}};
    for (const auto& c : commands) {
        QAction* a = addToolAction(QString::fromUtf8(c.text), [this, run = c.run] { (this->*run)(); });
        toolBar()->insertAction(action(Print), a);
    }
    setColumns({{"djrq", "单据日期", 90},
                {"djbh", "单据编号", 130},
                {"dw_no", "单位编号", 90},
                {"dw_mc", "单位名称", 160},
                {"dw_lxr", "联系人", 80},
                {"dw_lxdh", "联系电话", 110},
                {"bz", "备注", 200}});
    setKeyField(QStringLiteral("id"));
    setQuery([this] { return QuotationListQuery(currentSession(), m_from->date(), m_to->date(), m_unit->text()); });
    connect(grid(), &DataGrid::rowActivated, this, [this] { editQuotation(); });
    resize(1000, 560);
    refresh();
}

int Tfrm_pjdgl1::currentId() const {
    const int row = grid()->currentRow();
    return row < 0 ? 0 : grid()->value(row, QStringLiteral("id")).toInt();
}

void Tfrm_pjdgl1::runQuotationWindow(Tfrm_pjdgl& w) {
    w.setOpenedModally(true);
    if (execModal(&w) != QDialog::Accepted) return;
    refresh();
    if (w.isStored()) grid()->locateKey(w.documentId());
}

void Tfrm_pjdgl1::addQuotation() {
    Tfrm_pjdgl w(this);
    w.startNew();
    runQuotationWindow(w);
}

void Tfrm_pjdgl1::editQuotation() {
    const int id = currentId();
    if (id <= 0) return;
    Tfrm_pjdgl w(this);
    if (!w.openStored(id)) {
        refresh();
        return;
    }
    runQuotationWindow(w);
}

void Tfrm_pjdgl1::deleteQuotation() {
    const int id = currentId();
    if (id <= 0) return;
    if (!prompter().confirm(QStringLiteral("删除当前记录吗?"), kCaption)) return;
    if (!runFlow([&] { DeleteQuotation(currentSession(), id); })) return;
    prompter().message(QStringLiteral("删除成功"), kCaption);
    refresh();
}

void Tfrm_pjdgl1::convert() { makeOrder(); }

int Tfrm_pjdgl1::makeOrder() {
    const int id = currentId();
    if (id <= 0) return 0;
    // Quotations need no right; the order made from one needs the sales order's modify level.
    if (!CheckRight(currentSession(), RightCheck::modify(Level::SalesOrders))) return 0;
    if (!prompter().confirm(QStringLiteral("确定生成销售订单吗?"), kCaption)) return 0;
    int order = 0;
    if (!runFlow([&] { order = QuotationToOrder(currentSession(), id); })) return 0;
    prompter().message(QStringLiteral("生成销售订单成功"), kCaption);
    OpenDocument(currentSession(), DocType::SalesOrder, order, QString());
    return order;
}

} // namespace qmx
