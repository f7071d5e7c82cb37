// Business units: codes and category flags, type rules, the unique number, delete checks in
// their order, moves ("粘贴"), saves with supplied goods, searches, pickers and the limit to
// granted units.
#include "../app/operators_support.h"
#include "app/sys_jbxxsq.h"
#include "refrows.h"
#include "masterdata/dwinfo.h"
#include "masterdata/jc_dwinfo.h"
#include "platform/transaction.h"
#include <atomic>
#include <thread>

namespace qmx {
namespace {

using test::dec;

// The message of the BusinessError the call raises; empty when it raises nothing.
template <typename F>
std::string refusal(F&& f) {
    // Any other Error comes back with a prefix that no expected text has, so the comparison fails
    // and shows what was raised.
    try {
        f();
    } catch (const BusinessError& e) {
        return e.message().toStdString();
    } catch (const Error& e) {
        return "unexpected error: " + e.message().toStdString();
    }
    return {};
}

// The parent is given by its code, not its ID; left empty it means the top level. Fields not set
// here keep the defaults of UnitValues.
UnitValues unit(const QString& no, const QString& name, const QString& parent = {}, const QString& type = "K") {
    UnitValues v;
    v.dw_no = no;
    v.dw_mc = name;
    v.dw_lx = type;
    v.dw_sjbm = parent;
    return v;
}

// Runs the unit functions against the test database. The helpers read single columns by plain SQL,
// so a result is checked in the table itself and not through the functions under test.
class UnitTest : public test::OperatorTest {
protected:
    // A unit's own code: the parent's code followed by five digits, so 0000200001 is the first
    // child of 00002. Tests often write such codes out, relying on the order in which the units
    // were added.
    QString code(int id) { return value("SELECT dw_bcbm FROM JC_DWINFO WHERE ID = ?", {id}).toString(); }
    // "*" marks a category, a unit with others below it; it is empty for a leaf.
    QString flag(int id) { return value("SELECT dw_sfxj FROM JC_DWINFO WHERE ID = ?", {id}).toString(); }
    QString parentOf(int id) { return value("SELECT dw_sjbm FROM JC_DWINFO WHERE ID = ?", {id}).toString(); }
    // dw_no of the rows a list statement gives, in its order.
    QStringList numbers(const ListQuery& q) {
        QStringList out;
        QSqlQuery r = db().query(q.sql, q.params);
        while (r.next()) out << r.value("dw_no").toString();
        return out;
    }
};

TEST_F(UnitTest, CodesFollowTheTreeAndParentsBecomeCategories) {
    const int a = addUnit(db(), unit("A", "甲类"));
    // "00000" is the stored parent of every top-level unit here; unit A, added without a parent,
    // ends up with the same value.
    const int b = addUnit(db(), unit("B", "乙类", "00000"));
    EXPECT_EQ(code(a), "00001");
    EXPECT_EQ(code(b), "00002");
    EXPECT_EQ(parentOf(a), "00000");
    EXPECT_EQ(flag(a), "");

    const int a1 = addUnit(db(), unit("A1", "甲一", "00001"));
    EXPECT_EQ(code(a1), "0000100001");
    EXPECT_EQ(flag(a), "*");
    EXPECT_EQ(flag(b), "");

    // The next child follows the highest one, zero-filled: ...00007 -> ...00008.
    db().exec("INSERT INTO JC_DWINFO (ID, dw_no, dw_mc, dw_lx, dw_sjbm, dw_bcbm, dw_sfxj) "
              "VALUES (50, 'A7', '甲七', 'K', '00001', '0000100007', '')");
    const int a8 = addUnit(db(), unit("A8", "甲八", "00001"));
    EXPECT_EQ(code(a8), "0000100008");
    const int a81 = addUnit(db(), unit("A81", "甲八一", "0000100008"));
    EXPECT_EQ(code(a81), "000010000800001");
    EXPECT_EQ(flag(a8), "*");
    EXPECT_EQ(a81, 52); // counted key: max(ID) + 1

    // Deleting the last child clears the flag; a parent with children left keeps it.
    ASSERT_TRUE(deleteUnit(db(), a81));
    EXPECT_EQ(flag(a8), "");
    ASSERT_TRUE(deleteUnit(db(), a8));
    // A1 and the inserted A7 are still below it.
    EXPECT_EQ(flag(a), "*");
    EXPECT_FALSE(deleteUnit(db(), a8)); // already gone
}

// Two workstations adding under the same parent at once never receive the same code.
TEST_F(UnitTest, ConcurrentAddsTakeDistinctCodes) {
    // The first unit of an empty table gets code 00001, which the threads below use as their
    // parent.
    addUnit(db(), unit("P", "上级"));
    constexpr int kEach = 15;
    std::atomic<int> failures{0};
    auto workstation = [&](const QString& prefix) {
        // An exception that left a thread function would end the whole test program, so it is
        // caught and counted here.
        try {
            // Opened inside the thread, because a Qt database connection may be used only by the
            // thread that created it.
            auto conn = openSecond();
            for (int i = 0; i < kEach; ++i) addUnit(*conn, unit(prefix + QString::number(i), "单位", "00001"));
        } catch (const std::exception& e) {
            ++failures;
            ADD_FAILURE() << e.what();
        }
    };
    // Different prefixes keep the unit numbers apart, so a clash can only come from the codes.
    std::thread a(workstation, QStringLiteral("A")), b(workstation, QStringLiteral("B"));
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(value("SELECT count(DISTINCT dw_bcbm) FROM JC_DWINFO WHERE dw_sjbm = '00001'").toInt(), 2 * kEach);
    // The highest code is 0000100030 for the 30 children, so none was skipped either.
    EXPECT_EQ(value("SELECT max(dw_bcbm) FROM JC_DWINFO").toString(), QString("00001%1").arg(2 * kEach, 5, 10, QChar('0')));
}

TEST_F(UnitTest, TypeAndNameRules) {
    EXPECT_EQ(refusal([&] { addUnit(db(), unit("X", "无类型", {}, "")); }), "错误:单位类型必须选择");
    // A type of only a space counts as not chosen.
    EXPECT_EQ(refusal([&] { addUnit(db(), unit("X", "空白类型", {}, " ")); }), "错误:单位类型必须选择");
    EXPECT_EQ(refusal([&] { addUnit(db(), unit("X", "")); }), "错误:单位名称不能为空!!!");
    EXPECT_EQ(refusal([&] { addUnit(db(), unit("X", "类型太长", {}, "KG")); }), "错误:单位类型不能超过1个字符");
    // Each refusal above must leave no row behind.
    EXPECT_EQ(count("JC_DWINFO"), 0);

    const int cat = addUnit(db(), unit("C", "客户类"));
    const int leaf = addUnit(db(), unit("C1", "客户一", "00001"));
    UnitValues v = unit("C", "客户类", {}, "G");
    // The child added above made this unit a category, which locks its type: changing K to G is
    // refused and K stays stored.
    EXPECT_EQ(refusal([&] { editUnit(db(), cat, v, {}); }), "错误:有下代码，单位性质不能修改");
    EXPECT_EQ(value("SELECT dw_lx FROM JC_DWINFO WHERE ID = ?", {cat}).toString(), "K");
    // A leaf may change its type; a category may change anything else.
    EXPECT_EQ(refusal([&] { editUnit(db(), leaf, unit("C1", "客户一", "00001", "G"), {}); }), "");
    EXPECT_EQ(value("SELECT dw_lx FROM JC_DWINFO WHERE ID = ?", {leaf}).toString(), "G");
    EXPECT_EQ(refusal([&] { editUnit(db(), cat, unit("C", "客户大类"), {}); }), "");
    // The edit passes in no category flag and must not clear the stored one.
    EXPECT_EQ(flag(cat), "*");
}

TEST_F(UnitTest, NoNewUnitUnderAParentWithBusiness) {
    struct Case { const char* insert; const char* message; };
    // Each table blocks new children on its own, and its own message shows which check stopped the
    // add.
    const Case cases[] = {
        {"INSERT INTO KP (ID, DWID) VALUES (1, ?)", "错误:已经在发票管理中发生了，做不能分类"},
        {"INSERT INTO XS_DD (ID, DWID) VALUES (1, ?)", "错误:在订单中已经发生，估不能分类"},
        {"INSERT INTO dbjl (ID, DWID) VALUES (1, ?)", "错误:在单据中已经发生，估不能分类"},
    };
    const int parent = addUnit(db(), unit("P", "老客户"));
    for (const Case& c : cases) {
        db().exec(c.insert, {parent});
        EXPECT_EQ(refusal([&] { addUnit(db(), unit("N", "新单位", "00001")); }), c.message) << c.insert;
        // Only the parent remains, still a leaf: the refused add left neither a row nor a category
        // flag.
        EXPECT_EQ(count("JC_DWINFO"), 1);
        EXPECT_EQ(flag(parent), "");
        // All three are emptied so that the next case meets its own document only.
        db().exec("DELETE FROM KP");
        db().exec("DELETE FROM XS_DD");
        db().exec("DELETE FROM dbjl");
    }
    // Documents of units elsewhere do not matter.
    db().exec("INSERT INTO dbjl (ID, DWID) VALUES (1, 0)");
    EXPECT_EQ(refusal([&] { addUnit(db(), unit("N", "新单位", "00001")); }), "");
}

TEST_F(UnitTest, DuplicateNumberRolledBackLeavingTheFirst) {
    const int p = addUnit(db(), unit("P", "上级"));
    const int first = addUnit(db(), unit("K01", "第一"));
    // An empty number is allowed once. It takes part in the uniqueness check like any other, so
    // this unit uses it up.
    const int blank = addUnit(db(), unit("", "无编号"));
    // The second value is a null string; it must clash with the empty number stored above just as
    // K01 clashes with K01.
    for (const QString& no : {QStringLiteral("K01"), QString()}) {
        EXPECT_EQ(refusal([&] { addUnit(db(), unit(no, "第二", "00001")); }), "错误:单位编号有重复，估不能保存")
            << no.toStdString();
        EXPECT_EQ(count("JC_DWINFO"), 3);
        EXPECT_EQ(flag(p), ""); // the refused child's flag refresh went with it
    }
    EXPECT_EQ(value("SELECT dw_mc FROM JC_DWINFO WHERE ID = ?", {first}).toString(), "第一");
    EXPECT_EQ(value("SELECT dw_mc FROM JC_DWINFO WHERE ID = ?", {blank}).toString(), "无编号");
    // Renumbering onto a used number is refused too and leaves the row as it was.
    EXPECT_EQ(refusal([&] { editUnit(db(), blank, unit("K01", "改名"), {}); }), "错误:单位编号有重复，估不能保存");
    // Joining both columns checks them in one go: the number is still empty and the name
    // unchanged. A null number would make the whole result null.
    EXPECT_EQ(value("SELECT dw_no || dw_mc FROM JC_DWINFO WHERE ID = ?", {blank}).toString(), "无编号");
    // Numbers differing only in case are different numbers.
    EXPECT_EQ(refusal([&] { addUnit(db(), unit("k01", "小写")); }), "");
}

TEST_F(UnitTest, DeleteChecksInTheirOrder) {
    const int top = addUnit(db(), unit("T", "总类"));
    const int u = addUnit(db(), unit("U", "单位", "00001"));
    const int child = addUnit(db(), unit("U1", "下级", "0000100001"));
    // All obstacles are in place before the first try, so each refusal below shows which check
    // comes first among those left.
    db().exec("INSERT INTO KP (ID, DWID) VALUES (1, ?)", {u});
    db().exec("INSERT INTO XS_DD (ID, DWID) VALUES (1, ?)", {u});
    db().exec("INSERT INTO JC_KHWPZL (id, dwid, wpid) VALUES (1, ?, 5)", {u});
    db().exec("INSERT INTO dbjl (ID, DWID) VALUES (1, ?)", {u}); // stock documents are not checked

    struct Step { const char* message; const char* clear; };
    // The rows stand in the order of the checks. Each pass expects the first remaining obstacle's
    // message, then clears just that one, so swapping two checks in deleteUnit() breaks this test.
    const Step steps[] = {
        {"错误:有下级节点，故不能删除!!!", "DELETE FROM JC_DWINFO WHERE ID = ?"},
        {"错误:在开票单中已经有发生，估不能删除", "DELETE FROM KP"},
        {"错误:销售订单中已经有发生，估不能删除 ", "DELETE FROM XS_DD"},
        {"错误:在客户物料价格表中,已经有发生", "DELETE FROM JC_KHWPZL"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(refusal([&] { deleteUnit(db(), u); }), s.message);
        EXPECT_EQ(code(u), "0000100001");
        QString clear = QString::fromLatin1(s.clear);
        // Only the first statement has a placeholder; it removes the child row by plain SQL.
        if (clear.contains('?')) db().exec(clear, {child});
        else db().exec(clear);
    }
    EXPECT_EQ(flag(top), "*");
    // With the last obstacle gone the delete succeeds, and the parent, now without children, loses
    // its flag.
    ASSERT_TRUE(deleteUnit(db(), u));
    EXPECT_EQ(flag(top), "");
}

TEST_F(UnitTest, PasteMovesLeavesUnderTheNewParentInOneTransaction) {
    const int p1 = addUnit(db(), unit("P1", "一类"));
    const int p2 = addUnit(db(), unit("P2", "二类"));
    const int a = addUnit(db(), unit("A", "甲", "00001"));
    const int b = addUnit(db(), unit("B", "乙", "00002"));
    const int op = test::addOperator(db(), "01", "甲");
    // The grant keeps a copy of the unit's code in kzmm, which has to follow the unit when it
    // moves.
    GrantUnit(db(), op, a);
    db().exec("INSERT INTO XS_DD (ID, DWID) VALUES (1, ?)", {p2}); // moves are not checked for business

    // The result counts the units really moved, not the keys passed in.
    EXPECT_EQ(moveUnits(db(), {a}, "00002"), 1);
    EXPECT_EQ(parentOf(a), "00002");
    EXPECT_EQ(code(a), "0000200002"); // after 乙's 0000200001
    EXPECT_EQ(flag(p1), "");
    EXPECT_EQ(flag(p2), "*");
    // A grant left on the old code would no longer match the unit, and that code could go to
    // another one.
    EXPECT_EQ(value("SELECT kzmm FROM SYS_JBXXSQ WHERE kzid = ?", {a}).toString(), "0000200002");

    // A category stays, a missing row is skipped; to the top level.
    EXPECT_EQ(moveUnits(db(), {p2, a, 999}, "00000"), 1);
    // Units P1 and P2 hold 00001 and 00002, so the next free code at the top is 00003.
    EXPECT_EQ(code(a), "00003");
    EXPECT_EQ(flag(p2), "*");
    EXPECT_EQ(moveUnits(db(), {b}, "09999"), 0); // no such parent
    EXPECT_EQ(moveUnits(db(), {b}, "00002"), 0); // already there
    EXPECT_EQ(code(b), "0000200001");

    // A unit that cannot be saved takes back the ones moved before it.
    db().exec("UPDATE JC_DWINFO SET dw_lx = '' WHERE ID = ?", {b});
    // `a` comes first in the list and has already moved when `b` is refused for its empty type.
    // Parent, code, category flag of P1 and the code in the grant must then all be back, which
    // only a single transaction around the whole list gives.
    EXPECT_EQ(refusal([&] { moveUnits(db(), {a, b}, "00001"); }), "错误:单位类型必须选择");
    EXPECT_EQ(parentOf(a), "00000");
    EXPECT_EQ(code(a), "00003");
    EXPECT_EQ(flag(p1), "");
    EXPECT_EQ(value("SELECT kzmm FROM SYS_JBXXSQ WHERE kzid = ?", {a}).toString(), "00003");
}

TEST_F(UnitTest, EditReplacesSuppliedGoodsKeepsPriceSourceAndRefusesAGoneRow) {
    db().exec("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_JLDW) VALUES (5, 'W5', '螺丝', '个')");
    db().exec("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_JLDW) VALUES (6, 'W6', '螺母', '个')");
    const QDate d(2026, 3, 1);
    // A goods line holds the goods' ID, the prices stored as wpdj and zjdj, and the date stored as
    // djrq.
    const int u = addUnit(db(), unit("G1", "供应商", {}, "G"), {{5, dec("1.5"), dec("1.4"), d}});
    // Set by plain SQL; the edit below does not mention it and must leave it alone.
    db().exec("UPDATE JC_DWINFO SET dw_qjfs = '1' WHERE ID = ?", {u});

    UnitValues v = unit("G1", "供应商甲", {}, "G");
    // Stored with two decimals, halves away from zero: 12.345 is read back as 12.35.
    v.dw_yf = dec("12.345");
    // The list given replaces the stored one as a whole. Goods 6 stands first on purpose, to show
    // that the lines keep the order given and are not sorted by goods.
    editUnit(db(), u, v, {{6, dec("2"), {}, d}, {5, dec("1.6"), dec("1.4"), d}});
    TJC_DWINFO r(db());
    r.Load(u);
    EXPECT_EQ(r.dw_mc.get(), "供应商甲");
    EXPECT_EQ(r.dw_qjfs.get(), "1");
    EXPECT_EQ(r.dw_yf.get(), dec("12.35"));
    ListQuery g = unitGoodsQuery(u);
    QSqlQuery q = db().query(g.sql, g.params);
    QStringList rows;
    while (q.next())
        rows << q.value("wp_no").toString() + '|' + Decimal::fromVariant(q.value("wpdj")).toPlain() + '|' +
                    Decimal::fromVariant(q.value("zjdj")).toPlain() + '|' + q.value("djrq").toString();
    // The price left empty for W6 is read back as 0.
    EXPECT_EQ(rows, (QStringList{"W6|2|0|2026-03-01", "W5|1.6|1.4|2026-03-01"}));

    // A goods line without goods takes the whole save back.
    EXPECT_EQ(refusal([&] { editUnit(db(), u, unit("G1", "改了", {}, "G"), {{0, dec("1"), {}, d}}); }),
              "错误:物品为空，估不能保存");
    // Both the two old lines and the old name survive, so unit and goods are saved together or not
    // at all.
    EXPECT_EQ(count("JC_DWWP"), 2);
    EXPECT_EQ(value("SELECT dw_mc FROM JC_DWINFO WHERE ID = ?", {u}).toString(), "供应商甲");

    // Stands for a unit deleted elsewhere while someone edits it. The save must be refused and
    // must not put the row back.
    db().exec("DELETE FROM JC_DWINFO WHERE ID = ?", {u});
    EXPECT_EQ(refusal([&] { editUnit(db(), u, v, {}); }), "错误:此记录已经不存在");
    EXPECT_EQ(count("JC_DWINFO"), 0);
}

TEST_F(UnitTest, ImportTakesEachRowAloneAndGoesOnAfterARefusal) {
    addUnit(db(), unit("P", "导入类"));
    // Cells go by position: number, name, contact, telephone, type, a sixth cell that is not
    // imported, fax, mobile and address. A short row counts its absent cells as empty, so I3 is
    // refused for its type while I4 is taken.
    const QList<QStringList> rows{
        {"I1", "第一", "张三", "123", "K", "忽略", "传真", "手机", "地址"},
        {"I2", "", "", "", "K"},
        {"I1", "重号", "", "", "G"},
        {"I3", "无类型"},
        {"", "  "}, // a blank row is passed over, not refused
        {"I4", "短行", "李四", "", "G"},
    };
    const QList<RowFailure> failed = importUnits(db(), rows, "00001");
    ASSERT_EQ(failed.size(), 3);
    // `row` is the zero-based position in the list passed in, and blank rows are counted in it.
    EXPECT_EQ(failed[0].row, 1);
    EXPECT_EQ(failed[0].message, "错误:单位名称不能为空!!!");
    EXPECT_EQ(failed[1].row, 2);
    EXPECT_EQ(failed[1].message, "错误:单位编号有重复，估不能保存");
    EXPECT_EQ(failed[2].row, 3);
    EXPECT_EQ(failed[2].message, "错误:单位类型必须选择");
    QSqlQuery q = db().query("SELECT dw_no, dw_mc, dw_lxr, dw_lxdh, dw_lx, dw_czhm, dw_sjhm, dw_khdz, dw_bcbm "
                             "FROM JC_DWINFO WHERE dw_sjbm = '00001' ORDER BY dw_bcbm");
    QStringList got;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 9; ++i) cells << q.value(i).toString();
        got << cells.join('|');
    }
    // Refused rows use up no code: I4 directly follows I1 with 0000100002.
    EXPECT_EQ(got, (QStringList{"I1|第一|张三|123|K|传真|手机|地址|0000100001", "I4|短行|李四||G||||0000100002"}));
    // An empty list means that every row was taken.
    EXPECT_TRUE(importUnits(db(), {{"I5", "第五", "", "", "K"}}, "00001").isEmpty());
}

TEST_F(UnitTest, SearchesAndPickers) {
    const int cat = addUnit(db(), unit("KC", "华东客户"));
    addUnit(db(), unit("K-01", "上海华东公司", "00001"));
    UnitValues stopped = unit("K-02", "华东停用", "00001");
    // A stopped unit: searches still find it, pickers do not.
    stopped.dw_tyf = true;
    addUnit(db(), stopped);
    addUnit(db(), unit("G-01", "华东供应", {}, "G"));
    UnitValues both = unit("G-02", "双向华东", {}, "G");
    // Makes this supplier count as a customer too, so that both pickers offer it.
    both.dw_gkf = true;
    addUnit(db(), both);
    UnitValues odd = unit("k_03", "50%折扣", {}, "K");
    odd.dw_zjm = "ZK";
    addUnit(db(), odd);
    const Session s = session();

    // Searches include categories and stopped units and list them by code, which here is the order
    // of adding with children right after their parent.
    EXPECT_EQ(numbers(unitSearchQuery(s, UnitSearchField::Name, "华东")),
              (QStringList{"KC", "K-01", "K-02", "G-01", "G-02"}));
    EXPECT_EQ(numbers(unitSearchQuery(s, UnitSearchField::Number, "k-", UnitMatch::StartsWith)),
              (QStringList{"K-01", "K-02"}));
    // Wildcards typed by the clerk are taken literally; letters fold both ways.
    EXPECT_EQ(numbers(unitSearchQuery(s, UnitSearchField::Number, "k_", UnitMatch::StartsWith)), QStringList{"k_03"});
    EXPECT_EQ(numbers(unitSearchQuery(s, UnitSearchField::Name, "50%")), QStringList{"k_03"});
    EXPECT_EQ(numbers(unitSearchQuery(s, UnitSearchField::Name, "华东", UnitMatch::StartsWith)),
              (QStringList{"KC", "K-02", "G-01"}));
    // The text occurs in several numbers but begins none of them.
    EXPECT_EQ(numbers(unitSearchQuery(s, UnitSearchField::Number, "-0", UnitMatch::StartsWith)), QStringList{});
    EXPECT_EQ(numbers(unitSearchQuery(s, UnitSearchField::Number, "K-01", UnitMatch::Equals)), QStringList{"K-01"});

    EXPECT_EQ(numbers(unitLevelQuery(s, "00000", "K")), (QStringList{"KC", "k_03"}));
    EXPECT_EQ(numbers(unitLevelQuery(s, "00000")), (QStringList{"KC", "G-01", "G-02", "k_03"}));
    // Below the top level the type is ignored: asking for G under a customer category still lists
    // its K units.
    EXPECT_EQ(numbers(unitLevelQuery(s, code(cat), "G")), (QStringList{"K-01", "K-02"}));

    // Pickers: no categories, nothing stopped, the other type only when flagged both ways.
    EXPECT_EQ(numbers(unitPickerQuery(s, UnitPickerMode::Customer, "华东")), (QStringList{"K-01", "G-02"}));
    // An empty text sets no condition, so all units that the supplier picker may offer are listed.
    EXPECT_EQ(numbers(unitPickerQuery(s, UnitPickerMode::Supplier, "")), (QStringList{"G-01", "G-02"}));
    // Pickers also look in dw_zjm, again without regard to case.
    EXPECT_EQ(numbers(unitPickerQuery(s, UnitPickerMode::Customer, "zk")), QStringList{"k_03"});
    // Gives an ID only when exactly one unit fits. 华东 fits two customers and the last text none,
    // and both give nothing.
    EXPECT_EQ(singleUnitMatch(s, UnitPickerMode::Customer, "上海"),
              value("SELECT ID FROM JC_DWINFO WHERE dw_no = 'K-01'").toInt());
    EXPECT_EQ(singleUnitMatch(s, UnitPickerMode::Customer, "华东"), std::nullopt);
    EXPECT_EQ(singleUnitMatch(s, UnitPickerMode::Customer, "无此单位"), std::nullopt);
}

TEST_F(UnitTest, LastOrderLinesAndSmallPickers) {
    const int u = addUnit(db(), unit("K1", "客户"));
    const int other = addUnit(db(), unit("K2", "别家"));
    db().exec("INSERT INTO XS_DD (ID, DWID, DJRQ, djlx) VALUES (1, ?, '2026-01-05', 1)", {u});
    db().exec("INSERT INTO XS_DD (ID, DWID, DJRQ, djlx) VALUES (2, ?, '2026-02-05', 1)", {u});
    db().exec("INSERT INTO XS_DD (ID, DWID, DJRQ, djlx) VALUES (3, ?, '2026-03-05', 2)", {u}); // purchase
    db().exec("INSERT INTO XS_DD (ID, DWID, DJRQ, djlx) VALUES (4, ?, '2026-04-05', 1)", {other});
    QList<qint64> feb;
    // Order 2 is the newest one of this unit with djlx 1: order 3 is later but has djlx 2, and
    // order 4 belongs to another unit. Order 2 appears twice here, so both of its lines must be
    // returned, in the order they were added.
    for (int order : {1, 2, 2, 3, 4}) {
        const qint64 key = value("INSERT INTO XS_DDSUB (SUB_FID, SUB_WPID) VALUES (?, 5) RETURNING AUTOID", {order})
                               .toLongLong();
        if (order == 2) feb << key;
    }
    EXPECT_EQ(lastOrderLineKeys(db(), u), feb);
    EXPECT_TRUE(lastOrderLineKeys(db(), 999).isEmpty());

    db().exec("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_XH) VALUES (5, 'W5', '螺丝', 'M6')");
    db().exec("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_XH) VALUES (6, 'W6', '螺母', 'M8')");
    db().exec("INSERT INTO JC_KHWPZL (id, dwid, wpid, xflh) VALUES (1, ?, 5, 'XF-01')", {u});
    db().exec("INSERT INTO JC_KHWPZL (id, dwid, wpid, xflh) VALUES (2, ?, 6, '')", {u});
    db().exec("INSERT INTO JC_KHWPZL (id, dwid, wpid, xflh) VALUES (3, ?, 5, '')", {other});
    // Looks only among the goods that have a row in JC_KHWPZL for this unit.
    auto goods = [&](const QString& text) {
        ListQuery q = customerGoodsQuery(session(), u, text);
        QSqlQuery r = db().query(q.sql, q.params);
        QStringList out;
        while (r.next()) out << r.value("wp_no").toString();
        return out;
    };
    EXPECT_EQ(goods(""), (QStringList{"W5", "W6"}));
    // The text is compared with the goods' model and with the unit's own xflh as well, ignoring
    // case.
    EXPECT_EQ(goods("m8"), QStringList{"W6"});
    EXPECT_EQ(goods("xf-"), QStringList{"W5"});

    test::addOperator(db(), "07", "王五");
    ListQuery q = salespersonQuery(session(), "王");
    QSqlQuery r = db().query(q.sql, q.params);
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value("kh_no").toString(), "07");
    EXPECT_FALSE(r.next());
}

