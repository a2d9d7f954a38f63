/*
 * Saves a POU to a structured storage and loads it back, and keeps a shared clipboard trigger
 * table in a temporary file. fnSave and _fnLoadFresh walk the same streams and sub-storages in the
 * same order, and each field of the "PouProp" stream sits at a fixed position, so the two
 * sequences must change together. fnLoad reads into a fresh CPOU_BASE and calls _fnTakeLoaded only
 * after every read succeeds; _fnTakeLoaded then moves lists, the symbol map, the ladder and the
 * variable table across and fixes their owner pointers. fnLoadNew reads straight into this POU
 * instead.
 */
#include "ladder/Ladder.h"
#include "foundation/TempFolder.h"
#include "foundation/StringListMap.h"
#include "foundation/UtilFunc.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "foundation/PasswordHash.h"
#include "model/VariableTable.h"

#include <QFileInfo>

namespace {
// Name of the temporary file that fnSaveTriggersTemp writes and fnLoadTriggersTemp reads back.
const QString kTriggerFile = QStringLiteral("TriggerInfo");

// The smallest stored record: a trigger is three int32 and a text count, a jump two and a count.
constexpr qint64 TRIGGER_RECORD_MIN = 16;
// These are lower bounds used only to check a stored count against the bytes left: 100 jump
// records need at least 1200 bytes.
constexpr qint64 JUMP_RECORD_MIN = 12;

// The MSM text as stored: lines joined with "\n"; in a library call line the "*:" that marks
// a library name becomes ":".
QString fnStoredMsmText(const QStringList& lines) {
    // Works on a copy, so the caller's lines stay unchanged. For example, "X CALL_API A*:B(1)"
    // becomes "X CALL_API A:B(1)", while a line without CALL_API keeps every "*:".
    QStringList out = lines;
    for (QString& line : out)
        if (line.contains(QLatin1String("CALL_API")))
            line.replace(QLatin1String("*:"), QLatin1String(":"));
    return out.join(QLatin1Char('\n'));
}

// Writes each trigger entry whose task is not -1 as index, mode, task and POU name, and stops at
// the first failing write.
HRESULT fnWriteTriggerRecords(CStream* s, const CTriggerTable& table, int* pCount) {
    int count = 0;
    for (const auto& [i, t] : table) {
        // Entries with task -1 are neither written nor counted, so the count always matches the
        // records in the stream.
        if (t.nTask == -1)
            continue;
        HRESULT hr = fnWriteInt(s, i);
        if (hr == S_OK)
            hr = fnWriteInt(s, t.nMode);
        if (hr == S_OK)
            hr = fnWriteInt(s, t.nTask);
        if (hr == S_OK)
            hr = fnWriteString(s, t.strPou);
        if (hr != S_OK)
            return hr;
        ++count;
    }
    // pCount may be null; the temporary save counts beforehand with fnCountTriggers.
    if (pCount)
        *pCount = count;
    return S_OK;
}

// Uses the same task != -1 rule as fnWriteTriggerRecords, so a count written ahead of the records
// equals the number actually written.
int fnCountTriggers(const CTriggerTable& table) {
    int n = 0;
    for (const auto& entry : table)
        n += entry.second.nTask != -1;
    return n;
}

// The four streams of a POU's own, created by the save and opened by the load in the same order.
HRESULT fnPouStreams(CStorage* pStorage, HRESULT (*fnGet)(CStorage*, const QString&, CStreamPtr&),
                     CStreamPtr& prop, CStreamPtr& varMap, CStreamPtr& trig, CStreamPtr& jump) {
    // Stops at the first stream that fails and returns its code; the streams already obtained stay
    // in their out parameters.
    HRESULT hr;
    if ((hr = fnGet(pStorage, QStringLiteral("PouProp"), prop)) != S_OK ||
        (hr = fnGet(pStorage, QStringLiteral("Ladder_VarMap"), varMap)) != S_OK ||
        (hr = fnGet(pStorage, QStringLiteral("Ladder_Trigger"), trig)) != S_OK ||
        (hr = fnGet(pStorage, QStringLiteral("Ladder_Jump"), jump)) != S_OK)
        return hr;
    return S_OK;
}

// Reads count trigger records into the table. A count the stream cannot hold, or an index
// outside the table, rejects the records; error receives the reason.
HRESULT fnReadTriggerRecords(CStream* s, int32_t count, CTriggerTable& table, QString& error) {
    // The check runs before any read. With count 3, at least 48 bytes must remain; a negative
    // count or one above TABLE_SIZE is rejected too.
    if (count < 0 || count > CPOU_BASE::TABLE_SIZE || s->fnGetRemaining() < count * TRIGGER_RECORD_MIN) {
        error = QStringLiteral("The trigger table holds %1 records, more than the stored data or the "
                               "table of 4096 entries.")
                    .arg(count);
        return LADDER_E_INVALIDDATA;
    }
    for (int n = 0; n < count; ++n) {
        int32_t index = 0, mode = 0, task = 0;
        QString name;
        HRESULT hr;
        if ((hr = fnReadInt(s, index)) != S_OK || (hr = fnReadInt(s, mode)) != S_OK ||
            (hr = fnReadInt(s, task)) != S_OK || (hr = fnReadString(s, name)) != S_OK)
            return hr;
        // The index is checked only after its whole record has been read, so records read before a
        // bad one are already in the table.
        if (index < 0 || index >= CPOU_BASE::TABLE_SIZE) {
            error = QStringLiteral("A trigger record names entry %1, outside the table of 4096 entries.")
                        .arg(index);
            return LADDER_E_INVALIDDATA;
        }
        // A repeated index overwrites the earlier entry.
        table[index] = stTriggerEntry{task, name, mode};
    }
    return S_OK;
}
} // namespace

