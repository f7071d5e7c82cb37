// The action table, the launch pad and the toolbar of the main window.
#include "app/actiontable.h"
#include "app/kortool.h"
#include "app/numbering.h"
#include <QHash>

namespace qmx {

namespace {

using RC = RightCheck;
// Shorthand for the rows below: the right check that asks for one level right. Rows built without
// either shorthand and without `admin` fall back to RC::none().
RC lv(Level l) { return RC::level(l); }
// Same idea for a single named right. Two rows may name the same one: act_ddspcz and act_cgddcz
// both ask for SingleRight::ddspcx, so one grant decides both.
RC one(SingleRight r) { return RC::single(r); }

// Builds rows in menu order; `in` sets the submenu of the rows that follow.
struct Rows {
    // Grows with push_back, which may move the rows in memory. A reference handed out by add() is
    // therefore good only until the next row is added.
    std::vector<ActionDef> rows;
    // Sticky: copied into each new row until in() changes it, so the place of a call in
    // buildTable() decides its submenu.
    QString menu;

    // Takes the full path, not a step relative to the last one; levels are split by '/'. An empty
    // path gives the following rows no menu entry.
    Rows& in(const QString& path) {
        menu = path;
        return *this;
    }
    // Every helper below ends up here, so a new common field needs filling in only this one place.
    // The fields not set here (hidden, arg, newDoc, icon) keep their defaults and are set by the
    // caller through the returned reference.
    ActionDef& add(const char* id, const QString& caption, OpenMode mode, const QString& window,
                   const QString& tabTitle = QString(), RC right = RC::none()) {
        ActionDef d;
        // Latin-1 is enough because the ids are plain ASCII; the Chinese captions arrive as ready
        // QStrings instead.
        d.id = QString::fromLatin1(id);
        d.caption = caption;
        d.menu = menu;
        d.right = right;
        d.mode = mode;
        d.window = window;
        d.tabTitle = tabTitle;
        rows.push_back(d);
        // Returns the stored row, not the local copy `d`, so that a caller's `.icon = ...` or
        // doc(...) changes the table itself.
        return rows.back();
    }
    // Mind the argument order: the tab title comes before the right. A row that wants a right but
    // the window's own caption has to pass QString() for the title, as act_cgdd does.
    ActionDef& tab(const char* id, const QString& caption, const QString& window, const QString& title,
                   RC right = RC::none()) {
        return add(id, caption, OpenMode::Tab, window, title, right);
    }
    // Has no tab title parameter, since the window is not placed on a tab; the right follows the
    // window class directly.
    ActionDef& modal(const char* id, const QString& caption, const QString& window, RC right = RC::none()) {
        return add(id, caption, OpenMode::Modal, window, QString(), right);
    }
    ActionDef& free(const char* id, const QString& caption, const QString& window, RC right = RC::none()) {
        return add(id, caption, OpenMode::Free, window, QString(), right);
    }
    // Leaves the window class empty, so whoever carries out the action has to find its handler by
    // the id.
    ActionDef& command(const char* id, const QString& caption, RC right = RC::none()) {
        return add(id, caption, OpenMode::Command, QString(), QString(), right);
    }
};

// Changes the row in place and hands the same reference back, so it can be nested inside doc() or
// followed by a field assignment. The row stays in the table and findAction() still returns it.
ActionDef& hidden(ActionDef& d) {
    d.hidden = true;
    return d;
}
// Makes the row one that starts a document. The series must not be empty, because startsDocument()
// tests just that. Without a warehouse type the new document gets warehouse 0, and without `rmb`
// an empty currency.
ActionDef& doc(ActionDef& d, const QString& series, std::optional<DocType> warehouseType = std::nullopt,
         bool rmb = false) {
    // Filled by position, so the order must follow the fields of NewDocSetup. The whole struct is
    // replaced: a second doc() on the same row would drop the first one's settings.
    d.newDoc = {series, warehouseType, rmb};
    return d;
}

// Called once, from actionTable(). The order of the statements is the menu order, so moving a row
// also moves its menu entry, and moving it past an r.in() changes its submenu.
std::vector<ActionDef> buildTable() {
    Rows r;
    const RC admin = RC::admin();

    r.in(QStringLiteral("基本资料"));
    r.tab("act_wpzl", "物品资料", "Tfrm_wpfl", "物品资料", lv(Level::Goods)).icon = QStringLiteral("package-x-generic");
    // Suppliers and customers open the same window class with the same tab title and right; only
    // `arg` ("G" or "K") tells the window which kind to show. The reference is kept because two
    // fields are set on it.
    ActionDef& supplier = r.tab("act_gyszl", "供应商资料", "Tfrm_khinfo", "单位资料", lv(Level::Units));
    supplier.arg = QStringLiteral("G");
    supplier.icon = QStringLiteral("x-office-address-book");
    // Adding this row may reallocate the vector, so `supplier` must not be used from here on. Its
    // fields are set before this line for that reason.
    ActionDef& customer = r.tab("act_khzl", "客户资料", "Tfrm_khinfo", "单位资料", lv(Level::Units));
    customer.arg = QStringLiteral("K");
    customer.icon = QStringLiteral("view-pim-contacts");
    r.modal("act_ckzl", "仓库资料", "Tfrm_ckinfo", lv(Level::Warehouses));
    r.modal("act_yhzl", "银行资料", "Tfrm_zkinfo", lv(Level::BankAccounts));
    r.modal("act_bmzl", "部门资料", "Tfrm_bminfo", lv(Level::Departments));
    r.modal("act_crlx", "出入类型", "Tfrm_crlx", lv(Level::InOutTypes));
    r.modal("act_bbzl", "币别资料", "Tfrm_jcbbzl", lv(Level::Currencies));
    r.tab("act_khwjgl", "客户物价管理", "Tfrm_khwpzl", QString(), lv(Level::CustomerPrices));
    r.tab("act_gyswjgl", "供应商物价管理", "Tfrm_gyswjgl", "供应商价格表");
    r.tab("act_wlqd", "物料清单", "Tfrm_bomqdxx", "物料清单");
    // Hidden rows are still built in their menu position, so showing one again means no more than
    // dropping the hidden() wrapper.
    hidden(r.modal("act_jezkl", "销售金额方案", "Tfrm_jezkl"));
    hidden(r.modal("act_yczkl", "预存款折扣方案", "Tfrm_yczkl"));
    hidden(r.modal("act_yckgl", "预存款管理", "Tfrm_yckinfo"));
    hidden(r.modal("act_cbgl", "成本管理", "Tfrm_cbgl"));
    r.modal("act_dymb", "调用模板", "Tfrm_cpmk").icon = QStringLiteral("document-new-from-template");
    r.tab("act_ywcg", "业务草稿", "Tfrm_djcgxx", "业务草稿").icon = QStringLiteral("document-open-recent");
    r.tab("act_jylc", "经营历程", "Tfrm_jylc", "经营历程", lv(Level::History)).icon = QStringLiteral("view-history");
    r.tab("act_ddcx", "订单查询", "Tfrm_xsddgl", "订单查询", lv(Level::OrderList)).icon = QStringLiteral("system-search");
    r.tab("act_fpcx", "发票查询", "Tfrm_kpcx", "发票管理", lv(Level::Invoices)).icon = QStringLiteral("edit-find");
    r.modal("act_kcsx", "库存上下限设置", "Tfrm_kcsx", lv(Level::StockLimits));
    hidden(r.modal("act_wpxz", "物品选择", "Tfrm_wpsel1"));

    r.in(QStringLiteral("日常录入/进货管理"));
    // With these settings a new document gets the next number of series "cgdd" and the last
    // warehouse stored for PurchaseOrder; its currency stays empty.
    doc(r.tab("act_cgdd", "采购订单", "Tfrm_cgdd", QString(), lv(Level::PurchaseOrders)), "cgdd", DocType::PurchaseOrder)
        .icon = QStringLiteral("document-new");
    doc(r.tab("act_cgrkd", "采购入库单", "Tfrm_rkdgl", "采购进货单", lv(Level::PurchaseReceipts).emphatic()),
        "ck_rkd", DocType::PurchaseReceipt).icon = QStringLiteral("package-install");
    doc(r.tab("act_cgthd", "采购退货单", "Tfrm_cgthdgl", "采购进货退货单", lv(Level::PurchaseReturns)),
        "ck_cgthd", DocType::PurchaseReturn).icon = QStringLiteral("package-remove");
    // Uses the same series "KP" as act_xskp, so purchase and sales invoices take their numbers
    // from one sequence. No warehouse type is given, so the warehouse stays 0.
    doc(r.tab("act_cgkp", "采购开票", "Tfrm_cgkp", "采购发票", lv(Level::Invoices).emphatic()), "KP")
        .icon = QStringLiteral("view-financial-category-expense");
    r.modal("act_cgjh", "采购计划", "Tfrm_xscgjlb");

    r.in(QStringLiteral("日常录入/销售管理"));
    // The series is the order's own, but the warehouse default is looked up under SalesSlip, as
    // for act_xsd below. These two rows are the ones that preset the currency "RMB".
    doc(r.tab("act_xsdd", "销售订单", "Tfrm_xsdd", "销售订单", lv(Level::SalesOrders)), "xsdd", DocType::SalesSlip, true)
        .icon = QStringLiteral("document-edit");
    doc(r.tab("act_xsd", "销售单录入", "Tfrm_xsdgl", "销售开单", lv(Level::SalesSlips)), "ck_xsd", DocType::SalesSlip, true)
        .icon = QStringLiteral("document-send");
    doc(r.tab("act_xsthd", "销售退货单", "Tfrm_xsthdgl", "销售退货单", lv(Level::SalesReturns)), "ck_xsthd")
        .icon = QStringLiteral("edit-undo");
    doc(r.tab("act_xskp", "销售开票", "Tfrm_kpdj", "发票管理", lv(Level::SalesInvoices)), "KP")
        .icon = QStringLiteral("view-financial-category-income");
    r.modal("act_xsdgl", "销售单管理", "Tfrm_xsddsccg", lv(Level::OrderList));
    // The list's "新增" starts a quotation numbered from its series.
    doc(r.modal("act_bjdgl", "报价单管理", "Tfrm_pjdgl1"), "ck_pjd");

    r.in(QStringLiteral("日常录入/库存管理"));
    doc(r.tab("act_qtrkd", "入库单", "Tfrm_qtrkdgl", "其他入库单", lv(Level::OtherReceipts)), "ck_qtrkd")
        .icon = QStringLiteral("archive-insert");
    doc(r.tab("act_qtckd", "出库单", "Tfrm_qtckdgl", "其他出库单", lv(Level::OtherIssues)), "ck_qtckd")
        .icon = QStringLiteral("archive-extract");
    r.modal("act_pdd", "盘点单", "Tfrm_pd", lv(Level::Stocktake));
    doc(r.tab("act_byd", "报溢单", "Tfrm_pyd", "报溢单", lv(Level::OverageReports)), "PYD")
        .icon = QStringLiteral("list-add");
    doc(r.tab("act_bsd", "报损单", "Tfrm_psd", "报损单", lv(Level::LossReports)), "PSD")
        .icon = QStringLiteral("list-remove");

    r.in(QStringLiteral("日常录入/财务管理"));
    doc(r.tab("act_skd", "销售收款单", "Tfrm_skd", "收款单"), "SKD").icon = QStringLiteral("wallet-open");
    doc(r.tab("act_fkd", "采购付款单", "Tfrm_fkd", "付款单"), "FKD").icon = QStringLiteral("wallet-closed");
    // Starting a document does not depend on the opening mode: this modal row carries a series
    // just like the tab rows above.
    doc(r.modal("act_txzz", "提现或转账", "Tfrm_txgl"), "TX").icon = QStringLiteral("view-bank");

    r.in(QStringLiteral("日常录入"));
    // doc() and hidden() both return the row they were given, so the nesting order does not
    // matter; both settings land on the same row.
    doc(hidden(r.modal("act_sczzd", "生产组装单", "Tfrm_sczzd")), "SCZZD");
    doc(hidden(r.modal("act_sclld", "生产领料单", "Tfrm_sclld", lv(Level::Requisitions).emphatic())), "sclld");

    r.in(QStringLiteral("日常报表"));
    r.tab("act_ddspcz", "订单商品查找", "Tfrm_xsddpb01", "销售订单查找", one(SingleRight::ddspcx));

    r.in(QStringLiteral("日常报表/采购报表"));
    r.tab("act_jxfphzb", "进项发票汇总表", "Tfrm_kpgl", "进项发票汇总表", one(SingleRight::jhfphzb))
        .icon = QStringLiteral("office-chart-ring");
    r.tab("act_cgrkhzb", "采购入库汇总表", "Tfrm_cgpb1", "采购进货物品汇总表", one(SingleRight::cgrkhzb))
        .icon = QStringLiteral("office-chart-bar-stacked");
    r.modal("act_cgrkmxb", "采购入库明细表", "Tfrm_cgpb2", one(SingleRight::cgrkmxb))
        .icon = QStringLiteral("view-list-details");
    r.free("act_cgdzd", "采购对账单", "Tfrm_cgdzd").icon = QStringLiteral("view-financial-account");

    r.in(QStringLiteral("日常报表/销售报表"));
    r.free("act_xskphzb", "销售开票汇总表", "Tfrm_kpqkb", one(SingleRight::xskphzb))
        .icon = QStringLiteral("office-chart-pie");
    r.free("act_xshzb", "销售汇总表", "Tfrm_xspb1", one(SingleRight::xshzb)).icon = QStringLiteral("office-chart-bar");
    r.modal("act_xsmxb", "销售明细表", "Tfrm_xspb2", one(SingleRight::xsmxb)).icon = QStringLiteral("view-list-text");
    r.modal("act_yszkzz", "应收账款总账(销售单)", "Tfrm_yszk", one(SingleRight::yszkhzb))
        .icon = QStringLiteral("view-statistics");
    r.modal("act_yszkzzfp", "应收账款总账(发票)", "Tfrm_fpyszk");
    r.free("act_xsdzd", "销售对账单", "Tfrm_wldzd", one(SingleRight::wldzd))
        .icon = QStringLiteral("view-financial-list");

    r.in(QStringLiteral("日常报表/库存报表"));
    r.tab("act_kczkb", "库存状况表", "Tfrm_kczk", "库存状况表").icon = QStringLiteral("office-chart-area");
    r.modal("act_xnkczkb", "虚拟库存状况表", "Tfrm_kczkyn", one(SingleRight::xnkczkb));
    r.modal("act_sfcbb", "收发存报表", "Tfrm_scfp").icon = QStringLiteral("office-chart-line");
    r.tab("act_qlb", "缺料表", "Tfrm_qlb", "缺料表", one(SingleRight::qlb)).icon = QStringLiteral("dialog-warning");

    r.in(QStringLiteral("日常报表/钱流报表"));
    r.modal("act_yhxjzk", "银行现金账款", "Tfrm_zkye", one(SingleRight::yhxjzk))
        .icon = QStringLiteral("view-financial-account-cash");

    r.in(QStringLiteral("系统维护"));
    r.modal("act_cssz", "参数设置", "Tfrm_cssz", admin);
    r.modal("act_ywyzl", "业务员资料", "Tfrm_yhy", admin);
    r.modal("act_yhmm", "用户密码", "Tfrm_czypsxg");
    // A command row: it has a right check like any other, but no window class, so code that opens
    // windows must look at `mode` before it uses `window`.
    r.command("act_njcl", "年结处理", admin);
    r.modal("act_bdzddy", "表单字段定义", "Tfrm_dyzd");
    r.command("act_zx", "注销");
    r.command("act_sjbf", "数据备份", admin);
    r.command("act_sjhf", "数据恢复", admin);
    // The check is for everyone who sees the history; its repair asks for the administrator.
    r.modal("act_sjxf", "数据修复", "Tfrm_sjxf", lv(Level::History));
    // The menu's exit and the toolbar's exit (act_tc) are two rows with different ids, so each
    // needs its own handler connected.
    r.command("act_tcxt", "退出系统");

    r.in(QStringLiteral("初始化"));
    r.modal("act_csyh", "初始银行", "Tfrm_yhcs", lv(Level::InitialBank).emphatic());
    r.modal("act_cskcsl", "初始库存数量", "Tfrm_kccs", lv(Level::InitialStock));
    r.modal("act_ysyfcs", "应收应付初始", "Tfrm_ysyfcs", lv(Level::InitialReceivables));

    // Without a menu entry: the toolbar's exit, the production openers and the launch pad's
    // own screens.
    r.in(QString());
    // toolbarEntries() refers to this id; renaming it here alone would leave the button with an
    // action that findAction() does not know.
    r.command("act_tc", "退出").icon = QStringLiteral("application-exit");
    r.tab("act_wlqdsh", "物料清单审核", "Tfrm_shbom", "物料清单审核");
    r.tab("act_wlys", "物料运算", "Tfrm_mrpys", "物料需求运算");
    r.tab("act_wljsb", "物料需求报告", "Tfrm_wljsb", "物料需求报告");
    r.modal("act_mrppb", "MRP运算报告", "Tfrm_mrppb");
    doc(r.modal("act_jhdgl", "生产计划单", "Tfrm_jhdgl"), "JHD");

    r.tab("act_xsrjcl", "销售日结处理", "Tfrm_xsrjgl", "销售日结处理", lv(Level::DayEnd)).icon = QStringLiteral("view-calendar-day");
    r.tab("act_khxsddhzb", "客户销售订单汇总表", "Tfrm_xsddkhzb", "客户销售订单汇总表");
    r.tab("act_xsddwphzb", "销售订单物品汇总表", "Tfrm_xsddhzb", "销售订单物品汇总表");
    r.tab("act_wfhxswphzb", "未发货销售物品汇总表", "Tfrm_wxsfhd", "未发货销售物品汇总表");
    // Same window class and right as act_xshzb, but opened as a tab with its own title instead of
    // as a free window. Mode and title belong to the row, so a second way of opening a window
    // needs a second id. A change of the right has to be made in both rows.
    r.tab("act_fcxswphzb", "发出销售物品汇总表", "Tfrm_xspb1", "发出销售物品汇总表", one(SingleRight::xshzb));
    r.tab("act_khxswphzb", "客户销售物品汇总表", "Tfrm_xspb2", "客户销售物品汇总表", one(SingleRight::xsmxb));
    r.tab("act_wkphzb", "未开票汇总表", "Tfrm_kpqkb", "末开票汇总表", one(SingleRight::xskphzb));
    r.tab("act_wlzkdzd", "往来账款对账单", "Tfrm_wldzd", "往来账款对账单", one(SingleRight::wldzd));
    r.tab("act_yszkhzb", "应收账款汇总表", "Tfrm_yszk", "应收账款汇总表");
    r.modal("act_khxsyhzb", "客户销售月汇总表", "Tfrm_xshzb");
    r.modal("act_wlflhzb", "物料分类汇总表", "Tfrm_xsflhzb");

    r.tab("act_cgjhda", "采购计划", "Tfrm_cgjlda", "采购计划").icon = QStringLiteral("view-calendar-tasks");
    r.tab("act_cgddcz", "采购订单查找", "Tfrm_cgddcx", "采购订单查找", one(SingleRight::ddspcx));
    r.tab("act_cgddwdgys", "采购订单未到供应商汇总", "Tfrm_cgkhdhzb", "采购订单未到供应商汇总");
    r.tab("act_cgddwdh", "采购订单未到货汇总表", "Tfrm_cgdwphzb", "采购订单未到货汇总表");
    r.tab("act_cqcgdd", "超期采购订单", "Tfrm_cgddwrk", "超期采购订单");
    r.tab("act_cgjhdkhhzb", "采购进货单客户汇总表", "Tfrm_cgrkgyshz", "采购进货单客户汇总表");
    r.tab("act_cgwlzkdzd", "往来账款对账单", "Tfrm_cgdzd", "往来账款对账单");
    r.tab("act_cghzb", "采购汇总表", "Tfrm_cghzb", "采购汇总表");

    r.tab("act_crkwphzb", "出入库物品汇总表", "Tfrm_crhzb", "出入库物品汇总表");
    r.tab("act_qnjxcbb", "全能进销存报表", "Tfrm_scfp", "全能进销存报表");
    r.tab("act_bsbyhzb", "报损、报溢单汇总表", "Tfrm_ckpyhzb", "报损、报溢单汇总表");
    r.tab("act_xnkczk", "虚拟库存状况表", "Tfrm_kczkyn", "虚拟库存状况表", one(SingleRight::xnkczkb));

    r.modal("act_jbxx", "基本资料", "Tfrm_jbxxzl", lv(Level::ValueLists)).icon = QStringLiteral("view-form");
    r.tab("act_sczldgl", "生产指令单", "Tfrm_sczldgl", "生产指令单").icon = QStringLiteral("view-task");
    r.tab("act_yelldgl", "限额领料单管理", "Tfrm_yelldgl", "限额领料单").icon = QStringLiteral("package-available");
    r.tab("act_wgrkdcx", "完工验收单", "Tfrm_wgrkdcx", "完工验收单").icon = QStringLiteral("task-complete");
    // `r.rows` is a member of a local object, not a local variable itself, so a plain return would
    // copy the whole vector; std::move hands its storage over instead.
    return std::move(r.rows);
}

// Page and caption are UTF-8 literals, the action id is Latin-1. The result is filled by position,
// and most of the fields are QStrings, so reordering PadEntry would swap values here, in link()
// and in report() without a compile error.
PadEntry button(const char* page, const char* caption, const char* action, bool hide = false) {
    return {QString::fromUtf8(page), QString(), QString::fromUtf8(caption), QString::fromLatin1(action),
            PadKind::Button, hide, QString()};
}
// `group` is the heading the link stands under. Links with one heading are written next to each
// other in padEntries(), in the order they are listed.
PadEntry link(const char* page, const char* group, const char* caption, const char* action) {
    return {QString::fromUtf8(page), QString::fromUtf8(group), QString::fromUtf8(caption),
            QString::fromLatin1(action), PadKind::Link, false, QString()};
}
// A report button has no action; it shows the icon of the menu action of the same report.
PadEntry report(const char* group, const char* caption, const char* iconFrom) {
    // The page is fixed, so report entries exist for "报表中心" alone. The empty action means there is
    // nothing to pass to findAction(); iconFrom must name a row of the action table that has an
    // icon.
    return {QStringLiteral("报表中心"), QString::fromUtf8(group), QString::fromUtf8(caption), QString(),
            PadKind::Report, false, QString::fromLatin1(iconFrom)};
}

} // namespace

// The table is built at the first call and is constant afterwards. References and pointers to its
// rows therefore stay valid while the program runs, which findAction() relies on when it returns a
// row's address.
const std::vector<ActionDef>& actionTable() {
    static const std::vector<ActionDef> table = buildTable();
    return table;
}

// Looks the id up in a hash from id to row position, built once at the first call. An unknown id
// gives null, and so does the empty action of a report button, because no row has an empty id.
// Callers have to test for null.
const ActionDef* findAction(const QString& id) {
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        // Ids must be unique: insert() replaces an existing key, so of two rows with the same id
        // only the later one could be found, without any message.
        for (int i = 0; i < int(actionTable().size()); ++i) h.insert(actionTable()[i].id, i);
        return h;
    }();
    auto it = index.constFind(id);
    return it == index.constEnd() ? nullptr : &actionTable()[size_t(*it)];
}

