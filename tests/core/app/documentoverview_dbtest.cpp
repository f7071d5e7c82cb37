// Business history and drafts: which documents each list shows under its filters and with which
// type names, who may audit, cancel or delete a listed document, and that a list read before
// another workstation changed a document cannot delete or post it.
#include "../stock/workstation_support.h"
#include "app/documentoverview.h"
#include "app/rights.h"
#include "stock/openingstock.h"

namespace qmx {
namespace {

using test::dec;
using test::err;
using test::refusal;

// Runs the two lists and the actions on a listed row against a test database. SetUp logs in the
// administrator and books an audited receipt of 10 of g into wh, so each test starts with that
// stock and one history row in March 2026. Tests then add documents with save() or bare rows with
// moneyRow(), and either read a list back as strings through history() and listed() or call
// RunListedAction and check tables and stock. Expected stock is counted from those 10.
class DocumentOverviewTest : public test::TwoWorkstations {
protected:
    void SetUp() override {
        TwoWorkstations::SetUp();
        loginAdmin();
        customer = unit("K1");
        // The percent sign in the name is deliberate: a filter for "甲%公" must find it as plain
        // text, while "上海%司" would find it only if % worked as a wildcard.
        db().exec("UPDATE JC_DWINFO SET dw_mc = ? WHERE ID = ?", {"上海甲%公司", customer});
        firstReceipt = receive(g, "10", "2", wh, QDate(2026, 3, 1)); // audited 13
    }
    // A receipt or payment (sfd) or transfer (QL_TXZZ) row as their windows will store them.
    void moneyRow(int id, int djlx, const QDate& date, int sh, int unitKey = 0) {
        // Type 33 goes to its own table and drops unitKey, as no unit is written there; other
        // types share sfd and keep djlx in the row. The same id may therefore be used once in each
        // table, giving SF1 and TX1.
        if (djlx == 33)
            db().exec("INSERT INTO QL_TXZZ (ID, DJBH, DJRQ, SH, BZ, JE) VALUES (?, ?, ?, ?, '', 5)",
                      {id, QString("TX%1").arg(id), DateParam(date), sh});
        else
            db().exec("INSERT INTO sfd (ID, DJLX, DJBH, DWID, DJRQ, SH, BZ) VALUES (?, ?, ?, ?, ?, ?, '')",
                      {id, djlx, QString("SF%1").arg(id), unitKey, DateParam(date), sh});
    }
    // "djlx lxmc djbh" of each row, in list order.
    QStringList listed(const ListQuery& q) {
        QStringList out;
        // Both texts go into one arg() call, which replaces them together, so a percent sign in a
        // type name is not taken for a placeholder.
        for (const QVariantMap& r : rows(q))
            out << QString("%1 %2 %3").arg(r["djlx"].toInt()).arg(r["lxmc"].toString(), r["djbh"].toString());
        return out;
    }
    // Starts from a filter for the whole of March 2026 and lets adjust change it, so a case states
    // just what differs. The fixture's receipt of 1 March shows up unless adjust excludes it.
    QStringList history(const std::function<void(HistoryFilter&)>& adjust = {}) {
        HistoryFilter f;
        f.from = QDate(2026, 3, 1);
        f.to = QDate(2026, 3, 31);
        if (adjust) adjust(f);
        return listed(HistoryQuery(session(), f));
    }
    // Reads the number from the saved row, so that expectations need not assume how numbers are
    // formed.
    QString number(int id) { return value("SELECT djbh FROM dbjl WHERE ID = ?", {id}).toString(); }
    int customer = 0, firstReceipt = 0;
};

// Audited documents must appear in the history and unaudited ones in the drafts. The dates
// interleave the tables, so the expected lists also prove one common date order: the transfer of 8
// March follows the receipt of money of 7 March.
TEST_F(DocumentOverviewTest, EachListShowsEveryFamilyWithItsTypeNames) {
    const int slip = save(doc(21, QDate(2026, 3, 3), {line(g, "1", "5", wh)}, customer), true);
    const int draft = save(doc(11, QDate(2026, 3, 4), {line(g, "1", "1", wh)}, unit("G1", "G")));
    const int plan = save(doc(41, QDate(2026, 3, 5), {line(g, "1", "1", wh)}));
    SaveOpeningStock(session(), wh2, goods("G2"), dec("1"), dec("1")); // audited 0, dated today
    // Moved to 2 March, which puts the row inside the filter's period, between the first receipt
    // and the slip.
    db().exec("UPDATE dbjl SET DJRQ = ? WHERE DJLX = 0", {DateParam(QDate(2026, 3, 2))});
    // An other receipt with its own in/out type is named by it.
    db().exec("INSERT INTO JC_QTCRLX (id, djlb, crlx) VALUES (7, 'R', '赠品入库')");
    const int gift = save(doc(13, QDate(2026, 3, 6), {line(g, "1", "1", wh)}), true);
    // With crlx set, the row is listed as 赠品入库; the fixture's receipt has the same type 13 but no
    // crlx set here, and keeps the general name 其他入库单.
    db().exec("UPDATE dbjl SET crlx = 7 WHERE ID = ?", {gift});
    moneyRow(1, 31, QDate(2026, 3, 7), 1, customer);
    moneyRow(1, 33, QDate(2026, 3, 8), 1);
    moneyRow(2, 32, QDate(2026, 3, 9), 0);
    moneyRow(2, 33, QDate(2026, 3, 9), 0);
    const QString opening = value("SELECT djbh FROM dbjl WHERE DJLX = 0").toString();

    EXPECT_EQ(history(), (QStringList{"13 其他入库单 " + number(firstReceipt), "0 期初库存 " + opening, "21 销售单 " + number(slip),
                                      "13 赠品入库 " + number(gift), "31 收款单 SF1", "33 提现或转账 TX1"}));
    EXPECT_EQ(listed(DraftsQuery()),
              (QStringList{"11 入库单 " + number(draft), "41 生产计划单 " + number(plan), "32 付款单 SF2", "33 提现或转账 TX2"}));
    const QVariantMap first = rows(DraftsQuery()).first();
    EXPECT_EQ(first["id"].toInt(), draft);
    // Rows 2 and 3 are SF2 and TX2, both stored with id 2, so the id alone could not tell them
    // apart.
    EXPECT_NE(rows(DraftsQuery())[2]["rowkey"], rows(DraftsQuery())[3]["rowkey"]) << "sfd and QL_TXZZ keys may be equal";
}

TEST_F(DocumentOverviewTest, HistoryFiltersByTypePeriodUnitReceivedAndTicks) {
    const int slip = save(doc(21, QDate(2026, 3, 3), {line(g, "1", "5", wh)}, customer), true);
    const int received = save(doc(21, QDate(2026, 3, 4), {line(g, "1", "5", wh)}, customer), true);
    // A slip with shzt 1 counts as received and is left out unless includeReceived is set. That is
    // why the unit name case below expects the first slip but not this one, though both have the
    // same customer.
    db().exec("UPDATE dbjl SET shzt = 1 WHERE ID = ?", {received});
    save(doc(21, QDate(2026, 4, 1), {line(g, "1", "5", wh)}, customer), true); // outside the period
    moneyRow(1, 31, QDate(2026, 3, 7), 1, customer);
    moneyRow(1, 33, QDate(2026, 3, 8), 1);
    db().exec("UPDATE dbjl SET chk = 1 WHERE ID = ?", {slip});
    const QString s = "21 销售单 " + number(slip), r = "21 销售单 " + number(received);
    const QString stock13 = "13 其他入库单 " + number(firstReceipt);

    // Each case adjusts a fresh March filter, and the rows are expected in date order. The last
    // case sets from and to to the same day and still finds the receipt of that day, so both ends
    // of the period are inclusive.
    const struct {
        const char* name;
        std::function<void(HistoryFilter&)> adjust;
        QStringList rows;
    } cases[] = {
        {"sales slips", [](HistoryFilter& f) { f.type = 21; }, {s}},
        {"received too", [](HistoryFilter& f) { f.type = 21, f.includeReceived = true; }, {s, r}},
        {"transfers only", [](HistoryFilter& f) { f.type = 33; }, {"33 提现或转账 TX1"}},
        {"receipts only", [](HistoryFilter& f) { f.type = 31; }, {"31 收款单 SF1"}},
        {"no payments", [](HistoryFilter& f) { f.type = 32; }, {}},
        {"unit name with a literal %", [](HistoryFilter& f) { f.unitName = "甲%公"; }, {s, "31 收款单 SF1"}},
        {"% is no wildcard", [](HistoryFilter& f) { f.unitName = "上海%司"; }, {}},
        {"transfers have no unit", [](HistoryFilter& f) { f.type = 33, f.unitName = "上海"; }, {}},
        {"ticked only", [](HistoryFilter& f) { f.tickedOnly = true; }, {s}},
        {"one day", [](HistoryFilter& f) { f.from = f.to = QDate(2026, 3, 1); }, {stock13}},
    };
    for (const auto& c : cases) EXPECT_EQ(history(c.adjust), c.rows) << c.name;
}

TEST_F(DocumentOverviewTest, EachActionNeedsTheTypesModifyLevelAndHandlesOnlyItsTypes) {
    using A = ListedAction;
    // An empty refusal means the action is allowed. For a slip, cancelling the audit takes jylcck
    // and xsdxg, deleting takes jylcxg and xsdxg, and auditing takes xsdxg alone. Other cases are
    // refused for their type, whatever the history right: 188 may be deleted but not audited here,
    // and 77, which has no type name, appears in the text as its number.
    const struct {
        QStringList rights;
        A action;
        int type;
        QString refusal;
    } cases[] = {
        {{"jylcck", "xsdck"}, A::CancelAudit, 21, NoRightText()},     // views slips only
        {{"jylcck", "xsdxg"}, A::CancelAudit, 21, ""},
        {{"xsdxg"}, A::CancelAudit, 21, NoRightText()},               // no history at all
        {{"xsdxg"}, A::Audit, 21, ""},                                 // the drafts open without a right
        {{"jylcck", "xsdxg"}, A::Delete, 21, NoRightText()},          // history level 1
        {{"jylcxg", "xsdck"}, A::Delete, 21, NoRightText()},
        {{"jylcxg", "xsdxg"}, A::Delete, 21, ""},
        {{"jylcxg", "sclld"}, A::Delete, 188, ""},
        {{"jylcxg", "sclld"}, A::Audit, 188, "生产领料单不能在这里审核"},
        {{"jylcxg"}, A::Delete, 41, "生产计划单不能在这里删除"},
        {{"jylcxg"}, A::CancelAudit, 0, "期初库存不能在这里反审"},
        {{"jylcxg"}, A::CancelAudit, 63, "成本调整单不能在这里反审"},
        {{"jylcxg"}, A::Audit, 77, "77不能在这里审核"},
        {{"jylcxg"}, A::CancelAudit, 31, overview_text::notYet},
        {{"jylcxg"}, A::Delete, 33, overview_text::notYet},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new operator for each case, so no rights carry over from the one before. The counter
        // gives numbers 10 to 24 and different names, as neither may repeat; 99 below stays clear
        // of them.
        loginAs(test::addOperator(db(), QString::number(10 + n), QString("员工%1").arg(n), c.rights));
        ++n;
        EXPECT_EQ(ListedActionRefusal(session(), c.action, c.type), c.refusal)
            << c.rights.join(',').toStdString() << " " << ListedActionText(c.action).toStdString() << " " << c.type;
    }
    // The flow refuses by itself too, before touching the document.
    loginAs(test::addOperator(db(), "99", "只看", {"jylcck", "xsdck"}));
    const int slip = save(doc(21, QDate(2026, 3, 3), {line(g, "1", "5", wh)}, customer), true);
    EXPECT_EQ(refusal([&] { RunListedAction(session(), A::CancelAudit, 21, slip); }), err(NoRightText()));
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {slip}).toInt(), 1);
}

