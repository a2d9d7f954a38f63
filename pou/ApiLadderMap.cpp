/*
 * Keeps the table of API calls that a ladder's API boxes point at by index, and writes it to and
 * reads it from the ladder's storage. Every lookup goes through fnGetEntry, which rejects index 0
 * and anything past the table, so each getter falls back to a default for a bad index. Setting an
 * entry or its names fills in the parameter names and types from the current library manager;
 * loading fills them from the project's manager. A free entry is found by an optional collect
 * callback from the owning ladder, then a scan, then growth of the table. The clipboard keeps one
 * shared map of its own.
 */
#include "pou/ApiLadderMap.h"

#include "ladder/Ladder.h"
#include "ladder/LadderClipboard.h"
#include "foundation/CoreContext.h"
#include "foundation/FileIO.h"
#include "pou/ApiMgr.h"
#include "pou/PouBase.h"
#include "model/VariableTable.h"

namespace {
// The three stream names that the save writes and the load reads; on load, kStringMapExt may be
// absent.
const QString kInfoMap = QStringLiteral("API_InfoMap");
const QString kStringMap = QStringLiteral("API_StringMap");
const QString kStringMapExt = QStringLiteral("API_StringMapExt");

// Writes a count followed by each text. After the first failed write the rest are skipped, and
// that error is returned.
HRESULT fnWriteList(CStream* s, const QStringList& list) {
    HRESULT hr = fnWriteInt(s, static_cast<std::int32_t>(list.size()));
    for (const QString& t : list)
        if (hr == S_OK)
            hr = fnWriteString(s, t);
    return hr;
}

// On failure the list may be left cleared or partly filled. The load reads into a scratch entry
// and drops it on error, so this does no harm there.
HRESULT fnReadList(CStream* s, QStringList& list) {
    std::int32_t n = 0;
    // Every text takes at least its 4-byte length.
    HRESULT hr = fnReadCount(s, 4, n);
    if (hr != S_OK)
        return hr;
    list.clear();
    for (int i = 0; i < n; ++i) {
        QString t;
        if ((hr = fnReadString(s, t)) != S_OK)
            return hr;
        list.append(t);
    }
    return S_OK;
}
} // namespace

// Replaces any previous entries with 200 free ones. The return value is always true.
bool CAPI_LadderMap::fnInit(Collect collect) {
    m_collect = std::move(collect);
    m_entries.assign(INIT_SIZE, tagApiCall());
    return true;
}

// The one range check that every getter and setter uses. Index 0 and any index at or past the size
// give null, so a box holding index 0 names no call.
const CAPI_LadderMap::tagApiCall* CAPI_LadderMap::fnGetEntry(int index) const {
    if (index < 1 || index >= fnGetSize())
        return nullptr;
    return &m_entries[static_cast<size_t>(index)];
}

// A free entry (empty API) counts as absent: the outputs stay untouched and false comes back.
bool CAPI_LadderMap::fnGetCallNames(int index, QString& library, QString& api) const {
    const tagApiCall* p = fnGetEntry(index);
    if (!p || p->strApi.isEmpty())
        return false;
    library = p->strLib;
    api = p->strApi;
    return true;
}

// Works on free entries too. Naming a free entry makes it used again, while its arguments, task
// and condition stay as they were. The parameter names and types come from the current library
// manager.
void CAPI_LadderMap::fnSetCallNames(int index, const QString& library, const QString& api) {
    if (!fnGetEntry(index))
        return;
    tagApiCall& call = m_entries[static_cast<size_t>(index)];
    call.strLib = library;
    call.strApi = api;
    _fnFillParams(*CAPI_Mgr::stFnGetInstance(), call);
}

// For an absent index, this returns condition 0 and fnGetCallTask returns task -1. These are the
// same values a fresh entry holds.
int CAPI_LadderMap::fnGetCallCondition(int index) const {
    const tagApiCall* p = fnGetEntry(index);
    return p ? p->nCondition : 0;
}