// --- save -------------------------------------------------------------------------------------------

HRESULT CPOU_BASE::fnSave(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    // The time is stamped only when the POU was modified, so saving an unchanged POU keeps its
    // stored time.
    if (m_bModified)
        fnStampTime();
    CStreamPtr s;
    HRESULT hr;
    // s is reassigned for each new stream, which releases the previous one.
    if ((hr = fnCreateStream(pStorage, QStringLiteral("DataTime"), s)) != S_OK ||
        (hr = fnWriteString(s.get(), m_strTimeStamp)) != S_OK)
        return hr;
    if ((hr = fnCreateStream(pStorage, QStringLiteral("PR_Var"), s)) != S_OK ||
        (hr = fnWriteString(s.get(), m_strPrVar)) != S_OK)
        return hr;
    s.reset();

    CStoragePtr sub;
    if ((hr = fnCreateStorage(pStorage, QStringLiteral("ErrCatchPouList"), sub)) != S_OK ||
        (hr = m_pErrCatchList->fnSave(sub.get())) != S_OK)
        return hr;
    if ((hr = fnCreateStorage(pStorage, QStringLiteral("LadMacroList"), sub)) != S_OK ||
        (hr = m_pLadMacroList->fnSave(sub.get())) != S_OK)
        return hr;
    // The variable table is written into pStorage itself, not into a sub-storage.
    if ((hr = _fnSaveVarTable(pStorage)) != S_OK)
        return hr;
    if ((hr = fnCreateStorage(pStorage, QStringLiteral("VarMap"), sub)) != S_OK ||
        (hr = m_pSymbolMap->fnSave(sub.get())) != S_OK)
        return hr;
    sub.reset();

    CStreamPtr prop, varMap, trig, jump;
    // All four streams are created even when the language writes nothing to some of them, because
    // the load opens all four and fails if any is missing.
    if ((hr = fnPouStreams(pStorage, &fnCreateStream, prop, varMap, trig, jump)) != S_OK)
        return hr;

    CStream* p = prop.get();
    // The field order of the property stream must match the reads in _fnLoadFresh exactly.
    if ((hr = fnWriteString(p, m_strName)) != S_OK || (hr = fnWriteInt(p, m_nLang)) != S_OK ||
        (hr = fnWriteString(p, m_strDesc[0])) != S_OK || (hr = fnWriteInt(p, m_nKind)) != S_OK ||
        (hr = fnWriteInt(p, m_nAttrA)) != S_OK ||
        (hr = fnWriteInt(p, m_pDevice ? m_pDevice->fnGetModelIndex() : 0)) != S_OK ||
        (hr = fnWriteInt(p, m_nAttrC)) != S_OK)
        return hr;
    if (m_nLang == LANG_MSM) {
        // The editor's text is pulled first so that unsaved edits are stored.
        fnPullTextFromEditor();
        if ((hr = fnWriteString(p, fnStoredMsmText(m_msmLines.fnGet()))) != S_OK)
            return hr;
    } else if (m_nLang == LANG_LD) {
        // An LD POU always gets a "Ladder" sub-storage, even an empty one, because the load fails
        // without it.
        if (!m_pLadder)
            _fnCreateLadder();
        if ((hr = fnCreateStorage(pStorage, QStringLiteral("Ladder"), sub)) != S_OK ||
            (hr = m_pLadder->fnSave(sub.get())) != S_OK)
            return hr;
        sub.reset();
        int nTriggers = 0;
        // The records go to the trigger stream and their count to the property stream, written
        // after the records so it is the number actually written.
        if ((hr = fnWriteTriggerRecords(trig.get(), m_triggers, &nTriggers)) != S_OK ||
            (hr = fnWriteInt(p, nTriggers)) != S_OK)
            return hr;
        int nJumps = 0;
        // Jump entries with an empty label are skipped and not counted.
        for (const auto& [i, j] : m_jumps) {
            if (j.strLabel.isEmpty())
                continue;
            if ((hr = fnWriteInt(jump.get(), i)) != S_OK || (hr = fnWriteInt(jump.get(), j.nMode)) != S_OK ||
                (hr = fnWriteString(jump.get(), j.strLabel)) != S_OK)
                return hr;
            ++nJumps;
        }
        if ((hr = fnWriteInt(p, nJumps)) != S_OK)
            return hr;
    }
    // A plain password of an older file is stored as a salted hash from now on.
    m_strPassword = fnUpgradeStoredPassword(m_strPassword);
    // These tail fields come after the language-specific part; the load treats each of them as
    // optional.
    if ((hr = fnWriteString(p, m_strPassword)) != S_OK || (hr = fnWriteInt(p, m_nAttrD)) != S_OK ||
        (hr = fnWriteInt(p, m_nAttrE)) != S_OK || (hr = fnWriteString(p, m_strDesc[1])) != S_OK ||
        (hr = fnWriteString(p, m_strDesc[2])) != S_OK)
        return hr;
    prop.reset();

    // The "ST" stream always holds the sub-language; the ST text follows only when the
    // sub-language is ST.
    if ((hr = fnCreateStream(pStorage, QStringLiteral("ST"), s)) != S_OK ||
        (hr = fnWriteInt(s.get(), m_nSubLang)) != S_OK)
        return hr;
    if (m_nSubLang == LANG_ST) {
        fnPullTextFromEditor();
        if ((hr = fnWriteString(s.get(), m_stLines.fnGet().join(QLatin1Char('\n')))) != S_OK)
            return hr;
    }
    return S_OK;
}

