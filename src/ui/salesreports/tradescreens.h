// Report screens shared by the sales reports and their purchase twins: the period filter with the
// drafts tick, a unit field with its picker, "合计" rows highlighted, drill-down from a line to its
// document (view only), and distribution tables (分布表) of the rows shown.
#pragma once
#include "framework/crosstabwindow.h"
#include "app/kh_yhyinfo.h"
#include "framework/printgrid.h"
#include "framework/reportscreen.h"
#include "print/printdata.h"
#include "sales/tradereports.h"
#include <memory>

class QCheckBox;

namespace qmx {

class TradeReportScreen : public ReportScreen {
    Q_OBJECT
public:
    TradeReportScreen(TradeSide side, const QString& screenName, const QString& caption, QWidget* parent = nullptr);

    TradeSide side() const { return m_side; }
    QLineEdit* unitBox() const { return m_unit; }
    int unitKey() const { return m_unitKey; }
    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }
    QCheckBox* draftsBox() const { return m_drafts; }
    bool withDrafts() const;
    // Sets the unit field (name and key), as a drill-down or the picker does.
    void setUnit(int key, const QString& name);

    // Where template prints go (the preview unless a test sends them to a PDF file).
    void setTemplateOutput(const PrintOutput& output) { m_output = output; }
    // Prints the template with the data (its user copy, else the shipped default).
    bool printTemplate(const QString& templateName, const PrintData& data);
    // "打印设计": the designer on the template with the data, at the modify level of the right.
    void designTemplate(const QString& templateName, const PrintData& data, Level right);
    // The rows shown, every field of the query, as the print data set "lines".
    PrintDataSet shownRows() const;

    struct CrossTabEntry {
        QString text, title; // the pop-up entry and the table's title
        CrossTabFields fields;
    };

    // Reads the rows; a unit filter that selects by key resolves a typed name first (the one
    // unit it names is taken, else the picker opens) and reads nothing when that is cancelled.
    int refresh() override;

public slots:
    // The row's document in its window, view only.
    void openDocument(int row);

protected:
    // "单位名称：" with "..." opening the unit picker of the side (customers or suppliers); one
    // unit that matches the typed text is taken without the picker. Typing forgets the key.
    // `byKey`: the query reads the chosen unit's key rather than the typed text.
    QLineEdit* addUnitFilter(const QString& label, bool byKey = false);
    // The period, first day of the server date's month to the server date unless given.
    void addPeriod(const QString& fromLabel, const QString& toLabel, const QDate& from = {}, const QDate& to = {});
    QCheckBox* addDraftsTick(const QString& text, bool checked = false);
    // Rows with lx = 1 are total rows.
    void markTotalRows();
    // Adds a toolbar button before "关闭".
    QAction* addButton(const QString& text, std::function<void()> run);
    // Adds an entry to the grid's pop-up menu, before "字段设置".
    QAction* addPopup(const QString& text, std::function<void()> run);
    // A pop-up entry showing the distribution table of the rows shown under the title.
    QAction* addCrossTab(const QString& text, const QString& title, const CrossTabFields& f);
    // The document type's caption of the side ("销售单" / "入库单", "退货单").
    static std::function<QString(const QVariant&)> typeText(const QString& out, const QString& back);

private:
    void pickUnit();

    TradeSide m_side;
    QLineEdit* m_unit = nullptr;
    int m_unitKey = 0;
    bool m_unitByKey = false;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QCheckBox* m_drafts = nullptr;
    PrintOutput m_output = PrintOutput::preview();
};

// The lines behind a summary row: of one unit (销售明细表 / 采购明细表) or one goods item (销售商品
// 明细表 / 采购商品明细表), in date order. "调阅单据" / "明细账" and a double click open the document.
class TradeLinesScreen : public TradeReportScreen {
    Q_OBJECT
public:
    struct Setup {
        TradeSide side;
        TradeLinesOf of;
        QString screenName, caption, draftsText;
        QString outText, backText; // captions of the two document types
        QString openText;          // the drill-down button
    };
    TradeLinesScreen(const Setup& setup, int key, const QString& keyName, const QDate& from, const QDate& to, bool drafts,
                     QWidget* parent = nullptr);

    int key() const { return m_key; }
    QAction* openAction() const { return m_open; }
    QStringList filterTexts() const override;

private:
    TradeLinesOf m_of;
    int m_key;
    QString m_keyName;
    QAction* m_open;
};

