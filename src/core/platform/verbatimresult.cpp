// A read-only result over an executed PostgreSQL query that restores a leading U+FEFF.
#include "platform/verbatimresult.h"
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <libpq-fe.h>

namespace qmx {

namespace {

// Puts a driver's finished query behind a second result object so that text cells can be compared
// with the bytes libpq received. Navigation goes to the inner query first, and the outer position
// is set only after that move succeeds. data() relies on the two staying in step: it takes the
// decoded value from the inner query and the raw bytes at the outer row.
class VerbatimResult : public QSqlResult {
public:
    explicit VerbatimResult(QSqlQuery inner) : QSqlResult(inner.driver()), m_inner(std::move(inner)) {
        const QVariant h = m_inner.result() ? m_inner.result()->handle() : QVariant();
        // The handle is recognised by its type name; with another type m_pg stays null and values
        // pass through as decoded. The pointer is borrowed: m_inner owns the result, so nothing
        // here clears it.
        if (h.isValid() && (qstrcmp(h.typeName(), "PGresult*") == 0 || qstrcmp(h.typeName(), "pg_result*") == 0)) m_pg = *static_cast<PGresult* const*>(h.data());
        setQuery(m_inner.lastQuery());
        setSelect(m_inner.isSelect());
        setForwardOnly(false);
        setActive(m_inner.isActive());
        setAt(QSql::BeforeFirstRow);
    }

protected:
    QVariant data(int i) override {
        QVariant v = m_inner.value(i);
        if (m_pg && v.typeId() == QMetaType::QString && at() >= 0 && at() < PQntuples(m_pg) && i < PQnfields(m_pg)) {
            const char* raw = PQgetvalue(m_pg, at(), i);
            // libpq ends a value with a zero byte, so the && chain stops before reading past a
            // text shorter than three bytes.
            if (raw && uchar(raw[0]) == 0xEF && uchar(raw[1]) == 0xBB && uchar(raw[2]) == 0xBF) {
                // The decoder dropped exactly one leading mark; put it back.
                v = QString(QChar(0xFEFF)) + v.toString();
            }
        }
        return v;
    }
    bool isNull(int i) override { return m_inner.isNull(i); }
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override {
        if (!m_inner.seek(i)) return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override {
        if (!m_inner.last()) return false;
        setAt(m_inner.at());
        return true;
    }
    int size() override { return m_inner.size(); }
    int numRowsAffected() override { return m_inner.numRowsAffected(); }
    QSqlRecord record() const override { return m_inner.record(); }
    QVariant lastInsertId() const override { return m_inner.lastInsertId(); }
    QVariant handle() const override { return m_inner.result() ? m_inner.result()->handle() : QVariant(); }
    void detachFromResultSet() override { m_inner.finish(); }

private:
    QSqlQuery m_inner;
    PGresult* m_pg = nullptr;
};

} // namespace

QSqlQuery verbatimPostgresResult(QSqlQuery executed) { return QSqlQuery(new VerbatimResult(std::move(executed))); }

} // namespace qmx
