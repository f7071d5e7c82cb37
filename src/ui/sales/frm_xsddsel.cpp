// Order-line pickers.
#include "sales/frm_xsddsel.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include <QHBoxLayout>
#include <QPushButton>

namespace qmx {

// Builds the modal picker in which the user ticks order lines for a delivery, a return or a
// receipt. The public constructors add only a window name and caption; the protected one sets up
// columns, search, ticks and the check on the choice, partly according to the pick kind.
// PickOrderLines creates the window that fits the kind, runs it and hands back the ids of the
// chosen lines.
Tfrm_xsddsel::Tfrm_xsddsel(OrderLinePick pick, int unit, const QList<int>& onDocument, QWidget* parent)
    : Tfrm_xsddsel(QStringLiteral("frm_xsddsel"), QStringLiteral("选择订单"), pick, unit, onDocument, parent) {}

Tfrm_xsddsel::Tfrm_xsddsel(const QString& name, const QString& caption, OrderLinePick pick, int unit,
                           const QList<int>& onDocument, QWidget* parent)
    : PickerDialog(name, caption, parent) {
    // A receipt changes three captions and also turns on the one-supplier check further down.
    const bool receipt = pick == OrderLinePick::Receive;
    setKeyField(QStringLiteral("AUTOID"));
    setColumns({{.field = "chk", .caption = "选择", .width = 40, .check = true},
                {"DJBH", "订单编号", 110},
                {"DJRQ", "日期", 90},
                {"dw_mc", receipt ? "供应商" : "客户", 120},
                {"wp_no", "物品编号", 90},
                {"wp_mc", "物品名称", 150},
                {"wp_xh", "型号", 70},
                {"wp_gg", "规格", 70},
                {"wp_jldw", "计量单位", 60},
                {.field = "SUB_DDSL", .caption = receipt ? "采购订单数量" : "订单数量", .width = 80, .format = "0.00"},
                {.field = "SUB_FHSL", .caption = receipt ? "收货数量" : "发货数量", .width = 80, .format = "0.00"},
                {.field = "SUB_THSL", .caption = "退货数量", .width = 70, .format = "0.00"},
                {.field = "sl", .caption = pick == OrderLinePick::Return ? "可退数量" : "未完成数量", .width = 80, .format = "0.00"},
                {.field = "SUB_WPDJ", .caption = "单价", .width = 80, .format = "0.0000"},
                {"sub_ph", "批号", 70},
                {"SUB_BZ", "备注", 120}});
    setTickField(QStringLiteral("chk"));
    // The search runs after this constructor has returned, so the lambda keeps its own copies of
    // the kind, the unit and the list of lines to leave out.
    setSearch([pick, unit, onDocument](const QString& text) { return OrderLinePickQuery(pick, unit, onDocument, text); });
    m_all = new QPushButton(QStringLiteral("全选"));
    m_invert = new QPushButton(QStringLiteral("反选"));
    // Each button goes in at position 0, so the last one in the list ends up leftmost: 全选, then
    // 反选. Without autoDefault they do not take the Enter key in the dialog.
    for (QPushButton* b : {m_invert, m_all}) {
        b->setAutoDefault(false);
        buttonBar()->insertWidget(0, b);
    }
    connect(m_all, &QPushButton::clicked, this, [this] {
        for (int r = 0; r < grid()->rowCount(); ++r) setTicked(r, true);
    });
    connect(m_invert, &QPushButton::clicked, this, [this] {
        for (int r = 0; r < grid()->rowCount(); ++r) toggleTick(r);
    });
    // "选中" only with a row to take; a receipt takes one supplier's lines.
    setChoiceCheck([this, receipt](const QList<int>& rows) {
        if (rows.isEmpty()) return QStringLiteral("请选择明细");
        // Every row is compared with the first: units 7, 7, 9 are refused at the third row. DWID
        // is read from the row although no column shows it.
        if (receipt)
            for (int r : rows)
                if (grid()->value(r, QStringLiteral("DWID")) != grid()->value(rows.first(), QStringLiteral("DWID")))
                    return QStringLiteral("只能选择同一供应商的订单明细");
        return QString();
    });
    chooseButton()->setText(QStringLiteral("选中"));
    cancelButton()->setText(QStringLiteral("关闭"));
    resize(980, 460);
}

Tfrm_xsdthsel::Tfrm_xsdthsel(int unit, const QList<int>& onDocument, QWidget* parent)
    : Tfrm_xsddsel(QStringLiteral("frm_xsdthsel"), QStringLiteral("销售订单选择"), OrderLinePick::Return, unit, onDocument,
                   parent) {}

QList<int> PickOrderLines(QWidget* parent, OrderLinePick pick, int unit, const QList<int>& onDocument) {
    std::unique_ptr<Tfrm_xsddsel> w(pick == OrderLinePick::Return ? new Tfrm_xsdthsel(unit, onDocument, parent)
                                                                  : new Tfrm_xsddsel(pick, unit, onDocument, parent));
    // The unique_ptr deletes the window here even though it has a parent, so the ids must be read
    // before it goes out of scope.
    if (execModal(w.get()) != QDialog::Accepted) return {};
    return w->chosenLines();
}

} // namespace qmx
