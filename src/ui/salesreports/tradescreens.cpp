// Shared sales and purchase report screens.
#include "salesreports/tradescreens.h"
#include "app/kortool.h"
#include "app/opendocument.h"
#include "app/startup.h"
#include "framework/crosstabwindow.h"
#include "framework/screenhooks.h"
#include "masterdata/jc_dwinfo.h"
#include "platform/errors.h"
#include "print/designer.h"
#include "print/reportrenderer.h"
#include "units/pickunit.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace qmx {

namespace {
// Holds the common behaviour of the trade report windows, for sales and purchase alike. The base
// class offers building blocks for filters, buttons, popups, cross tabs, printing and opening a
// document; the derived constructors put them together, then set the columns and a query. Query
// lambdas read the filter boxes when they run, so a search uses what is on screen at that moment.
// The summaries by unit and by goods create a detail window from the current row, search in it and
// show it modally.
const QString kUnitTypes[] = {QStringLiteral("K"), QStringLiteral("G")};
}

TradeReportScreen::TradeReportScreen(TradeSide side, const QString& screenName, const QString& caption, QWidget* parent)
    : ReportScreen(screenName, caption, parent), m_side(side) {
    // The base screen's export action is kept and only renamed.
    action(Export)->setText(QStringLiteral("导出EXCEL"));
    markTotalRows();
}

// Without a drafts tick on the screen the answer is false.
bool TradeReportScreen::withDrafts() const { return m_drafts && m_drafts->isChecked(); }

// Sets name and key together. It does nothing before addUnitFilter has made the box, and setText
// does not emit textEdited, so the key is not reset on the way.
void TradeReportScreen::setUnit(int key, const QString& name) {
    if (!m_unit) return;
    m_unit->setText(name);
    m_unitKey = key;
}

// Adds a name box with a "..." button for picking a unit. With byKey set, refresh insists on a key
// for a typed name; otherwise the screen's query is free to use the text itself.
QLineEdit* TradeReportScreen::addUnitFilter(const QString& label, bool byKey) {
    m_unitByKey = byKey;
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_unit = new QLineEdit;
    auto* pick = new QToolButton;
    pick->setText(QStringLiteral("..."));
    row->addWidget(m_unit);
    row->addWidget(pick);
    // A typed change no longer belongs to the chosen unit, so its key is dropped. textEdited fires
    // for user input only, not for setText.
    connect(m_unit, &QLineEdit::textEdited, this, [this] { m_unitKey = 0; });
    connect(m_unit, &QLineEdit::returnPressed, this, [this] { search(); });
    connect(pick, &QToolButton::clicked, this, [this] { pickUnit(); });
    addFilter(label, box);
    return m_unit;
}

// Resolves a typed unit name to a key before the search. An empty box passes with key 0; text with
// key 0 brings up the picking step.
int TradeReportScreen::refresh() {
    if (m_unitByKey && m_unitKey == 0 && !m_unit->text().trimmed().isEmpty()) {
        pickUnit();
        // Nothing was picked, so the search is skipped and the rows already shown stay, with their
        // count as the result.
        if (m_unitKey == 0) return grid()->rowCount();
    }
    return ReportScreen::refresh();
}

void TradeReportScreen::pickUnit() {
    // Unit type "K" goes with the sales side and "G" with the purchase side; the typed text is
    // passed on as the starting point.
    const int key = TakeOrPickUnit(this, kUnitTypes[m_side == TradeSide::Sales ? 0 : 1], m_unit->text().trimmed());
    // No unit chosen: name and key stay as they were.
    if (key <= 0) return;
    runFlow([&] {
        TJC_DWINFO u(currentSession().db);
        u.Load(key);
        // Runs after the load, so the box shows the name from the unit's record instead of the
        // typed text, and an exception in Load leaves the old name and key in place.
        setUnit(key, u.dw_mc.get());
    });
}