// The searches narrow the rows before the folding LIKE; they must find exactly what the
// folding LIKE alone finds, letters that fold into other letters included.
TEST_F(UnitTest, SearchesFindWhatTheFoldingLikeFinds) {
    // Picked for letters whose case folding leaves ASCII or changes form: the Kelvin sign, the
    // long s, the sharp s, a digraph in title case and the Greek final sigma. Two names hold the
    // LIKE wildcards _ and %.
    const char* const names[] = {"\u212Aelvin公司", "ſtar贸易", "Straße", "STRASSE", "KELVIN", "k_1",
                                 "50%折扣", "上海Abc", "ǅemal", "ΣΊΣΥΦΟΣ"};
    int n = 0;
    for (const char* name : names) addUnit(db(), unit(QString("N%1").arg(++n), QString::fromUtf8(name)));
    const Session s = session();
    // Besides parts of those names, this includes the same letters in other case forms and an
    // empty text.
    const char* const texts[] = {"kel", "KEL", "st", "STAR", "ß", "ss", "k_", "50%", "abc", "上海a", "海A",
                                 "ſ", "\u212A", "ǆ", "σ", "ς", "Σίσυφος", ""};
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        for (bool prefix : {false, true}) {
            const QString pattern = prefix ? likeEscape(text) + '%' : likeContains(text);
            // The reference result: only the database's own case-folding LIKE, whatever it does
            // with these letters. It sorts by code like the search, so the two lists can be
            // compared directly.
            const ListQuery plain{QString("SELECT dw_no FROM JC_DWINFO WHERE dw_mc %1 ? ESCAPE '\\' ORDER BY dw_bcbm")
                                      .arg(db().dialect().ilike()),
                                  {pattern}};
            EXPECT_EQ(numbers(unitSearchQuery(s, UnitSearchField::Name, text,
                                              prefix ? UnitMatch::StartsWith : UnitMatch::Contains)),
                      numbers(plain))
                << t << (prefix ? " (prefix)" : "");
        }
    }
    // SQLite's LIKE folds the KELVIN SIGN into "k"; the ASCII narrowing must keep that row.
    if (!isPostgres()) {
        EXPECT_EQ(numbers(unitSearchQuery(s, UnitSearchField::Name, "kel")), (QStringList{"N1", "N5"}));
    }
}

