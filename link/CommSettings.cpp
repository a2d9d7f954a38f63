/*
 * Reads and writes the "CHCT_COMM/" link keys through CProfile. A missing or non-numeric integer
 * key keeps the field's default. The station is kept as text and parsed separately, in hexadecimal
 * or decimal.
 */
#include "link/CommSettings.h"

#include "foundation/Profile.h"

namespace {
const QString kSection = QStringLiteral("CHCT_COMM/");

int fnReadInt(const CProfile& profile, const char* key, int def) {
    bool ok = false;
    // toInt(&ok) fails for a text such as "abc", which then yields def rather than 0.
    const int v = profile.value(kSection + QLatin1String(key), def).toInt(&ok);
    return ok ? v : def;
}
} // namespace

stCommSettings stCommSettings::stFnLoad() {
    const CProfile profile;
    stCommSettings s;
    s.nComPort = fnReadInt(profile, "ComPortSel", s.nComPort);
    s.nBaudIndex = fnReadInt(profile, "BaudSel", s.nBaudIndex);
    s.nProtocol = fnReadInt(profile, "ProtocolSel", s.nProtocol);
    s.nConnector = fnReadInt(profile, "CN", s.nConnector);
    // The station stays raw text here; a missing key keeps "0x7F", and validity is left to
    // fnParseStationText.
    const QVariant station = profile.value(kSection + QLatin1String("Station"));
    if (station.isValid())
        s.strStation = station.toString();
    return s;
}

void stCommSettings::fnSaveLink() const {
    CProfile profile;
    profile.setValue(kSection + QLatin1String("ComPortSel"), nComPort);
    profile.setValue(kSection + QLatin1String("BaudSel"), nBaudIndex);
    profile.setValue(kSection + QLatin1String("ProtocolSel"), nProtocol);
    // Any connector other than 3 is written back as 4, so a stored 5 loads as 5 but saves as 4.
    profile.setValue(kSection + QLatin1String("CN"), fnIsCn3() ? 3 : 4);
}

int fnParseStationText(const QString& text, bool* ok) {
    const QString t = text.trimmed();
    bool good = false;
    int value = -1;
    // Examples: " 0x1F " gives 31; "127" gives 127; "0x" alone leaves an empty text after mid(2),
    // which fails and gives -1.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toInt(&good, 16);
    else
        value = t.toInt(&good, 10);
    // Signs are no part of a station number.
    if (good && (t.contains(QLatin1Char('+')) || t.contains(QLatin1Char('-'))))
        good = false;
    if (ok)
        *ok = good;
    return good ? value : -1;
}