int CAPI_LadderMap::fnGetCallTask(int index) const {
    const tagApiCall* p = fnGetEntry(index);
    return p ? p->nTask : -1;
}

bool CAPI_LadderMap::fnGetCallArgs(int index, QStringList& inputs, QStringList& outputs,
                                   QStringList& inOuts) const {
    const tagApiCall* p = fnGetEntry(index);
    if (!p || p->strApi.isEmpty())
        return false;
    inputs = p->inArgs;
    outputs = p->outArgs;
    inOuts = p->inOutArgs;
    return true;
}

// Only the API text is cleared, which is what marks the entry free. Everything else stays until
// the entry is overwritten.
void CAPI_LadderMap::fnFreeEntry(int index) {
    if (fnGetEntry(index))
        m_entries[static_cast<size_t>(index)].strApi.clear();
}

// The collect callback runs first, so entries that no box names any more are already free when the
// scan starts. Examples: a full table of 200 grows to 215 and returns 200. A full table of 4090
// grows to 4096. A full table of 4096 gives min(4096, 4111) = 4096, which is no growth, so the
// result is -1.
int CAPI_LadderMap::fnGetFreeEntry(bool bCollect) {
    if (m_collect && bCollect)
        m_collect();
    for (int i = 1; i < fnGetSize(); ++i)
        if (m_entries[static_cast<size_t>(i)].strApi.isEmpty())
            return i;
    const int oldSize = fnGetSize();
    const int newSize = std::min(SIZE_LIMIT, oldSize + GROW_STEP);
    if (newSize <= oldSize)
        return -1;
    m_entries.resize(static_cast<size_t>(newSize));
    // Index 0 is never used, so a table that had none starts its entries at 1.
    return oldSize == 0 ? 1 : oldSize;
}

// All six name and type lists are emptied first, so an unknown API leaves them empty rather than
// holding stale values. A parameter flagged bApiBool is listed as BOOL whatever its declared type.
// Variables of other classes, such as locals, are left out.
void CAPI_LadderMap::_fnFillParams(const CAPI_Mgr& mgr, tagApiCall& call) {
    for (QStringList* p :
         {&call.inNames, &call.outNames, &call.inOutNames, &call.inTypes, &call.outTypes, &call.inOutTypes})
        p->clear();
    const CPOU_BASE* pItem = mgr.fnFindApi(call.strLib, call.strApi);
    const CVariableTableBase* pTable = pItem ? pItem->fnGetVarTable() : nullptr;
    if (!pTable)
        return;
    for (const CVariableTableBase::Var_UserDB* v : pTable->fnGetList()) {
        const QString type = v->bApiBool ? QStringLiteral("BOOL") : v->strType;
        switch (v->nClass) {
        case CVarType::VT_VAR_INPUT:
            call.inNames.append(v->fnGetName());
            call.inTypes.append(type);
            break;
        case CVarType::VT_VAR_OUTPUT:
            call.outNames.append(v->fnGetName());
            call.outTypes.append(type);
            break;
        case CVarType::VT_VAR_IN_OUT:
            call.inOutNames.append(v->fnGetName());
            call.inOutTypes.append(type);
            break;
        default:
            break;
        }
    }
}

