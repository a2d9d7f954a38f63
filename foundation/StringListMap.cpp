/*
 * A pool of texts addressed by index, whose index 0 is never handed out. fnInit allocates the
 * table and records the owner's collect callback. fnAddString places a text at a given index or at
 * one from fnGetFreeIndex, which may first let the owner empty unused entries and may grow the
 * table in steps of 15 up to 4096. fnSave and fnLoad move the non-empty entries through two
 * streams of a storage. The temp-file helpers wrap these in a whole compound file in the user's
 * private temporary folder.
 */
#include "foundation/StringListMap.h"

#include "foundation/TempFolder.h"

#include <QFile>

#include <algorithm>
#include <new>

// The owner and callback are stored even when the capacity is refused. The new table is built
// aside and swapped in, so a failed allocation keeps the old entries and capacity.
bool CStringListMap::fnInit(int nCapacity, int /*nUnused*/, void* pOwner, PFN_COLLECT_STRINGS pfnCollect) {
    m_pOwner = pOwner;
    m_pfnCollect = pfnCollect;
    if (nCapacity < 0)
        return false;
    try {
        std::vector<tagStringMapEntry> table(static_cast<size_t>(nCapacity));
        m_entries.swap(table);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_nCapacity = nCapacity;
    return true;
}

// An entry is free when its text is empty. A full table of 15 grows to 30 and returns 15, and one
// of 4095 grows to 4096 and returns 4095. A full table of 4096 returns kLimit itself, which is a
// "full" mark, not a usable index.
int CStringListMap::fnGetFreeIndex(bool bCollect) {
    if (m_pfnCollect && bCollect)
        m_pfnCollect(m_pOwner, m_entries.data(), m_nCapacity);
    for (int i = 1; i < m_nCapacity; ++i)
        if (m_entries[static_cast<size_t>(i)].strText.isEmpty())
            return i;
    if (m_nCapacity >= kLimit)
        return kLimit;
    const int newCapacity = std::min(m_nCapacity + kGrowStep, kLimit);
    try {
        m_entries.resize(static_cast<size_t>(newCapacity));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const int first = m_nCapacity;
    m_nCapacity = newCapacity;
    // A table that had no entry at all has no index 0 to skip.
    return std::max(first, 1);
}

int CStringListMap::fnAddString(const QString& text, std::int32_t nInfo, int nIndex, int bUnique,
                                bool bCollect) {
    if (text.isEmpty())
        return 0;
    // An equal text already stored returns its index, and that entry's information word stays as
    // it was.
    if (bUnique == 1 && m_nCapacity > 1) {
        for (int i = 1; i < m_nCapacity; ++i)
            if (m_entries[static_cast<size_t>(i)].strText == text)
                return i;
    }
    // Only -1 asks for a free index; any other index must lie inside the table.
    if (nIndex > m_nCapacity - 1 || nIndex < -1)
        return 0;
    // The -1 and kLimit results of the free search pass straight back to the caller. A given index
    // overwrites whatever that entry held.
    if (nIndex == -1) {
        nIndex = fnGetFreeIndex(bCollect);
        if (nIndex == -1 || nIndex >= kLimit)
            return nIndex;
    }
    tagStringMapEntry& e = m_entries[static_cast<size_t>(nIndex)];
    e.strText = text;
    e.nInfo = nInfo;
    return nIndex;
}

bool CStringListMap::fnReplaceString(const QString& oldText, const QString& newText) {
    if (m_nCapacity < 2)
        return false;
    bool any = false;
    for (int i = 1; i < m_nCapacity; ++i) {
        tagStringMapEntry& e = m_entries[static_cast<size_t>(i)];
        if (e.strText == oldText) {
            e.strText = newText;
            any = true;
        }
    }
    return any;
}

// Index 0 gives null, although the table holds an entry there.
tagStringMapEntry* CStringListMap::fnGetAt(int nIndex) {
    if (nIndex <= 0 || nIndex >= m_nCapacity)
        return nullptr;
    return &m_entries[static_cast<size_t>(nIndex)];
}

const tagStringMapEntry* CStringListMap::fnGetAt(int nIndex) const {
    return const_cast<CStringListMap*>(this)->fnGetAt(nIndex);
}

HRESULT CStringListMap::fnSave(CStorage* pStorage) {
    CStreamPtr info, strings;
    HRESULT hr = fnCreateStream(pStorage, QStringLiteral("InfoMap"), info);
    if (fnFailed(hr))
        return hr;
    hr = fnCreateStream(pStorage, QStringLiteral("StringMap"), strings);
    if (fnFailed(hr))
        return hr;
    // The count is known only after the records are written, so StringMap is filled before
    // InfoMap. An entry at index 0 is written too when its text is not empty.
    std::int32_t count = 0;
    for (int i = 0; i < m_nCapacity; ++i) {
        const tagStringMapEntry& e = m_entries[static_cast<size_t>(i)];
        if (e.strText.isEmpty())
            continue;
        hr = fnWriteInt(strings.get(), i);
        if (fnSucceeded(hr))
            hr = fnWriteInt(strings.get(), e.nInfo);
        if (fnSucceeded(hr))
            hr = fnWriteString(strings.get(), e.strText);
        if (fnFailed(hr))
            return hr;
        ++count;
    }
    hr = fnWriteInt(info.get(), m_nCapacity);
    if (fnSucceeded(hr))
        hr = fnWriteInt(info.get(), count);
    return hr;
}

HRESULT CStringListMap::fnLoad(CStorage* pStorage, void* /*pContext*/) {
    CStreamPtr info, strings;
    HRESULT hr = fnOpenStream(pStorage, QStringLiteral("InfoMap"), info);
    if (fnFailed(hr))
        return hr;
    std::int32_t capacity = 0, count = 0;
    hr = fnReadInt(info.get(), capacity);
    if (fnFailed(hr))
        return hr;
    hr = fnReadInt(info.get(), count);
    if (fnFailed(hr))
        return hr;
    info.reset();
    // Each record takes at least 12 bytes (index, info word, text count).
    constexpr qint64 kMinRecord = 12;
    // These limits are checked before StringMap is opened or any table is allocated.
    if (capacity < 0 || capacity > kLimit || count < 0 || count > capacity)
        return STG_E_READFAULT;

    hr = fnOpenStream(pStorage, QStringLiteral("StringMap"), strings);
    if (fnFailed(hr))
        return hr;
    // For example, a count of 100 needs at least 1200 bytes, and a shorter stream is refused
    // before any record is read.
    if (count * kMinRecord > strings->fnGetSize())
        return STG_E_READFAULT;
    // Records go into a new table that replaces the pool only after all of them are read, so each
    // early return keeps the old entries and capacity. When an index repeats, the later record
    // wins.
    std::vector<tagStringMapEntry> table;
    try {
        table.resize(static_cast<size_t>(capacity));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    for (std::int32_t n = 0; n < count; ++n) {
        std::int32_t index = 0, word = 0;
        QString text;
        hr = fnReadInt(strings.get(), index);
        if (fnSucceeded(hr))
            hr = fnReadInt(strings.get(), word);
        if (fnSucceeded(hr))
            hr = fnReadString(strings.get(), text);
        if (fnFailed(hr))
            return hr;
        if (index < 0 || index >= capacity)
            return STG_E_READFAULT;
        table[static_cast<size_t>(index)].strText = text;
        table[static_cast<size_t>(index)].nInfo = word;
    }
    m_entries.swap(table);
    m_nCapacity = capacity;
    return S_OK;
}

HRESULT CStringListMap::fnSaveToTempFile(const QString& fileName) {
    const QString path = fnGetTempFilePath(fileName);
    if (path.isEmpty())
        return E_FAIL;
    // The root exists only in memory until fnSaveToFile writes it out in one piece.
    CStoragePtr root = CStorage::fnCreateRoot();
    const HRESULT hr = fnSave(root.get());
    if (fnFailed(hr))
        return hr;
    return root->fnSaveToFile(path);
}

HRESULT CStringListMap::fnLoadFromTempFile(const QString& fileName) {
    const QString path = fnGetTempFilePath(fileName);
    if (path.isEmpty())
        return E_FAIL;
    // Only an existing compound file is opened; anything else is the general failure.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return E_FAIL;
    const QByteArray bytes = f.readAll();
    f.close();
    if (!CStorage::fnIsCompoundFile(bytes))
        return E_FAIL;
    CStoragePtr root;
    const HRESULT hr = CStorage::fnOpenMemory(bytes, root, STGM_OPEN_READ);
    if (fnFailed(hr))
        return hr;
    return fnLoad(root.get(), nullptr);
}
