// Column facts on the record: widths counted in characters, scales, text kept verbatim, case
// folding in searches, and unique rules that hold with several workstations.
#include "app/kh_yhyinfo.h"
#include "dbfixture.h"
#include "masterdata/jc_bb.h"
#include "masterdata/jc_ckinfo.h"
#include "masterdata/refdata.h"
#include "platform/errors.h"
#include "platform/transaction.h"
#include "refrows.h"
#include <chrono>
#include <thread>

using namespace qmx;

namespace {

class ColumnTest : public test::DbTest {
protected:
    // Saves a warehouse in its own transaction on the given connection; returns the error text.
    static QString saveWarehouse(Tdm& on, const QString& no, const QString& name, int id = 0) {
        try {
            Transaction tx(on);
            TJC_CKINFO w(on);
            if (id) w.Load(id);
            else w.CreateNew();
            w.CK_NO = no;
            w.CK_MC = name;
            w.Save();
            tx.commit();
            return {};
        } catch (const Error& e) {
            return e.message();
        }
    }
};

// Characters outside the Basic Multilingual Plane (two UTF-16 units each).
const QString kRare = QString::fromUcs4(U"\U00020000\U0002A6D6\U00020001");

} // namespace

TEST_F(ColumnTest, TextsRoundTripVerbatim) {
    const QString texts[] = {
        QString(QChar(0xFEFF)) + "张三",   // leading byte-order mark
        QString(QChar(0xFEFF)),
        "王" + QString(QChar(0xFEFF)) + "五",
        kRare,
        "  spaced  ",
        "O'Brien\"; --",
    };
    int n = 0;
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        const QString no = QString::number(++n);
        ASSERT_EQ(saveWarehouse(db(), no, t), QString());
        TJC_CKINFO w(db());
        QSqlQuery q = db().query("SELECT * FROM JC_CKINFO WHERE CK_NO = ?", {no});
        ASSERT_TRUE(w.LoadFromQuery(q));
        EXPECT_EQ(w.CK_MC.get(), t);
        // Found again by the text itself, bound as a parameter.
        EXPECT_EQ(value("SELECT CK_NO FROM JC_CKINFO WHERE CK_MC = ?", {t}).toString(), no);
    }
}

TEST_F(ColumnTest, WidthsCountCharactersAndNameTheCaption) {
    struct Case {
        QString no, name;
        QString error;
    } cases[] = {
        {"12345", "总仓", ""},
        {"123456", "总仓", "错误:仓库编号不能超过5个字符"},
        {"1", QString(50, u'仓'), ""},
        {"2", QString(51, u'仓'), "错误:仓库名称不能超过50个字符"},
        {"3", kRare, ""},   // 3 characters, 6 UTF-16 units
        {"𠀀𠀁𠀂𠀃𠀄", "仓", ""}, // five characters fit a five-character number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no.toStdString());
        EXPECT_EQ(saveWarehouse(db(), c.no, c.name), c.error);
    }
    EXPECT_EQ(count("JC_CKINFO"), 4);

    // Ten rare characters are a ten-character operator name.
    const QString tenRare = QString::fromUcs4(U"\U00020000\U00020001\U00020002\U00020003\U00020004"
                                              U"\U00020005\U00020006\U00020007\U00020008\U00020009");
    Transaction tx(db());
    Tkh_yhyinfo op(db());
    op.CreateNew();
    op.kh_no = "07";
    op.kh_xm = tenRare;
    op.Save();
    tx.commit();
    EXPECT_EQ(value("SELECT kh_xm FROM kh_yhyinfo WHERE kh_no = '07'").toString(), tenRare);
}

