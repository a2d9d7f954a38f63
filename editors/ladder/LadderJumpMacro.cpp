/*
 * Holds the logic behind the ladder's jump, macro, device-comment and row-comment dialogs, kept
 * apart from their widgets. Condition codes map to the dialogs' choice indices and back, and the
 * row-comment grid takes its size and labels from the ladder's used rows. The jump and macro
 * models follow one path: register an entry in the POU's jump list or the ladder's string map,
 * record it in a CLdDialogUndo, then place the box with fnLdPlaceElement carrying that index.
 * fnCreate adds a macro POU first and hands its undo to select, so the macro, its map entry and
 * its box share one undo record.
 */
#include "editors/ladder/LadderJumpMacro.h"
#include "editors/ladder/LadderViewCommands.h"

#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderEditModel.h"
#include "editors/ladder/LadderOperandInput.h"
#include "foundation/StringListMap.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"
#include "ladder/Ladder.h"
#include "model/DevAddr.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"

#include <algorithm>

namespace {

// The highest string-map index a MACRO box accepts, the same number that fnLdMacroMapFullText
// shows.
constexpr int kMapLimit = 4095;

} // namespace

int fnLdConditionIndex(int nCode) {
    switch (nCode) {
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}

int fnLdConditionCode(int nIndex) {
    // Indices out of range give 1; code 2 reads as index 0 and writes back as 1.
    static const int kCodes[] = {1, 3, 4};
    return nIndex >= 0 && nIndex < 3 ? kCodes[nIndex] : 1;
}

bool fnLdDeviceCommentEditable(const QString& device) {
    const stDevAddr a = fnParseDevAddr(device.trimmed().toUpper());
    // Only MV0 to MV59 are locked. The text is trimmed and upper-cased first, so " mv5" is locked
    // too.
    return !(a.nKind == DEV_AREA_MV && a.nIndex >= 0 && a.nIndex < 60);
}

stLdLineCmtRows fnLdLineCmtRows(const CLadder& lad) {
    stLdLineCmtRows out;
    const int width = lad.fnGetRowWidth();
    const int last = lad.fnGetLastUsedRow();
    // One header row plus one row per ladder row 0..last: a last of 9 gives 11 grid rows and 10
    // labels. A last below 0 still gives 2 grid rows.
    out.nGridRows = std::max(2, last + 2);
    for (int r = 1; r < out.nGridRows; ++r) {
        const int row = r - 1;
        bool output = false;
        if (row <= last && width >= LD_CELL) {
            const uint8_t* cell = lad.fnGetCell(row, width - LD_CELL);
            const int k = cell ? ldcell::kind(cell) : CK_EMPTY;
            // A row whose last cell is a coil, box or operand cell is labelled like "*3".
            output = k == CK_COIL || k == CK_BOX || k == CK_OPERAND || k == CK_OPERAND_HI;
        }
        out.labels << QStringLiteral("%1%2").arg(output ? QStringLiteral("*") : QString()).arg(row);
    }
    return out;
}

int fnLdLineCmtGridRow(int nGridRows, int nLadderRow) {
    const int r = nLadderRow + 1;
    // With 11 grid rows, ladder row 4 gives 5, row 20 gives 10 and row -3 gives 1.
    return r < nGridRows ? std::max(1, r) : nGridRows - 1;
}

QStringList fnLdJumpLabels() {
    QStringList labels;
    for (int i = 0; i <= 254; ++i)
        labels << QStringLiteral("P%1").arg(i);
    return labels;
}

CLdJumpModel::E_RESULT CLdJumpModel::fnAccept(const QString& label, int nConditionIndex) {
    CPOU_BASE* pou = m_pView ? fnLdPouOf(*m_pView) : nullptr;
    if (!pou)
        return R_STAY;
    // The choice is kept even when the jump is refused.
    m_nCondition = nConditionIndex;
    // The jump is named after the POU, as "MAIN:P3". A negative index means the jump list is full.
    const int index =
        pou->fnAddJump(pou->fnGetName() + QLatin1Char(':') + label, fnLdConditionCode(nConditionIndex));
    if (index < 0) {
        fnGetUiServices()->fnMessageBox(CPOU_BASE::stFnJumpFullText());
        return R_STAY;
    }
    CLdDialogUndo undo(pou);
    undo.fnAddedJump(index);
    return fnLdPlaceElement(*m_pView, undo, LE_BOX, QStringLiteral("JUMP"), CLadder::INST_JUMP, index)
               ? R_INSERTED
               : R_REFUSED;
}

QString fnLdMacroMapFullText() {
    return fnUiString(62610, "Exceed the macro setting size:4095!");
}

CLdMacroModel::CLdMacroModel(CLadderEditModel* pView, const QString& name, int nCode, int nMapIndex,
                             bool bSelectOnly)
    : m_pView(pView), m_pPou(pView ? fnLdPouOf(*pView) : nullptr), m_strName(name),
      m_nCondition(fnLdConditionIndex(nCode)), m_nMapIndex(nMapIndex), m_bSelectOnly(bSelectOnly) {}

QStringList CLdMacroModel::fnMacroNames() const {
    QStringList names;
    if (!m_pPou || !m_pPou->fnGetLadMacroList())
        return names;
    // Lists only MSM-language macros, sorted case-insensitively, so indices refer to this sorted
    // list.
    for (CPOU_BASE* p : *m_pPou->fnGetLadMacroList())
        if (p->fnGetLang() == CPOU_BASE::LANG_MSM)
            names << p->fnGetName();
    names.sort(Qt::CaseInsensitive);
    return names;
}

int CLdMacroModel::fnInitialSelection() const {
    const QStringList names = fnMacroNames();
    if (names.isEmpty())
        return -1;
    // A name not in the list selects the first entry.
    return std::max<int>(0, static_cast<int>(names.indexOf(m_strName)));
}

CLdMacroModel::E_RESULT CLdMacroModel::fnSelect(const QString& macroName, int nConditionIndex) {
    // Uses its own undo record; fnCreate passes one that already holds the new macro.
    CLdDialogUndo undo(m_pPou);
    return select(macroName, nConditionIndex, undo);
}

CLdMacroModel::E_RESULT CLdMacroModel::select(const QString& macroName, int nConditionIndex,
                                              CLdDialogUndo& undo) {
    m_bSelectName = false;
    if (macroName.isEmpty() || !m_pPou || !m_pView) {
        undo.fnRollback();
        return R_NOTHING;
    }
    m_nCondition = nConditionIndex;
    CStringListMap* map = m_pView->fnGetLadder() ? m_pView->fnGetLadder()->fnGetStringMap() : nullptr;
    // The box's index comes from its cell: one the map does not hold makes a new entry.
    if (m_nMapIndex != -1 && (!map || !map->fnGetAt(m_nMapIndex)))
        m_nMapIndex = -1;
    QString oldText;
    int oldInfo = 0;
    // The entry about to be overwritten is kept so the undo can restore its text and info.
    if (map && m_nMapIndex > 0)
        if (const tagStringMapEntry* e = map->fnGetAt(m_nMapIndex)) {
            oldText = e->strText;
            oldInfo = e->nInfo;
        }
    const int index =
        map ? map->fnAddString(macroName, fnLdConditionCode(nConditionIndex), m_nMapIndex, 0, true) : -1;
    // No map gives -1, which takes this path as well.
    if (index <= 0 || index > kMapLimit) {
        undo.fnRollback();
        fnGetUiServices()->fnMessageBox(fnLdMacroMapFullText());
        return R_STAY;
    }
    undo.fnAddedStringEntry(map, index, oldText, oldInfo);
    if (!fnLdPlaceElement(*m_pView, undo, LE_BOX, QStringLiteral("MACRO"), CLadder::INST_MACRO, index)) {
        // fnGetCreated then returns null.
        m_pCreated = nullptr;
        return R_REFUSED;
    }
    return R_INSERTED;
}

CLdMacroModel::E_RESULT CLdMacroModel::fnCreate(const QString& nameText, const QString& comment,
                                                int nConditionIndex) {
    m_bSelectName = false;
    if (m_bSelectOnly || !m_pPou)
        return R_STAY;
    const QString name = nameText.trimmed();
    if (name.isEmpty())
        return R_STAY;
    IUiServices* ui = fnGetUiServices();
    const int rc = fnCheckIdentifier(name);
    // A bad identifier asks the view to select the name for correction.
    if (rc != CUtilFunc::E_OK) {
        ui->fnMessageBox(fnGetReturnCodeText(rc));
        m_bSelectName = true;
        return R_STAY;
    }
    if (m_pPou->fnIsPouNameUsed(CPOU_BASE::KIND_LAD_MACRO, name, nullptr)) {
        // The loaded string 196 is preferred; the built-in text is used when it is empty.
        const QString used = ui->fnLoadString(196);
        ui->fnMessageBox(used.isEmpty() ? fnLadderText(196, "名稱重複") : used);
        return R_STAY;
    }
    CPOU_BASE* macro = m_pPou->fnAddLadMacro(name, comment);
    if (!macro)
        return R_STAY;
    macro->fnSetDescription(comment);
    CLdDialogUndo undo(m_pPou);
    undo.fnAddedMacro(macro);
    m_pCreated = macro;
    return select(name, nConditionIndex, undo);
}