// --- load -------------------------------------------------------------------------------------------

HRESULT CPOU_BASE::fnLoad(CStorage* pStorage, void*) {
    // Cleared first so that a message from an earlier load is not reported for this one.
    m_strLoadError.clear();
    if (!pStorage)
        return E_FAIL;
    // The POU is read into a fresh one and taken over only when all of it read: a damaged file
    // leaves this POU exactly as it was.
    std::unique_ptr<CPOU_BASE> fresh(new CPOU_BASE(ForLoadTag{}, fnGetCmdProvider(), m_pDevice));
    // This must run before _fnLoadFresh, whose optional reads overwrite only the fields they find.
    fresh->_fnKeepUnstoredFields(*this);
    const HRESULT hr = fresh->_fnLoadFresh(pStorage);
    if (hr != S_OK) {
        // The message is copied before fresh is destroyed on return.
        m_strLoadError = fresh->m_strLoadError;
        return hr;
    }
    _fnTakeLoaded(*fresh);
    return S_OK;
}

// Reads directly into this POU with no copy, so a failing read leaves it partly loaded.
HRESULT CPOU_BASE::fnLoadNew(CStorage* pStorage) {
    m_strLoadError.clear();
    if (!pStorage)
        return E_FAIL;
    return _fnLoadFresh(pStorage);
}

void CPOU_BASE::_fnKeepUnstoredFields(const CPOU_BASE& from) {
    // What an older file leaves out keeps the value the POU had, as a load in place would.
    m_strTimeStamp = from.m_strTimeStamp;
    m_strName = from.m_strName;
    m_nLang = from.m_nLang;
    m_nSubLang = from.m_nSubLang;
    m_nKind = from.m_nKind;
    m_nAttrA = from.m_nAttrA;
    m_nAttrC = from.m_nAttrC;
    m_nAttrD = from.m_nAttrD;
    m_nAttrE = from.m_nAttrE;
    m_strPassword = from.m_strPassword;
    m_msmLines = from.m_msmLines;
    m_triggers = from.m_triggers;
    m_jumps = from.m_jumps;
    // The owner is carried over as well.
    m_pOwnerPou = from.m_pOwnerPou;
}

