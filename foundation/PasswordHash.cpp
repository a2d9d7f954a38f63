/*
 * Makes and checks salted SHA-256 password fields. fnHashPassword draws a new 16-byte salt from
 * the system generator. fnCheckStoredPassword splits a matching field at its dollar signs, hashes
 * the plain text again with the stored salt and compares the two digests.
 */
#include "foundation/PasswordHash.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
const QString kPrefix = QStringLiteral("sha256$");

QByteArray fnDigest(const QByteArray& salt, const QString& plain) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(plain.toUtf8());
    return h.result();
}
} // namespace

QString fnHashPassword(const QString& plain) {
    QByteArray salt(16, '\0');
    // The 16 bytes are filled as four 32-bit words.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return kPrefix + QString::fromLatin1(salt.toHex()) + QLatin1Char('$') +
           QString::fromLatin1(fnDigest(salt, plain).toHex());
}

bool fnIsPasswordHash(const QString& stored) {
    static const QRegularExpression re(QStringLiteral("^sha256\\$[0-9a-f]{32}\\$[0-9a-f]{64}$"));
    return re.match(stored).hasMatch();
}

bool fnCheckStoredPassword(const QString& stored, const QString& plain) {
    if (!fnIsPasswordHash(stored))
        return stored == plain;
    // The pattern check above guarantees three parts with a 32-digit salt and a 64-digit digest,
    // so parts[1] and parts[2] exist and both digests are 32 bytes long.
    const QStringList parts = stored.split(QLatin1Char('$'));
    const QByteArray salt = QByteArray::fromHex(parts[1].toLatin1());
    const QByteArray digest = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray computed = fnDigest(salt, plain);
    // Compare every byte so the time does not tell how much matched.
    unsigned char diff = 0;
    for (int i = 0; i < digest.size(); ++i)
        diff |= static_cast<unsigned char>(digest[i] ^ computed[i]);
    return digest.size() == computed.size() && diff == 0;
}

QString fnUpgradeStoredPassword(const QString& stored) {
    if (stored.isEmpty() || fnIsPasswordHash(stored))
        return stored;
    return fnHashPassword(stored);
}

QString fnPasswordField(const QString& text) {
    return (text.isEmpty() || fnIsPasswordHash(text)) ? text : fnHashPassword(text);
}
