#pragma once

#include <QByteArray>
#include <QString>

// Keys that the file formats and the drive build in. Each is one named setting of the profile
// (organisation "Quorvel Industrial Automation", application "Movik"), shared by Movik,
// VRKToolkit and drivesim, whose default is the built-in value.

inline constexpr char kSettingsOrganisation[] = "Quorvel Industrial Automation";
inline constexpr char kSettingsApplication[] = "Movik";

// The 3-byte scramble key of the file container: profile key "Keys/ScrambleKey", six hex digits.
inline constexpr char kScrambleKeySetting[] = "Keys/ScrambleKey";
inline constexpr unsigned char kDefaultScrambleKey[3] = {0xA7, 0x3C, 0x59};

// The key in force: the setting when it holds exactly three bytes in hex, else the default.
QByteArray fnGetScrambleKey();
// Parses six hex digits into three bytes; false when the text has another form.
bool fnParseScrambleKey(const QString& text, QByteArray& key);