// With bReuse, an entry that already holds the same library and API is returned as it is. This
// happens before the index is looked at, and the new arguments, task and condition are not taken.
// An index past the last entry gives 0. An index of -1 asks fnGetFreeEntry for one and passes on
// its -1 when the table is full.
int CAPI_LadderMap::fnSetEntry(int task, const QString& library, const QString& api,
                               const QStringList& inArgs, const QStringList& outArgs,
                               const QStringList& inOutArgs, int condition, int index, bool bReuse,
                               bool bCollect) {
    tagApiCall call;
    call.strLib = library;
    call.strApi = api;
    _fnFillParams(*CAPI_Mgr::stFnGetInstance(), call);
    // An empty library or API stores nothing and returns 0.
    if (api.isEmpty() || library.isEmpty())
        return 0;
    if (bReuse)
        for (int i = 1; i < fnGetSize(); ++i) {
            const tagApiCall& e = m_entries[static_cast<size_t>(i)];
            if (e.strApi == api && e.strLib == library)
                return i;
        }
    if (index > fnGetSize() - 1)
        return 0;
    if (index == -1) {
        index = fnGetFreeEntry(bCollect);
        if (index < 0)
            return index;
    }
    // Index 0 is never used; a negative index other than -1 names no entry.
    if (index < 1)
        return 0;
    call.nTask = task;
    call.nCondition = condition;
    call.inArgs = inArgs;
    call.outArgs = outArgs;
    call.inOutArgs = inOutArgs;
    // The whole entry is replaced, so anything held earlier at that index is gone.
    m_entries[static_cast<size_t>(index)] = std::move(call);
    return index;
}

// Makes two passes over the same used entries in the same order. The first writes the records, the
// second the index and task pairs, so the load can read the same count from both. The info stream
// gets the table size and the record count last, after both passes. Asterisks are removed from the
// library name before it is written.
HRESULT CAPI_LadderMap::fnSave(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    CStreamPtr info, map, ext;
    HRESULT hr = fnCreateStream(pStorage, kInfoMap, info);
    if (hr == S_OK)
        hr = fnCreateStream(pStorage, kStringMap, map);
    if (hr != S_OK)
        return hr;
    std::int32_t records = 0;
    for (int i = 1; i < fnGetSize() && hr == S_OK; ++i) {
        const tagApiCall& e = m_entries[static_cast<size_t>(i)];
        if (e.strApi.isEmpty())
            continue;
        QString lib = e.strLib;
        lib.remove(QLatin1Char('*'));
        if ((hr = fnWriteInt(map.get(), i)) == S_OK && (hr = fnWriteInt(map.get(), e.nCondition)) == S_OK &&
            (hr = fnWriteString(map.get(), e.strApi)) == S_OK &&
            (hr = fnWriteString(map.get(), lib)) == S_OK && (hr = fnWriteList(map.get(), e.inArgs)) == S_OK &&
            (hr = fnWriteList(map.get(), e.outArgs)) == S_OK)
            hr = fnWriteList(map.get(), e.inOutArgs);
        ++records;
    }
    if (hr == S_OK)
        hr = fnCreateStream(pStorage, kStringMapExt, ext);
    for (int i = 1; i < fnGetSize() && hr == S_OK; ++i) {
        const tagApiCall& e = m_entries[static_cast<size_t>(i)];
        if (!e.strApi.isEmpty() && (hr = fnWriteInt(ext.get(), i)) == S_OK)
            hr = fnWriteInt(ext.get(), e.nTask);
    }
    if (hr == S_OK && (hr = fnWriteInt(info.get(), fnGetSize())) == S_OK)
        hr = fnWriteInt(info.get(), records);
    return hr;
}

