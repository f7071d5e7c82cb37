// The record machinery: columns against the schema, key strategies, the check hooks, bound values.
#include "app/jc_fieldsmc.h"
#include "dbfixture.h"
#include "masterdata/jc_ckinfo.h"
#include "platform/errors.h"
#include "platform/transaction.h"
#include <QMap>
#include <QRegularExpression>
#include <thread>

using namespace qmx;

namespace {

// Exercises the record classes against a live database. One test walks the registered records and
// compares their fields with the catalog through liveColumns() and typeFits(). The others mostly
// use warehouses: a record is created or loaded, changed through its fields, then saved or
// deleted, with the result read back by plain SQL. Writes sit inside a Transaction, which counted
// keys require and which undoes the work when a check throws before commit().
class RecordTest : public test::DbTest {
protected:
    // A size of 0 means that the declared type has none, so it can be compared directly with the
    // width of a field that has no limit.
    struct LiveColumn {
        QString type; // lower case
        int width = 0;     // VARCHAR(n); 0 without a limit
        int precision = 0; // NUMERIC(p,s)
        int scale = 0;
    };
    // Column name (lower case) -> declared type and size of a live table.
    QMap<QString, LiveColumn> liveColumns(const QString& table) {
        QMap<QString, LiveColumn> cols;
        if (isPostgres()) {
            QSqlQuery q = db().query("SELECT column_name, data_type, character_maximum_length, numeric_precision, "
                                     "numeric_scale FROM information_schema.columns "
                                     "WHERE table_schema = current_schema() AND table_name = ?", {table.toLower()});
            // Sizes that do not apply are NULL in the catalog, and toInt() turns them into 0.
            while (q.next())
                cols.insert(q.value(0).toString().toLower(),
                            {q.value(1).toString().toLower(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt()});
            return cols;
        }
        // Reads the size out of the declared type: "varchar(50)" captures 50, "numeric(18,4)"
        // captures 18 and 4. Without a second number the capture is empty and the scale becomes 0.
        static const QRegularExpression sized(R"(\((\d+)(?:\s*,\s*(\d+))?\))");
        QSqlQuery q = db().query("SELECT name, type FROM pragma_table_info(?)", {table});
        while (q.next()) {
            LiveColumn c{q.value(1).toString().toLower()};
            const auto m = sized.match(c.type);
            if (m.hasMatch()) {
                if (c.type.contains("char")) c.width = m.captured(1).toInt();
                else { c.precision = m.captured(1).toInt(); c.scale = m.captured(2).toInt(); }
            }
            cols.insert(q.value(0).toString().toLower(), c);
        }
        return cols;
    }

    // Returns the key that Save() gave the record. Errors pass through to the caller, and the
    // transaction then ends without a commit, so a refused warehouse leaves no row.
    int saveWarehouse(Tdm& on, const QString& no, const QString& name) {
        Transaction tx(on);
        TJC_CKINFO w(on);
        w.CreateNew();
        w.CK_NO = no;
        w.CK_MC = name;
        w.Save();
        tx.commit();
        return w.ID;
    }
};

// Matches by part of the type name, as the backends spell types differently. The test is loose for
// Int: "bigint" and "smallint" contain "int" and pass as well. Date is compared whole.
bool typeFits(ColType t, const QString& dbType) {
    switch (t) {
    case ColType::Int: return dbType.contains("int");
    case ColType::BigInt: return dbType.contains("bigint");
    case ColType::Bool: return dbType.contains("smallint");
    case ColType::Text: return dbType.contains("char") || dbType.contains("text");
    case ColType::Decimal: return dbType.contains("numeric") || dbType.contains("double");
    case ColType::Date: return dbType == "date";
    case ColType::DateTime: return dbType.contains("timestamp");
    }
    return false;
}

} // namespace

TEST_F(RecordTest, EveryRecordMatchesItsTable) {
    // With an empty registry the loop below would check nothing and pass.
    ASSERT_FALSE(registeredRecords().empty());
    for (const auto& [name, make] : registeredRecords()) {
        auto rec = make(db());
        const auto live = liveColumns(rec->table());
        ASSERT_FALSE(live.isEmpty()) << name.toStdString() << ": no table " << rec->table().toStdString();
        // The key column must itself be one of the record's fields.
        EXPECT_NE(rec->field(rec->keyColumn()), nullptr) << name.toStdString();
        for (FieldBase* f : rec->fields()) {
            const QString col = f->column().toLower();
            // Stops the whole test at the first missing column, since live.value() would give an
            // empty type and further misleading failures.
            ASSERT_TRUE(live.contains(col)) << name.toStdString() << "." << f->column().toStdString();
            const LiveColumn c = live.value(col);
            const std::string where = name.toStdString() + "." + f->column().toStdString() + " is " + c.type.toStdString();
            EXPECT_TRUE(typeFits(f->type(), c.type)) << where;
            EXPECT_EQ(f->width(), c.width) << where;
            // Precision is compared for decimals alone, because PostgreSQL reports a numeric
            // precision for integer columns too.
            if (f->type() == ColType::Decimal) {
                EXPECT_EQ(f->precision(), c.precision) << where;
                EXPECT_EQ(f->scale(), c.scale) << where;
            }
        }
    }
}

TEST_F(RecordTest, CountedKeysAndDuplicateNumberRollsBack) {
    // Counted keys start at 1 in an empty table and go up by one.
    EXPECT_EQ(saveWarehouse(db(), "01", "总仓"), 1);
    EXPECT_EQ(saveWarehouse(db(), "02", "门店"), 2);
    try {
        saveWarehouse(db(), "01", "重复");
        FAIL() << "duplicate number saved";
    } catch (const BusinessError& e) {
        EXPECT_EQ(e.message(), "错误:仓库编号有重复，故不能保存");
    }
    EXPECT_EQ(count("JC_CKINFO"), 2);
    EXPECT_EQ(value("SELECT CK_MC FROM JC_CKINFO WHERE CK_NO = '01'").toString(), "总仓");

    TJC_CKINFO w(db());
    w.Load(2);
    EXPECT_TRUE(w.found());
    EXPECT_EQ(w.CK_MC.get(), "门店");
    w.CK_MC = "门店二";
    // Assignment changes the current value, while loaded() still gives the one read by Load().
    EXPECT_EQ(w.CK_MC.loaded(), "门店");
    Transaction tx(db());
    w.Save();
    tx.commit();
    EXPECT_EQ(value("SELECT CK_MC FROM JC_CKINFO WHERE ID = 2").toString(), "门店二");
}

TEST_F(RecordTest, HostileTextIsStoredVerbatim) {
    const QString name = "O'Brien'); delete from JC_CKINFO;--";
    // This first row is the witness: if the quote in the name ended the SQL string and the DELETE
    // ran, the count below would not be 2.
    saveWarehouse(db(), "01", "总仓");
    int id = saveWarehouse(db(), "02", name);
    TJC_CKINFO w(db());
    w.Load(id);
    EXPECT_EQ(w.CK_MC.get(), name);
    EXPECT_EQ(count("JC_CKINFO"), 2);
}

TEST_F(RecordTest, SetterCheckAndMissingKey) {
    TJC_CKINFO w(db());
    w.CreateNew();
    try {
        // The check runs on assignment, so the error comes before any Save().
        w.CK_MC = "";
        FAIL() << "empty name accepted";
    } catch (const BusinessError& e) {
        EXPECT_EQ(e.message(), "错误:仓库名称不能为空");
    }

    // A missing key loads nothing; saving it updates no row and raises nothing.
    TJC_CKINFO missing(db());
    missing.Load(42);
    EXPECT_FALSE(missing.found());
    EXPECT_EQ(missing.CK_NO.get(), "");
    Transaction tx(db());
    EXPECT_NO_THROW(missing.Save());
    tx.commit();
    // Saving the record that was not found must not turn into an insert.
    EXPECT_EQ(count("JC_CKINFO"), 0);
}

TEST_F(RecordTest, DeleteChecksAndNewRecordsSendNoDelete) {
    int a = saveWarehouse(db(), "01", "总仓");
    int b = saveWarehouse(db(), "02", "门店");
    int c = saveWarehouse(db(), "03", "空仓");
    // One reference each for a and b, in different tables, so that each of the two delete checks
    // is met with its own message. Nothing refers to c.
    db().exec("INSERT INTO dbjl (ID, ckid) VALUES (1, ?)", {a});
    db().exec("INSERT INTO XS_DD (ID, CKID) VALUES (1, ?)", {b});

    struct Case { int id; const char* message; };
    for (const Case& k : {Case{a, "错误:已经在单子中发生，做不能删除"}, Case{b, "错误:已经在订单中发生了，故不能删除"}}) {
        // Declared inside the loop so that each refused delete ends its own transaction, without a
        // commit, before the next begins.
        Transaction tx(db());
        TJC_CKINFO w(db());
        w.Load(k.id);
        try {
            w.Delete();
            FAIL() << "deleted warehouse " << k.id;
        } catch (const BusinessError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(k.message));
        }
    }
    {
        Transaction tx(db());
        TJC_CKINFO w(db());
        w.Load(c);
        w.Delete();
        tx.commit();
    }
    EXPECT_EQ(count("JC_CKINFO"), 2);