// Moves a fully loaded POU's content into this one; f is left holding whatever this POU gave up,
// for its destructor to free.
void CPOU_BASE::_fnTakeLoaded(CPOU_BASE& f) {
    m_strTimeStamp = f.m_strTimeStamp;
    m_strPrVar = f.m_strPrVar;
    m_strName = f.m_strName;
    m_nLang = f.m_nLang;
    m_nSubLang = f.m_nSubLang;
    // Captured before m_nKind is overwritten: it decides below whether the old table belonged to
    // this POU or to its owner.
    const bool bWasMacro = m_nKind == KIND_LAD_MACRO;
    m_nKind = f.m_nKind;
    m_nAttrA = f.m_nAttrA;
    m_nAttrC = f.m_nAttrC;
    m_nAttrD = f.m_nAttrD;
    m_nAttrE = f.m_nAttrE;
    for (int i = 0; i < 3; ++i)
        m_strDesc[i] = f.m_strDesc[i];
    m_strPassword = f.m_strPassword;
    m_msmLines = f.m_msmLines;
    m_stLines = f.m_stLines;
    m_triggers = f.m_triggers;
    m_jumps = f.m_jumps;
    // The lists take the loaded POUs at their end, as they always did.
    while (CPOU_BASE* p = f.m_pErrCatchList->fnRemoveHead()) {
        p->m_pOwnerPou = this;
        m_pErrCatchList->fnAddTail(p);
    }
    while (CPOU_BASE* p = f.m_pLadMacroList->fnRemoveHead()) {
        p->m_pOwnerPou = this;
        m_pLadMacroList->fnAddTail(p);
    }
    // After the swap, f frees this POU's old symbol map; each map's owner is reset to the POU that
    // now holds it.
    std::swap(m_pSymbolMap, f.m_pSymbolMap);
    m_pSymbolMap->fnSetOwner(this);
    f.m_pSymbolMap->fnSetOwner(&f);
    // The ladder is taken only when one was loaded; otherwise the existing ladder stays.
    if (f.m_pLadder) {
        m_pLadder = std::move(f.m_pLadder);
        m_pLadder->fnSetOwner(this);
    }
    if (f.m_pVarTable) {
        // The fresh POU frees the table this one owned; a macro's was its owner's.
        CVariableTableBase* pOld = m_pVarTable;
        m_pVarTable = f.m_pVarTable;
        f.m_pVarTable = bWasMacro ? nullptr : pOld;
        // Macros work on their owner's table, so each one is pointed at the new one.
        for (CPOU_BASE* pMacro : *m_pLadMacroList)
            pMacro->fnSetSharedVarTable(m_pVarTable);
    } else if (m_nKind == KIND_LAD_MACRO && !bWasMacro) {
        // Read as a ladder macro, the POU keeps no table of its own: it works on its owner's, and
        // the table it had would otherwise be written again with it and never freed.
        delete m_pVarTable;
        // With no owner, the macro has no table at all.
        m_pVarTable = m_pOwnerPou ? m_pOwnerPou->m_pVarTable : nullptr;
        for (CPOU_BASE* pMacro : *m_pLadMacroList)
            pMacro->fnSetSharedVarTable(m_pVarTable);
    }
}