// Makes the lines window a summary row drills into: (key, name, from, to, drafts, parent).
using TradeDetailFactory =
    std::function<std::unique_ptr<TradeLinesScreen>(int, const QString&, const QDate&, const QDate&, bool, QWidget*)>;
template <class T>
TradeDetailFactory detailOf() {
    return [](int key, const QString& name, const QDate& from, const QDate& to, bool drafts, QWidget* parent) {
        return std::unique_ptr<TradeLinesScreen>(new T(key, name, from, to, drafts, parent));
    };
}

// Net trade per unit with one row per goods and the unit's total row; "明细账" opens the unit's lines.
class TradeByUnitScreen : public TradeReportScreen {
    Q_OBJECT
public:
    TradeByUnitScreen(TradeSide side, const QString& screenName, const QString& caption, const QList<GridColumn>& columns,
                      TradeDetailFactory detail, const QString& draftsText, QWidget* parent = nullptr);
    QAction* detailAction() const { return m_detail; }

public slots:
    void openDetail();

private:
    TradeDetailFactory m_detailOf;
    QAction* m_detail;
};

// Net trade per goods with one row per unit and the goods' total row; "明细账" opens the goods' lines.
class TradeByGoodsScreen : public TradeReportScreen {
    Q_OBJECT
public:
    TradeByGoodsScreen(TradeSide side, const QString& screenName, const QString& caption, TradeDetailFactory detail,
                       const QString& draftsText, QWidget* parent = nullptr);
    QLineEdit* goodsBox() const { return m_goods; }
    QAction* detailAction() const { return m_detail; }

public slots:
    void openDetail();

private:
    TradeDetailFactory m_detailOf;
    QLineEdit* m_goods;
    QAction* m_detail;
};

// Ordered against delivered (received) quantities per unit and goods, with the totals of the
// rows shown under the grid; "过滤条件：" narrows the rows to a number, name, model or size.
class OrderSummaryScreen : public TradeReportScreen {
    Q_OBJECT
public:
    struct Setup {
        OrderSummaryFilter filter;
        QString screenName, caption;
        bool dates = true;
        // The choices of "过滤条件：" and the column each matches; empty: a plain text filter
        // matching `textMatch` (or no filter when that is None).
        QList<std::pair<QString, OrderMatch>> choices;
        QString textLabel;
        OrderMatch textMatch = OrderMatch::None;
        QList<GridColumn> columns;
        // Captions of the three totals under the grid; empty: none.
        QStringList totalLabels;
        // Pop-up entries with the distribution tables of the rows shown.
        QList<CrossTabEntry> crossTabs;
    };
    OrderSummaryScreen(const Setup& setup, QWidget* parent = nullptr);

    QComboBox* matchBox() const { return m_choice; }
    QLineEdit* matchTextBox() const { return m_text; }
    // The three totals (ordered, delivered, left) over the rows shown, total rows left out.
    QString totalsText() const;
    QLabel* totalsLabel() const { return m_totals; }

protected:
    OrderSummaryFilter currentFilter() const;

private:
    Setup m_setup;
    QComboBox* m_choice = nullptr;
    QLineEdit* m_text = nullptr;
    QLabel* m_totals;
};

// Order lines due by a date and not fully delivered (received), of orders not force-completed;
// "单据调阅" and a double click open the line's order, view only. With the text filters the pop-up
// menu adds "导出EXCEL", "复制到查询栏" and the shortfall's distribution over goods and customers.
class OpenOrderLinesScreen : public TradeReportScreen {
    Q_OBJECT
public:
    OpenOrderLinesScreen(TradeSide side, const QString& screenName, const QString& caption, const QString& dueLabel,
                         bool textFilters, const QString& movedText, QWidget* parent = nullptr);
    QDateEdit* dueBox() const { return m_due; }
    QLineEdit* goodsNoBox() const { return m_goodsNo; }
    QLineEdit* goodsNameBox() const { return m_goodsName; }
    QAction* openAction() const { return m_open; }
    // "复制到查询栏": the row's unit name, goods number and goods name into the filters.
    void copyToFilters();

private:
    QAction* m_open;
    QDateEdit* m_due;
    QLineEdit* m_unitName = nullptr;
    QLineEdit* m_goodsNo = nullptr;
    QLineEdit* m_goodsName = nullptr;
};

} // namespace qmx
