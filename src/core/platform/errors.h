// Error types raised by records and the database layer; screens catch them and show the message.
#pragma once
#include <QString>
#include <stdexcept>

namespace qmx {

// Base of every error the program raises on purpose; message() is what the user sees.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A business rule refused the operation: "错误:" + the rule's message.
class BusinessError : public Error {
public:
    explicit BusinessError(const QString& text) : Error(QStringLiteral("错误:") + text) {}
};

// The database refused a statement: "错误:" + the server's message. The kind tells the cases a
// caller handles apart; a lock that could not be had carries a message for the clerk instead.
class DbError : public Error {
public:
    enum class Kind {
        Other,
        UniqueViolation, // a unique index refused the row; constraint() names it
        LockTimeout,     // another workstation holds the data (lock or busy timeout)
        Deadlock         // two workstations waited on each other; the server chose this one
    };
    explicit DbError(const QString& serverMessage, Kind kind = Kind::Other, const QString& code = {},
                     const QString& constraint = {})
        : Error(QStringLiteral("错误:") + messageFor(kind, serverMessage)), m_kind(kind), m_code(code),
          m_constraint(constraint) {}
    Kind kind() const { return m_kind; }
    // The database's own error code (PostgreSQL SQLSTATE, SQLite result code).
    const QString& code() const { return m_code; }
    // For a unique violation: the index name (PostgreSQL) or "TABLE.COLUMN, ..." (SQLite).
    const QString& constraint() const { return m_constraint; }

    static QString busyText() { return QStringLiteral("其他工作站正在使用这些数据，请稍后再试"); }

private:
    static QString messageFor(Kind kind, const QString& serverMessage) {
        return kind == Kind::LockTimeout || kind == Kind::Deadlock ? busyText() : serverMessage;
    }
    Kind m_kind;
    QString m_code;
    QString m_constraint;
};

// Configuration or start-up problem that stops the program with a clear message.
class ConfigError : public Error {
public:
    using Error::Error;
};

// Raises BusinessError with the given message.
[[noreturn]] inline void Fail(const QString& text) { throw BusinessError(text); }

} // namespace qmx