TEST_F(UnitTest, RestrictedOperatorsSeeOnlyTheirUnits) {
    const int east = addUnit(db(), unit("E", "华东"));
    addUnit(db(), unit("E1", "华东一", "00001"));
    const int west = addUnit(db(), unit("W", "华西"));
    const int w1 = addUnit(db(), unit("W1", "华西一", "00002"));
    addUnit(db(), unit("W2", "华西二", "00002"));

    // kh_jbxx switches the limit on for an operator; one added without it sees everything.
    const auto restrictedFlag = [](Tkh_yhyinfo& r) { r.kh_jbxx = true; };
    const int restricted = test::newOperator(db(), "01", "受限", restrictedFlag);
    const int none = test::newOperator(db(), "02", "未授权", restrictedFlag);
    const int open = test::addOperator(db(), "03", "不受限");
    GrantUnit(db(), restricted, east); // a category: everything below it
    GrantUnit(db(), restricted, w1);   // a unit deeper down: that unit only
    // A grant to an operator without the limit must not narrow what he sees.
    GrantUnit(db(), open, east);
    // A deleted unit takes its grants along; the unit that receives its code next is not granted.
    const int gone = addUnit(db(), unit("G", "将删除"));
    // This unit has code 00003, which 华北 receives after the delete. A grant that outlived its unit
    // would show 华北 to the restricted operator.
    GrantUnit(db(), restricted, gone);
    ASSERT_TRUE(deleteUnit(db(), gone));
    addUnit(db(), unit("N", "华北"));

    struct Case { int op; QStringList all, top, picker; };
    // The limit without any grant shows nothing. The restricted operator may see W1 but not its
    // parent W, so the top level offers him only E, and W1 is reached by search, picker or
    // locating. The picker leaves out E because it is a category.
    const Case cases[] = {
        {restricted, {"E", "E1", "W1"}, {"E"}, {"E1", "W1"}},
        {none, {}, {}, {}},
        {open, {"E", "E1", "W", "W1", "W2", "N"}, {"E", "W", "N"}, {"E1", "W1", "W2", "N"}},
    };
    for (const Case& c : cases) {
        // The session belongs to whoever is logged in, so it is taken after the login and anew for
        // each operator.
        loginAs(c.op);
        const Session s = session();
        EXPECT_EQ(numbers(unitsVisibleTo(s)), c.all) << c.op;
        EXPECT_EQ(numbers(unitLevelQuery(s, "00000", "K")), c.top) << c.op;
        EXPECT_EQ(numbers(unitPickerQuery(s, UnitPickerMode::Customer, "华")), c.picker) << c.op;
        EXPECT_EQ(numbers(unitSearchQuery(s, UnitSearchField::Name, "华")), c.all) << c.op;
        // 定位 finds a unit below the top level with its level's code, only among his units.
        const auto place = locateUnit(s, UnitSearchField::Number, "W1");
        EXPECT_EQ(place.has_value(), c.all.contains("W1")) << c.op;
        if (place) {
            EXPECT_EQ(place->id, w1);
            // The parent's code is returned even though the operator may not see the parent
            // itself.
            EXPECT_EQ(place->parentCode, code(west));
        }
    }
}

