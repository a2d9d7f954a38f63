#include "editors/ladder/LadderOperandInput.h"

#include "editors/ladder/LadderAssist.h"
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

constexpr int kSymbolLimit = 4095;

QString fullPoolText() { return QStringLiteral("Exceed the variable name size:4095!"); }

} // namespace

CPOU_BASE* fnLdPouOf(CLadderEditModel& view) {
    CLadder* lad = view.fnGetLadder();
    return lad ? dynamic_cast<CPOU_BASE*>(lad->fnGetOwner()) : nullptr;
}

CDeviceBase* fnLdDeviceOf(CPOU_BASE* pPou) { return pPou ? dynamic_cast<CDeviceBase*>(pPou->fnGetDevice()) : nullptr; }

// --- what a dialog added ------------------------------------------------------------------------

int CLdDialogUndo::fnAddSymbol(const QString& name) {
    if (name.isEmpty())
        return 0;
    CStringListMap* pool = m_pPou ? m_pPou->fnGetSymbolMap() : nullptr;
    if (!pool) {
        fnGetUiServices()->fnMessageBox(fullPoolText());
        return -1;
    }
    for (int i = 1; i < pool->fnGetCapacity(); ++i)
        if (pool->fnGetAt(i)->strText == name)
            return i;
    const int index = pool->fnAddString(name, 0, -1, 1, true);
    if (index <= 0 || index > kSymbolLimit) {
        fnGetUiServices()->fnMessageBox(fullPoolText());
        return -1;
    }
    m_symbols.push_back(index);
    return index;
}

void CLdDialogUndo::fnAddedStringEntry(CStringListMap* pMap, int nIndex, const QString& oldText, int nOldInfo) {
    m_entries.push_back({pMap, nIndex, oldText, nOldInfo});
}

void CLdDialogUndo::fnRollback() {
    if (m_pPou) {
        for (CPOU_BASE* macro : m_macros)
            if (m_pPou->fnGetLadMacroList())
                m_pPou->fnGetLadMacroList()->fnDelete(macro);
        for (int index : m_jumps)
            m_pPou->fnJump(index) = stJumpEntry{};
        if (CStringListMap* pool = m_pPou->fnGetSymbolMap())
            for (int index : m_symbols)
                if (tagStringMapEntry* e = pool->fnGetAt(index))
                    *e = tagStringMapEntry{};
    }
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (tagStringMapEntry* e = it->pMap->fnGetAt(it->nIndex))
            *e = tagStringMapEntry{it->strOld, it->nOldInfo};
    for (auto it = m_vars.rbegin(); it != m_vars.rend(); ++it) {
        auto* record = static_cast<CVariableTableBase::Var_UserDB*>(it->pRecord);
        if (CVariableTableBase* table = record->fnGetTable()) {
            table->fnRemoveVar(record);
            if (m_pPou)
                m_pPou->fnRefreshVarViews();
        }
    }
    fnCommit();
}

void CLdDialogUndo::fnCommit() {
    m_symbols.clear();
    m_vars.clear();
    m_entries.clear();
    m_jumps.clear();
    m_macros.clear();
}

QString fnLdRefusedText() { return QStringLiteral("The element cannot be placed at the cursor; nothing was added!"); }

bool fnLdPlaceElement(CLadderEditModel& view, CLdDialogUndo& undo, int nClass, const QString& line, int nInst,
                      int nSym1, int nBoxIndex) {
    view.fnSetPending(nClass, line, nInst, 0, nSym1, 0, nBoxIndex);
    if (view.fnInsertElement()) {
        undo.fnCommit();
        return true;
    }
    undo.fnRollback();
    fnGetUiServices()->fnMessageBox(fnLdRefusedText());
    return false;
}

int fnLdBindDeclared(CPOU_BASE* pPou, const QString& name, QString& address) {
    if (!pPou || name.isEmpty())
        return 0;
    const ISymbolScope* scope = pPou->fnGetSymbolScope();
    QString symbol = name;
    if (!scope || !(scope->fnGetOperandFlags(symbol) & 0x4000))
        return 0;
    address = scope->fnResolveSymbol(symbol);
    CLdDialogUndo keep(pPou);
    const int index = keep.fnAddSymbol(name);
    keep.fnCommit();
    return index;
}