// Everything is built in a local table of the stored size and moved into m_entries only at the
// end, so any failure returns with the old table kept. A stored size below 11, for example 5, is
// read as 100.
HRESULT CAPI_LadderMap::fnLoad(CStorage* pStorage) {
    m_strLoadError.clear();
    CStreamPtr info, map, ext;
    HRESULT hr = fnOpenStream(pStorage, kInfoMap, info);
    if (hr != S_OK)
        return hr;
    std::int32_t size = 0, records = 0;
    if ((hr = fnReadInt(info.get(), size)) != S_OK || (hr = fnReadInt(info.get(), records)) != S_OK)
        return hr;
    if (size < 11)
        size = 100;
    if (size > SIZE_LIMIT) {
        m_strLoadError =
            QStringLiteral("The API map holds %1 entries; at most %2 fit.").arg(size).arg(SIZE_LIMIT);
        return LADDER_E_INVALIDDATA;
    }
    if ((hr = fnOpenStream(pStorage, kStringMap, map)) != S_OK)
        return hr;
    // Every record takes at least its index, condition, two texts and three counts.
    if (records < 0 || records > map->fnGetSize() / 28) {
        m_strLoadError = QStringLiteral("The API map names %1 calls.").arg(records);
        return LADDER_E_INVALIDDATA;
    }
    std::vector<tagApiCall> entries(static_cast<size_t>(size));
    const CAPI_Mgr& projectMgr = *CAPI_Mgr::stFnGetProjectInstance();
    auto badIndex = [&](int index) {
        m_strLoadError = QStringLiteral("An API box names entry %1 of a map of %2.").arg(index).arg(size);
        return LADDER_E_INVALIDDATA;
    };
    for (int r = 0; r < records; ++r) {
        std::int32_t index = 0, condition = 0;
        tagApiCall call;
        if ((hr = fnReadInt(map.get(), index)) != S_OK || (hr = fnReadInt(map.get(), condition)) != S_OK ||
            (hr = fnReadString(map.get(), call.strApi)) != S_OK ||
            (hr = fnReadString(map.get(), call.strLib)) != S_OK)
            return hr;
        // An index outside the stored size rejects the whole map through badIndex, which also sets
        // the load error text.
        if (index < 1 || index >= size)
            return badIndex(index);
        // The parameters come from the APIs saved with the project, not from today's libraries.
        _fnFillParams(projectMgr, call);
        call.nTask = -1;
        call.nCondition = condition;
        if ((hr = fnReadList(map.get(), call.inArgs)) != S_OK ||
            (hr = fnReadList(map.get(), call.outArgs)) != S_OK ||
            (hr = fnReadList(map.get(), call.inOutArgs)) != S_OK)
            return hr;
        entries[static_cast<size_t>(index)] = std::move(call);
    }
    // A ladder saved before the task stream existed keeps -1 in every task.
    if (fnOpenStream(pStorage, kStringMapExt, ext) == S_OK) {
        // Each pair sets the task of the entry at its index. A failed read returns the error, and
        // the old table is kept.
        for (int r = 0; r < records; ++r) {
            std::int32_t index = 0, task = -1;
            if ((hr = fnReadInt(ext.get(), index)) != S_OK || (hr = fnReadInt(ext.get(), task)) != S_OK)
                return hr;
            if (index < 1 || index >= size)
                return badIndex(index);
            entries[static_cast<size_t>(index)].nTask = task;
        }
    }
    m_entries = std::move(entries);
    return S_OK;
}

// Writes this map to the clipboard file. stFnLoadTemp reads that file back into the shared
// clipboard map, not into this one.
HRESULT CAPI_LadderMap::fnSaveTemp() {
    return fnSaveClipboardApiMap(*this);
}

// The clipboard map lives in the core context as a type-erased shared pointer. It is made on first
// use and fnInit is never called on it, so it starts with no entries; its first fnGetFreeEntry
// grows it to 15 and hands out index 1.
CAPI_LadderMap* CAPI_LadderMap::stFnGetClipboardMap() {
    std::shared_ptr<void>& slot = fnGetCoreContext().pClipboardApiMap;
    if (!slot)
        slot = std::make_shared<CAPI_LadderMap>();
    return static_cast<CAPI_LadderMap*>(slot.get());
}

HRESULT CAPI_LadderMap::stFnLoadTemp() {
    return fnLoadClipboardApiMap(*stFnGetClipboardMap());
}

// Each new ladder's map gets a collect callback that asks that ladder to free the entries it no
// longer names. A map made without a ladder gets none, so its fnGetFreeEntry only scans and grows.
void CAPI_LadderMap::stFnInstall() {
    ILadderApiMap::stFnSetFactory([](CLadder* pLadder) -> std::unique_ptr<ILadderApiMap> {
        auto pMap = std::make_unique<CAPI_LadderMap>();
        if (pLadder)
            pMap->fnInit([pLadder] { pLadder->fnCollectApiMap(); });
        else
            pMap->fnInit(nullptr);
        return pMap;
    });
}
