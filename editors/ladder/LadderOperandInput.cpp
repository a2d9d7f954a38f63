/*
 * Supports the ladder editor's operand and variable dialogs. Typed operand text is checked against
 * the POU's local and global variable tables and the device; a new variable is added when the user
 * confirms one, and the resulting contact or coil is placed at the view's cursor. CLdDialogUndo
 * records what a dialog added to the POU (variables, string-map entries, jump entries, macros), so
 * fnLdPlaceElement can commit these once the view inserts the element, or roll them back when it
 * refuses. After placement the name is bound, as a symbol index, to the operand cells around the
 * cursor whose address matches. The remaining helpers build dialog titles, word lists and address
 * checks.
 */
#include "editors/ladder/LadderOperandInput.h"
#include "foundation/UiText.h"

#include "editors/ladder/LadderAssist.h"
#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderEditModel.h"
#include "foundation/StringListMap.h"
#include "foundation/UiServices.h"
#include "model/DevAddr.h"
#include "model/RelayOper.h"
#include "model/SymbolScope.h"
#include "model/VariableTable.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "project/DeviceBase.h"

namespace {

// The pool loops here start at index 1, so a capacity of kSymbolLimit + 1 holds the indexes 1 to
// 4095.
constexpr int kSymbolLimit = 4095;

QString fullPoolText() {
    return fnUiString(62085, "Exceed the variable name size:4095!");
}

} // namespace

CPOU_BASE* fnLdPouOf(CLadderEditModel& view) {
    CLadder* lad = view.fnGetLadder();
    return lad ? dynamic_cast<CPOU_BASE*>(lad->fnGetOwner()) : nullptr;
}

CDeviceBase* fnLdDeviceOf(CPOU_BASE* pPou) {
    return pPou ? dynamic_cast<CDeviceBase*>(pPou->fnGetDevice()) : nullptr;
}

// --- what a dialog added ------------------------------------------------------------------------

bool CLdDialogUndo::fnCanAddSymbol(const QString& name) {
    // An empty name needs no entry, so it always fits.
    if (name.isEmpty())
        return true;
    CStringListMap* pool = m_pPou ? m_pPou->fnGetSymbolMap() : nullptr;
    if (pool) {
        // Index 0 is skipped. An empty slot can be reused and an equal text would be shared, so
        // either one counts as room.
        for (int i = 1; i < pool->fnGetCapacity(); ++i) {
            const QString& text = pool->fnGetAt(i)->strText;
            if (text.isEmpty() || text == name)
                return true;
        }
        // With no free or equal slot, the pool still has room while its capacity is below the
        // smaller of the map's own limit and kSymbolLimit + 1. For example, if kLimit is above
        // 4096, a capacity of 4096 means the pool is full.
        if (pool->fnGetCapacity() < qMin(CStringListMap::kLimit, kSymbolLimit + 1))
            return true;
    }
    // Also reached when the POU or its pool is missing, which is treated like a full pool.
    fnGetUiServices()->fnMessageBox(fullPoolText());
    return false;
}

void CLdDialogUndo::fnAddedStringEntry(CStringListMap* pMap, int nIndex, const QString& oldText,
                                       int nOldInfo) {
    m_entries.push_back({pMap, nIndex, oldText, nOldInfo});
}

// Macros and jump entries are taken back only when there is a POU. The recorded string entries and
// variables are undone newest first, so an index recorded twice ends up with its oldest text.
void CLdDialogUndo::fnRollback() {
    if (m_pPou) {
        for (CPOU_BASE* macro : m_macros)
            if (m_pPou->fnGetLadMacroList())
                m_pPou->fnGetLadMacroList()->fnDelete(macro);
        for (int index : m_jumps)
            m_pPou->fnJump(index) = stJumpEntry{};
    }
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (tagStringMapEntry* e = it->pMap->fnGetAt(it->nIndex))
            *e = tagStringMapEntry{it->strOld, it->nOldInfo};
    // Each recorded variable is removed from the table that holds it, and the POU's variable views
    // are refreshed after each removal.
    for (auto it = m_vars.rbegin(); it != m_vars.rend(); ++it) {
        auto* record = static_cast<CVariableTableBase::Var_UserDB*>(it->pRecord);
        if (CVariableTableBase* table = record->fnGetTable()) {
            table->fnRemoveVar(record);
            if (m_pPou)
                m_pPou->fnRefreshVarViews();
        }
    }
    // Emptying the records means a later fnRollback or fnCommit finds nothing left to undo.
    fnCommit();
}