// --- the operand dialog ----------------------------------------------------------------------

QString fnLdElementPrefix(int nKind) {
    static const char* const kPrefix[] = {"LD", "LDI", "LDP", "LDF", "STL", "OUT"};
    return nKind >= 0 && nKind < 6 ? QString::fromLatin1(kPrefix[nKind]) : QString();
}

QString fnLdOperandTitle(int nKind, bool bInverse) {
    static const int kIds[] = {116, 117, 118, 119};
    static const char* const kTexts[] = {"Normally open,contact A", "Normally close,contact B",
                                         "Rising-edge trigger switch", "Falling-edge trigger switch"};
    auto text = [](int id, const char* fallback) {
        const QString s = fnGetUiServices()->fnLoadString(id);
        return s.isEmpty() ? QString::fromLatin1(fallback) : s;
    };
    auto areas = [](std::initializer_list<int> kinds) {
        QStringList names;
        for (int k : kinds)
            names << fnGetAreaPrefixText(k);
        return QStringLiteral("(%1)").arg(names.join(QLatin1Char('/')));
    };
    if (nKind >= 0 && nKind <= 3)
        return text(kIds[nKind], kTexts[nKind]) +
               areas({DEV_AREA_DV, DEV_AREA_MH, DEV_AREA_MV, DEV_AREA_X, DEV_AREA_Y, DEV_AREA_SM, DEV_AREA_T,
                      DEV_AREA_CU, DEV_AREA_CD});
    const QString coil = (nKind == 4 && bInverse) ? text(121, "Output inverse coil") : text(120, "Output coil");
    return coil + areas({DEV_AREA_DV, DEV_AREA_MH, DEV_AREA_MV, DEV_AREA_X, DEV_AREA_Y});
}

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

CLdOperandInputModel::CLdOperandInputModel(CLadderEditModel* pView, int nMask, int nKind, bool bInverse)
    : m_pView(pView), m_pPou(pView ? fnLdPouOf(*pView) : nullptr), m_nMask(nMask), m_nKind(nKind),
      m_bInverse(bInverse) {}

CLdOperandInputModel::E_RESULT CLdOperandInputModel::fnAccept(const QString& text, const FnAskNewVar& askNewVar) {
    if (!m_pView || !m_pPou)
        return R_STAY;
    IUiServices* ui = fnGetUiServices();
    CDeviceBase* device = fnLdDeviceOf(m_pPou);
    CVariableTableBase* local = m_pPou->fnGetVarTable();
    CVariableTableBase* global = m_pPou->fnGetDevice() ? m_pPou->fnGetDevice()->fnGetGlobalVarTable() : nullptr;
    QString symbol = text;
    int flags = local ? local->fnResolveSymbol(symbol, nullptr) : 0;
    if (!(flags & 0x4000)) {
        symbol = text;
        flags = global ? global->fnResolveSymbol(symbol, nullptr) : 0;
    }
    CLdDialogUndo undo(m_pPou);
    if (flags & 0x4000) {
        if (!(flags & (0x8000 | 0x400 | 0x200 | 0x100 | 0x80)) || !(flags & m_nMask)) {
            ui->fnMessageBox(QStringLiteral("The name is defined but type is wrong!"));
            return R_STAY;
        }
        if (!(flags & 0x100000)) {
            ui->fnMessageBox(QStringLiteral("The name is defined but the PLC not support this Area!"));
            return R_STAY;
        }
        const int index = undo.fnAddSymbol(text);
        if (index < 0)
            return R_STAY;
        const ISymbolScope* scope = m_pPou->fnGetSymbolScope();
        return place(undo, index, scope ? scope->fnResolveSymbol(text) : QString());
    }
    if (device && device->fnIsOperandAddr(text)) {
        if (!fnIsAddrKindAllowed(text, m_nMask)) {
            ui->fnMessageBox(QStringLiteral("The address type is wrong!"));
            return R_STAY;
        }
        const int index = undo.fnAddSymbol(device->fnGetVarNameByAddr(text, m_pPou));
        if (index < 0)
            return R_STAY;
        return place(undo, index, text);
    }
    if (!device || !device->fnIsValidSymbolName(text)) {
        ui->fnMessageBox(QStringLiteral("The variable name is not allowed!"));
        return R_STAY;
    }
    const int index = undo.fnAddSymbol(text);
    if (index < 0)
        return R_STAY;
    stLdNewVar v;
    if (!askNewVar || !askNewVar(text, v)) {
        undo.fnRollback();
        return R_STAY;
    }
    const stDevAddr a = fnParseDevAddr(v.strAddress);
    const bool word = a.nKind == DEV_AREA_T || a.nKind == DEV_AREA_CU || a.nKind == DEV_AREA_CD;
    CVariableTableBase* table = v.bLocal ? local : global;
    if (!table)
        table = local ? local : global;
    CVariableTableBase::Var_UserDB* record =
        table ? table->fnAddVar(false, text, CVarType::VT_VAR, false, v.strAddress, v.strComment,
                                a.nKind == DEV_AREA_MH, word ? QStringLiteral("INT") : QStringLiteral("BOOL"),
                                QStringLiteral("INT"), QString(), nullptr, 0, false, 0.0)
              : nullptr;
    if (record)
        undo.fnAddedVariable(record, table == local);
    m_pPou->fnRefreshVarViews();
    const ISymbolScope* scope = m_pPou->fnGetSymbolScope();
    const QString address = scope ? scope->fnResolveSymbol(text) : QString();
    if (address.isEmpty()) {
        undo.fnRollback();
        return R_STAY;
    }
    return place(undo, index, address);
}

