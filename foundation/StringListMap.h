#pragma once

#include "foundation/FileIO.h"

#include <QString>

#include <cstdint>
#include <vector>

// One entry of a string pool: the text (empty = free) and its information word.
struct tagStringMapEntry {
    QString strText;
    std::int32_t nInfo = 0;
};

// Called before a free index is searched, so the owner can empty the entries it no longer uses.
using PFN_COLLECT_STRINGS = void (*)(void* pOwner, tagStringMapEntry* pEntries, int nCapacity);

// A growable table of texts addressed by index (index 0 is never handed out). Ladder cells keep
// 12-bit indexes into such a pool, so it never grows past 4096 entries.
// Storage: "StringMap" = for every non-empty entry in index order {int32 index, int32 info,
// text}; "InfoMap" = {int32 capacity, int32 number of entries in "StringMap"}.
class CStringListMap : public IBasicDataIO {
public:
    static constexpr int kGrowStep = 15;
    static constexpr int kLimit = 4096;

    CStringListMap() = default;

    // The second value is not used by the pool. False when the table cannot be allocated.
    bool fnInit(int nCapacity, int nUnused, void* pOwner, PFN_COLLECT_STRINGS pfnCollect);
    // The first free index from 1; grows the table when none is free (the old capacity is the
    // first new index); 4096 when the pool is full; -1 when growing fails.
    int fnGetFreeIndex(bool bCollect);
    // Stores the text at the index (-1: a free index) and returns the index; see the source for
    // the cases that store nothing.
    int fnAddString(const QString& text, std::int32_t nInfo, int nIndex, int bUnique, bool bCollect);
    bool fnReplaceString(const QString& oldText, const QString& newText);
    tagStringMapEntry* fnGetAt(int nIndex);
    const tagStringMapEntry* fnGetAt(int nIndex) const;
    int fnGetCapacity() const { return m_nCapacity; }
    // The object handed to the collect callback (a pool that moves to another owner).
    void fnSetOwner(void* pOwner) { m_pOwner = pOwner; }
    int fnGetLimit() const { return kLimit; }

    // A compound file of that name in the program's temporary folder.
    HRESULT fnSaveToTempFile(const QString& fileName);
    HRESULT fnLoadFromTempFile(const QString& fileName);

    // A stored capacity outside 0 to 4096, a count that the stream cannot hold, or an index
    // outside the stored capacity rejects the data: the pool keeps what it held before.
    HRESULT fnLoad(CStorage* pStorage, void* pContext) override;
    HRESULT fnSave(CStorage* pStorage) override;
    int fnInitData() override { return 0; }
    int fnClearData() override { return 0; }

private:
    void* m_pOwner = nullptr;
    int m_nCapacity = 0;
    std::vector<tagStringMapEntry> m_entries;
    PFN_COLLECT_STRINGS m_pfnCollect = nullptr;
};
