// Prints Qt values readably in test failure messages.
#pragma once
#ifdef __cplusplus
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

// GoogleTest finds these overloads by argument type when it prints a failed comparison; strings
// get quotes, so an empty text or a stray space shows up in the message.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }
inline void PrintTo(const QVariant& v, std::ostream* os) { *os << v.toString().toStdString(); }
#endif
