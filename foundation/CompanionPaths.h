#pragma once

#include <QString>

// Where the maker's companion programs lie. The drive configuration tool records its program
// file and version under its own key of the user's profile ("COMM", group "VRKASoft": "PATH"
// and "VER"); the operator-panel editor's program is a setting of this program, with the
// editor's default install path as its default.

QString fnGetDriveToolPath();
// "VER" read as a decimal number; 0 when absent or not a number.
int fnGetDriveToolVersion();
// The project tree offers the tool's functions only for the version it was made for.
bool fnIsDriveToolInstalled();
QString fnGetPanelEditorPath();
// The settings (an empty path removes the entry: the default is in force again).
void fnSetDriveToolPath(const QString& path);
void fnSetPanelEditorPath(const QString& path);