// Adds the two date boxes. A valid date given by the caller is used as it is; a missing one falls
// back to the server date, or to MonthStartOf of it for the start.
void TradeReportScreen::addPeriod(const QString& fromLabel, const QString& toLabel, const QDate& from, const QDate& to) {
    // The server date is fetched only when at least one of the dates is missing; otherwise today
    // stays invalid and is not used.
    const QDate today = from.isValid() && to.isValid() ? QDate() : windowServerDate();
    m_from = addDateFilter(fromLabel, from.isValid() ? from : MonthStartOf(today));
    m_to = addDateFilter(toLabel, to.isValid() ? to : today);
}

QCheckBox* TradeReportScreen::addDraftsTick(const QString& text, bool checked) {
    m_drafts = addCheckFilter(text, checked);
    return m_drafts;
}

// A row counts as a total row by its lx field, so queries with total rows must return that field.
// OrderSummaryScreen::totalsText relies on this mark.
void TradeReportScreen::markTotalRows() { grid()->queryModel()->setTotalRowField(QStringLiteral("lx")); }

// Adds a toolbar button for the screen.
QAction* TradeReportScreen::addButton(const QString& text, std::function<void()> run) {
    QAction* a = addToolAction(text, std::move(run));
    // Moves the action directly in front of Close, so buttons appear in the order they were added
    // and Close stays to their right.
    toolBar()->insertAction(action(Close), a);
    return a;
}

QAction* TradeReportScreen::addPopup(const QString& text, std::function<void()> run) {
    auto* a = new QAction(text, grid());
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    // Popup entries go in front of the field settings entry, in the order they are added.
    grid()->insertAction(fieldSettingsAction(), a);
    return a;
}

// Adds a popup entry that spreads the grid's rows over two dimensions.
QAction* TradeReportScreen::addCrossTab(const QString& text, const QString& title, const CrossTabFields& f) {
    auto* a = new QAction(text, grid());
    // Title and fields are captured by value because the caller's variables are gone when the
    // entry is used. The grid is read at that moment, so the table follows the latest search.
    connect(a, &QAction::triggered, this, [this, title, f] { CrossTab(title, CrossTabOfGrid(grid(), f), this); });
    grid()->addAction(a);
    return a;
}

// Returns a function that turns a document type into its text. It tries both sides' type pairs, so
// one function serves sales and purchase; a type found in neither comes out as its plain value.
std::function<QString(const QVariant&)> TradeReportScreen::typeText(const QString& out, const QString& back) {
    return [out, back](const QVariant& v) {
        const int t = v.toInt();
        for (TradeSide side : {TradeSide::Sales, TradeSide::Purchase}) {
            const auto [outType, backType] = tradeTypes(side);
            if (t == outType) return out;
            if (t == backType) return back;
        }
        return v.toString();
    };
}

bool TradeReportScreen::printTemplate(const QString& templateName, const PrintData& data) {
    return PrintReport(templateName, data, m_output, this);
}

// Runs inside runFlow, with the given right handed on to the designer.
void TradeReportScreen::designTemplate(const QString& templateName, const PrintData& data, Level right) {
    runFlow([&] { DesignTemplate(this, currentSession(), templateName, data, right); });
}