// Only forgets the records; everything that was added stays in the POU.
void CLdDialogUndo::fnCommit() {
    m_vars.clear();
    m_entries.clear();
    m_jumps.clear();
    m_macros.clear();
}

QString fnLdRefusedText() {
    return fnUiString(62746, "The element cannot be placed at the cursor; nothing was added!");
}

namespace {

// Cell kinds that carry an operand address and can therefore take a symbol index.
bool isOperandCell(int kind) {
    switch (kind) {
    case CK_CONTACT:
    case CK_CONTACT_NC:
    case CK_CONTACT_P:
    case CK_CONTACT_F:
    case CK_COIL:
    case CK_OPERAND:
        return true;
    default:
        return false;
    }
}

// The cells of rows from..to that hold the address without a symbol get the name's index.
void bindSymbols(CLadder& lad, CStringListMap* pool, int from, int to,
                 const std::vector<stLdSymbolBind>& binds) {
    // A bind with an empty name or address is skipped, and so is every bind when there is no pool.
    for (const stLdSymbolBind& b : binds) {
        if (b.strName.isEmpty() || b.strAddress.isEmpty() || !pool)
            continue;
        const int index = pool->fnAddString(b.strName, 0, -1, 1, false);
        // An index outside 1..kSymbolLimit cannot be stored in a cell, so this bind is dropped
        // with the full-pool message; the remaining binds are still tried.
        if (index <= 0 || index > kSymbolLimit) {
            fnGetUiServices()->fnMessageBox(fullPoolText());
            continue;
        }
        // A word operand reads back with bit 0; the word's cells hold it all the same.
        const stDevAddr want = fnParseDevAddr(b.strAddress.toUpper());
        // The row range is clamped to the grid, and cells are visited every LD_CELL bytes.
        for (int row = std::max(0, from); row <= to && row < lad.fnGetRows(); ++row)
            for (int off = 0; off < lad.fnGetRowWidth(); off += LD_CELL) {
                // A cell that already has a symbol keeps it, so binding never overwrites a name.
                if (!isOperandCell(lad.fnGetCellKind(row, off)) || lad.fnGetCellSymbolIndex(row, off) != 0)
                    continue;
                const stDevAddr at = fnParseDevAddr(lad.fnGetCellDeviceText(row, off));
                // A wanted address with nBit -1 matches every bit of its word: it matches cells of
                // the same kind and index whose nBit is 0, 3 or -1. A wanted nBit of 2 matches
                // only cells with nBit 2.
                if (at.nKind == want.nKind && at.nIndex == want.nIndex &&
                    (want.nBit < 0 || want.nBit == at.nBit))
                    lad.fnSetCellSymbolIndex(row, off, index);
            }
    }
}

} // namespace

// Hands the element to the view as pending and asks the view to insert it at the cursor. The undo
// record is committed or rolled back according to the outcome.
bool fnLdPlaceElement(CLadderEditModel& view, CLdDialogUndo& undo, int nClass, const QString& line, int nInst,
                      int nBoxIndex, const std::vector<stLdSymbolBind>& binds) {
    // The cursor rows before and after the insertion bound the rows searched for cells to bind.
    const int rowBefore = view.fnGetCurRow();
    view.fnSetPending(nClass, line, nInst, 0, 0, 0, nBoxIndex);
    if (view.fnInsertElement()) {
        // The element stands, so the recorded additions are kept.
        undo.fnCommit();
        CPOU_BASE* pou = fnLdPouOf(view);
        if (CLadder* lad = view.fnGetLadder()) {
            const int rowAfter = view.fnGetCurRow();
            // Rows are bound from one above the lower cursor row down to the higher one. For
            // example, a cursor that moves from row 5 to row 7 binds rows 4 to 7.
            bindSymbols(*lad, pou ? pou->fnGetSymbolMap() : nullptr, std::min(rowBefore, rowAfter) - 1,
                        std::max(rowBefore, rowAfter), binds);
        }
        return true;
    }
    // On a refusal, the additions are undone before the message is shown.
    undo.fnRollback();
    fnGetUiServices()->fnMessageBox(fnLdRefusedText());
    return false;
}

