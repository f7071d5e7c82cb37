// The few SQL differences between SQLite and PostgreSQL, in one place.
#pragma once
#include <QString>

namespace qmx {

class Dialect {
public:
    explicit Dialect(bool postgres) : m_pg(postgres) {}
    bool isPostgres() const { return m_pg; }

    // Expression for the database's current date (no time of day).
    QString serverDate() const;
    // Case-insensitive LIKE operator.
    QString ilike() const { return m_pg ? QStringLiteral("ILIKE") : QStringLiteral("LIKE"); }
    // Suffix that locks the selected rows until the transaction ends (nothing on SQLite,
    // whose write transaction already excludes other writers).
    QString forUpdate() const { return m_pg ? QStringLiteral(" FOR UPDATE") : QString(); }
    // Column definition of an auto-numbered integer key.
    QString identityColumn() const;
    // Significant digits a NUMERIC value is stored with: SQLite keeps NUMERIC as REAL (15 digits
    // exactly); PostgreSQL keeps every digit (0).
    int numericDigits() const { return m_pg ? 0 : 15; }
    QString blobType() const { return m_pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"); }
    // Text of a whole number expression zero-filled to at least `width` digits; `width`
    // is a program constant, never user input. Longer numbers are kept whole.
    QString zeroPad(const QString& intExpr, int width) const;
    // yyyymm of a date column as a whole number; 0 where the date is missing.
    QString monthKey(const QString& dateColumn) const;
    // Replaces the schema tokens (@IDENTITY@, @BLOB@) in migration text.
    QString expandSchemaTokens(QString sql) const;

private:
    bool m_pg;
};

// Escapes %, _ and \ so that text typed by a user matches literally in LIKE ... ESCAPE '\'.
QString likeEscape(const QString& text);
// "%text%" with the text escaped: for "contains" searches.
QString likeContains(const QString& text);

} // namespace qmx