// Copies the grid's rows into a print data set: first all model fields in their order, then one
// text column for each coded column.
PrintDataSet TradeReportScreen::shownRows() const {
    const QueryModel* m = grid()->queryModel();
    PrintDataSet out;
    out.columns = m->fields();
    // Counted before the text columns are appended, because the loop below reads the model by
    // field index and must stop at its real fields.
    const int fields = int(out.columns.size());
    // Coded columns also as shown ("djlx_mc": "销售单").
    QList<const GridColumn*> coded;
    // The pointers collected here are used again for each row, so the model's columns must not be
    // set anew in between.
    for (const GridColumn& c : m->columns())
        if (c.text) {
            coded << &c;
            out.columns << c.field + QStringLiteral("_mc");
        }
    for (int r = 0; r < m->rowCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < fields; ++f) {
            const QVariant v = m->value(r, f);
            // Numbers are rounded to four places, so 1.23456 becomes 1.2346. A null stays null and
            // does not turn into 0.
            row << (m->isNumericField(out.columns[f]) && !v.isNull() ? QVariant::fromValue(Decimal::fromVariant(v).rounded(4)) : v);
        }
        // The texts follow in the order in which their columns were appended above; another order
        // would put them under the wrong names.
        for (const GridColumn* c : coded) row << c->text(m->value(r, c->field));
        out.addRow(row);
    }
    return out;
}

// Opens the row's document for viewing. It needs the fields djlx and id in the query result,
// whether or not they are shown.
void TradeReportScreen::openDocument(int row) {
    // Callers pass the current row, which is negative when there is none.
    if (row < 0 || row >= grid()->rowCount()) return;
    const int type = grid()->value(row, QStringLiteral("djlx")).toInt();
    const qint64 id = grid()->value(row, QStringLiteral("id")).toLongLong();
    // Rows without a document key, or without the id field's value, open nothing.
    if (id <= 0) return;
    runFlow([&] { OpenDocument(currentSession(), DocType(type), id, QStringLiteral("查看")); });
}

// --- lines ---

TradeLinesScreen::TradeLinesScreen(const Setup& setup, int key, const QString& keyName, const QDate& from, const QDate& to,
                                   bool drafts, QWidget* parent)
    : TradeReportScreen(setup.side, setup.screenName, setup.caption, parent), m_of(setup.of), m_key(key), m_keyName(keyName) {
    if (m_of == TradeLinesOf::Unit) {
        addUnitFilter(QStringLiteral("单位名称："), true);
        // Must come after addUnitFilter, since setUnit does nothing while the box is missing.
        setUnit(key, keyName);
    }
    // The caller's period and drafts tick are taken over, so the detail starts with the same
    // limits as the summary it was opened from.
    addPeriod(QStringLiteral("开始日期："), QStringLiteral("结束日期："), from, to);
    addDraftsTick(setup.draftsText, drafts);
    const auto type = typeText(setup.outText, setup.backText);
    const GridColumn qty{.field = "sub_wpsl", .caption = "数量", .width = 80, .format = "0.00"};
    const GridColumn price{.field = "sub_wpdj", .caption = "单价", .width = 80, .format = "0.00"};
    const GridColumn amount{.field = "sub_wpje", .caption = "金额", .width = 90, .format = "0.00"};
    // By unit the lines name the goods, by goods they name the unit; the fixed side of the report
    // is left out of the columns.
    if (m_of == TradeLinesOf::Unit)
        setColumns({{"djrq", "日期", 90},
                    {"djbh", "单据编号", 120},
                    {"wp_mc", "品名", 150},
                    {"wp_xh", "型号", 80},
                    {"wp_jldw", "计量单位", 60},
                    {.field = "sub_x2", .caption = "总重量", .width = 70, .visible = false, .format = "0.00"},
                    qty, price, amount,
                    {.field = "djlx", .caption = "单据类型", .width = 70, .text = type}});
    else
        setColumns({{"djbh", "单据编号", 120},
                    {"djrq", "日期", 90},
                    {.field = "djlx", .caption = "单据类型", .width = 70, .text = type},
                    {"dw_mc", "单位名称", 160},
                    {.field = "sub_x2", .caption = "重量", .width = 70, .visible = false, .format = "0.00"},
                    qty, price, amount});
    setKeyField(QStringLiteral("autoid"));
    setQuery([this] {
        // A unit report follows its box, so the user can switch to another unit here. A goods
        // report has no such box and keeps the key it was opened with.
        const int key = m_of == TradeLinesOf::Unit ? unitKey() : m_key;
        return tradeLinesQuery(currentSession(), side(), m_of, key, fromBox()->date(), toBox()->date(), withDrafts());
    });
    // The button opens the current row, while activating a row passes that row's own index.
    m_open = addButton(setup.openText, [this] { openDocument(grid()->currentRow()); });
    connect(grid(), &DataGrid::rowActivated, this, &TradeLinesScreen::openDocument);
    resize(900, 520);
}

