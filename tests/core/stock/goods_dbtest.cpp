// Goods: the code tree, duplicate rules, unit guard, side rows, delete refusals in their order,
// moves between categories, the search with its restriction per operator, the last-price views.
#include "../app/operators_support.h"
#include "app/sys_jbxxsq.h"
#include "platform/errors.h"
#include "stock/goods.h"
#include "stock/jc_wpinfo.h"
#include "stock/jc_wpzc.h"
#include "platform/transaction.h"

namespace qmx {
namespace {

using test::dec;
using test::err;
using test::refusal;

// Works on the goods functions and checks the outcome through plain SQL, so a wrong value in a
// record object cannot hide a wrong row. The database, the session and the login come from the
// operator fixture.
class GoodsTest : public test::OperatorTest {
protected:
    // A goods item (or future category) under a parent code; its number and name are `no`.
    int add(const QString& no, const QString& parent = "00000", const QString& unit = "个") {
        // Number and name are both `no`, so two calls with the same text clash on the number, and
        // on the name too when the unit is the same.
        GoodsValues v;
        v.WP_NO = no;
        v.WP_MC = no;
        v.WP_JLDW = unit;
        // "00000" is the root; under it an item gets a five-digit code of its own, under another
        // code it becomes a child.
        v.WP_SJBM = parent;
        return addGoods(db(), v);
    }
    QString code(int id) { return value("SELECT WP_CCBM FROM JC_WPINFO WHERE ID = ?", {id}).toString(); }
    QString flags(int id) {
        return value("SELECT WP_SFXJ || '/' || CAST(WP_XJCS AS VARCHAR(10)) FROM JC_WPINFO WHERE ID = ?", {id}).toString();
    }
    // Copies just these five fields; the others keep the defaults of `GoodsValues`. A test that
    // edits limits or a remark has to set them itself.
    GoodsValues valuesOf(int id) {
        TJC_WPINFO r(db());
        r.Load(id);
        GoodsValues v;
        v.WP_NO = r.WP_NO;
        v.WP_MC = r.WP_MC;
        v.WP_JLDW = r.WP_JLDW;
        v.WP_SJBM = r.WP_SJBM;
        v.wp_ckid = r.wp_ckid;
        return v;
    }
    // Column 1 (wp_no, or the first column) of every row of a list statement.
    QStringList firstColumn(const ListQuery& q, int column = 1) {
        // Rows stay in the order of the query, so the expected lists check the sorting too.
        // Columns count from 0, which makes the default the second one.
        QStringList out;
        QSqlQuery r = db().query(q.sql, q.params);
        while (r.next()) out << r.value(column).toString();
        return out;
    }
};

TEST_F(GoodsTest, CodesFollowTheTreeAndAreNeverHandedOutTwice) {
    const int a = add("A");
    const int b = add("B");
    EXPECT_EQ(code(a), "00001");
    EXPECT_EQ(code(b), "00002");
    EXPECT_EQ(flags(a), "/0");

    QList<int> kids;
    for (int i = 1; i <= 7; ++i) kids << add(QString("A%1").arg(i), "00001");
    EXPECT_EQ(code(kids[0]), "0000100001"); // first child: parent code + 00001
    EXPECT_EQ(code(kids[6]), "0000100007");
    // Ten digits are two groups of five, hence level 2.
    EXPECT_EQ(value("SELECT WP_CS FROM JC_WPINFO WHERE ID = ?", {kids[0]}).toInt(), 2);
    EXPECT_EQ(flags(a), "*/7");

    // Neither a gap nor the freed largest code is handed out again.
    ASSERT_TRUE(deleteGoods(db(), kids[2]));
    // A3 leaves a gap at 00003 and A7 frees the largest code, 00007. The next child must get
    // 00008, so the number cannot be derived from the children still stored. The count does follow
    // them: 7 − 2 + 1 = 6.
    ASSERT_TRUE(deleteGoods(db(), kids[6]));
    const int next = add("A8", "00001");
    EXPECT_EQ(code(next), "0000100008");
    EXPECT_EQ(flags(a), "*/6");
    // The same holds at the top level: B had 00002, and C gets 00003 after B is gone.
    ASSERT_TRUE(deleteGoods(db(), b));
    EXPECT_EQ(code(add("C")), "00003");

    // Deleting the last child makes the category an item again.
    for (int id : {kids[0], kids[1], kids[3], kids[4], kids[5], next}) ASSERT_TRUE(deleteGoods(db(), id));
    EXPECT_EQ(flags(a), "/0");
    // The search offers only items, so finding A shows that it is no longer treated as a category.
    EXPECT_EQ(firstColumn(goodsSearchQuery(session(), "A")), QStringList{"A"});
}

TEST_F(GoodsTest, AtMostFiveLevels) {
    QString parent = "00000";
    for (int level = 1; level <= 5; ++level) {
        const int id = add(QString("L%1").arg(level), parent);
        // Each new item becomes the parent of the next, which adds five digits per level: 5 × 5 =
        // 25 at the last one.
        parent = code(id);
        EXPECT_EQ(value("SELECT WP_CS FROM JC_WPINFO WHERE ID = ?", {id}).toInt(), level);
    }
    EXPECT_EQ(parent.size(), 25);
    EXPECT_EQ(refusal([&] { add("L6", parent); }), err(TJC_WPINFO::tooDeepText()));
    EXPECT_EQ(count("JC_WPINFO"), 5);
    // The refused sixth level must not have marked its parent as a category.
    EXPECT_EQ(value("SELECT WP_SFXJ FROM JC_WPINFO WHERE WP_CCBM = ?", {parent}).toString(), "");
}

TEST_F(GoodsTest, DuplicatesAreRolledBackLeavingTheFirstRow) {
    const int first = add("N1", "00000", "个");
    // An empty `error` means the save has to succeed.
    struct Case { const char* no; const char* name; const char* unit; std::string error; };
    const Case cases[] = {
        {"N1", "别的", "个", err(TJC_WPINFO::duplicateNumberText())},
        {"N2", "N1", "个", err(TJC_WPINFO::duplicateNameText())},
        {"N2", " N1 ", "个", err(TJC_WPINFO::duplicateNameText())}, // the name is stored trimmed
        {"N2", "N1", "箱", ""},                                       // another unit is another item
    };
    // The order matters: the last case can take number N2 only because the refused cases before it
    // left no row holding it.
    for (const Case& c : cases) {
        GoodsValues v;
        v.WP_NO = c.no;
        v.WP_MC = c.name;
        v.WP_JLDW = c.unit;
        EXPECT_EQ(refusal([&] { addGoods(db(), v); }), c.error) << c.no << c.name;
    }
    EXPECT_EQ(count("JC_WPINFO"), 2);
    // The first row keeps its own name and unit after the clashes.
    EXPECT_EQ(value("SELECT WP_MC || WP_JLDW FROM JC_WPINFO WHERE ID = ?", {first}).toString(), "N1个");

    // An empty number counts as a value; renumbering onto a used number is refused too.
    const int blank = add("", "00000", "台");
    // The units differ, so the equal empty names do not clash and the refusal comes from the empty
    // number alone.
    EXPECT_EQ(refusal([&] { add("", "00000", "桶"); }), err(TJC_WPINFO::duplicateNumberText()));
    GoodsValues v = valuesOf(blank);
    v.WP_NO = "N1";
    EXPECT_EQ(refusal([&] { editGoods(db(), blank, v); }), err(TJC_WPINFO::duplicateNumberText()));
    EXPECT_EQ(value("SELECT WP_NO FROM JC_WPINFO WHERE ID = ?", {blank}).toString(), "");
    // Nothing of the refused saves stays: one stock-limit row per stored item.
    EXPECT_EQ(count("JC_KCSX"), 3);
}

TEST_F(GoodsTest, ImportTakesEachRowAloneAndGoesOnAfterARefusal) {
    const int cat = add("C");
    add("C-1", code(cat));
    const QString under = code(cat);
    // The cells are number, name, specification, barcode, price and remark; missing cells at the
    // end are allowed. The failing rows have a blank name, a number used by the first row, a price
    // that is no number, and a name of 41 characters, one above the limit.
    const QList<QStringList> rows{
        {"M1", "螺丝", "M3", "690001", "1.25", "不锈钢"},
        {"M2", "  ", "", "", "2"},
        {"M1", "重号", "", "", ""},
        {"M3", "价格错", "", "", "一元"},
        {"M4", QString(41, QChar(u'长'))},
        {"", "", ""},
        {"M5", "垫片"},
    };
    const QList<RowFailure> failed = importGoods(db(), rows, under);
    QStringList got;
    for (const RowFailure& f : failed) got << QString::number(f.row) + ":" + f.message;
    // Rows count from 0. The row of empty cells at index 5 is skipped: it is neither reported nor
    // stored, and the row after it still goes in.
    EXPECT_EQ(got, (QStringList{"1:错误:物品名称不能为空", "2:" + QString::fromStdString(err(TJC_WPINFO::duplicateNumberText())),
                                "3:错误:售价“一元”不是有效的数字", "4:错误:物品名称不能超过40个字符"}));
    // C-1 was there before the import and is left out; ordering by code shows the rows in the
    // order they were taken in.
    QSqlQuery q = db().query("SELECT WP_NO, WP_MC, WP_GG, wp_tm, WP_LSJG, WP_BZ, wp_sx FROM JC_WPINFO "
                             "WHERE WP_SJBM = ? AND WP_NO <> 'C-1' ORDER BY WP_CCBM", {under});
    QStringList stored;
    while (q.next()) {
        QStringList cells;
        // The price is compared as a decimal with two places, so the result does not depend on how
        // the driver returns the number. The row without a price reads 0.00.
        for (int i = 0; i < 7; ++i) cells << (i == 4 ? Decimal::fromVariant(q.value(i)).toString(2) : q.value(i).toString());
        stored << cells.join('|');
    }
    EXPECT_EQ(stored, (QStringList{"M1|螺丝|M3|690001|1.25|不锈钢|外购件", "M5|垫片|||0.00||外购件"}));

    // A category deleted before the import refuses every row and stores nothing.
    const int gone = add("D");
    // The code has to be read while the row still exists.
    const QString goneCode = code(gone);
    ASSERT_TRUE(deleteGoods(db(), gone));
    // `value(0)` yields a default entry for an empty list, so a missing refusal shows as a failed
    // comparison instead of an access out of range.
    EXPECT_EQ(importGoods(db(), {{"X1", "无处"}}, goneCode).value(0).message,
              QString::fromStdString(err(TJC_WPINFO::missingParentText())));
    // C, C-1, M1 and M5; D is deleted and X1 was never stored.
    EXPECT_EQ(count("JC_WPINFO"), 4);
}

TEST_F(GoodsTest, UnitCannotChangeOnceOnOrdersOrStockLines) {
    // The two messages differ only in the comma, full-width for order lines and ASCII for stock
    // lines, so the exact text tells which check refused.
    struct Case { const char* table; std::string error; };
    const Case cases[] = {
        {"XS_DDSUB", err("此物料有发生，计量单位不能更改")},
        {"dbjlsub", err("此物料有发生,计量单位不能更改")},
        {"KPSUB", ""}, // invoices alone do not hold the unit
    };
    int n = 0;
    for (const Case& c : cases) {
        const int id = add(QString("U%1").arg(++n));
        const QString col = QString(c.table) == "KPSUB" ? "WPID" : "sub_wpid";
        // The row holds nothing but the goods key: a bare reference already fixes the unit,
        // without any quantity or audit mark.
        db().exec(QString("INSERT INTO %1 (%2) VALUES (?)").arg(c.table, col), {id});
        GoodsValues v = valuesOf(id);
        v.WP_JLDW = "箱";
        EXPECT_EQ(refusal([&] { editGoods(db(), id, v); }), c.error) << c.table;
        // For the invoice case the edit above went through, so this one changes the unit back and
        // must pass as well.
        v.WP_JLDW = "个";
        v.WP_BZ = "改了";
        EXPECT_EQ(refusal([&] { editGoods(db(), id, v); }), "") << c.table; // same unit: fine
    }
}

TEST_F(GoodsTest, SaveAddsReferenceValuesAndDefaultWarehouseLimits) {
    GoodsValues v;
    v.WP_NO = "S1";
    v.WP_MC = "螺丝";
    // The blanks around the unit must not reach the list of reference values, where 盒 is expected.
    v.WP_JLDW = " 盒 ";
    v.wp_qy = "华东";
    v.wp_ckid = 3;
    v.wp_xx1 = dec("2");
    v.wp_xx2 = dec("9.5");
    const int id = addGoods(db(), v);
    // The same values are saved again under a new number and name. Unit and region repeat, yet
    // each appears only once among the reference values; the limits 2 to 9.5 carry over to S2.
    v.WP_NO = "S2";
    v.WP_MC = "螺母";
    v.wp_ckid = 0;
    addGoods(db(), v);
    EXPECT_EQ(firstColumn({"SELECT ZDLX, SVALUE FROM JC_QTLX ORDER BY ZDLX, SVALUE", {}}, 1),
              (QStringList{"华东", "盒"}));
    // The costing method was not given, so this is the default the save fills in.
    EXPECT_EQ(value("SELECT wp_cbhx FROM JC_WPINFO WHERE ID = ?", {id}).toString(), "移动加权平均法");

    // The copied values keep default warehouse 3, so the edit meets the limit row that the first
    // save wrote for it.
    v = valuesOf(id);
    v.wp_xx1 = dec("1");
    v.wp_xx2 = dec("4");
    editGoods(db(), id, v);
    // One row per item, for its default warehouse (0 when none), updated in place.
    QStringList limits;
    QSqlQuery r = db().query("SELECT CKID, XX1, XX2 FROM JC_KCSX ORDER BY AUTOID");
    while (r.next())
        limits << r.value(0).toString() + ':' + Decimal::fromVariant(r.value(1)).toPlain() + '-' +
                      Decimal::fromVariant(r.value(2)).toPlain();
    // S1 still comes first by AUTOID with its new limits, which shows an update rather than a
    // delete and insert.
    EXPECT_EQ(limits, (QStringList{"3:1-4", "0:2-9.5"}));
    // The upper limit is still 4 from the edit before, so a lower limit of 5 crosses it.
    v.wp_xx1 = dec("5");
    EXPECT_EQ(refusal([&] { editGoods(db(), id, v); }), err("下限不能大于上限!!!"));
}

TEST_F(GoodsTest, DeleteRefusalsComeInTheirOrder) {
    const int x = add("X");
    const int child = add("X1", code(x));
    const int p1 = add("P1");
    const int p2 = add("P2");
    // ZWPID is the product and SUBWPID its component: X is used in the bills of P1 and P2, and the
    // next insert gives X a bill of its own. These are two separate reasons for refusal.
    db().exec("INSERT INTO BOM (ID, ZWPID, SUBWPID, BCBM) VALUES (1, ?, ?, '001'), (2, ?, ?, '001')", {p1, x, p2, x});
    db().exec("INSERT INTO BOM (ID, ZWPID, SUBWPID, BCBM) VALUES (3, ?, ?, '001')", {x, p1});
    db().exec("INSERT INTO KPSUB (WPID) VALUES (?)", {x});
    db().exec("INSERT INTO JC_WPZC (ID, wpzid, wpsubid) VALUES (1, ?, ?)", {x, p1});
    db().exec("INSERT INTO dbjlsub (sub_wpid) VALUES (?)", {x});
    // A second limit row beside the one written when X was added, so there are two to keep on a
    // refusal and two to remove on success.
    db().exec("INSERT INTO JC_KCSX (WPID, CKID) VALUES (?, 5)", {x});
    // This row does not block the delete; it has to disappear together with the item.
    db().exec("INSERT INTO JC_MRPBB (WPID) VALUES (?)", {x});

    // All the obstacles exist at once. Each step expects the message of the first check that still
    // applies and then clears only that cause, so the next refusal shows which check follows.
    struct Step { std::string error; std::function<void()> clear; };
    const Step steps[] = {
        {err("P2  \nP1  \n"), [&] { db().exec("DELETE FROM BOM WHERE SUBWPID = ?", {x}); }},
        {err("在BOM清单已有发生，估不能删除"), [&] { db().exec("DELETE FROM BOM"); }},
        {err("有下级节点，故不能删除!!!"), [&] { ASSERT_TRUE(deleteGoods(db(), child)); }},
        {err("在开票资料中已经有发生的记录，故不能删除"), [&] { db().exec("DELETE FROM KPSUB"); }},
        {err("已经在产品组成表中发生了，故不能删除!!!"), [&] { db().exec("DELETE FROM JC_WPZC"); }},
        {err(" 已经有发生的记录故不能删除!!!"), [&] { db().exec("DELETE FROM dbjlsub"); }},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(refusal([&] { deleteGoods(db(), x); }), s.error);
        // A refusal keeps everything, the stock limits of the item included.
        EXPECT_EQ(value("SELECT count(*) FROM JC_KCSX WHERE WPID = ?", {x}).toInt(), 2);
        s.clear();
    }
    ASSERT_TRUE(deleteGoods(db(), x));
    EXPECT_EQ(value("SELECT count(*) FROM JC_KCSX WHERE WPID = ?", {x}).toInt(), 0); // every warehouse's
    EXPECT_EQ(count("JC_MRPBB"), 0);
    // A missing row gives false rather than an error.
    EXPECT_FALSE(deleteGoods(db(), x));
}

TEST_F(GoodsTest, ProductsWithBillsOrCompositionsCannotHoldChildren) {
    const int withBom = add("B1");
    const int withParts = add("B2");
    const int part = add("B3");
    // The rows are written directly, so only the check on adding a child is under test, not the
    // saving of bills and compositions.
    db().exec("INSERT INTO BOM (ID, ZWPID, SUBWPID, BCBM) VALUES (1, ?, ?, '001')", {withBom, part});
    db().exec("INSERT INTO JC_WPZC (ID, wpzid, wpsubid) VALUES (1, ?, ?)", {withParts, part});
    EXPECT_EQ(refusal([&] { add("K1", code(withBom)); }), err("已经有发生的物料清单，故不能再此分类"));
    EXPECT_EQ(refusal([&] { add("K2", code(withParts)); }), err("已经有生产模板的数据了，故不能删除!!!"));
    EXPECT_EQ(count("JC_WPINFO"), 3);
    // The refused child must not have marked the product as a category.
    EXPECT_EQ(flags(withBom), "/0");

    // A composition line may not name the product itself.
    Transaction tx(db());
    TJC_WPZC line(db());
    line.CreateNew();
    line.wpzid = part;
    line.wpsubid = part;
    // The record itself refuses the line, so the rule also holds for code that does not go through
    // `saveComposition`.
    EXPECT_EQ(refusal([&] { line.Save(); }), err("主表物品名称与子表名称不能相同!!!"));
}

TEST_F(GoodsTest, EditOfADeletedRowIsRefused) {
    const int id = add("G1");
    // The values are read before the delete, as when a row disappears while someone is editing it.
    // Edit and move raise an error here, whereas a repeated delete just returns false.
    GoodsValues v = valuesOf(id);
    ASSERT_TRUE(deleteGoods(db(), id));
    EXPECT_EQ(refusal([&] { editGoods(db(), id, v); }), err(goods_text::gone));
    EXPECT_EQ(refusal([&] { moveGoods(db(), {id}, "00000"); }), err(goods_text::gone));
    // The refused edit must not bring the row back.
    EXPECT_EQ(count("JC_WPINFO"), 0);
}

TEST_F(GoodsTest, PasteRecodesMovedRowsAndMendsBothParents) {
    const int a = add("A");          // 00001
    const int b = add("B");          // 00002
    const int a1 = add("A1", "00001");
    const int a2 = add("A2", "00001");
    add("B1", "00002");
    const int c = add("C");          // 00003, a category of leaves
    const int c1 = add("C1", "00003");
    const int op = test::addOperator(db(), "01", "甲");
    // The grant stores the code of C beside its key, so a later move has to update that copy too.
    GrantGoods(db(), op, c);

    // B1 already holds 0000200001, so the moved rows take 00002 and 00003 in the order of the
    // list. Both parents are corrected: A loses its mark, B counts three.
    moveGoods(db(), {a1, a2}, "00002");
    EXPECT_EQ(code(a1), "0000200002");
    EXPECT_EQ(code(a2), "0000200003");
    EXPECT_EQ(flags(a), "/0");
    EXPECT_EQ(flags(b), "*/3");

    // A category may move when its children are leaves. The new code of C becomes the prefix of
    // its child's code, and the child's parent code must change with it.
    moveGoods(db(), {c}, "00002");
    EXPECT_EQ(code(c), "0000200004");
    EXPECT_EQ(code(c1), "000020000400001");
    EXPECT_EQ(value("SELECT WP_SJBM FROM JC_WPINFO WHERE ID = ?", {c1}).toString(), "0000200004");
    EXPECT_EQ(flags(c), "*/1");
    EXPECT_EQ(flags(b), "*/4");
    EXPECT_EQ(value("SELECT kzmm FROM SYS_JBXXSQ WHERE kzid = ?", {c}).toString(), "0000200004");

    // B holds a category with children now: moving B fails for the whole paste, a1 included.
    EXPECT_EQ(refusal([&] { moveGoods(db(), {a1, b}, "00001"); }), err("含有下级目录不能复制"));
    // A1 comes first in the list and could have moved on its own; its old code shows that the
    // refusal of B undid it.
    EXPECT_EQ(code(a1), "0000200002");
    EXPECT_EQ(flags(a), "/0");
    // A target or parent that no longer exists is refused.
    EXPECT_EQ(refusal([&] { moveGoods(db(), {a1}, "00009"); }), err(TJC_WPINFO::missingParentText()));
    EXPECT_EQ(refusal([&] { add("Z", "00009"); }), err(TJC_WPINFO::missingParentText()));
    EXPECT_EQ(code(a1), "0000200002");
    // Under itself or its own child the branch would be cut off.
    EXPECT_EQ(refusal([&] { moveGoods(db(), {c}, code(c1)); }), err("不能移到自己的下级"));
}

TEST_F(GoodsTest, SearchFindsItemsByAnyTextAndFoldsCase) {
    const int cat = add("CAT");
    GoodsValues v;
    v.WP_SJBM = code(cat);
    struct Row { const char *no, *name, *model, *zjm; };
    const Row rows[] = {{"W-001", "Bolt", "M8", "LS"}, {"W-002", "Nut 50%", "M10", "LM"}, {"X-100", "螺丝刀", "", "LSD"},
                        {"Y-7", "ÉCOLE \"Pro\"", "", ""}};
    for (const Row& r : rows) {
        v.WP_NO = r.no;
        v.WP_MC = r.name;
        v.WP_XH = r.model;
        v.wp_zjm = r.zjm;
        addGoods(db(), v);
    }
    struct Case { const char* text; QStringList found; };
    const Case cases[] = {
        {"w-00", {"W-001", "W-002"}}, {"bolt", {"W-001"}}, {"ls", {"W-001", "X-100"}},
        {"50%", {"W-002"}},  {"%", {"W-002"}}, {"_", {}}, {"m1", {"W-002"}}, {"螺丝", {"X-100"}},
        {"CAT", {}}, // a category is never offered
        {"école", {"Y-7"}}, {"\"pro\"", {"Y-7"}}, {"1bolt", {}}, // one text never spans two columns
    };
    for (const Case& c : cases) EXPECT_EQ(firstColumn(goodsSearchQuery(session(), c.text)), c.found) << c.text;
    EXPECT_EQ(firstColumn(goodsSearchQuery(session(), "W", 1)), QStringList{"W-001"});

    // Rows written without the record are found too, by their current texts only.
    db().exec("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_SFXJ) VALUES (99, 'Z-9', '扳手套装', '')");
    EXPECT_EQ(firstColumn(goodsSearchQuery(session(), "手套装")), QStringList{"Z-9"});
    db().exec("UPDATE JC_WPINFO SET WP_MC = '台钳' WHERE ID = 99");
    EXPECT_EQ(firstColumn(goodsSearchQuery(session(), "手套装")), QStringList{});
    EXPECT_EQ(firstColumn(goodsSearchQuery(session(), "z-9 ")), QStringList{});
    EXPECT_EQ(firstColumn(goodsSearchQuery(session(), "台钳")), QStringList{"Z-9"});
    db().exec("DELETE FROM JC_WPINFO WHERE ID = 99");
    EXPECT_EQ(firstColumn(goodsSearchQuery(session(), "Z-9")), QStringList{});
    EXPECT_EQ(findSingleGoods(session(), "w-00"), 0);
    EXPECT_EQ(findSingleGoods(session(), "bolt"), value("SELECT ID FROM JC_WPINFO WHERE WP_NO = 'W-001'").toInt());
    EXPECT_EQ(firstColumn(goodsPickerQuery(session(), "w", 0), 0).size(), 2);
    // A number typed in full is that goods, though a longer number contains it.
    add("W-0011", code(cat));
    EXPECT_EQ(findSingleGoods(session(), "W-001"), value("SELECT ID FROM JC_WPINFO WHERE WP_NO = 'W-001'").toInt());
    EXPECT_EQ(findSingleGoods(session(), "W-00"), 0);
}

TEST_F(GoodsTest, RestrictedOperatorsSeeOnlyGrantedCategories) {
    const int a = add("A");
    const int b = add("B");
    add("A-1", code(a));
    const int a2 = add("A-2", code(a));
    add("A-2-1", code(a2));
    add("B-1", code(b));
    add("T-1"); // a top-level item outside every category
    const int op = test::addOperator(db(), "01", "甲");
    // Only A is granted. A-2-1 lies two levels below it, so the tests also show that a grant
    // reaches through the whole branch.
    GrantGoods(db(), op, a);

    auto sessionOf = [&](bool restricted) {
        // The restriction flag is changed first and the operator logs in afterwards, so the
        // returned session is built from the new flag.
        db().exec("UPDATE kh_yhyinfo SET kh_jbxx = ? WHERE autoid = ?", {restricted ? 1 : 0, op});
        loginAs(op);
        return session();
    };
    const Session limited = sessionOf(true);
    // A-2-1 contains "-1" as well. B-1 and T-1 also fit the text but lie outside the granted
    // branch.
    EXPECT_EQ(firstColumn(goodsSearchQuery(limited, "-1")), (QStringList{"A-1", "A-2-1"}));
    EXPECT_EQ(findSingleGoods(limited, "B-1"), 0);
    EXPECT_EQ(firstColumn(goodsPickerQuery(limited, "-", 0), 0).size(), 2);
    EXPECT_EQ(firstColumn(goodsCategoriesQuery(limited, "00000"), 1), QStringList{"A"});
    EXPECT_EQ(firstColumn(goodsListQuery(limited, "00000"), 0).size(), 1);
    // The four are A, A-1, A-2 and A-2-1, so here categories count along with items.
    EXPECT_EQ(firstColumn(allGoodsListQuery(limited), 0).size(), 4);
    EXPECT_EQ(firstColumn(goodsCategoriesQuery(limited, code(a)), 1), QStringList{"A-2"});

    // The grant row is still stored; without the flag it no longer limits anything.
    const Session everyone = sessionOf(false);
    EXPECT_EQ(firstColumn(goodsSearchQuery(everyone, "-1")), (QStringList{"A-1", "A-2-1", "B-1", "T-1"}));
    // T-1 is missing although it stands at the top level, because without children it is no
    // category.
    EXPECT_EQ(firstColumn(goodsCategoriesQuery(everyone, "00000"), 1), (QStringList{"A", "B"}));
}

// Another unit of measure of the goods item: the same name, model and 规格 only, never another
// goods item merely of the same name.
TEST_F(GoodsTest, AnotherMeasureKeepsNameModelAndSize) {
    const auto item = [&](const char* no, const char* model, const char* unit) {
        const int id = add(no, "00000", unit);
        db().exec("UPDATE JC_WPINFO SET WP_MC = '螺丝', WP_XH = ? WHERE ID = ?", {QString::fromUtf8(model), id});
        return id;
    };
    const int piece = item("S-1", "M4", "个");
    const int box = item("S-2", "M4", "盒");
    item("S-3", "M6", "箱"); // the same name in 箱, another model
    EXPECT_EQ(goodsInMeasure(session(), piece, "盒"), QList<int>{box});
    EXPECT_EQ(goodsInMeasure(session(), box, "个"), QList<int>{piece});
    EXPECT_EQ(goodsInMeasure(session(), piece, "箱"), QList<int>{});
    EXPECT_EQ(goodsInMeasure(session(), piece, "件"), QList<int>{});
}

TEST_F(GoodsTest, PickerSearchKeepsToTheSupplierAndTheWarehouse) {
    const int bolt = add("W-1");
    const int nut = add("W-2");
    add("W-3");
    // Unit 7 supplies both items and unit 8 only the nut; W-3 has no supplier at all.
    db().exec("INSERT INTO JC_DWWP (id, dwid, wpid) VALUES (1, 7, ?), (2, 7, ?), (3, 8, ?)", {bolt, nut, nut});
    db().exec("UPDATE JC_WPINFO SET wp_ckid = 3 WHERE ID = ?", {nut});
    EXPECT_EQ(firstColumn(goodsPickerQuery(session(), "w", 0, 7), 0), (QStringList{QString::number(bolt), QString::number(nut)}));
    EXPECT_EQ(firstColumn(goodsPickerQuery(session(), "w", 0, 8), 0), QStringList{QString::number(nut)});
    // Warehouse and supplier apply together: the bolt belongs to supplier 7 but not to warehouse
    // 3.
    EXPECT_EQ(firstColumn(goodsPickerQuery(session(), "w", 3, 7), 0), QStringList{QString::number(nut)});
    // A supplier without goods gives an empty list; it does not fall back to all items.
    EXPECT_EQ(firstColumn(goodsPickerQuery(session(), "w", 0, 9), 0), QStringList{});
    EXPECT_EQ(firstColumn(goodsPickerQuery(session(), "w"), 0).size(), 3);
}

TEST_F(GoodsTest, BatchTypeUpdateChangesAllOrNothing) {
    const int a = add("A");
    const int b = add("B");
    const int gone = add("C");
    ASSERT_TRUE(deleteGoods(db(), gone));
    // Reads the types of all items in key order as one text, so a change to any row shows.
    auto types = [&] {
        QStringList out;
        QSqlQuery q = db().query("SELECT wp_lx FROM JC_WPINFO ORDER BY ID");
        while (q.next()) out << q.value(0).toString();
        return out.join(',');
    };
    EXPECT_EQ(types(), "成品,成品");
    // The existing item comes before the deleted one, so an update done row by row without a
    // rollback would leave A changed.
    EXPECT_EQ(refusal([&] { setGoodsType(db(), {a, gone}, "包装物"); }), err(goods_text::gone));
    EXPECT_EQ(types(), "成品,成品");
    setGoodsType(db(), {b, a}, "半成品");
    EXPECT_EQ(types(), "半成品,半成品");
    EXPECT_EQ(goodsTypes().size(), 6);
}

TEST_F(GoodsTest, CompositionIsReplacedInOneTransaction) {
    const int product = add("P");
    const int part1 = add("Q1");
    const int part2 = add("Q2");
    auto lines = [&] {
        QStringList out;
        // Ordering by ID shows the lines in the order they were saved.
        QSqlQuery q = db().query("SELECT wpsubid, wpsl, wpbz FROM JC_WPZC WHERE wpzid = ? ORDER BY ID", {product});
        while (q.next())
            out << QString("%1x%2 %3").arg(q.value(0).toInt()).arg(Decimal::fromVariant(q.value(1)).toPlain(), q.value(2).toString());
        return out;
    };
    // The line with goods key 0 is dropped without an error, and the lines around it are stored.
    saveComposition(db(), product, {{part1, dec("2"), "底座"}, {0, dec("1"), "空行"}, {part2, dec("1.5"), ""}});
    EXPECT_EQ(lines(), (QStringList{QString("%1x2 底座").arg(part1), QString("%1x1.5 ").arg(part2)}));

    // A product among its own components is refused and the stored lines stay as they were.
    EXPECT_EQ(refusal([&] { saveComposition(db(), product, {{part2, dec("3"), ""}, {product, dec("1"), ""}}); }),
              err("主表物品名称与子表名称不能相同!!!"));
    EXPECT_EQ(lines().size(), 2);

    // The new list replaces the old one: a single line is left, not three.
    saveComposition(db(), product, {{part2, dec("4"), "新"}});
    EXPECT_EQ(lines(), QStringList{QString("%1x4 新").arg(part2)});
    deleteComposition(db(), product);
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(GoodsTest, LastPriceIsTheLatestAuditedReceipt) {
    const int product = add("P");
    const int part = add("Q");
    const int other = add("R");
    // Receipts at 3 and 4, an issue at 9 and an unaudited receipt at 7: the last price is 4.
    db().exec("INSERT INTO dbjlsub (sub_wpid, sub_wpdj, sub_fg, sub_sh, sub_wpsl, sub_ckid) VALUES "
              "(?, 3, 1, 1, 5, 1), (?, 4, 1, 1, 2, 2), (?, 9, -1, 1, 2, 2), (?, 7, 1, 0, 1, 1)",
              {part, part, part, part});
    // R has no stock lines, so it shows what a component without any receipt gets: it stays in the
    // list with price 0.
    db().exec("INSERT INTO JC_WPZC (ID, wpzid, wpsubid, wpsl) VALUES (1, ?, ?, 2), (2, ?, ?, 1)",
              {product, part, product, other});
    const ListQuery q = compositionQuery(product);
    QSqlQuery r = db().query(q.sql, q.params);
    QStringList lines;
    while (r.next())
        lines << r.value("wp_no").toString() + ':' + Decimal::fromVariant(r.value("sub_wpdj")).toPlain();
    EXPECT_EQ(lines, (QStringList{"Q:4", "R:0"}));

    // Warehouse 1 holds 5, warehouse 2 holds nothing (2 in, 2 out).
    TJC_WPINFO goods(db());
    goods.Load(part);
    // The issue cancels the receipt in warehouse 2 (2 − 2 = 0), so only warehouse 1 is left as the
    // answer.
    EXPECT_EQ(goods.WarehouseHoldingStock(), 1);
    TJC_WPINFO p(db());
    p.Load(product);
    auto lines2 = p.CompositionLines();
    ASSERT_EQ(lines2.size(), 2u);
    // The line stores only the key of its part; `component()` gives access to the goods record
    // behind it.
    EXPECT_EQ(lines2[0]->component().WP_NO.get(), "Q");
}

} // namespace
} // namespace qmx
