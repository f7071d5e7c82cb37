// Quotation window.
#include "sales/frm_pjdgl.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "stock/jc_wpinfo.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace qmx {

Tfrm_pjdgl::Tfrm_pjdgl(QWidget* parent)
    : DocumentScreenOf({.caption = QStringLiteral("报价单"), .type = DocType::Quotation,
                        .actionId = QStringLiteral("act_bjdgl"), .everyone = true, .noLinesText = quote_text::noLines,
                        .savedText = QStringLiteral("保存成功"), .resetAfterSave = false,
                        .prints = {PrintEntry{.caption = QStringLiteral("报价单"), .form = StockDocumentForm(QStringLiteral("报价单")),
                                              .preview = false, .printer = false, .design = false}}},
                       quotationKind(), {&Tpjd::djbh, &Tpjd::DJRQ, nullptr, nullptr, &Tpjd::DWID}, parent) {
    setObjectName(QStringLiteral("frm_pjdgl"));
    // Quotations are neither posted nor audited, and have no print form.
    postButton()->hide();
    cancelAuditButton()->hide();
    printButton()->hide();
    bindDisplay("dw_no", QStringLiteral("单位编号："), [](const Tpjd& h) {
        return h.DWID.get() > 0 ? UnitCaption(currentSession().db, h.DWID.get()).first : QString();
    });
    bindUnit(QStringLiteral("单位名称："));
    bindDate("DJRQ", QStringLiteral("日期："), &Tpjd::DJRQ);
    bindText("djbh", QStringLiteral("单据编号："), &Tpjd::djbh);
    bindText("bz", QStringLiteral("备注："), &Tpjd::bz);
    setColumns({{"wp_no", "物品编号", 100},
                {"wp_mc", "物品名称", 150, true},
                {"wp_xh", "型号", 80, true},
                {"wp_gg", "规格", 80, true},
                {"wp_jldw", "计量单位", 60, true},
                {"sub_wpsl", "数量", 80, false, true},
                {"sub_wpdj", "单价", 80},
                {"sub_wpje", "金额", 90, true, true},
                {"sub_bz", "备注", 150}});
    lines()->setPriceRules({{LineRole::Quantity, QStringLiteral("sub_wpsl")},
                            {LineRole::Price, QStringLiteral("sub_wpdj")},
                            {LineRole::Amount, QStringLiteral("sub_wpje")}},
                           {.amountTo2Places = true});

    auto* panel = new QWidget;
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("组件：")));
    m_fill = new QPushButton(QStringLiteral("获取子表数据"));
    m_fill->setObjectName(QStringLiteral("btnComponents"));
    m_fill->setAutoDefault(false);
    connect(m_fill, &QPushButton::clicked, this, &Tfrm_pjdgl::fillComponents);
    row->addWidget(m_fill);
    row->addStretch(1);
    box->addLayout(row);
    m_components = new LinesModel(this);
    m_components->setColumns({{"wp_no", "物品编号", 100, true},
                              {"wp_mc", "物品名称", 150, true},
                              {"wp_xh", "型号", 80, true},
                              {"wp_gg", "规格", 80, true},
                              {"wp_jldw", "计量单位", 60, true},
                              {"sub_wpsl", "数量", 80},
                              {"sub_wpdj", "单价", 80}});
    m_componentView = new QTableView;
    m_componentView->setObjectName(QStringLiteral("gridComponents"));
    m_componentView->setModel(m_components);
    m_componentView->verticalHeader()->hide();
    m_componentView->setMaximumHeight(160);
    for (int c = 0; c < m_components->columns().size(); ++c) m_componentView->setColumnWidth(c, m_components->columns()[c].width);
    box->addWidget(m_componentView);
    addBottomPanel(panel);
    addChangeControl(m_fill);
    connect(m_components, &LinesModel::edited, this, [this] { markModified(); });
    connect(grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { showComponents(current.isValid() ? current.row() : -1); });
    // Every document shown resets the lines.
    connect(lines(), &QAbstractItemModel::modelReset, this, [this] { showComponents(grid()->currentLine()); });
    connect(lines(), &QAbstractItemModel::rowsRemoved, this, [this] { showComponents(grid()->currentLine()); });
    resize(900, 640);
    finishSetup();
}

void Tfrm_pjdgl::unitChosen(int) {
    // The unit's number follows the unit chosen.
    setHeaderValues([](Tpjd&) {});
}

void Tfrm_pjdgl::takeGoods(LineRow& row, const TJC_WPINFO& goods) {
    auto& line = row.as<Tpjdsub>();
    if (line.sub_wpid.get() != goods.ID.get()) line.components.clear();
    DocumentScreenOf::takeGoods(row, goods);
    showComponents(grid()->currentLine());
}

Decimal Tfrm_pjdgl::goodsPrice(const LineRow&, const TJC_WPINFO& goods) { return goods.WP_LSJG.get(); }

QHash<int, GoodsCaption> Tfrm_pjdgl::storedGoodsCaptions(Tdm& db, int id) const {
    const QHash<int, GoodsCaption> captions = QuotationGoodsCaptions(db, id);
    m_captions.insert(captions);
    return captions;
}

void Tfrm_pjdgl::showComponents(int row) {
    QList<LineRow> rows;
    if (row >= 0 && row < lines()->rowCount()) {
        for (const auto& c : lines()->rows().at(row).as<Tpjdsub>().components) {
            const GoodsCaption g = m_captions.value(c->sub_wpid.get());
            rows << LineRow{c, {{QStringLiteral("wp_no"), g.wp_no},
                                {QStringLiteral("wp_mc"), g.wp_mc},
                                {QStringLiteral("wp_xh"), g.wp_xh},
                                {QStringLiteral("wp_gg"), g.wp_gg},
                                {QStringLiteral("wp_jldw"), g.wp_jldw}}};
        }
    }
    m_components->setRows(rows);
}

void Tfrm_pjdgl::fillComponents() {
    if (isViewOnly()) return;
    grid()->commitPending();
    const int row = grid()->currentLine();
    if (row < 0 || row >= lines()->rowCount() || lines()->rows().at(row).goods() <= 0) return;
    runFlow([&] {
        m_captions.insert(FillQuotationComponents(currentSession().db, lines()->row(row).as<Tpjdsub>()));
        markModified();
    });
    showComponents(row);
}

} // namespace qmx