// The steps build on each other: auditing takes 4 of the 10 out of stock and blocks deletion,
// cancelling puts them back, and only then can the slip be deleted.
TEST_F(DocumentOverviewTest, ActionsRunTheDocumentsOwnFlows) {
    const int slip = save(doc(21, QDate(2026, 3, 3), {line(g, "4", "5", wh)}, customer));
    RunListedAction(session(), ListedAction::Audit, 21, slip);
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("6"));
    EXPECT_EQ(refusal([&] { RunListedAction(session(), ListedAction::Delete, 21, slip); }), err(Tdbjl::auditedText()));
    RunListedAction(session(), ListedAction::CancelAudit, 21, slip);
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("10"));
    // Checks only that some refusal comes, not its wording.
    EXPECT_EQ(refusal([&] { RunListedAction(session(), ListedAction::CancelAudit, 21, slip); }).empty(), false)
        << "cancelled twice";
    // A row of another type under the key (a stale or forged row) is not acted on.
    EXPECT_EQ(refusal([&] { RunListedAction(session(), ListedAction::Delete, 11, slip); }), err(stock_text::gone));
    // Succeeds only because the attempt with type 11 left the slip in place. Header and lines must
    // both go, and a second deletion finds nothing.
    RunListedAction(session(), ListedAction::Delete, 21, slip);
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE ID = ?", {slip}).toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM dbjlsub WHERE sub_id = ?", {slip}).toInt(), 0);
    EXPECT_EQ(refusal([&] { RunListedAction(session(), ListedAction::Delete, 21, slip); }), err(stock_text::gone));
}

