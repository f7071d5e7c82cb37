// Loss and overage report windows.
#include "stock/frm_psd.h"
#include "app/startup.h"
#include "platform/errors.h"
#include "stock/jc_wpinfo.h"
#include "stock/lossoverage.h"
#include "stock/stockwindow.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qmx {

// Sets up the loss and overage report windows on one shared screen. The shared constructor binds
// the header fields, the warehouse, unit and maker, and one column list whose price and amount are
// locked or open according to editablePrice. The loss window locks them and adds a note label,
// refreshed from the line model's and the selection's signals; the overage window leaves them
// open. Both take the goods' cost price through goodsPrice. The macros at the end tie each window
// to its menu action and its document type.
CorrectionScreen::CorrectionScreen(const DocumentDecl& decl, bool editablePrice, QWidget* parent)
    : StockScreen(decl, parent) {
    saveButton()->setText(QStringLiteral("保存(&S)"));
    deleteLineButton()->setText(QStringLiteral("删除行(&D)"));
    bindDate("DJRQ", QStringLiteral("登记日期："), &Tdbjl::DJRQ);
    bindText("djbh", QStringLiteral("单据编号："), &Tdbjl::djbh);
    bindText("bz", QStringLiteral("备    注："), &Tdbjl::bz);
    bindWarehouse(QStringLiteral("仓库名称："));
    bindUnit(QStringLiteral("单位名称："));
    bindMaker(QStringLiteral("制单员："));
    // Price and amount are locked or opened together: were only one of them editable, the clerk
    // could still change the value of a loss line through the other.
    setColumns({{"wp_no", "物品编号", 100},
                {"wp_mc", "物品名称", 150, true},
                {"wp_xh", "型号", 70, true},
                {"wp_gg", "规格", 70, true},
                {"sub_wpsl", "数量", 80},
                {"wp_jldw", "计量单位", 60, true},
                {"sub_wpdj", "单价", 80, !editablePrice},
                {"sub_wpje", "金额", 90, !editablePrice, true},
                {"sub_bz", "备注", 120}});
    finishSetup();
}

// The line is ignored, so the same goods get the same price whatever warehouse or quantity the
// line holds.
Decimal CorrectionScreen::goodsPrice(const LineRow&, const TJC_WPINFO& goods) { return goods.WP_CBJG.get(); }

Tfrm_psd::Tfrm_psd(QWidget* parent)
    : CorrectionScreen({.caption = QStringLiteral("报损单"), .type = DocType::LossReport,
                        .actionId = QStringLiteral("act_bsd"),
                        .noLinesText = lossoverage_text::lossNoLines,
                        .postedText = QStringLiteral("保存过账成功!!")},
                       false, parent) {
    setObjectName(QStringLiteral("frm_psd"));
    m_costNote = new QLabel;
    m_costNote->setObjectName(QStringLiteral("lblNoCost"));
    m_costNote->setStyleSheet(QStringLiteral("color: #b00000"));
    m_costNote->setVisible(false);
    // The base screen has already built the layout by now, so the note lands below everything in
    // it.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) box->addWidget(m_costNote);
    // Goods taken, lines removed, another document shown, another line made current.
    connect(lines(), &QAbstractItemModel::dataChanged, this, &Tfrm_psd::updateCostNote);
    connect(lines(), &QAbstractItemModel::rowsRemoved, this, &Tfrm_psd::updateCostNote);
    connect(lines(), &QAbstractItemModel::modelReset, this, &Tfrm_psd::updateCostNote);
    // This connection belongs to the selection model the grid has at this moment. Qt gives a view
    // a new one when its model is set, so the connection has to come after the grid has its line
    // model.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentChanged, this, &Tfrm_psd::updateCostNote);
}

void Tfrm_psd::updateCostNote() {
    const int row = grid()->currentLine();
    QString note;
    // No current line, an index past the end after a removal, or a line without goods leaves the
    // note empty, which hides the label further down.
    if (row >= 0 && row < lines()->rowCount() && lines()->rows().at(row).goods() > 0) {
        const LineRow& r = lines()->rows().at(row);
        try {
            // The save values the loss at the stored cost price, so that is what counts here.
            TJC_WPINFO g(currentSession().db);
            // Read from the database on each update rather than kept, so a cost price filled in
            // meanwhile is seen the next time a line changes or is made current.
            g.Load(r.goods());
            if (g.found() && g.WP_CBJG.get().isZero())
                note = QStringLiteral("物品“%1”没有成本价，报损金额为0：请在物品资料中填写成本价").arg(g.WP_MC.get());
        } catch (const Error& e) {
            // Shown in the label instead of a message box, because this runs on every move between
            // lines and every edit.
            note = e.message();
        }
    }
    m_costNote->setText(note);
    m_costNote->setVisible(!note.isEmpty());
}

Tfrm_pyd::Tfrm_pyd(QWidget* parent)
    : CorrectionScreen({.caption = QStringLiteral("报溢单"), .type = DocType::OverageReport,
                        .actionId = QStringLiteral("act_byd"),
                        .noLinesText = lossoverage_text::overageNoLines,
                        .postedText = QStringLiteral("保存过账!!!"), .resetAfterSave = false},
                       true, parent) {
    setObjectName(QStringLiteral("frm_pyd"));
}

// The action ids are the same strings as the actionId in the declarations above; keep the two in
// step.
QMX_ACTION_WINDOW("act_bsd", documentWindowOf<Tfrm_psd>());
QMX_ACTION_WINDOW("act_byd", documentWindowOf<Tfrm_pyd>());
QMX_DOCUMENT_WINDOW(DocType::LossReport, Tfrm_psd);
QMX_DOCUMENT_WINDOW(DocType::OverageReport, Tfrm_pyd);

} // namespace qmx
