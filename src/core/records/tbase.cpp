// Record machinery: statement generation, key allocation, the check hooks in their order.
#include "records/tbase.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include <QSqlRecord>
#include <algorithm>

namespace qmx {

// The fields are not known yet: each adds itself through registerField when the derived record
// constructs it. Table and key column later go into the SQL text as they stand, not as bound
// values.
Tbase::Tbase(Tdm& db, const char* table, const char* keyColumn, KeyKind keyKind)
    : m_db(db), m_table(QString::fromLatin1(table)), m_keyColumn(QString::fromLatin1(keyColumn)),
      m_keyKind(keyKind) {}

Tbase::~Tbase() = default;

void Tbase::Fail(const QString& text) { throw BusinessError(text); }

namespace {
// Column names are compared without case; texts of another length never match, and most
// callers spell a column as it is declared.
bool sameColumn(const QString& a, const QString& b) {
    return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}
} // namespace

// An exact match anywhere in the list wins over one that differs in case, hence two passes.
// Returns nullptr for an unknown column; keyField turns that into an Error.
FieldBase* Tbase::field(const QString& column) const {
    for (FieldBase* f : m_fields)
        if (f->column() == column) return f;
    for (FieldBase* f : m_fields)
        if (sameColumn(f->column(), column)) return f;
    return nullptr;
}

FieldBase* Tbase::keyField() const {
    FieldBase* f = field(m_keyColumn);
    if (!f) throw Error(QStringLiteral("%1 没有主键字段 %2").arg(m_table, m_keyColumn));
    return f;
}

// Fields are paired by position and cast to the other's type, so both records must be of the same
// class. State and loaded values come along: a copy of a loaded record saves as an UPDATE of the
// same row.
void Tbase::copyFrom(const Tbase& other) {
    for (size_t i = 0; i < m_fields.size() && i < other.m_fields.size(); ++i) m_fields[i]->copyFrom(*other.m_fields[i], true);
    m_state = other.m_state;
    m_found = other.m_found;
}

// Copies values only. The key, the loaded values and the state stay this record's own, so
// changed() still compares with what this record loaded. The fields' checks do not run, as
// copyFrom bypasses set().
void Tbase::assignValues(const Tbase& other, const QStringList& except) {
    const FieldBase* kf = field(m_keyColumn);
    for (size_t i = 0; i < m_fields.size() && i < other.m_fields.size(); ++i) {
        FieldBase* f = m_fields[i];
        if (f == kf || std::any_of(except.begin(), except.end(), [f](const QString& c) { return sameColumn(f->column(), c); }))
            continue;
        f->copyFrom(*other.m_fields[i], false);
    }
}

qint64 Tbase::key() const { return keyField()->toSql().toLongLong(); }

void Tbase::clearFields() {
    for (FieldBase* f : m_fields) f->clear();
}

void Tbase::CreateNew() {
    clearFields();
    m_state = New;
    m_found = false;
    // Last, because clearFields would wipe what it sets.
    Defaults();
}

void Tbase::Load(const QVariant& key) {
    // Stays Loaded even when no row matches; only m_found tells the difference, which is why
    // deleteStoredRecord asks found().
    m_state = Loaded;
    QSqlQuery q = m_db.queryPrepared(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(m_table, m_keyColumn), {key});
    LoadFromQuery(q);
}

// Maps each field, by its position, to its place in the result, or -1 when the query does not
// select it. Callers reading many rows can do this once and pass the result to LoadRow.
std::vector<int> Tbase::ColumnsOf(const QSqlQuery& q) const {
    const QSqlRecord rec = q.record();
    std::vector<int> columns(m_fields.size());
    for (size_t i = 0; i < m_fields.size(); ++i) columns[i] = rec.indexOf(m_fields[i]->column());
    return columns;
}

std::vector<QVariant> Tbase::rowValues(const QSqlQuery& q, const std::vector<int>& columns) const {
    std::vector<QVariant> values(m_fields.size());
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (columns[i] >= 0) values[i] = q.value(columns[i]);
    return values;
}

// Accepts exactly one row: with none, or with two or more, the fields stay empty and the result is
// false. AfterLoad runs in either case.
bool Tbase::LoadFromQuery(QSqlQuery& q) {
    clearFields();
    m_found = false;
    if (q.next()) {
        // Read out before the next call to next(), which moves the query off this row.
        const std::vector<QVariant> values = rowValues(q, ColumnsOf(q));
        if (!q.next()) {
            for (size_t i = 0; i < m_fields.size(); ++i) m_fields[i]->loadFrom(values[i]);
            m_found = true;
        }
    }
    q.finish();
    AfterLoad();
    return m_found;
}

// WriteRow leaves the state as it was and, apart from a new key, the loaded values too. Until this
// runs, a new record that was written is still New and another Save would insert it again.
void Tbase::markStored() {
    m_state = Loaded;
    m_found = true;
    for (FieldBase* f : m_fields) f->markLoaded();
}

void Tbase::LoadRow(const QSqlQuery& q) { LoadRow(q, ColumnsOf(q)); }

// The query must already stand on a row; it is not advanced here. The columns must come from
// ColumnsOf for the same fields, since they are read by field position.
void Tbase::LoadRow(const QSqlQuery& q, const std::vector<int>& columns) {
    m_state = Loaded;
    const std::vector<QVariant> values = rowValues(q, columns);
    for (size_t i = 0; i < m_fields.size(); ++i) m_fields[i]->loadFrom(values[i]);
    m_found = true;
    AfterLoad();
}

// Opens no transaction itself. CheckAfterSave sees the written row and can still refuse it, but
// undoing the write is up to the transaction around it, as in saveRecord.
void Tbase::Save() {
    CheckBeforeSave();
    Write();
    CheckAfterSave();
}

void Tbase::Write() {
    // After CheckBeforeSave, so values that hook fills in are measured too.
    for (FieldBase* f : m_fields) f->checkSize();
    try {
        WriteRow();
    } catch (const DbError& e) {
        // Throws the declared message if a rule matches; otherwise it returns and the database
        // error goes on unchanged.
        failOnUnique(e);
        throw;
    }
}

void Tbase::failOnUnique(const DbError& e) const {
    if (e.kind() != DbError::Kind::UniqueViolation) return;
    for (const UniqueRule& r : m_unique)
        if (e.constraint().compare(r.index, Qt::CaseInsensitive) == 0 || e.constraint().compare(r.columns, Qt::CaseInsensitive) == 0)
            Fail(r.message);
}

qint64 Tbase::nextCountedKey() const {
    // Serialised per table until commit, so two workstations never take the same key.
    m_db.lockKeyAllocation(m_table);
    // An empty table starts at 1; a highest key of 41 gives 42.
    return m_db.scalar(QStringLiteral("SELECT coalesce(max(%1), 0) + 1 FROM %2").arg(m_keyColumn, m_table)).toLongLong();
}

// Every row passes its checks before the first is written, so CheckBeforeSave cannot find the
// other rows of the batch in the table. CheckAfterSave runs once all are in.
void Tbase::SaveNewRows(const std::vector<Tbase*>& rows) {
    for (Tbase* r : rows) {
        r->CheckBeforeSave();
        for (FieldBase* f : r->m_fields) f->checkSize();
    }
    WriteNewRows(rows);
    for (Tbase* r : rows) r->CheckAfterSave();
}

void Tbase::WriteNewRows(const std::vector<Tbase*>& rows) {
    if (rows.empty()) return;
    const Tbase& first = *rows.front();
    // One column list and one key position, taken from the first record, serve all rows.
    for (const Tbase* r : rows)
        if (r->m_state != New || r->m_table != first.m_table || r->m_fields.size() != first.m_fields.size())
            throw Error(QStringLiteral("%1: 只能一次保存同一表的新记录").arg(first.m_table));
    for (const Tbase* r : rows)
        for (const FieldBase* f : r->m_fields) f->checkSize();
    const bool identity = first.m_keyKind == KeyKind::Identity;
    const size_t keyPlace = size_t(std::find(first.m_fields.begin(), first.m_fields.end(), first.keyField()) - first.m_fields.begin());
    QStringList cols, marks;
    for (size_t i = 0; i < first.m_fields.size(); ++i) {
        if (identity && i == keyPlace) continue;
        cols << first.m_fields[i]->column();
        marks << QStringLiteral("?");
    }
    const QString row = u'(' + marks.join(QStringLiteral(", ")) + u')';
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(first.m_table, cols.join(QStringLiteral(", ")));
    // Some thousands of bound values to a statement, well inside every backend's limit.
    const size_t perStatement = std::max<qsizetype>(1, 8000 / std::max<qsizetype>(1, cols.size()));
    // Read once and counted on in memory, which holds because the key allocation stays locked
    // until commit.
    qint64 key = identity ? 0 : first.nextCountedKey();
    // With 12 bound columns a statement takes 666 rows, so 1000 rows go out as 666 and 334.
    for (size_t from = 0; from < rows.size(); from += perStatement) {
        const size_t to = std::min(rows.size(), from + perStatement);
        QStringList values;
        QVariantList params;
        for (size_t r = from; r < to; ++r) {
            // Must precede the gathering of the parameters, where the key is bound like any other
            // column.
            if (!identity) rows[r]->m_fields[keyPlace]->loadFrom(key++);
            for (size_t i = 0; i < rows[r]->m_fields.size(); ++i)
                if (!identity || i != keyPlace) params << rows[r]->m_fields[i]->toSql();
            values << row;
        }
        try {
            if (!identity) {
                first.m_db.exec(head + values.join(QStringLiteral(", ")), params);
                continue;
            }
            // Kept prepared: an order of the same size writes the same statement again.
            QSqlQuery q = first.m_db.queryPrepared(
                head + values.join(QStringLiteral(", ")) + QStringLiteral(" RETURNING ") + first.m_keyColumn, params);
            std::vector<qint64> keys;
            while (q.next()) keys.push_back(q.value(0).toLongLong());
            q.finish();
            // Checked before the keys are handed out, as the loop below indexes one per row.
            if (keys.size() != to - from) throw Error(QStringLiteral("%1: 新记录的主键数不符").arg(first.m_table));
            // The keys one statement draws rise in the order of its rows.
            std::sort(keys.begin(), keys.end());
            for (size_t r = from; r < to; ++r) rows[r]->m_fields[keyPlace]->loadFrom(keys[r - from]);
        } catch (const DbError& e) {
            first.failOnUnique(e);
            throw;
        }
    }
}

// SQLite reports a violation by its columns, PostgreSQL by the index name, so both are kept.
// Columns a and b of table t become "t.a, t.b"; their order must be that of the index.
void Tbase::declareUnique(const char* index, std::initializer_list<const char*> columns, const QString& message) {
    QStringList cols;
    for (const char* c : columns) cols << m_table + u'.' + QString::fromLatin1(c);
    m_unique.push_back({QString::fromLatin1(index), cols.join(QStringLiteral(", ")), message});
}

// Both hooks run even for a record that is not Loaded, for which DeleteRow does nothing.
void Tbase::Delete() {
    CheckBeforeDelete();
    DeleteRow();
    AfterDelete();
}

// An UPDATE writes every column but the key, changed or not. Whether a row was hit is not looked
// at here; requireStoredRow finds that out beforehand.
void Tbase::WriteRow() {
    FieldBase* kf = keyField();
    if (m_state == Loaded) {
        QStringList sets;
        QVariantList params;
        for (FieldBase* f : m_fields) {
            if (f == kf) continue;
            sets << f->column() + QStringLiteral(" = ?");
            params << f->toSql();
        }
        // Last, to match the placeholder in the WHERE clause.
        params << kf->toSql();
        m_db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(m_table, sets.join(QStringLiteral(", ")), m_keyColumn),
                  params);
        return;
    }
    QStringList cols, marks;
    QVariantList params;
    // Set before the loop, which binds it with the other columns.
    if (m_keyKind == KeyKind::Counted) kf->loadFrom(nextCountedKey());
    for (FieldBase* f : m_fields) {
        if (f == kf && m_keyKind == KeyKind::Identity) continue;
        cols << f->column();
        marks << QStringLiteral("?");
        params << f->toSql();
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(m_table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (m_keyKind == KeyKind::Identity) {
        // The key column was left out of the INSERT, so the database draws the key and RETURNING
        // brings it back.
        QVariant id = m_db.scalar(sql + QStringLiteral(" RETURNING ") + m_keyColumn, params);
        kf->loadFrom(id);
    } else {
        m_db.exec(sql, params);
    }
}

void Tbase::DeleteRow() {
    if (m_state != Loaded) return;
    m_db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, m_keyColumn), {keyField()->toSql()});
}

// Table and condition become part of the SQL text; values belong in params.
int Tbase::countWhere(const QString& table, const QString& condition, const QVariantList& params) const {
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, condition), params).toInt();
}

void Tbase::RaiseIfExists(const QString& table, const QString& condition, const QVariantList& params,
                          const QString& message) {
    if (countWhere(table, condition, params) > 0) Fail(message);
}

namespace {
// Created on first use, so records can register during static initialisation whatever the order of
// the source files.
std::vector<std::pair<QString, RecordFactory>>& registry() {
    static std::vector<std::pair<QString, RecordFactory>> r;
    return r;
}
} // namespace

// The constant result lets a static variable's initialiser make the call. Names are not compared:
// registering one twice gives two entries.
bool registerRecord(const char* className, RecordFactory factory) {
    registry().emplace_back(QString::fromLatin1(className), std::move(factory));
    return true;
}

const std::vector<std::pair<QString, RecordFactory>>& registeredRecords() { return registry(); }

} // namespace qmx
