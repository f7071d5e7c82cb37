// Synthetic companies for the benchmarks, each in its own database file under the current
// folder: a goods catalogue of 100,000 goods in three levels of categories, and 20,000 business
// units under 200 categories.
#pragma once
#include "app/startup.h"
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace qmx::bench {

// The words goods names start with ("螺栓 123").
extern const QStringList kGoodsWords;

// Ten top-level categories, ten under each, ten under those (1,110 categories) and 100 goods in
// each of the 1,000 leaf categories, numbered W000001..W100000.
void fillGoods(Tdm& db);
// 200 top-level categories (odd ones customers, even ones suppliers) with 99 units each.
void fillUnits(Tdm& db);
// An operator restricted to the first ten unit categories; returns his key.
int addUnitRestrictedOperator(Tdm& db);

// A fresh database on the PostgreSQL server QMX_BENCH_PG names (a libpq URI; the server must run
// with fsync and synchronous_commit on), dropped again when this goes.
class PostgresDatabase {
public:
    explicit PostgresDatabase(const QString& name);
    ~PostgresDatabase();
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;
    const DbConfig& config() const { return m_config; }

private:
    DbConfig m_admin, m_config;
};

// A company in a fresh database file (or, with postgres, a fresh database on the QMX_BENCH_PG
// server), kept until the program ends.
struct Company {
    QTemporaryDir dir;
    std::unique_ptr<PostgresDatabase> server;
    std::unique_ptr<AppSession> app;
    explicit Company(const QString& file, bool postgres = false);
};

// The p-th fraction of the values (0.9: the 90th percentile).
double percentile(std::vector<double> v, double p);

} // namespace qmx::bench
