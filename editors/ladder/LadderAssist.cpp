/*
 * Supports the ladder input-assistant pane. A static table maps each palette command id to a row
 * of the element table, and that row drives the rest: the prompts shown for it, the declared
 * variables offered for each operand, and the command line built from the mnemonic and the chosen
 * operands. The current palette row lives in one process-wide object that every view shares. A
 * line is inserted through a runner that the command entry installs. Until one is installed, the
 * line is placed as the row's element directly, with declared-variable operands replaced by their
 * addresses and bound to the cell.
 */
#include "editors/ladder/LadderAssist.h"

#include "editors/ladder/LadderEditModel.h"
#include "editors/ladder/LadderOperandInput.h"
#include "foundation/ToolbarStatus.h"
#include "model/DataType.h"
#include "model/DevAddr.h"
#include "model/VariableTable.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"

namespace {

// Function-local static, so it starts as an empty std::function and stays empty until
// fnSetLdCommandLineRunner stores one.
FnLdRunCommandLine& runner() {
    static FnLdRunCommandLine fn;
    return fn;
}

} // namespace

// The vector is in toolbar button order, but nRow follows the element table. NE sits before GE and
// LE on the toolbar yet takes row 15 after them (13, 14), and DNE likewise takes row 21.
const std::vector<stLdPaletteButton>& fnGetLdPaletteButtons() {
    static const std::vector<stLdPaletteButton> kButtons = {
        {ID_LD_BAR_OUTPUTS, ID_LD_PAL_SET, 0},     {ID_LD_BAR_OUTPUTS, ID_LD_PAL_RST, 1},
        {ID_LD_BAR_OUTPUTS, ID_LD_PAL_PLS, 2},     {ID_LD_BAR_OUTPUTS, ID_LD_PAL_PLF, 3},
        {ID_LD_BAR_OUTPUTS, ID_LD_PAL_OUT_NOT, 4}, {ID_LD_BAR_TIMERS, ID_LD_PAL_TIM100, 5},
        {ID_LD_BAR_TIMERS, ID_LD_PAL_TIM10, 6},    {ID_LD_BAR_TIMERS, ID_LD_PAL_CNTU, 7},
        {ID_LD_BAR_TIMERS, ID_LD_PAL_CNTD, 8},     {ID_LD_BAR_TIMERS, ID_LD_PAL_CLK, 9},
        {ID_LD_BAR_COMPARES, ID_LD_PAL_GT, 10},    {ID_LD_BAR_COMPARES, ID_LD_PAL_LT, 11},
        {ID_LD_BAR_COMPARES, ID_LD_PAL_EQ, 12},    {ID_LD_BAR_COMPARES, ID_LD_PAL_NE, 15},
        {ID_LD_BAR_COMPARES, ID_LD_PAL_GE, 13},    {ID_LD_BAR_COMPARES, ID_LD_PAL_LE, 14},
        {ID_LD_BAR_DCOMPARES, ID_LD_PAL_DGT, 16},  {ID_LD_BAR_DCOMPARES, ID_LD_PAL_DLT, 17},
        {ID_LD_BAR_DCOMPARES, ID_LD_PAL_DEQ, 18},  {ID_LD_BAR_DCOMPARES, ID_LD_PAL_DNE, 21},
        {ID_LD_BAR_DCOMPARES, ID_LD_PAL_DGE, 19},  {ID_LD_BAR_DCOMPARES, ID_LD_PAL_DLE, 20},
    };
    return kButtons;
}

const std::vector<int>& fnGetLdPaletteToolbars() {
    static const std::vector<int> kBars = {ID_LD_BAR_OUTPUTS, ID_LD_BAR_TIMERS, ID_LD_BAR_COMPARES,
                                           ID_LD_BAR_DCOMPARES};
    return kBars;
}

