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

// The database refused a statement: "错误:" + the server's message.
class DbError : public Error {
public:
    explicit DbError(const QString& serverMessage)
        : Error(QStringLiteral("错误:") + serverMessage) {}
};

// Configuration or start-up problem that stops the program with a clear message.
class ConfigError : public Error {
public:
    using Error::Error;
};

// Raises BusinessError with the given message.
[[noreturn]] inline void Fail(const QString& text) { throw BusinessError(text); }

} // namespace qmx