// The goods name is in no filter box, so it is put in front by hand; the unit name needs no such
// step because its box is a filter.
QStringList TradeLinesScreen::filterTexts() const {
    QStringList out = ReportScreen::filterTexts();
    if (m_of == TradeLinesOf::Goods) out.prepend(QStringLiteral("物品：") + m_keyName);
    return out;
}

// --- per unit ---

TradeByUnitScreen::TradeByUnitScreen(TradeSide side, const QString& screenName, const QString& caption,
                                     const QList<GridColumn>& columns, TradeDetailFactory detail,
                                     const QString& draftsText, QWidget* parent)
    : TradeReportScreen(side, screenName, caption, parent), m_detailOf(std::move(detail)) {
    addUnitFilter(QStringLiteral("单位名称："));
    addPeriod(QStringLiteral("开始日期："), QStringLiteral("结束日期："));
    addDraftsTick(draftsText);
    setColumns(columns);
    setQuery([this] {
        // The unit is matched by the text in the box. this->side() is spelled out because plain
        // side would mean the constructor's parameter, which the lambda does not capture.
        return tradeByUnitQuery(currentSession(), this->side(), fromBox()->date(), toBox()->date(), unitBox()->text(),
                                withDrafts());
    });
    m_detail = addButton(QStringLiteral("明细账"), [this] { openDetail(); });
    connect(grid(), &DataGrid::rowActivated, this, [this] { openDetail(); });
    resize(900, 560);
}

// Opens the lines of the current row's unit. Dates and tick are read from the boxes now, so a
// change made since the last search already applies to the detail.
void TradeByUnitScreen::openDetail() {
    const int row = grid()->currentRow();
    if (row < 0) return;
    const int unit = grid()->value(row, QStringLiteral("dwid")).toInt();
    const auto w = m_detailOf(unit, grid()->value(row, QStringLiteral("dw_mc")).toString(), fromBox()->date(),
                              toBox()->date(), withDrafts(), this);
    // The search fills the window before it is shown; w owns it until the modal run is over.
    w->search();
    execModal(w.get());
}

// --- per goods ---

TradeByGoodsScreen::TradeByGoodsScreen(TradeSide side, const QString& screenName, const QString& caption,
                                       TradeDetailFactory detail, const QString& draftsText, QWidget* parent)
    : TradeReportScreen(side, screenName, caption, parent), m_detailOf(std::move(detail)) {
    m_goods = addTextFilter(QStringLiteral("商品名称、规格："));
    addPeriod(QStringLiteral("开始日期："), QStringLiteral("结束日期："));
    addDraftsTick(draftsText);
    // openDetail also reads wp_mc, wp_xh and sub_wpid from the row, so the query must return them
    // although they are not shown here.
    setColumns({{"dw_mc", "单位名称", 180},
                {"dw_lxdh", "联系电话", 140},
                {.field = "sub_wpsl", .caption = "数量", .width = 90, .sum = true, .format = "0.00"},
                {.field = "sub_wpje", .caption = "金额", .width = 100, .sum = true, .format = "0.00"}});
    setQuery([this] {
        return tradeByGoodsQuery(currentSession(), this->side(), fromBox()->date(), toBox()->date(), m_goods->text(),
                                 withDrafts());
    });
    m_detail = addButton(QStringLiteral("明细账"), [this] { openDetail(); });
    connect(grid(), &DataGrid::rowActivated, this, [this] { openDetail(); });
    resize(700, 560);
}