CLdOperandInputModel::E_RESULT CLdOperandInputModel::place(CLdDialogUndo& undo, int nSym, const QString& address) {
    int cls = m_nKind;
    QString line;
    if (m_nKind == 4 && m_bInverse) {
        cls = LE_BOX;
        line = QStringLiteral("P_OUT_NOT ") + address;
    } else {
        line = fnLdElementPrefix(m_nKind) + QLatin1Char(' ') + address;
    }
    return fnLdPlaceElement(*m_pView, undo, cls, line, -1, nSym, 0) ? R_INSERTED : R_REFUSED;
}

// --- the variable dialog ----------------------------------------------------------------------

QString fnLdSetVarTitle(int nMask) {
    static constexpr std::pair<int, const char*> kOrder[] = {
        {0x1, "DV/"}, {0x4, "MH/"}, {0x8, "MV/"},        {0x10, "X/"},      {0x20, "Y/"},
        {0x40, "SM/"}, {0x100, "T/"}, {0x200, "CU_Upper/"}, {0x400, "CD_Down/"}};
    QString title = QStringLiteral("Symbol Setting(");
    for (const auto& [bit, name] : kOrder)
        if (nMask & bit)
            title += QString::fromLatin1(name);
    title.chop(1);
    return title + QLatin1Char(')');
}

QString fnLdTimerHint(const CDeviceBase* pDevice) {
    return pDevice ? fnTimerRangeHint(pDevice->fnGetRelayOper()) : QString();
}

QString fnLdCounterHint(const CDeviceBase* pDevice) {
    return pDevice ? fnCounterRangeHint(pDevice->fnGetRelayOper()) : QString();
}

int fnLdCheckSetVarAddress(QString& text, int nMask) {
    if (text.isEmpty() || fnCheckDevAddr(text, true) != 0)
        return -2;
    const stDevAddr a = fnParseDevAddr(text);
    if (a.nKind == DEV_AREA_DH)
        return -3;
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
        return (nMask & fnGetAreaMaskBit(a.nKind)) ? 0 : -4;
    default:
        return 0;
    }
}

QString fnLdSetVarAddressMessage(int nResult) {
    switch (nResult) {
    case -2:
        return QStringLiteral("Address is error!");
    case -3:
        return QStringLiteral("PLC not support this Area!");
    case -4:
        return QStringLiteral("The relay type is error!");
    default:
        return QString();
    }
}
