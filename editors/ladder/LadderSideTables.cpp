/*
 * Reads, restores and extends the four side tables that a ladder's cells index into. The private
 * helpers reach each table through the ladder or its owner; a missing table reads as empty and is
 * skipped on writes. Reading keeps only the non-empty entries from index 1 upward. Restoring
 * writes each kept entry back at its own index, skipping API and trigger entries that already
 * equal the copy. The add functions return the new index only when it lies within the range a cell
 * can hold, and -1 otherwise.
 */
#include "editors/ladder/LadderSideTables.h"

#include "foundation/StringListMap.h"
#include "ladder/Ladder.h"
#include "pou/ApiLadderMap.h"
#include "pou/PouBase.h"

namespace {

CStringListMap* symbolMap(const CLadder& lad) {
    ILadderOwner* o = lad.fnGetOwner();
    return o ? o->fnGetSymbolMap() : nullptr;
}

CAPI_LadderMap* apiMap(const CLadder& lad) {
    return dynamic_cast<CAPI_LadderMap*>(lad.fnGetApiMap());
}

CPOU_BASE* pou(const CLadder& lad) {
    return dynamic_cast<CPOU_BASE*>(lad.fnGetOwner());
}

void readPool(const CStringListMap* m, std::map<int, STLadderStrEntry>& out) {
    if (!m)
        return;
    // Index 0 is never read, and an empty text counts as an unused entry.
    for (int i = 1; i < m->fnGetCapacity(); ++i) {
        const tagStringMapEntry* e = m->fnGetAt(i);
        if (e && !e->strText.isEmpty())
            out[i] = STLadderStrEntry{e->strText, e->nInfo};
    }
}

void restorePool(CStringListMap* m, const std::map<int, STLadderStrEntry>& in) {
    if (!m)
        return;
    for (const auto& [i, e] : in) {
        // The pool never shrinks, so every index it held is still there.
        if (tagStringMapEntry* now = m->fnGetAt(i)) {
            now->strText = e.strText;
            now->nInfo = e.nInfo;
        }
    }
}

// False for a missing map, for an index the map has no entry at, or for an empty text.
bool poolEntry(const CStringListMap* m, int index, STLadderStrEntry& e) {
    const tagStringMapEntry* x = m ? m->fnGetAt(index) : nullptr;
    if (!x || x->strText.isEmpty())
        return false;
    e = STLadderStrEntry{x->strText, x->nInfo};
    return true;
}

} // namespace

bool fnGetLadderSymbol(const CLadder& lad, int index, STLadderStrEntry& e) {
    return poolEntry(symbolMap(lad), index, e);
}

bool fnGetLadderMacro(const CLadder& lad, int index, STLadderStrEntry& e) {
    return poolEntry(lad.fnGetStringMap(), index, e);
}

bool fnGetLadderApi(const CLadder& lad, int index, STLadderApiEntry& e) {
    const CAPI_LadderMap* m = apiMap(lad);
    const CAPI_LadderMap::tagApiCall* c = m ? m->fnGetEntry(index) : nullptr;
    // Index 0 never counts as an entry, even if the map returns one for it.
    if (!c || c->strApi.isEmpty() || index < 1)
        return false;
    e = STLadderApiEntry{c->strLib, c->strApi, c->inArgs, c->outArgs, c->inOutArgs, c->nTask, c->nCondition};
    return true;
}

bool fnGetLadderTrigger(const CLadder& lad, int index, STLadderTrigEntry& e) {
    const CPOU_BASE* p = pou(lad);
    // Trigger indexes run from 1 to TABLE_SIZE - 1, and a slot whose nTask is -1 is unused.
    if (!p || index < 1 || index >= CPOU_BASE::TABLE_SIZE)
        return false;
    const stTriggerEntry& t = p->fnGetTrigger(index);
    if (t.nTask == -1)
        return false;
    e = STLadderTrigEntry{t.nTask, t.strPou, t.nMode};
    return true;
}

STLadderSideTables fnReadLadderSideTables(const CLadder& lad) {
    STLadderSideTables t;
    readPool(symbolMap(lad), t.symbols);
    readPool(lad.fnGetStringMap(), t.macros);
    if (const CAPI_LadderMap* m = apiMap(lad)) {
        STLadderApiEntry e;
        for (int i = 1; i < m->fnGetSize(); ++i)
            if (fnGetLadderApi(lad, i, e))
                t.apis[i] = e;
    }
    if (pou(lad)) {
        STLadderTrigEntry e;
        for (int i = 1; i < CPOU_BASE::TABLE_SIZE; ++i)
            if (fnGetLadderTrigger(lad, i, e))
                t.triggers[i] = e;
    }
    return t;
}

void fnRestoreLadderSideTables(CLadder& lad, const STLadderSideTables& t) {
    restorePool(symbolMap(lad), t.symbols);
    restorePool(lad.fnGetStringMap(), t.macros);
    if (CAPI_LadderMap* m = apiMap(lad)) {
        for (const auto& [i, e] : t.apis) {
            STLadderApiEntry now;
            // Entries that still equal the copy are left untouched; every other entry is set again
            // at its old index i.
            if (fnGetLadderApi(lad, i, now) && now == e)
                continue;
            m->fnSetEntry(e.nTask, e.strLib, e.strApi, e.inArgs, e.outArgs, e.inOutArgs, e.nCondition, i,
                          false, false);
        }
    }
    if (CPOU_BASE* p = pou(lad)) {
        for (const auto& [i, e] : t.triggers) {
            STLadderTrigEntry now;
            if (fnGetLadderTrigger(lad, i, now) && now == e)
                continue;
            p->fnTrigger(i) = stTriggerEntry{e.nTask, e.strPou, e.nMode};
        }
    }
}

int fnAddLadderSymbol(CLadder& lad, const QString& name, bool bCollect) {
    CStringListMap* m = symbolMap(lad);
    if (!m || name.isEmpty())
        return -1;
    // Equal names share one entry.
    const int i = m->fnAddString(name, 0, -1, 1, bCollect);
    // Indexes outside 1..MAX_SYMBOL_INDEX cannot be stored in a cell and are reported as -1.
    return i >= 1 && i <= CLadder::MAX_SYMBOL_INDEX ? i : -1;
}

int fnAddLadderMacro(CLadder& lad, const STLadderStrEntry& e, bool bCollect) {
    CStringListMap* m = lad.fnGetStringMap();
    if (!m || e.strText.isEmpty())
        return -1;
    // Every MACRO box has an entry of its own.
    const int i = m->fnAddString(e.strText, e.nInfo, -1, 0, bCollect);
    return i >= 1 && i <= CLadder::MAX_SYMBOL_INDEX ? i : -1;
}

int fnAddLadderApi(CLadder& lad, const STLadderApiEntry& e, bool bCollect) {
    CAPI_LadderMap* m = apiMap(lad);
    if (!m)
        return -1;
    const int i = m->fnSetEntry(e.nTask, e.strLib, e.strApi, e.inArgs, e.outArgs, e.inOutArgs, e.nCondition,
                                -1, false, bCollect);
    // API indexes are accepted only within 1..0xFFFF.
    return i >= 1 && i <= 0xFFFF ? i : -1;
}

int fnAddLadderTrigger(CLadder& lad, const STLadderTrigEntry& e, bool bCollect) {
    CPOU_BASE* p = pou(lad);
    if (!p)
        return -1;
    const int i = p->fnAddTrigger(e.nTask, e.strPou, e.nMode, bCollect);
    // The trigger index must lie inside the POU's table.
    return i >= 1 && i < CPOU_BASE::TABLE_SIZE ? i : -1;
}
