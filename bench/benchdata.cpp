/*
 * Fills a company's tables with predictable goods and business units, and creates and removes the
 * database they live in. Row values derive from loop counters rather than random numbers, so a
 * benchmark can work out which rows its searches will hit. Company chooses between a file and a
 * server database, then opens the session whose connection the fill functions take.
 * addUnitRestrictedOperator computes unit ids from the numbering of fillUnits, so fillUnits has to
 * run first.
 */
#include "benchdata.h"
#include "app/operators.h"
#include "app/sys_jbxxsq.h"
#include "platform/errors.h"
#include "platform/transaction.h"
#include "records/saverecord.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace qmx::bench {

const QStringList kGoodsWords{"螺栓", "螺母", "垫片", "轴承", "齿轮", "弹簧", "链条", "皮带", "阀门", "管件",
                              "法兰", "电机", "开关", "插座", "电缆", "灯具", "油漆", "胶水", "手套", "刀具"};

namespace {

constexpr int kBranches = 10;        // categories per level
constexpr int kGoodsPerLeaf = 100;
constexpr int kUnitCategories = 200;
constexpr int kUnitsPerCategory = 99; // 200 categories + 19,800 units = 20,000 rows

// Writes the collected rows as one multi-row INSERT and empties both lists for the next batch. It
// returns early without rows, since a VALUES list cannot be empty.
void flush(Tdm& db, QStringList& rows, QVariantList& params) {
    if (rows.isEmpty()) return;
    db.exec(QStringLiteral("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_JLDW, WP_SJBM, WP_CCBM, WP_CS, WP_SFXJ, "
                           "WP_XH, WP_GG, wp_zjm) VALUES ") + rows.join(u','),
            params);
    rows.clear();
    params.clear();
}

} // namespace

void fillGoods(Tdm& db) {
    Transaction tx(db);
    int id = 0;
    QStringList rows;
    QVariantList params;
    auto row = [&](const QString& no, const QString& name, const QString& parent, const QString& code,
                   const QString& flag, const QString& model, const QString& gg, const QString& zjm) {
        rows << QStringLiteral("(?, ?, ?, '个', ?, ?, ?, ?, ?, ?, ?)");
        // The ten values follow the order of the ten placeholders. WP_CS gets the depth, one per
        // five characters of code: a top category gives 1, goods with 20 characters give 4.
        params << ++id << no << name << parent << code << static_cast<int>(code.size() / 5) << flag << model
               << gg << zjm;
        if (rows.size() == 200) flush(db, rows, params);
    };
    // Fixed five-digit steps make a child's code start with its parent's: a=1, b=2, c=3 gives
    // 000010000200003, and goods 4 there appends 00004.
    auto pad = [](int n) { return QString::number(n).rightJustified(5, u'0'); };
    int goods = 0;
    for (int a = 1; a <= kBranches; ++a) {
        const QString ca = pad(a);
        row("C" + ca, "大类" + ca, "00000", ca, "*", "", "", "");
        for (int b = 1; b <= kBranches; ++b) {
            const QString cb = ca + pad(b);
            row("C" + cb, "中类" + cb, ca, cb, "*", "", "", "");
            for (int c = 1; c <= kBranches; ++c) {
                const QString cc = cb + pad(c);
                row("C" + cc, "小类" + cc, cb, cc, "*", "", "", "");
                for (int g = 1; g <= kGoodsPerLeaf; ++g) {
                    ++goods;
                    row(QStringLiteral("W%1").arg(goods, 6, 10, QChar(u'0')),
                        kGoodsWords[goods % kGoodsWords.size()] + u' ' + QString::number(goods), cc, cc + pad(g), "",
                        QStringLiteral("M%1").arg(goods % 50), QStringLiteral("%1mm").arg(goods % 200),
                        QStringLiteral("ZJ%1").arg(goods % 1000));
                }
            }
        }
    }
    // 1,110 categories and 100,000 goods make 505 full batches of 200; this writes the remaining
    // 110 rows.
    flush(db, rows, params);
    tx.commit();
    db.exec(QStringLiteral("ANALYZE"));
}