QString fnLdDeclaredAddress(CPOU_BASE* pPou, const QString& name) {
    // Declared means that the scope's flags for the name carry bit 0x4000, the same test fnAccept
    // applies.
    const ISymbolScope* scope = pPou && !name.isEmpty() ? pPou->fnGetSymbolScope() : nullptr;
    if (!scope || !(scope->fnGetOperandFlags(name) & 0x4000))
        return QString();
    return scope->fnResolveSymbol(name);
}

// --- the operand dialog ----------------------------------------------------------------------

QString fnLdElementPrefix(int nKind) {
    static const char* const kPrefix[] = {"LD", "LDI", "LDP", "LDF", "STL", "OUT"};
    // Indexes outside 0..5 give an empty prefix.
    return nKind >= 0 && nKind < 6 ? QString::fromLatin1(kPrefix[nKind]) : QString();
}

// Kinds 0 to 3 get a contact title followed by nine area names. Any other kind gets a coil title
// with five areas, and the inverse coil title is used only for kind 4 with bInverse.
QString fnLdOperandTitle(int nKind, bool bInverse) {
    static const int kIds[] = {116, 117, 118, 119};
    static const char* const kTexts[] = {"Normally open,contact A", "Normally close,contact B",
                                         "Rising-edge trigger switch", "Falling-edge trigger switch"};
    // Falls back to the built-in English text when the string resource is empty.
    auto text = [](int id, const char* fallback) {
        const QString s = fnGetUiServices()->fnLoadString(id);
        return s.isEmpty() ? QString::fromLatin1(fallback) : s;
    };
    auto areas = [](std::initializer_list<int> kinds) {
        QStringList names;
        for (int k : kinds)
            names << fnGetAreaPrefixText(k);
        // For example, area names A and B give "(A/B)".
        return QStringLiteral("(%1)").arg(names.join(QLatin1Char('/')));
    };
    if (nKind >= 0 && nKind <= 3)
        return text(kIds[nKind], kTexts[nKind]) +
               areas({DEV_AREA_DV, DEV_AREA_MH, DEV_AREA_MV, DEV_AREA_X, DEV_AREA_Y, DEV_AREA_SM, DEV_AREA_T,
                      DEV_AREA_CU, DEV_AREA_CD});
    const QString coil =
        (nKind == 4 && bInverse) ? text(121, "Output inverse coil") : text(120, "Output coil");
    return coil + areas({DEV_AREA_DV, DEV_AREA_MH, DEV_AREA_MV, DEV_AREA_X, DEV_AREA_Y});
}

// Collects the names of variables whose address kind the mask allows: the POU's own table first,
// then the device's global table. A missing table is skipped, and nothing is returned without a
// POU.
QStringList fnLdOperandWords(CPOU_BASE* pPou, int nMask) {
    QStringList names;
    if (!pPou)
        return names;
    CVariableTableBase* global = pPou->fnGetDevice() ? pPou->fnGetDevice()->fnGetGlobalVarTable() : nullptr;
    for (const CVariableTableBase* table : {static_cast<const CVariableTableBase*>(pPou->fnGetVarTable()),
                                            static_cast<const CVariableTableBase*>(global)}) {
        if (!table)
            continue;
        for (const CVariableTableBase::Var_UserDB* v : table->fnGetList())
            if (fnIsAddrKindAllowed(v->strAddress, nMask))
                names << v->fnGetName();
    }
    return names;
}

// The POU is looked up once here; without a view it stays null, and fnAccept then keeps the dialog
// open.
CLdOperandInputModel::CLdOperandInputModel(CLadderEditModel* pView, int nMask, int nKind, bool bInverse)
    : m_pView(pView), m_pPou(pView ? fnLdPouOf(*pView) : nullptr), m_nMask(nMask), m_nKind(nKind),
      m_bInverse(bInverse) {}