// Each caption has to equal the first level of the paths given to in(): "日常录入/进货管理" belongs under
// "日常录入". A new top-level path in buildTable() needs its caption added here too.
const QStringList& mainMenus() {
    static const QStringList menus{QStringLiteral("基本资料"), QStringLiteral("日常录入"), QStringLiteral("日常报表"),
                                   QStringLiteral("系统维护"), QStringLiteral("初始化")};
    return menus;
}

// The captions double as keys: PadEntry::page repeats them literally, so renaming a page means
// changing its entries as well. The two pages marked true are hidden; "生产管理" has its buttons
// listed all the same, "委外管理" has no entries.
const std::vector<PadPage>& padPages() {
    static const std::vector<PadPage> pages{
        {QStringLiteral("销售管理")}, {QStringLiteral("采购管理")}, {QStringLiteral("仓库管理")},
        {QStringLiteral("财务管理")}, {QStringLiteral("报表中心")}, {QStringLiteral("基础管理")},
        {QStringLiteral("委外管理"), true}, {QStringLiteral("生产管理"), true},
    };
    return pages;
}

// Named by caption, not by position, so pages can be reordered freely; it must stay equal to a
// caption in padPages(). At present it is the second page there.
const QString& padFirstPage() {
    static const QString page = QStringLiteral("采购管理");
    return page;
}