// Opens the lines of the current row's goods, with the period and the drafts tick as they stand in
// the boxes.
void TradeByGoodsScreen::openDetail() {
    const int row = grid()->currentRow();
    if (row < 0) return;
    // Name and model are joined by a space; the trim below removes it again when either of them is
    // empty.
    const QString name = grid()->value(row, QStringLiteral("wp_mc")).toString() + u' ' +
                         grid()->value(row, QStringLiteral("wp_xh")).toString();
    const auto w = m_detailOf(grid()->value(row, QStringLiteral("sub_wpid")).toInt(), name.trimmed(), fromBox()->date(),
                              toBox()->date(), withDrafts(), this);
    w->search();
    execModal(w.get());
}

// --- order quantities ---

OrderSummaryScreen::OrderSummaryScreen(const Setup& setup, QWidget* parent)
    : TradeReportScreen(setup.filter.side, setup.screenName, setup.caption, parent), m_setup(setup) {
    if (setup.dates) addPeriod(QStringLiteral("开始日期："), QStringLiteral("结束日期："));
    if (!setup.choices.isEmpty()) {
        QStringList items;
        // The texts keep the order of the choices, because currentFilter maps the selected index
        // back to the same list.
        for (const auto& [text, match] : setup.choices) items << text;
        m_choice = addChoiceFilter(QStringLiteral("过滤条件："), items);
    }
    // The text box is needed either with a choice of what to match or with one fixed match; with
    // neither, m_text stays unset and no text is matched.
    if (!setup.choices.isEmpty() || setup.textMatch != OrderMatch::None) m_text = addTextFilter(setup.textLabel);
    setColumns(setup.columns);
    setQuery([this] { return orderSummaryQuery(currentSession(), currentFilter()); });
    m_totals = new QLabel;
    topArea()->addWidget(m_totals);
    m_totals->setVisible(!setup.totalLabels.isEmpty());
    // The totals are worked out again after each reload, so they always belong to the rows on
    // screen.
    connect(grid(), &DataGrid::reloaded, this, [this] { m_totals->setText(totalsText()); });
    for (const CrossTabEntry& c : setup.crossTabs) addCrossTab(c.text, c.title, c.fields);
    resize(1000, 560);
}

// Starts from the setup's fixed filter and lays the boxes that exist over it. With the choices 编号,
// 名称, 型号, 规格 and index 2 selected, match becomes the one stored with 型号.
OrderSummaryFilter OrderSummaryScreen::currentFilter() const {
    OrderSummaryFilter f = m_setup.filter;
    if (m_setup.dates) {
        f.from = fromBox()->date();
        f.to = toBox()->date();
    }
    if (m_text) {
        f.matchText = m_text->text();
        // value() gives a default pair for an index outside the list, so an empty selection does
        // not read past its end.
        f.match = m_choice ? m_setup.choices.value(m_choice->currentIndex()).second : m_setup.textMatch;
    }
    return f;
}

// Adds up ordered, moved and left quantities over the grid and joins them to one line of text.
// Fewer than three labels give an empty text, which also keeps the label access below in range.
QString OrderSummaryScreen::totalsText() const {
    if (m_setup.totalLabels.size() < 3) return {};
    Decimal sums[3];
    const char* fields[] = {"ddsl", "sjfs", "jy"};
    for (int r = 0; r < grid()->rowCount(); ++r) {
        // Total rows already contain the rows above them: with 5 and 7 and their total row 12,
        // counting it would give 24 instead of 12.
        if (grid()->queryModel()->isTotalRow(r)) continue;
        for (int i = 0; i < 3; ++i) sums[i] += Decimal::fromVariant(grid()->value(r, QLatin1String(fields[i])));
    }
    QStringList parts;
    for (int i = 0; i < 3; ++i) parts << m_setup.totalLabels[i] + formatNumber(sums[i].rounded(4), QStringLiteral("0.00"));
    return parts.join(QStringLiteral("    "));
}

