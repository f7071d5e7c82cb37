// The posting benchmarks' company: 1,000 goods and one warehouse with a posted history of other
// receipts and issues (about 60 % receipts, random goods and dates over two years, fixed seed),
// on SQLite or on the PostgreSQL server QMX_BENCH_PG names.
//
// --keep PATH (or QMX_BENCH_KEEP=PATH) keeps each SQLite file, as PATH with "-<lines>" added before
// its suffix. With --reuse as well, a kept file that exists is opened as it is instead of being
// filled again (its history also holds the documents earlier runs posted). --settle SECONDS pauses
// after a fill (below).
#pragma once
#include "benchdata.h"
#include "app/kortool.h"
#include "masterdata/jc_ckinfo.h"
#include "platform/errors.h"
#include "platform/transaction.h"
#include "stock/stockcost.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace qmx::bench {

inline constexpr int kGoods = 1000;
inline const QDate kFirstDay(2024, 1, 1);
inline constexpr int kDays = 731;             // two years of history
inline const QDate kPostDay(2026, 1, 5);      // the benchmark's documents come after the history
inline constexpr int kRowsPerInsert = 200;
inline constexpr int kSizes[] = {10'000, 100'000, 1'000'000};

inline QString keepPath() {
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--keep") && i + 1 < args.size()) return args[i + 1];
        if (args[i].startsWith(QLatin1String("--keep="))) return args[i].mid(7);
    }
    return qEnvironmentVariable("QMX_BENCH_KEEP");
}

inline bool reuseKept() { return QCoreApplication::arguments().contains(QStringLiteral("--reuse")); }

// --settle SECONDS (or QMX_BENCH_SETTLE): a pause between filling a company and measuring it. Some
// hosts slow a process down after a minute of full load (a large fill is one); the pause keeps
// that out of the measures.
inline int settleSeconds() {
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--settle") && i + 1 < args.size()) return args[i + 1].toInt();
        if (args[i].startsWith(QLatin1String("--settle="))) return args[i].mid(9).toInt();
    }
    return qEnvironmentVariableIntValue("QMX_BENCH_SETTLE");
}

// Rows of a multi-row INSERT, sent every kRowsPerInsert rows.
class BulkInsert {
public:
    BulkInsert(Tdm& db, QString head, int columns) : m_db(db), m_head(std::move(head)) {
        QStringList marks;
        for (int i = 0; i < columns; ++i) marks << QStringLiteral("?");
        m_row = u'(' + marks.join(u',') + u')';
    }
    ~BulkInsert() = default;
    void add(const QVariantList& values) {
        m_rows << m_row;
        m_params << values;
        if (m_rows.size() == kRowsPerInsert) flush();
    }
    void flush() {
        if (m_rows.isEmpty()) return;
        m_db.exec(m_head + m_rows.join(u','), m_params);
        m_rows.clear();
        m_params.clear();
    }

private:
    Tdm& m_db;
    QString m_head, m_row;
    QStringList m_rows;
    QVariantList m_params;
};