void fillUnits(Tdm& db) {
    static const char* const cities[] = {"上海", "北京", "广州", "深圳", "杭州", "南京", "苏州", "武汉",
                                         "成都", "重庆", "天津", "西安", "长沙", "青岛", "厦门", "宁波"};
    static const char* const trades[] = {"贸易", "五金", "电子", "机械", "化工", "纺织", "物流"};
    Transaction tx(db);
    int id = 0;
    for (int cat = 1; cat <= kUnitCategories; ++cat) {
        const QString catCode = QString::number(cat).rightJustified(5, u'0');
        // A category takes the id just before its 99 units, so its id is (cat - 1) * 100 + 1: 1,
        // 101, 201. addUnitRestrictedOperator relies on this order.
        db.exec(QStringLiteral("INSERT INTO JC_DWINFO (ID, dw_no, dw_mc, dw_lx, dw_sjbm, dw_bcbm, dw_sfxj, dw_tyf, "
                               "dw_gkf, dw_hsf, dw_yf) VALUES (?, ?, ?, ?, '00000', ?, '*', 0, 0, 0, 0)"),
                {++id, QStringLiteral("C%1").arg(cat, 3, 10, QChar(u'0')),
                 QString::fromUtf8(cities[cat % 16]) + QStringLiteral("客户类%1").arg(cat),
                 cat % 2 ? QStringLiteral("K") : QStringLiteral("G"), catCode});
        for (int n = 1; n <= kUnitsPerCategory; ++n) {
            ++id;
            // Of n = 1..99 only 50 is divisible by 50, so one unit per category gets dw_tyf 1.
            db.exec(QStringLiteral("INSERT INTO JC_DWINFO (ID, dw_no, dw_mc, dw_lxr, dw_lx, dw_sjbm, dw_bcbm, "
                                   "dw_sfxj, dw_tyf, dw_gkf, dw_hsf, dw_zjm, dw_yf) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, 0, 0, ?, 0)"),
                    {id, QStringLiteral("K%1").arg(id, 5, 10, QChar(u'0')),
                     QString::fromUtf8(cities[id % 16]) + QString::fromUtf8(trades[id % 7]) +
                         QStringLiteral("有限公司%1").arg(id),
                     QStringLiteral("联系人%1").arg(id % 500), cat % 2 ? QStringLiteral("K") : QStringLiteral("G"),
                     catCode, catCode + QString::number(n).rightJustified(5, u'0'), n % 50 == 0 ? 1 : 0,
                     QStringLiteral("ZJ%1").arg(id)});
        }
    }
    tx.commit();
    db.exec(QStringLiteral("ANALYZE"));
}

int addUnitRestrictedOperator(Tdm& db) {
    // An operator restricted to ten categories.
    Tkh_yhyinfo op(db);
    op.CreateNew();
    NewOperatorFlags(op);
    op.kh_no = QStringLiteral("01");
    op.kh_xm = QStringLiteral("受限");
    op.kh_jbxx = true;
    saveRecord(db, op);
    const int id = op.autoid;
    // The ids are computed, not looked up: category 10 gives 9 * 100 + 1 = 901.
    for (int cat = 1; cat <= 10; ++cat) GrantUnit(db, id, (cat - 1) * (kUnitsPerCategory + 1) + 1);
    db.exec(QStringLiteral("ANALYZE"));
    return id;
}

// The name goes into the SQL unquoted, so it must be a plain lower-case identifier: PostgreSQL
// folds capitals, while m_config keeps the name as given.
PostgresDatabase::PostgresDatabase(const QString& name)
    : m_admin(DbConfig::fromArgument(qEnvironmentVariable("QMX_BENCH_PG"), QString())) {
    {
        Tdm a(m_admin, "qmx_bench_admin");
        if (a.scalar(QStringLiteral("SELECT current_setting('fsync')")).toString() != QLatin1String("on") ||
            a.scalar(QStringLiteral("SELECT current_setting('synchronous_commit')")).toString() != QLatin1String("on"))
            throw Error(QStringLiteral("the PostgreSQL server must run with fsync and synchronous_commit on"));
        a.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        a.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    }
    m_config = m_admin;
    m_config.name = name;
}

PostgresDatabase::~PostgresDatabase() {
    // An exception leaving a destructor would end the program, so a failed drop is ignored and the
    // database stays on the server.
    try {
        Tdm a(m_admin, "qmx_bench_admin");
        a.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_config.name));
    } catch (const Error&) {
    }
}

// Members are destroyed in reverse order: the session closes before the server database is dropped
// and the folder removed.
Company::Company(const QString& file, bool postgres) : dir(QDir::current().filePath("qmx-bench-XXXXXX")) {
    DbConfig c;
    if (postgres) {
        // The process id keeps simultaneous runs apart: goods.db in process 4711 gives
        // qmx_bench_4711_goods.
        server = std::make_unique<PostgresDatabase>(
            QStringLiteral("qmx_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(QFileInfo(file).completeBaseName()));
        c = server->config();
    } else {
        c.file = dir.filePath(file);
    }
    app = std::make_unique<AppSession>(c);
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

} // namespace qmx::bench
