#pragma once

#include <QString>

// The user's private folder for temporary files: the clipboard side files ("TriggerInfo",
// "VarMap.tmp", "MacroMap.tmp", "API_LAD_MAP.tmp") that copy and paste pass between the user's
// running copies of the program, and a library being loaded. It lives under $XDG_RUNTIME_DIR
// when that is set, else under the temporary folder, is created with mode 0700, and is refused
// when it is a link, belongs to someone else or is open to others, so that another user can
// neither read these files nor plant his own. "" (and the reason in pError) when it cannot be had.
QString fnGetTempFolder(QString* pError = nullptr);
// The path of a file of that name in the private folder; "" when the folder cannot be had.
QString fnGetTempFilePath(const QString& fileName);