// The company: goods, warehouse and posted history, on one backend.
class StockCompany {
public:
    StockCompany(bool postgres, int lines) : m_lines(lines) {
        DbConfig c;
        if (postgres) {
            m_server = std::make_unique<PostgresDatabase>(
                QStringLiteral("qmx_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(lines));
            c = m_server->config();
        } else {
            const QString keep = keepPath();
            if (!keep.isEmpty()) {
                const QFileInfo f(keep);
                c.file = f.absoluteDir().filePath(f.completeBaseName() + QStringLiteral("-%1").arg(lines) +
                                                  (f.suffix().isEmpty() ? QString() : u'.' + f.suffix()));
                m_reused = reuseKept() && QFile::exists(c.file);
                if (!m_reused)
                    for (const char* extra : {"", "-wal", "-shm", "-journal"}) QFile::remove(c.file + QLatin1String(extra));
            } else {
                // Under the current folder, not /tmp (often a memory file system where syncing costs nothing).
                m_dir = std::make_unique<QTemporaryDir>(QDir::current().filePath("qmx-bench-XXXXXX"));
                c.file = m_dir->filePath(QStringLiteral("posting.db"));
            }
            m_kept = keep.isEmpty() ? QString() : c.file;
        }
        m_app = std::make_unique<AppSession>(c);
        if (m_reused) {
            reopen();
        } else {
            fill();
            if (const int pause = settleSeconds(); pause > 0) QThread::sleep(pause);
        }
    }
    ~StockCompany() {
        m_app.reset();
        m_server.reset();
        if (!m_kept.isEmpty()) std::printf("kept %s\n", qPrintable(m_kept));
    }

    Session session() const { return m_app->session(); }
    Tdm& db() const { return m_app->db(); }
    int warehouse() const { return m_wh; }
    int randomGoods() { return 1 + int(m_rng.bounded(kGoods)); }
    // n different goods that can each give one unit.
    QList<int> goodsInStock(int n) {
        QList<int> out;
        while (out.size() < n) {
            const int g = randomGoods();
            if (m_stock[g] >= Decimal(1) && !out.contains(g)) out << g;
        }
        return out;
    }
    void moved(int goods, const Decimal& qty) { m_stock[goods] += qty; }
    QString nextNumber() { return QStringLiteral("B%1").arg(++m_docs, 7, 10, QChar(u'0')); }
    Decimal randomPrice() { return Decimal::fromRaw(10000 + 100 * qint64(m_rng.bounded(4900))); } // 1.00 .. 49.99

    bool reused() const { return m_reused; }

private:
    struct Doc {
        QDate day;
        int sign = 0;
        int lines = 0;
    };

    // Goods and warehouse by plain inserts, the history as posted documents written directly
    // (multi-row inserts in one transaction, costs computed here by moving average in posting
    // order), then the kept balance rebuilt from the lines and the statistics refreshed.
    void fill() {
        Tdm& db = this->db();
        Transaction tx(db);
        TJC_CKINFO w(db);
        w.CreateNew();
        w.CK_NO = QStringLiteral("01");
        w.CK_MC = QStringLiteral("总仓");
        w.Save();
        m_wh = w.ID.get();
        {
            BulkInsert goods(db, QStringLiteral("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_JLDW, WP_SJBM, WP_CCBM, "
                                                "WP_CS, WP_SFXJ) VALUES "), 8);
            goods.add({kGoods + 1, "C001", "大类", "个", "00000", "00001", 1, "*"});
            for (int g = 1; g <= kGoods; ++g)
                goods.add({g, QStringLiteral("W%1").arg(g, 4, 10, QChar(u'0')),
                           bench::kGoodsWords[g % bench::kGoodsWords.size()] + u' ' + QString::number(g), "个", "00001",
                           QStringLiteral("00001%1").arg(g, 5, 10, QChar(u'0')), 2, ""});
            goods.flush();
        }
        // The documents: 1 to 10 lines, 60 % receipts, on random days; posted in day order,
        // receipts of a day before its issues (as their sequence numbers order them).
        std::vector<Doc> docs;
        for (int planned = 0; planned < m_lines;) {
            Doc d{kFirstDay.addDays(m_rng.bounded(kDays)), m_rng.bounded(100) < 60 ? 1 : -1,
                  std::min(1 + int(m_rng.bounded(10)), m_lines - planned)};
            planned += d.lines;
            docs.push_back(d);
        }
        std::stable_sort(docs.begin(), docs.end(), [](const Doc& a, const Doc& b) {
            return a.day != b.day ? a.day < b.day : a.sign > b.sign;
        });
        std::vector<Decimal> value(kGoods + 1);
        m_stock.assign(kGoods + 1, Decimal());
        BulkInsert heads(db, QStringLiteral("INSERT INTO dbjl (ID, DJLX, DJRQ, sh, djbh, ckid, zdr, shrq, jsje, zhje, "
                                            "xszkl, yczkl) VALUES "), 12);
        BulkInsert rows(db, QStringLiteral("INSERT INTO dbjlsub (sub_id, sub_wpid, sub_wpsl, sub_wpdj, sub_wpje, sub_cbj, "
                                           "sub_fg, sub_ckid, sub_djrq, sub_djlx, sub_sh, sub_shrq, sub_djbh, sub_xh, "
                                           "sub_blxh) VALUES "), 15);
        QDate day;
        qint64 nextSeq[2] = {0, 0};
        int id = 0;
        for (const Doc& d : docs) {
            if (d.day != day) {
                day = d.day;
                const qint64 base = day.year() * 10000LL + day.month() * 100 + day.day();
                nextSeq[0] = base * 10'000'000 + 1'000'001; // receipts
                nextSeq[1] = base * 10'000'000 + 2'000'001; // issues
            }
            ++id;
            const QString number = QStringLiteral("H%1").arg(id, 7, 10, QChar(u'0'));
            const QVariant date = DateParam(d.day);
            Decimal total;
            QList<int> used;
            for (int n = 0; n < d.lines; ++n) {
                int g = 0;
                // An issue takes goods in stock; after a few misses the line is left out.
                for (int tries = 0; tries < 20 && g == 0; ++tries) {
                    const int c = randomGoods();
                    if (!used.contains(c) && (d.sign > 0 || m_stock[c] > Decimal(0))) g = c;
                }
                if (g == 0) continue;
                used << g;
                Decimal qty, cost;
                if (d.sign > 0) {
                    qty = Decimal(1 + int(m_rng.bounded(20)));
                    cost = randomPrice();
                } else {
                    qty = std::min(Decimal(1 + int(m_rng.bounded(10))), m_stock[g]);
                    cost = (value[g] / m_stock[g]).rounded(4);
                }
                const Decimal amount = (qty * cost).rounded(4);
                const Decimal signedQty = d.sign > 0 ? qty : -qty;
                m_stock[g] += signedQty;
                value[g] += signedQty * cost;
                total += amount;
                rows.add({id, g, qty.toSql(), cost.toSql(), amount.toSql(), cost.toSql(), d.sign, m_wh, date,
                          d.sign > 0 ? 13 : 23, 1, date, number, used.size(), nextSeq[d.sign > 0 ? 0 : 1]++});
            }
            heads.add({id, d.sign > 0 ? 13 : 23, date, 1, number, m_wh, "bench", date, total.toSql(), total.toSql(), 1, 1});
        }
        heads.flush();
        rows.flush();
        RebuildStockBalances(db);
        tx.commit();
        if (!m_server) {
            db.exec(QStringLiteral("ANALYZE"));
            // The fill's frames copied into the file and the log emptied, as a database is after
            // the program closed it: no measured commit pays for the fill's checkpoint.
            db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).finish();
        } else {
            // Vacuumed as autovacuum would leave it, so index-only scans see the visibility map.
            db.exec(QStringLiteral("VACUUM ANALYZE"));
            // The fill's pages written out now rather than by a checkpoint during the measures
            // (needs a superuser or pg_checkpoint; without it the server's own checkpoint runs).
            try {
                db.exec(QStringLiteral("CHECKPOINT"));
            } catch (const Error&) {
            }
        }
    }

    // A kept company: its warehouse, stock and document numbers as the file holds them.
    void reopen() {
        Tdm& db = this->db();
        m_wh = db.scalar(QStringLiteral("SELECT min(ID) FROM JC_CKINFO")).toInt();
        m_stock.assign(kGoods + 1, Decimal());
        const QHash<int, Decimal> stock = StockByGoods(db, m_wh);
        for (auto it = stock.begin(); it != stock.end(); ++it)
            if (it.key() > 0 && it.key() <= kGoods) m_stock[it.key()] = it.value();
        m_docs = db.scalar(QStringLiteral("SELECT count(*) FROM dbjl WHERE djbh LIKE 'B%'")).toInt();
    }

    bool m_reused = false;
    int m_lines = 0;
    int m_wh = 0;
    int m_docs = 0;
    QRandomGenerator m_rng{20260105};
    std::vector<Decimal> m_stock; // goods key -> stock on hand in the warehouse
    std::unique_ptr<PostgresDatabase> m_server;
    QString m_kept;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSession> m_app;
};

} // namespace qmx::bench