// Linear search over the button table. For example, ID_LD_PAL_GE gives 13, and a command that is
// not in the table gives -1.
int fnLdPaletteRowForCommand(int nCmd) {
    for (const stLdPaletteButton& b : fnGetLdPaletteButtons())
        if (b.nCmd == nCmd)
            return b.nRow;
    return -1;
}

// A single static instance, so a row set through one view is the row every other view reads.
tagLdCurElem& fnGetLdCurElem() {
    static tagLdCurElem cur;
    return cur;
}

// kOrder fixes the output order regardless of the order of the bits in the mask. Bits it does not
// list are ignored. For example, mask 0x30 gives "X/Y" and mask 0 gives an empty string.
QString tagLdCurElem::stFnAreaText(int nMask) {
    static constexpr std::pair<int, const char*> kOrder[] = {{0x1, "DV"},  {0x4, "MH"},   {0x8, "MV"},
                                                             {0x10, "X"},  {0x20, "Y"},   {0x40, "SM"},
                                                             {0x100, "T"}, {0x200, "CU"}, {0x400, "CD"}};
    QStringList names;
    for (const auto& [bit, name] : kOrder)
        if (nMask & bit)
            names << QString::fromLatin1(name);
    return names.join(QLatin1Char('/'));
}

namespace {

// Returns the end of bound 0 of the device's area of that kind, and 0 when the area or that bound
// is missing.
int areaEnd(const CDeviceBase* pDevice, int nKind) {
    const CRelayInfo* area = pDevice->fnGetRelayOper().fnGetRelayInfo(nKind);
    const stRelayBound* b = area ? area->fnFindBound(0) : nullptr;
    return b ? b->nEnd : 0;
}

} // namespace

// With no device, only the area text of operand 1 is set. Rows 5 and 6 prompt for a timer, row 7
// for a CU counter and rows 8 and 9 for a CD counter, each with a value prompt second. Rows 10 up
// to kLdElemInfoCount get the same compare prompt twice. Every other row returns early with the
// area text only. bSecondShown is therefore set only on the prompt branches that fall through.
stLdAssistHint fnLdAssistHint(int nRow, const CDeviceBase* pDevice) {
    stLdAssistHint h;
    tagLdCurElem elem;
    elem.nRow = nRow;
    if (!pDevice) {
        h.strPrompt1 = elem.fnGetAreaText();
        return h;
    }
    const QString value = QStringLiteral("Value(0~32767):");
    if (nRow == 5 || nRow == 6) {
        h.strPrompt1 = QStringLiteral("T0~T%1:").arg(areaEnd(pDevice, DEV_AREA_T));
        h.strPrompt2 = value;
    } else if (nRow == 7) {
        h.strPrompt1 = QStringLiteral("CU0~CU%1:").arg(areaEnd(pDevice, DEV_AREA_CU));
        h.strPrompt2 = value;
    } else if (nRow == 8 || nRow == 9) {
        h.strPrompt1 = QStringLiteral("CD0~CD%1:").arg(areaEnd(pDevice, DEV_AREA_CD));
        h.strPrompt2 = value;
    } else if (nRow >= 10 && nRow < kLdElemInfoCount) {
        h.strPrompt1 = h.strPrompt2 = QStringLiteral("DV/DH/MV/MH/T/CU/CD/K:");
    } else {
        h.strPrompt1 = elem.fnGetAreaText();
        return h;
    }
    h.bSecondShown = true;
    return h;
}

// Null tables are skipped. Names are appended local first, then global, without removing
// duplicates, so a name declared in both tables appears twice.
QStringList fnLdOperandCandidates(const CVariableTableBase* pLocal, const CVariableTableBase* pGlobal,
                                  const QString& type, int nMask) {
    QStringList names;
    for (const CVariableTableBase* table : {pLocal, pGlobal}) {
        if (!table)
            continue;
        for (const CVariableTableBase::Var_UserDB* v : table->fnGetList())
            if (fnIsOperandAllowed(v->strAddress, v->strType, type, nMask))
                names << v->fnGetName();
    }
    return names;
}