// The drafts list was read on one workstation; another audits the draft meanwhile. Deleting it
// from the stale list waits for the audit and then refuses: the posted document keeps its lines.
TEST_F(DocumentOverviewTest, AStaleDraftListCannotDeleteADocumentAuditedMeanwhile) {
    const int slip = save(doc(21, QDate(2026, 3, 3), {line(g, "4", "5", wh)}, customer));
    ASSERT_EQ(rows(DraftsQuery()).size(), 1);
    // Both callbacks act as this administrator, so a missing right cannot be what stops the
    // deletion; database, tool and params come from the session each callback is handed.
    const Tkh_yhyinfo* admin = session().czy;
    const auto [e1, e2] = overlap(
        [&](const Session& s) { RunListedAction(Session{s.db, s.tool, s.params, admin}, ListedAction::Audit, 21, slip); },
        [&](const Session& s) { RunListedAction(Session{s.db, s.tool, s.params, admin}, ListedAction::Delete, 21, slip); });
    // An empty text means the first action went through. The second must fail because of the
    // audit, and stock drops just once, from 10 to 6.
    EXPECT_EQ(e1, "");
    EXPECT_EQ(e2, err(Tdbjl::auditedText()));
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {slip}).toInt(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM dbjlsub WHERE sub_id = ?", {slip}).toInt(), 1);
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("6"));
    EXPECT_TRUE(rows(DraftsQuery()).isEmpty());
}

} // namespace
} // namespace qmx
