#pragma once

#include "foundation/HResult.h"

#include <QString>

class ILadderApiMap;

// Ladder copy and paste pass their side files through the user's private temporary folder
// (foundation/TempFolder.h); the string pools of a copy ("MacroMap.tmp", "VarMap.tmp") go through
// CStringListMap::fnSaveToTempFile and fnLoadFromTempFile.

// The API map of a copy ("API_LAD_MAP.tmp").
HRESULT fnSaveClipboardApiMap(ILadderApiMap& map);
HRESULT fnLoadClipboardApiMap(ILadderApiMap& map);
