#pragma once

#include "foundation/HResult.h"

#include <QString>

class CStringListMap;
class ILadderApiMap;

// Ladder copy and paste pass their side files ("TriggerInfo", "VarMap.tmp", "MacroMap.tmp",
// "API_LAD_MAP.tmp") through a folder that only this user can open (mode 0700), so that another
// user can neither read them nor plant his own. The folder lives under $XDG_RUNTIME_DIR when it is
// set, else under the temporary folder, and is refused when it is a link, belongs to someone
// else or is open to others.
QString fnGetLadderClipboardFolder(QString* pError = nullptr);
// The full path of a side file; "" when the folder cannot be had.
QString fnGetLadderClipboardPath(const QString& fileName);

// The string pools of a copy ("MacroMap.tmp" for the ladder's, "VarMap.tmp" for the POU's).
HRESULT fnSaveClipboardPool(CStringListMap& pool, const QString& fileName);
HRESULT fnLoadClipboardPool(CStringListMap& pool, const QString& fileName);
// The API map of a copy ("API_LAD_MAP.tmp").
HRESULT fnSaveClipboardApiMap(ILadderApiMap& map);
HRESULT fnLoadClipboardApiMap(ILadderApiMap& map);
