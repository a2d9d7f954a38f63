/*
 * Carries a ladder copy's API map through the side file "API_LAD_MAP.tmp" in the temporary folder:
 * the save writes the map's streams into a new root storage and saves it to that file, and the
 * load opens the file read-only and hands its root to the map's load.
 */
#include "ladder/LadderClipboard.h"

#include "ladder/LadderApiMap.h"
#include "foundation/Storage.h"
#include "foundation/TempFolder.h"

#include <QFileInfo>

namespace {
HRESULT fnOpenClipboardFile(const QString& fileName, CStoragePtr& root) {
    const QString path = fnGetTempFilePath(fileName);
    // A file that was never written fails here with E_FAIL before any open is attempted.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return E_FAIL;
    return CStorage::fnOpenFile(path, root, STGM_OPEN_READ);
}

HRESULT fnWriteClipboardFile(const QString& fileName, CStorage& root) {
    const QString path = fnGetTempFilePath(fileName);
    if (path.isEmpty())
        return E_FAIL;
    return root.fnSaveToFile(path);
}
} // namespace

HRESULT fnSaveClipboardApiMap(ILadderApiMap& map) {
    CStoragePtr root = CStorage::fnCreateRoot();
    const HRESULT hr = map.fnSave(root.get());
    // The file is written only when the map's own save succeeded; otherwise the map's error is
    // returned.
    return fnFailed(hr) ? hr : fnWriteClipboardFile(QStringLiteral("API_LAD_MAP.tmp"), *root);
}

HRESULT fnLoadClipboardApiMap(ILadderApiMap& map) {
    CStoragePtr root;
    const HRESULT hr = fnOpenClipboardFile(QStringLiteral("API_LAD_MAP.tmp"), root);
    return fnFailed(hr) ? hr : map.fnLoad(root.get());
}
