#pragma once

// For the tests of every folder that saves into a compound file.

#include "foundation/Storage.h"

// Writes the storage out as a compound file and opens the bytes again read-only, as a project
// saved and opened later is; what a save or the reader drops shows up after this.
inline HRESULT fnThroughFile(const CStorage& storage, CStoragePtr& back) {
    QByteArray file;
    const HRESULT hr = storage.fnSaveToMemory(file);
    if (fnFailed(hr))
        return hr;
    return CStorage::fnOpenMemory(file, back);
}
