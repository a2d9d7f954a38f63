/*
 * Reads the file container's scramble key from the user's profile, falling back to the built-in
 * bytes when the setting is missing or is not six hex digits.
 */
#include "foundation/KeySettings.h"

#include <QSettings>

bool fnParseScrambleKey(const QString& text, QByteArray& key) {
    const QString t = text.trimmed();
    // Surrounding spaces are ignored, and either letter case passes, so " 0a1B2c " gives three
    // bytes.
    if (t.size() != 6)
        return false;
    for (QChar c : t)
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    key = QByteArray::fromHex(t.toLatin1());
    return key.size() == 3;
}

QByteArray fnGetScrambleKey() {
    const QSettings settings(QString::fromLatin1(kSettingsOrganisation),
                             QString::fromLatin1(kSettingsApplication));
    QByteArray key;
    if (fnParseScrambleKey(settings.value(QString::fromLatin1(kScrambleKeySetting)).toString(), key))
        return key;
    return QByteArray(reinterpret_cast<const char*>(kDefaultScrambleKey), 3);
}
