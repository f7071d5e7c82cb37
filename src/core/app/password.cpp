// Argon2id password hashing through libsodium.
#include "app/password.h"
#include "platform/errors.h"
#include <sodium.h>

namespace qmx {

namespace {

void ensureSodium() {
    static const int ready = sodium_init(); // 0 first time, 1 when already done, -1 failure
    if (ready < 0) throw Error(QStringLiteral("密码模块无法初始化"));
}

QByteArray normalised(const QString& plain) { return plain.trimmed().toUtf8(); }

} // namespace

QString HashPassword(const QString& plain) {
    const QByteArray pw = normalised(plain);
    if (pw.isEmpty()) return {};
    ensureSodium();
    char out[crypto_pwhash_STRBYTES];
    // The interactive limits (2 passes, 64 MiB) cost about 0.15 s per login on a desktop.
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Error(QStringLiteral("内存不足，无法设置密码"));
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& stored, const QString& plain) {
    const QByteArray pw = normalised(plain);
    if (stored.isEmpty()) return pw.isEmpty();
    if (pw.isEmpty()) return false;
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), quint64(pw.size())) == 0;
}

} // namespace qmx