// Reads every part of the storage into this POU; the first failure returns, with m_strLoadError
// set where a sub-loader supplies a reason.
HRESULT CPOU_BASE::_fnLoadFresh(CStorage* pStorage) {
    CStreamPtr s;
    HRESULT hr;
    // The time stream is optional; a missing stream or an empty stamp leaves the previous stamp.
    if (fnOpenStream(pStorage, QStringLiteral("DataTime"), s) == S_OK) {
        QString stamp;
        if (fnReadString(s.get(), stamp) == S_OK && !stamp.isEmpty())
            m_strTimeStamp = stamp;
    }
    // Cleared first, so a missing stream yields empty text, while a failing read of a present
    // stream is an error.
    m_strPrVar.clear();
    if (fnOpenStream(pStorage, QStringLiteral("PR_Var"), s) == S_OK &&
        (hr = fnReadString(s.get(), m_strPrVar)) != S_OK)
        return hr;
    s.reset();

    CStoragePtr sub;
    // Both POU lists and the "VarMap" storage are required; a missing one fails the load.
    if ((hr = fnOpenStorage(pStorage, QStringLiteral("ErrCatchPouList"), sub)) != S_OK)
        return hr;
    if ((hr = m_pErrCatchList->fnLoad(sub.get(), m_pDevice)) != S_OK) {
        m_strLoadError = m_pErrCatchList->fnGetLoadError();
        return hr;
    }
    if ((hr = fnOpenStorage(pStorage, QStringLiteral("LadMacroList"), sub)) != S_OK)
        return hr;
    if ((hr = m_pLadMacroList->fnLoad(sub.get(), m_pDevice)) != S_OK) {
        m_strLoadError = m_pLadMacroList->fnGetLoadError();
        return hr;
    }
    // Macros get this POU as owner once the list has loaded.
    for (CPOU_BASE* pMacro : *m_pLadMacroList)
        pMacro->m_pOwnerPou = this;
    if ((hr = fnOpenStorage(pStorage, QStringLiteral("VarMap"), sub)) != S_OK ||
        (hr = m_pSymbolMap->fnLoad(sub.get(), nullptr)) != S_OK)
        return hr;
    sub.reset();
    for (CPOU_BASE* pCatch : *m_pErrCatchList)
        pCatch->m_pOwnerPou = this;

    CStreamPtr prop, varMap, trig, jump;
    if ((hr = fnPouStreams(pStorage, &fnOpenStream, prop, varMap, trig, jump)) != S_OK)
        return hr;

    CStream* p = prop.get();
    QString name;
    // The name and the first description are required; each integer before them is optional and
    // keeps its previous value when it cannot be read.
    if ((hr = fnReadString(p, name)) != S_OK)
        return hr;
    m_strName = name;
    int32_t v = 0;
    if (fnReadInt(p, v) == S_OK)
        m_nLang = v;
    if ((hr = fnReadString(p, m_strDesc[0])) != S_OK)
        return hr;
    if (fnReadInt(p, v) == S_OK)
        m_nKind = v;
    if (fnReadInt(p, v) == S_OK)
        m_nAttrA = v;
    // Read only to move past its position in the stream.
    fnReadInt(p, v); // the model index of the writing device: not used
    if (fnReadInt(p, v) == S_OK)
        m_nAttrC = v;

    if (m_nLang == LANG_MSM) {
        QString text;
        if ((hr = fnReadString(p, text)) != S_OK)
            return hr;
        m_msmLines.fnSetStoredText(std::move(text), 4);
    } else if (m_nLang == LANG_LD) {
        // A new ladder is created so nothing from a previous one is kept.
        _fnCreateLadder();
        if ((hr = fnOpenStorage(pStorage, QStringLiteral("Ladder"), sub)) != S_OK)
            return hr;
        if ((hr = m_pLadder->fnLoad(sub.get(), m_pDevice)) != S_OK) {
            m_strLoadError = m_pLadder->fnGetLoadError();
            return hr;
        }
        sub.reset();
        int32_t nTriggers = 0, nJumps = 0;
        // Both counts sit side by side in the property stream, in the order the save writes them.
        if ((hr = fnReadInt(p, nTriggers)) != S_OK || (hr = fnReadInt(p, nJumps)) != S_OK)
            return hr;
        // Cleared before reading, so old entries do not mix with the stored ones.
        fnClearTriggersAndJumps();
        if ((hr = fnReadTriggerRecords(trig.get(), nTriggers, m_triggers, m_strLoadError)) != S_OK)
            return hr;
        // For example, 10 jumps need at least 120 bytes left in the jump stream.
        if (nJumps < 0 || nJumps > TABLE_SIZE || jump->fnGetRemaining() < nJumps * JUMP_RECORD_MIN) {
            m_strLoadError =
                QStringLiteral("The jump table holds %1 records, more than the stored data or the "
                               "table of 4096 entries.")
                    .arg(nJumps);
            return LADDER_E_INVALIDDATA;
        }
        for (int n = 0; n < nJumps; ++n) {
            int32_t index = 0, mode = 0;
            QString label;
            if ((hr = fnReadInt(jump.get(), index)) != S_OK || (hr = fnReadInt(jump.get(), mode)) != S_OK ||
                (hr = fnReadString(jump.get(), label)) != S_OK)
                return hr;
            if (index < 0 || index >= TABLE_SIZE) {
                m_strLoadError =
                    QStringLiteral("A jump record names entry %1, outside the table of 4096 entries.")
                        .arg(index);
                return LADDER_E_INVALIDDATA;
            }
            m_jumps[index] = stJumpEntry{label, mode};
        }
    }

    // A ladder macro reads no table of its own; _fnTakeLoaded gives it its owner's table.
    if (m_nKind != KIND_LAD_MACRO && (hr = _fnLoadVarTable(pStorage)) != S_OK)
        return hr;

    QString password;
    // From here each field is optional, so a file that ends early still loads.
    if (fnReadString(p, password) == S_OK)
        m_strPassword = password;
    if (fnReadInt(p, v) == S_OK)
        m_nAttrD = v;
    if (fnReadInt(p, v) == S_OK)
        m_nAttrE = v;
    // If the second or third description is missing or empty, it takes the first description's
    // text.
    for (int i = 1; i <= 2; ++i) {
        QString desc;
        if (fnReadString(p, desc) != S_OK || desc.isEmpty())
            desc = m_strDesc[0];
        m_strDesc[i] = desc;
    }
    prop.reset();

    // Without an "ST" stream, the sub-language becomes MSM and there is no ST text.
    if (fnOpenStream(pStorage, QStringLiteral("ST"), s) != S_OK) {
        m_nSubLang = LANG_MSM;
        m_stLines.fnClear();
        return S_OK;
    }
    if ((hr = fnReadInt(s.get(), v)) != S_OK)
        return hr;
    // Files of an older version stored 1 for MSM.
    m_nSubLang = v == 1 ? LANG_MSM : v;
    m_stLines.fnClear();
    if (m_nSubLang == LANG_ST) {
        QString text;
        if ((hr = fnReadString(s.get(), text)) != S_OK)
            return hr;
        m_stLines.fnSetStoredText(std::move(text), 4);
    }
    return S_OK;
}

