// Operator passwords (密码): salted Argon2id hashes, never the password itself.
#pragma once
#include <QString>

namespace qmx {

// Passwords are compared without leading and trailing blanks, so "abc " and "abc" are the
// same password. An empty password has no hash: the empty text is stored.

// Hash of the password in libsodium's self-describing form ("$argon2id$..."), or empty for an
// empty password. Raises qmx::Error when hashing fails (out of memory).
QString HashPassword(const QString& plain);
// True when the password matches the stored value: an empty stored value accepts only the
// empty password; anything else must be a hash made by HashPassword.
bool VerifyPassword(const QString& stored, const QString& plain);

} // namespace qmx