// Entries refer to actions by id, so window, right and defaults come from the action's row and
// only the caption is the pad's own: act_cgrkd reads "采购入库单" in the menu and "采购进货单" here. One
// action may appear on several pages, as act_fkd does. Nothing checks the ids at compile time, so
// a misspelt one shows up only when it is looked up.
const std::vector<PadEntry>& padEntries() {
    static const std::vector<PadEntry> entries{
        button("销售管理", "销售订单", "act_xsdd"),
        button("销售管理", "销售单", "act_xsd"),
        button("销售管理", "销售开票", "act_xskp"),
        button("销售管理", "销售退货单", "act_xsthd"),
        button("销售管理", "销售收款单", "act_skd"),
        button("销售管理", "销售日结处理", "act_xsrjcl"),
        link("销售管理", "销售报表", "销售订单查找", "act_ddspcz"),
        link("销售管理", "销售报表", "客户销售订单汇总表", "act_khxsddhzb"),
        link("销售管理", "销售报表", "销售订单物品汇总表", "act_xsddwphzb"),
        link("销售管理", "销售报表", "未发货销售物品汇总表", "act_wfhxswphzb"),
        link("销售管理", "销售报表", "发出销售物品汇总表", "act_fcxswphzb"),
        link("销售管理", "销售报表", "客户销售物品汇总表", "act_khxswphzb"),
        link("销售管理", "销售报表", "未开票汇总表", "act_wkphzb"),
        link("销售管理", "销售报表", "往来账款对账单", "act_wlzkdzd"),
        link("销售管理", "销售报表", "应收账款汇总表", "act_yszkhzb"),
        link("销售管理", "销售报表", "客户销售月汇总表", "act_khxsyhzb"),
        link("销售管理", "销售报表", "物料分类汇总表", "act_wlflhzb"),

        button("采购管理", "采购订单", "act_cgdd"),
        button("采购管理", "采购进货单", "act_cgrkd"),
        button("采购管理", "进货退货单", "act_cgthd"),
        button("采购管理", "采购开票", "act_cgkp"),
        button("采购管理", "采购付款单", "act_fkd"),
        button("采购管理", "采购计划", "act_cgjhda"),
        link("采购管理", "采购报表", "采购订单查找", "act_cgddcz"),
        link("采购管理", "采购报表", "采购订单未到供应商汇总", "act_cgddwdgys"),
        link("采购管理", "采购报表", "采购订单未到货汇总表", "act_cgddwdh"),
        link("采购管理", "采购报表", "超期采购订单", "act_cqcgdd"),
        link("采购管理", "采购报表", "采购进货单客户汇总表", "act_cgjhdkhhzb"),
        link("采购管理", "采购报表", "往来账款对账单", "act_cgwlzkdzd"),
        link("采购管理", "采购报表", "采购汇总表", "act_cghzb"),
        link("采购管理", "采购报表", "采购进货单物品汇总表", "act_cgrkhzb"),
        link("采购管理", "采购报表", "未开票汇总表", "act_jxfphzb"),

        button("仓库管理", "入库单", "act_qtrkd"),
        button("仓库管理", "报溢单", "act_byd"),
        button("仓库管理", "出库单", "act_qtckd"),
        button("仓库管理", "报损单", "act_bsd"),
        link("仓库管理", "仓库报表", "出入库物品汇总表", "act_crkwphzb"),
        link("仓库管理", "仓库报表", "库存状况表", "act_kczkb"),
        link("仓库管理", "仓库报表", "全能进销存报表", "act_qnjxcbb"),
        link("仓库管理", "仓库报表", "报损、报溢单汇总表", "act_bsbyhzb"),
        link("仓库管理", "仓库报表", "虚拟库存状况表", "act_xnkczk"),

        button("财务管理", "付款单", "act_fkd"),
        button("财务管理", "收款单", "act_skd"),
        button("财务管理", "提现或转账", "act_txzz"),
        link("财务管理", "财务报表", "银行现金记账表", "act_yhxjzk"),

        report("销售报表", "销售汇总表", "act_xshzb"),
        report("销售报表", "销售明细表", "act_xsmxb"),
        report("销售报表", "销售开票汇总表", "act_xskphzb"),
        report("销售报表", "销售对账单", "act_xsdzd"),
        report("采购报表", "采购入库汇总表", "act_cgrkhzb"),
        report("采购报表", "采购入库明细表", "act_cgrkmxb"),
        report("采购报表", "进项发票汇总表", "act_jxfphzb"),
        report("采购报表", "采购对账单", "act_cgdzd"),
        report("仓库报表", "库存状况表", "act_kczkb"),
        report("仓库报表", "收发存报表", "act_sfcbb"),
        report("仓库报表", "缺料表", "act_qlb"),
        report("财务报表", "银行现金账款", "act_yhxjzk"),
        report("财务报表", "应收账款总账", "act_yszkzz"),
        button("报表中心", "生产指令单", "act_sczldgl", true),

        button("基础管理", "物品资料", "act_wpzl"),
        button("基础管理", "客户资料", "act_khzl"),
        button("基础管理", "供应商资料", "act_gyszl"),
        button("基础管理", "菜谱清单", "act_dymb"),
        button("基础管理", "基本资料", "act_jbxx"),

        button("生产管理", "生产指令单管理", "act_sczldgl"),
        button("生产管理", "限额领料单管理", "act_yelldgl"),
        button("生产管理", "完工验收单", "act_wgrkdcx"),
    };
    return entries;
}