// --- clipboard triggers ------------------------------------------------------------------------------

CTriggerTable& CPOU_BASE::stFnGetClipboardTriggers() {
    // One table shared by all POUs, created on first use and kept until program end.
    static CTriggerTable table;
    return table;
}

// Writes the count first and then the records into a new root storage, and saves that storage as
// the temporary file.
HRESULT CPOU_BASE::fnSaveTriggersTemp() const {
    const QString path = fnGetTempFilePath(kTriggerFile);
    if (path.isEmpty())
        return E_FAIL;
    CStoragePtr root = CStorage::fnCreateRoot();
    CStreamPtr s;
    HRESULT hr;
    if ((hr = fnCreateStream(root.get(), QStringLiteral("Ladder_Trigger"), s)) != S_OK ||
        (hr = fnWriteInt(s.get(), fnCountTriggers(m_triggers))) != S_OK ||
        (hr = fnWriteTriggerRecords(s.get(), m_triggers, nullptr)) != S_OK)
        return hr;
    s.reset();
    return root->fnSaveToFile(path);
}

HRESULT CPOU_BASE::fnLoadTriggersTemp() {
    CTriggerTable& table = stFnGetClipboardTriggers();
    // Cleared first, so any failure leaves the table empty, or holding only the records read
    // before a bad one.
    table.clear();
    const QString path = fnGetTempFilePath(kTriggerFile);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return E_FAIL;
    CStoragePtr root;
    HRESULT hr = CStorage::fnOpenFile(path, root, STGM_OPEN_READ);
    if (hr != S_OK)
        return hr;
    CStreamPtr s;
    int32_t count = 0;
    if ((hr = fnOpenStream(root.get(), QStringLiteral("Ladder_Trigger"), s)) != S_OK ||
        (hr = fnReadInt(s.get(), count)) != S_OK)
        return hr;
    QString error;
    // The reason text is discarded; only the result code reaches the caller.
    return fnReadTriggerRecords(s.get(), count, table, error);
}

// --- variable table --------------------------------------------------------------------------------

HRESULT CPOU_BASE::_fnSaveVarTable(CStorage* pStorage) {
    // A ladder macro writes its owner's table too; its load ignores it.
    if (!m_pVarTable)
        return S_OK;
    // The table writes its streams directly into the POU's own storage.
    return m_pVarTable->fnSave(pStorage);
}

// Loads into a new table and replaces the old one whatever the result, then points every ladder
// macro at it and returns the load's result.
HRESULT CPOU_BASE::_fnLoadVarTable(CStorage* pStorage) {
    auto pTable = std::make_unique<CVariableTableBase>();
    const HRESULT hr = pTable->fnLoad(pStorage, nullptr);
    delete m_pVarTable;
    m_pVarTable = pTable.release();
    for (CPOU_BASE* pMacro : *m_pLadMacroList)
        pMacro->fnSetSharedVarTable(m_pVarTable);
    return hr;
}