// Works through three cases in order: a name declared locally or globally, an address the device
// accepts as an operand, and otherwise a new variable name created through askNewVar.
CLdOperandInputModel::E_RESULT CLdOperandInputModel::fnAccept(const QString& text,
                                                              const FnAskNewVar& askNewVar) {
    if (!m_pView || !m_pPou)
        return R_STAY;
    IUiServices* ui = fnGetUiServices();
    CDeviceBase* device = fnLdDeviceOf(m_pPou);
    CVariableTableBase* local = m_pPou->fnGetVarTable();
    CVariableTableBase* global =
        m_pPou->fnGetDevice() ? m_pPou->fnGetDevice()->fnGetGlobalVarTable() : nullptr;
    // The local resolve may rewrite symbol, so it is reset to the typed text before the global
    // table is tried.
    QString symbol = text;
    int flags = local ? local->fnResolveSymbol(symbol, nullptr) : 0;
    if (!(flags & 0x4000)) {
        symbol = text;
        flags = global ? global->fnResolveSymbol(symbol, nullptr) : 0;
    }
    // The undo record exists before anything is added, so every path below can roll back what it
    // added.
    CLdDialogUndo undo(m_pPou);
    if (flags & 0x4000) {
        // The flags must carry one of the bits 0x8000, 0x400, 0x200, 0x100 or 0x80, and must share
        // at least one bit with the dialog's mask.
        if (!(flags & (0x8000 | 0x400 | 0x200 | 0x100 | 0x80)) || !(flags & m_nMask)) {
            ui->fnMessageBox(fnUiString(61283, "The name is defined but type is wrong!"));
            return R_STAY;
        }
        // Without bit 0x100000, the area is reported as unsupported.
        if (!(flags & 0x100000)) {
            ui->fnMessageBox(fnUiString(61284, "The name is defined but the PLC not support this Area!"));
            return R_STAY;
        }
        if (!undo.fnCanAddSymbol(text))
            return R_STAY;
        // A declared name is placed with the address its scope resolves it to.
        return place(undo, text, fnLdDeclaredAddress(m_pPou, text));
    }
    // Typed text that the device reads as an operand address is checked against the mask, then
    // placed under the variable name the device reports for that address.
    if (device && device->fnIsOperandAddr(text)) {
        if (!fnIsAddrKindAllowed(text, m_nMask)) {
            ui->fnMessageBox(fnUiString(61285, "The address type is wrong!"));
            return R_STAY;
        }
        const QString name = device->fnGetVarNameByAddr(text, m_pPou);
        if (!undo.fnCanAddSymbol(name))
            return R_STAY;
        QString address = text;
        // Normalises the address in place before it goes into the element line; the return value
        // is not used.
        fnCheckDevAddr(address, true);
        return place(undo, name, address);
    }
    // Anything else has to be a valid new symbol name.
    if (!device || !device->fnIsValidSymbolName(text)) {
        ui->fnMessageBox(fnUiString(61286, "The variable name is not allowed!"));
        return R_STAY;
    }
    if (!undo.fnCanAddSymbol(text))
        return R_STAY;
    stLdNewVar v;
    // A missing or cancelled variable dialog keeps the operand dialog open. Nothing has been
    // recorded yet at this point.
    if (!askNewVar || !askNewVar(text, v)) {
        undo.fnRollback();
        return R_STAY;
    }
    const stDevAddr a = fnParseDevAddr(v.strAddress);
    // Timer and counter areas declare an INT variable; every other area declares a BOOL.
    const bool word = a.nKind == DEV_AREA_T || a.nKind == DEV_AREA_CU || a.nKind == DEV_AREA_CD;
    // If the chosen table is missing, whichever table exists is used.
    CVariableTableBase* table = v.bLocal ? local : global;
    if (!table)
        table = local ? local : global;
    CVariableTableBase::Var_UserDB* record =
        table ? table->fnAddVar(false, text, CVarType::VT_VAR, false, v.strAddress, v.strComment,
                                a.nKind == DEV_AREA_MH, word ? QStringLiteral("INT") : QStringLiteral("BOOL"),
                                QStringLiteral("INT"), QString(), nullptr, 0, false, 0.0)
              : nullptr;
    // The record is kept so that a refused placement removes the variable again.
    if (record)
        undo.fnAddedVariable(record, table == local);
    m_pPou->fnRefreshVarViews();
    const ISymbolScope* scope = m_pPou->fnGetSymbolScope();
    // The address comes from the scope after the views are refreshed. An empty result means the
    // new name does not resolve, so the added variable is removed.
    const QString address = scope ? scope->fnResolveSymbol(text) : QString();
    if (address.isEmpty()) {
        undo.fnRollback();
        return R_STAY;
    }
    return place(undo, text, address);
}