    // A new record runs the checks but sends no DELETE.
    int d = saveWarehouse(db(), "04", "备用");
    TJC_CKINFO fresh(db());
    fresh.CreateNew();
    // The checks go by the current ID even though this record was never loaded, so the key of a
    // referenced warehouse is enough to make Delete() throw.
    fresh.ID = a;
    EXPECT_THROW(fresh.Delete(), BusinessError);
    fresh.ID = d;
    Transaction tx(db());
    // With the key of an unreferenced warehouse the checks pass, but the row stays: 2 left from
    // before plus "04" make the 3 counted below.
    fresh.Delete();
    tx.commit();
    EXPECT_EQ(count("JC_CKINFO"), 3);
}

TEST_F(RecordTest, IdentityKeyIsReadBack) {
    Transaction tx(db());
    for (int i = 0; i < 3; ++i) {
        TJC_FIELDSMC f(db());
        f.CreateNew();
        f.czy = "管理员";
        f.fname = "frm_ckgl";
        f.BEN = QString("col%1").arg(i);
        f.xh = i;
        f.chk = true;
        f.Save();
        // The database assigns this key. It is compared after each Save(), inside the open
        // transaction, where the same connection already sees its own new row as the highest.
        EXPECT_EQ(f.autoid.get(), value("SELECT max(autoid) FROM JC_FIELDSMC").toInt());
    }
    tx.commit();
    EXPECT_EQ(value("SELECT chk FROM JC_FIELDSMC WHERE BEN = 'col2'").toInt(), 1);
}

