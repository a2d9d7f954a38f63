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

// n bytes of a pseudo-random pattern that differs with the seed.
inline QByteArray fnPatternBytes(qsizetype n, int seed) {
    QByteArray b(n, '\0');
    quint32 x = 0x9E3779B9u * static_cast<quint32>(seed + 1);
    for (qsizetype i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        b[i] = static_cast<char>(x >> 24);
    }
    return b;
}