// --- open order lines ---

OpenOrderLinesScreen::OpenOrderLinesScreen(TradeSide side, const QString& screenName, const QString& caption,
                                           const QString& dueLabel, bool textFilters, const QString& movedText,
                                           QWidget* parent)
    : TradeReportScreen(side, screenName, caption, parent) {
    m_due = addDateFilter(dueLabel, windowServerDate());
    // Without these boxes the screen has only the due date; the query and copyToFilters both check
    // for that.
    if (textFilters) {
        m_unitName = addTextFilter(QStringLiteral("单位名称："));
        m_goodsNo = addTextFilter(QStringLiteral("物品编号："));
        m_goodsName = addTextFilter(QStringLiteral("物品名称："));
    }
    // The specification column is hidden when the text filters are on.
    setColumns({{"djbh", "单据编号", 120},
                {"dw_no", "单位编号", 90},
                {"dw_mc", "单位名称", 160},
                {"wp_no", "物品编号", 100},
                {"wp_mc", "物品名称", 150},
                {"wp_xh", "型号", 80},
                {.field = "wp_gg", .caption = "规格", .width = 80, .visible = !textFilters},
                {"wp_jldw", "计量单位", 60},
                {"jhrq", "交货日期", 90},
                {.field = "sub_ddsl", .caption = "订单数量", .width = 80, .sum = true, .format = "0.00"},
                {.field = "sub_sjfs", .caption = movedText, .width = 80, .sum = true, .format = "0.00"},
                {.field = "jy", .caption = "余缺数量", .width = 80, .sum = true, .format = "0.00"}});
    setKeyField(QStringLiteral("autoid"));
    // The row's order (its type is the order's), view only.
    m_open = addButton(QStringLiteral("单据调阅"), [this] { openDocument(grid()->currentRow()); });
    connect(grid(), &DataGrid::rowActivated, this, &OpenOrderLinesScreen::openDocument);
    setQuery([this] {
        // A box that was not made counts as an empty text.
        const auto text = [](const QLineEdit* e) { return e ? e->text() : QString(); };
        return openOrderLinesQuery(currentSession(), this->side(), m_due->date(), text(m_unitName), text(m_goodsNo),
                                   text(m_goodsName));
    });
    if (textFilters) {
        // Triggers the toolbar's export action, so both ways run the same code.
        addPopup(QStringLiteral("导出EXCEL"), [this] { action(Export)->trigger(); });
        addPopup(QStringLiteral("复制到查询栏"), [this] { copyToFilters(); });
        // The shortfall distributed over goods and customers.
        const CrossTabFields goodsAcross{"wp_no", "wp_mc", "dw_no", "dw_mc", "jy"};
        // The first two fields are one dimension, the next two the other, and jy is the quantity
        // spread over them; swapping the pairs turns the table round.
        const CrossTabFields unitsAcross{"dw_no", "dw_mc", "wp_no", "wp_mc", "jy"};
        addCrossTab(QStringLiteral("按物品分布表"), QStringLiteral("余缺数 分布表 "), goodsAcross);
        addCrossTab(QStringLiteral("按客户分布表"), QStringLiteral("余缺数  分布表 "), unitsAcross);
    }
    resize(1100, 560);
}

// Fills the three text boxes from the current row. It only sets the texts and starts no search
// itself.
void OpenOrderLinesScreen::copyToFilters() {
    const int row = grid()->currentRow();
    // The three boxes are made together, so checking the first one covers the other two.
    if (row < 0 || !m_unitName) return;
    m_unitName->setText(grid()->value(row, QStringLiteral("dw_mc")).toString());
    m_goodsNo->setText(grid()->value(row, QStringLiteral("wp_no")).toString());
    m_goodsName->setText(grid()->value(row, QStringLiteral("wp_mc")).toString());
}

} // namespace qmx
