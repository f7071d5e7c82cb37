// Data check (数据修复): every kept figure compared with the documents it comes from, read only,
// one check class per kind of derived data; then, for the administrator and after a verified
// backup, the chosen classes rebuilt from their sources in one transaction. Document headers are
// never rewritten. A document family adds its own class with QMX_DATA_CHECK.
#pragma once
#include "app/session.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace qmx {

class Tdm;

struct DataDifference {
    QString check; // the class's id
    QString text;  // what differs, for a clerk
};

class DataCheck {
public:
    virtual ~DataCheck() = default;
    virtual QString id() const = 0;      // "stock", "unitledger", ...
    virtual QString caption() const = 0; // shown in the list of classes
    // The differences found; empty when everything agrees. Reads only.
    virtual QStringList differences(Tdm& db) const = 0;
    // Rebuilds the derived data from its sources, inside the caller's transaction.
    virtual void repair(Tdm& db) const = 0;
};

// Every check class, in the order they were registered.
const std::vector<std::unique_ptr<DataCheck>>& DataChecks();
// Adds a class (at start-up); an id already present raises qmx::Error.
bool RegisterDataCheck(std::unique_ptr<DataCheck> check);

// The differences of the classes named (every class when `ids` is empty).
QList<DataDifference> RunDataCheck(Tdm& db, const QStringList& ids = {});

// The repair: administrator only ("无此权限" otherwise); the backup named by backupFile is made
// and verified first (a failed backup stops everything); then every chosen class is rebuilt in
// one transaction. Raises Error; returns the backup's path.
QString RepairData(const Session& s, const QStringList& ids, const QString& backupFile);

} // namespace qmx

#define QMX_DATA_CHECK_CAT2(a, b) a##b
#define QMX_DATA_CHECK_CAT(a, b) QMX_DATA_CHECK_CAT2(a, b)
// Registers a check class from a static initialiser in its own source file.
#define QMX_DATA_CHECK(Type)                                                                    \
    static const bool QMX_DATA_CHECK_CAT(qmx_data_check_, __LINE__) =                          \
        ::qmx::RegisterDataCheck(std::make_unique<Type>())