// What the management window asks before listing a level, and the goods rows the detail window
// appends after the goods picker.
TEST_F(UnitTest, ChildrenAndGoodsRowsForTheWindows) {
    const int a = addUnit(db(), unit("A", "甲"));
    const int a1 = addUnit(db(), unit("A1", "甲一", code(a)));
    EXPECT_TRUE(unitHasChildren(db(), code(a)));
    EXPECT_FALSE(unitHasChildren(db(), code(a1)));
    // Top-level units are stored under "00000", so an empty code has no children.
    EXPECT_FALSE(unitHasChildren(db(), ""));
    ASSERT_TRUE(deleteUnit(db(), a1));
    // Removing the only child must show at once.
    EXPECT_FALSE(unitHasChildren(db(), code(a)));

    db().exec("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_XH, WP_GG, WP_JLDW) VALUES (5, 'W5', '螺丝', 'M6', '10mm', '个')");
    db().exec("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC) VALUES (6, 'W6', '螺母')");
    db().exec("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC) VALUES (7, 'W7', '垫片')");
    auto rows = [&](const QList<int>& keys) {
        const ListQuery q = goodsForUnitLinesQuery(keys);
        QSqlQuery r = db().query(q.sql, q.params);
        QStringList out;
        while (r.next())
            out << QString("%1:%2:%3:%4:%5").arg(r.value("ID").toInt()).arg(r.value("wp_no").toString(),
                                                   r.value("wp_xh").toString(), r.value("wp_gg").toString(),
                                                   r.value("wp_jldw").toString());
        return out;
    };
    // Rows come back with W5 first, although 7 was asked for before 5. The unknown key 99 is
    // passed over, and columns never filled give empty text.
    EXPECT_EQ(rows({7, 5, 99}), (QStringList{"5:W5:M6:10mm:个", "7:W7:::"}));
    // No keys must still give a statement that runs and finds nothing; an IN list without entries
    // is a syntax error in PostgreSQL.
    EXPECT_EQ(rows({}), QStringList{});
}

} // namespace
} // namespace qmx
