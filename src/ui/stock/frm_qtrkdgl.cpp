// Other receipt window.
#include "stock/frm_qtrkdgl.h"
#include "stock/jc_wpinfo.h"
#include "stock/stockdocquery.h"
#include "stock/stockwindow.h"

namespace qmx {

// Sets up the other receipt window, where the clerk enters warehouse, batch, quantity, price and
// amount line by line. The constructor binds the header and the columns. When goods are taken, a
// line without a warehouse is given the goods' default one before the base class continues, and a
// new document starts with a preset receipt type.
Tfrm_qtrkdgl::Tfrm_qtrkdgl(QWidget* parent)
    : StockScreen({.caption = QStringLiteral("其他入库单"), .type = DocType::OtherReceipt,
                      .actionId = QStringLiteral("act_qtrkd"),
                      .noLinesText = QStringLiteral("没有明细记录不能保存")},
                     parent) {
    setObjectName(QStringLiteral("frm_qtrkdgl"));
    bindText("djbh", QStringLiteral("单据编号："), &Tdbjl::djbh);
    bindDate("DJRQ", QStringLiteral("登记日期："), &Tdbjl::DJRQ);
    bindText("bz", QStringLiteral("备    注："), &Tdbjl::bz);
    bindChoice("crlx", QStringLiteral("入库类型："), &Tdbjl::crlx, choices(reasonChoiceQuery(ReasonDirection::Receipt)));
    bindChoice("bmid", QStringLiteral("部门资料："), &Tdbjl::bmid, choices(departmentListQuery(), "mc"));
    bindWarehouse(QStringLiteral("仓库名称："));
    bindMaker(QStringLiteral("制单员："));
    // Unlike the goods' descriptive columns and the stock figure, price and amount are open for
    // typing, since the value of these goods comes from the clerk.
    setColumns({{"sub_ckid", "仓库名称", 100},
                {"sub_ph", "批号", 70},
                {"wp_no", "物品编号", 100},
                {"wp_mc", "物品名称", 150, true},
                {"wp_xh", "型号", 70, true},
                {"wp_gg", "规格", 70, true},
                {"wp_jldw", "计量单位", 60, true},
                {"sub_wpsl", "入库数量", 80, false, true},
                {"sub_wpdj", "入库单价", 80},
                {"sub_wpje", "金额", 90, false, true},
                {"sub_kcs", "库存数", 80, true},
                {"sub_bz", "备注", 120}});
    finishSetup();
}

void Tfrm_qtrkdgl::takeGoods(LineRow& row, const TJC_WPINFO& goods) {
    Tdbjlsub& line = row.as<Tdbjlsub>();
    // A warehouse already chosen wins: a line in warehouse 4 stays there when goods with default 2
    // are taken, while a line at 0 moves to 2. This precedes the base call so that the base works
    // with the warehouse filled in.
    if (line.sub_ckid.get() <= 0) line.sub_ckid = goods.wp_ckid.get();
    StockScreen::takeGoods(row, goods);
}

// Presets the field behind the 入库类型 choice; the clerk can still pick another.
void Tfrm_qtrkdgl::newDocumentDefaults(Tdbjl& doc) { doc.crlx = 2; }

QMX_ACTION_WINDOW("act_qtrkd", documentWindowOf<Tfrm_qtrkdgl>());
QMX_DOCUMENT_WINDOW(DocType::OtherReceipt, Tfrm_qtrkdgl);

} // namespace qmx