// For kind 4 with bInverse, a box with the line "P_OUT_NOT " followed by the address is placed.
// Every other kind uses its mnemonic, a space and the address; for example, kind 0 with address A
// gives "LD A". The name is bound to that address.
CLdOperandInputModel::E_RESULT CLdOperandInputModel::place(CLdDialogUndo& undo, const QString& name,
                                                           const QString& address) {
    int cls = m_nKind;
    QString line;
    if (m_nKind == 4 && m_bInverse) {
        cls = LE_BOX;
        line = QStringLiteral("P_OUT_NOT ") + address;
    } else {
        line = fnLdElementPrefix(m_nKind) + QLatin1Char(' ') + address;
    }
    return fnLdPlaceElement(*m_pView, undo, cls, line, -1, 0, {{name, address}}) ? R_INSERTED : R_REFUSED;
}

// --- the variable dialog ----------------------------------------------------------------------

QString fnLdSetVarTitle(int nMask) {
    // Each set mask bit adds its area name and a slash, in this order, and the final slash is
    // chopped off. For example, mask 0x11 gives "DV/X/", which becomes "DV/X".
    static constexpr std::pair<int, const char*> kOrder[] = {
        {0x1, "DV/"},  {0x4, "MH/"},  {0x8, "MV/"},         {0x10, "X/"},       {0x20, "Y/"},
        {0x40, "SM/"}, {0x100, "T/"}, {0x200, "CU_Upper/"}, {0x400, "CD_Down/"}};
    QString areas;
    for (const auto& [bit, name] : kOrder)
        if (nMask & bit)
            areas += QString::fromLatin1(name);
    areas.chop(1);
    return fnUiString(62743, "Symbol Setting(%1)").arg(areas);
}

QString fnLdTimerHint(const CDeviceBase* pDevice) {
    return pDevice ? fnTimerRangeHint(pDevice->fnGetRelayOper()) : QString();
}

QString fnLdCounterHint(const CDeviceBase* pDevice) {
    return pDevice ? fnCounterRangeHint(pDevice->fnGetRelayOper()) : QString();
}

int fnLdCheckSetVarAddress(QString& text, int nMask) {
    // fnCheckDevAddr also normalises the text in place; any nonzero result counts as a bad
    // address.
    if (text.isEmpty() || fnCheckDevAddr(text, true) != 0)
        return -2;
    const stDevAddr a = fnParseDevAddr(text);
    if (a.nKind == DEV_AREA_DH)
        return -3;
    // DV, MH and MV addresses are accepted only with a bit.
    if ((a.nKind == DEV_AREA_DV || a.nKind == DEV_AREA_MH || a.nKind == DEV_AREA_MV) && a.nBit < 0)
        return -2;
    switch (a.nKind) {
    case DEV_AREA_DV:
    case DEV_AREA_MH:
    case DEV_AREA_MV:
    case DEV_AREA_X:
    case DEV_AREA_Y:
    case DEV_AREA_SM:
    case DEV_AREA_T:
    case DEV_AREA_CU:
    case DEV_AREA_CD:
        // These areas must have their mask bit set; any other area is accepted without a mask
        // check.
        return (nMask & fnGetAreaMaskBit(a.nKind)) ? 0 : -4;
    default:
        return 0;
    }
}

// Maps the codes -2, -3 and -4 to their messages; any other value gives an empty string.
QString fnLdSetVarAddressMessage(int nResult) {
    switch (nResult) {
    case -2:
        return fnUiString(61083, "Address is error!");
    case -3:
        return fnUiString(62744, "PLC not support this Area!");
    case -4:
        return fnUiString(62745, "The relay type is error!");
    default:
        return QString();
    }
}