// The captions are again independent of the menu: "待审单据" opens act_ywcg, whose menu entry reads
// "业务草稿". Order matters, since the last entry is the one placed at the right; new buttons go
// before "退出".
const std::vector<ToolbarEntry>& toolbarEntries() {
    static const std::vector<ToolbarEntry> entries{
        {QStringLiteral("待审单据"), QStringLiteral("act_ywcg")},
        {QStringLiteral("已审单据"), QStringLiteral("act_jylc")},
        {QStringLiteral("发票查询"), QStringLiteral("act_fpcx")},
        {QStringLiteral("订单查询"), QStringLiteral("act_ddcx")},
        {QStringLiteral("退出"), QStringLiteral("act_tc")},
    };
    return entries;
}

// Turns an action's newDoc into header values. For act_xsd that is the next "ck_xsd" number,
// today's server date, the operator, the last SalesSlip warehouse and "RMB"; for act_skd the
// warehouse stays 0 and the currency empty.
NewDocDefaults MakeNewDocDefaults(const Session& s, const NewDocSetup& doc) {
    NewDocDefaults d;
    // Must come before the number is peeked, because the date is passed to PeekNextNumber. The
    // server's date is used so that workstations with differing clocks agree.
    d.djrq = s.tool.ServerDate();
    d.zdr = s.operatorName();
    d.series = doc.series;
    // The number is a preview and reserves nothing: two documents opened at the same time can show
    // the same one, so it must not be used as a key before the first save. With an empty series it
    // stays empty, while date and maker are still filled.
    if (!doc.series.isEmpty()) d.djbh = PeekNextNumber(s.db, kDocumentNumberWidth, doc.series, d.djrq);
    // The test guards the dereference: reading an empty optional is undefined behaviour. Without a
    // type, `warehouse` keeps its initial 0, meaning none.
    if (doc.warehouseType) d.warehouse = s.tool.LastWarehouse(*doc.warehouseType);
    if (doc.rmb) d.currency = QStringLiteral("RMB");
    return d;
}

} // namespace qmx
