#pragma once

// The link settings of the whole program: profile section "CHCT_COMM". Going online, the status
// toolbar and the device's link factory read them; the link settings dialog writes them.

#include <QString>

struct stCommSettings {
    int nComPort = 4;                            // "ComPortSel": COM port number (1 = COM1)
    int nBaudIndex = 7;                          // "BaudSel"
    int nProtocol = 6;                           // "ProtocolSel"
    int nConnector = 4;                          // "CN": 3 = CN3, any other value CN4
    QString strStation = QStringLiteral("0x7F"); // "Station", read with fnParseStationText

    bool fnIsCn3() const { return nConnector == 3; }

    // The section as the profile holds it, each missing key at its default.
    static stCommSettings stFnLoad();
    // Writes "ComPortSel", "BaudSel", "ProtocolSel" and "CN" (3 or 4). The station is written by
    // the device's station setter, not here.
    void fnSaveLink() const;
};

// The station text rule: a text that begins with "0x" or "0X" is hexadecimal, any other decimal
// (surrounding blanks ignored). ok tells whether the whole text was a number; the result is -1
// when it was not. No range check: the callers decide what they accept.
int fnParseStationText(const QString& text, bool* ok = nullptr);

// Stations the link settings accept: 1 to 127 (0x01 to 0x7F).
inline constexpr int kMinStation = 1;
inline constexpr int kMaxStation = 127;