TEST_F(RecordTest, LoadFromQueryNeedsExactlyOneRow) {
    saveWarehouse(db(), "01", "甲");
    saveWarehouse(db(), "02", "甲");
    TJC_CKINFO w(db());
    // Both warehouses have this name, so the query returns two rows. The load must answer false
    // and leave the fields empty, not take the first row.
    QSqlQuery two = db().query("SELECT * FROM JC_CKINFO WHERE CK_MC = ?", {QString("甲")});
    EXPECT_FALSE(w.LoadFromQuery(two));
    EXPECT_EQ(w.CK_NO.get(), "");
    QSqlQuery one = db().query("SELECT * FROM JC_CKINFO WHERE CK_NO = ?", {QString("02")});
    EXPECT_TRUE(w.LoadFromQuery(one));
    EXPECT_EQ(w.ID.get(), 2);
}

TEST_F(RecordTest, TwoWorkstationsSavingAtOnceGetDistinctKeys) {
    constexpr int kEach = 15;
    // Atomic because both threads may add to it.
    std::atomic<int> failures{0};
    auto workstation = [&](int n) {
        // An exception that left the thread function would end the whole program, so it is turned
        // into a test failure here.
        try {
            // Opened inside the thread, because a Qt database connection may be used only by the
            // thread that created it.
            auto conn = openSecond();
            // The numbers run from "1-0" to "1-14" and "2-0" to "2-14" and never meet, so a clash
            // can come only from the counted keys.
            for (int i = 0; i < kEach; ++i) saveWarehouse(*conn, QString("%1-%2").arg(n).arg(i), "仓");
        } catch (const std::exception& e) {
            ++failures;
            ADD_FAILURE() << e.what();
        }
    };
    std::thread a([&] { workstation(1); }), b([&] { workstation(2); });
    // Both threads must have finished before the failures and rows are counted; 30 of each are
    // expected, rows and distinct keys.
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(count("JC_CKINFO"), 2 * kEach);
    EXPECT_EQ(value("SELECT count(DISTINCT ID) FROM JC_CKINFO").toInt(), 2 * kEach);
}

TEST_F(RecordTest, EmptyTextIsStoredAsEmptyNotNull) {
    Transaction tx(db());
    TJC_CKINFO w(db());
    w.CreateNew();
    w.CK_MC = "总仓"; // CK_NO never set
    w.Save();
    tx.commit();
    EXPECT_EQ(value("SELECT count(*) FROM JC_CKINFO WHERE CK_NO = ''").toInt(), 1);
    // SQL treats '' and NULL as different, and a search for CK_NO = '' would miss a NULL.
    EXPECT_EQ(value("SELECT count(*) FROM JC_CKINFO WHERE CK_NO IS NULL").toInt(), 0);
}

TEST_F(RecordTest, CountedKeysNeedATransactionOnEveryBackend) {
    TJC_CKINFO w(db());
    w.CreateNew();
    w.CK_MC = "总仓";
    // No Transaction is open here, so Save() must refuse before it writes; the count confirms that
    // no row got in.
    EXPECT_THROW(w.Save(), Error);
    EXPECT_EQ(count("JC_CKINFO"), 0);
}