TEST_F(ColumnTest, DecimalsTakeTheColumnsScaleAndRange) {
    TJC_BB b(db());
    b.CreateNew();
    b.hl = *Decimal::parse("1.23456");
    EXPECT_EQ(b.hl.get().toPlain(), "1.2346"); // rounded when assigned
    b.hl = Decimal(100000000) * Decimal(1000000); // 10^14 does not fit NUMERIC(18,4)
    Transaction tx(db());
    b.BBFH = "USD";
    try {
        b.Save();
        FAIL() << "out-of-range rate saved";
    } catch (const BusinessError& e) {
        EXPECT_EQ(e.message(), "错误:汇率超出范围");
    }
}

TEST_F(ColumnTest, SearchesFoldEveryLetter) {
    test::addValue(db(), "区域", "ÉCOLE Straße");
    test::addValue(db(), "区域", "north");
    const struct {
        QString typed;
        int found;
    } cases[] = {{"école", 1}, {"STRASSE", 0}, {"straße", 1}, {"NORTH", 1}, {"ö", 0}, {"%", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const ListQuery q = valueSearchQuery(db().dialect(), "区域", c.typed);
        QSqlQuery r = db().query(q.sql, q.params);
        int n = 0;
        while (r.next()) ++n;
        EXPECT_EQ(n, c.found);
    }
}

// Two workstations write the same number at the same moment: the first one's row is still
// uncommitted when the second writes and checks. One of them must be refused, with the
// record's own message, and one row stays.
TEST_F(ColumnTest, ConcurrentDuplicateNumbersLeaveOneRow) {
    ASSERT_EQ(saveWarehouse(db(), "09", "旧仓"), QString());
    struct Case {
        const char* what;
        bool edit; // the second workstation edits an existing warehouse to the number
    } cases[] = {{"add", false}, {"edit", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM JC_CKINFO WHERE CK_NO <> '09'");
        auto first = openSecond();
        Transaction tx(*first);
        TJC_CKINFO a(*first);
        a.CreateNew();
        a.CK_NO = "01";
        a.CK_MC = "甲";
        a.Save();
        QString secondError;
        std::thread second([&] {
            auto conn = openSecond();
            secondError = saveWarehouse(*conn, "01", "乙", c.edit ? 1 : 0);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tx.commit();
        second.join();
        EXPECT_EQ(secondError, "错误:仓库编号有重复，故不能保存");
        EXPECT_EQ(value("SELECT count(*) FROM JC_CKINFO WHERE CK_NO = '01'").toInt(), 1);
        EXPECT_EQ(value("SELECT CK_MC FROM JC_CKINFO WHERE CK_NO = '01'").toString(), "甲");
    }
}

TEST_F(ColumnTest, DatabaseErrorsKeepTheirKind) {
    ASSERT_EQ(saveWarehouse(db(), "01", "甲"), QString());
    try {
        db().exec("INSERT INTO JC_CKINFO (ID, CK_NO, CK_MC) VALUES (99, '01', 'x')");
        FAIL() << "duplicate number inserted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::UniqueViolation);
        EXPECT_FALSE(e.code().isEmpty());
    }
    try {
        db().exec("SELECT no_such_column FROM JC_CKINFO");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Other);
    }
}

// A lock held by another workstation past the wait limit tells the clerk to try again.
TEST_F(ColumnTest, LockTimeoutTellsTheClerkToTryAgain) {
    ASSERT_EQ(saveWarehouse(db(), "01", "甲"), QString());
    auto other = openSecond();
    if (isPostgres()) other->exec("SET lock_timeout = '200ms'");
    else other->exec("PRAGMA busy_timeout = 200");
    Transaction holding(db());
    db().exec("UPDATE JC_CKINFO SET CK_MC = '乙' WHERE ID = 1");
    try {
        Transaction tx(*other);
        other->exec("UPDATE JC_CKINFO SET CK_MC = '丙' WHERE ID = 1");
        tx.commit();
        FAIL() << "second writer did not wait";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::LockTimeout);
        EXPECT_EQ(e.message(), "错误:" + DbError::busyText());
    }
    holding.commit();
}