void fnLdAssistLists(int nRow, CPOU_BASE* pPou, QStringList& list1, QStringList& list2) {
    // The lists are cleared first, so every early return leaves both of them empty.
    list1.clear();
    list2.clear();
    if (!pPou || !pPou->fnGetLadder())
        return;
    const tagLdElemInfo& info = fnGetLdElemInfo(nRow);
    CVariableTableBase* global = pPou->fnGetDevice() ? pPou->fnGetDevice()->fnGetGlobalVarTable() : nullptr;
    list1 = fnLdOperandCandidates(pPou->fnGetVarTable(), global, info.strOp1Type, info.nOp1Mask);
    list2 = fnLdOperandCandidates(pPou->fnGetVarTable(), global, info.strOp2Type, info.nOp2Mask);
}

// The row has a second operand exactly when its operand-2 mask is nonzero. For example, a compare
// row with operands A and B gives "LD> A B", while a one-operand row drops op2 even if it was
// typed.
QString fnLdAssistLine(int nRow, const QString& op1, const QString& op2) {
    const tagLdElemInfo& info = fnGetLdElemInfo(nRow);
    if (info.nOp2Mask)
        return QStringLiteral("%1 %2 %3").arg(info.strMnemonic, op1, op2);
    return QStringLiteral("%1 %2").arg(info.strMnemonic, op1);
}

QStringList fnLdApInstructionEntries() {
    QStringList entries;
    for (int row = 0; row < kLdElemInfoCount; ++row)
        entries << fnGetLdElemInfo(row).strMnemonic.mid(2);
    return entries;
}

// The row range and the monitoring state are checked here rather than in fnLdAssistLine, which
// indexes the element table without a check.
QString fnLdAssistOkLine(const CLadder* pActiveLadder, int nRow, const QString& op1, const QString& op2) {
    if (!pActiveLadder || nRow < 0 || nRow >= kLdElemInfoCount ||
        CToolbarStatus::stFnGetInstance()->fnIsMonitoring())
        return QString();
    return fnLdAssistLine(nRow, op1, op2);
}

// Replaces any earlier runner. Passing an empty function brings back the direct placement in
// fnLdAssistInsert.
void fnSetLdCommandLineRunner(FnLdRunCommandLine fn) {
    runner() = std::move(fn);
}

bool fnLdAssistInsert(CLadderEditModel& view, int nRow, const QString& line) {
    // An installed runner takes the whole line and nRow is not used, not even checked for range.
    if (runner())
        return runner()(view, line);
    if (nRow < 0 || nRow >= kLdElemInfoCount)
        return false;
    // Without the command entry: each operand that names a declared variable goes in as its
    // address with the variable bound to the cell.
    CPOU_BASE* pou = fnLdPouOf(view);
    // Word 0 is the mnemonic. Only words 1 and 2 are tried as operands, and any further words pass
    // through unchanged.
    QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<stLdSymbolBind> binds;
    // One undo scope covers both symbol checks and the placement.
    CLdDialogUndo undo(pou);
    for (int i = 1; i < words.size() && i <= 2; ++i) {
        const QString address = fnLdDeclaredAddress(pou, words[i]);
        if (address.isEmpty())
            continue;
        // One operand whose symbol cannot be added fails the whole insert, even if an earlier
        // operand was already bound.
        if (!undo.fnCanAddSymbol(words[i]))
            return false;
        // For example, an operand Motor declared at address A becomes A in the line, and the pair
        // {Motor, A} is recorded so that the placed cell keeps the variable.
        binds.push_back({words[i], address});
        words[i] = address;
    }
    // Rows below 10 (outputs, timers, counters) are placed as box elements, and the compare rows
    // as compare elements.
    return fnLdPlaceElement(view, undo, nRow < 10 ? LE_BOX : LE_COMPARE, words.join(QLatin1Char(' ')), -1, 0,
                            binds);
}
