/*
 * Reads a CLadder's cell grid for the ladder view: the device list the monitor reads for a span of
 * rows, the instruction line of one element, the action of a double-click, and the compile
 * command. Cells are addressed by row and a byte offset stepped by LD_CELL. The small helpers
 * return nullptr or -1 for offsets outside the row width, so the lookups of neighbours before and
 * after a cell need no bounds tests of their own. CKeys gathers name and type pairs without
 * repeats, in the order found. fnLadderEditAction reuses fnLadderElementIlText for the offline
 * command entry.
 */
#include "editors/ladder/LadderElementEdit.h"

#include "assembler/InstSetTable.h"
#include "assembler/ZqMPServices.h"
#include "editors/ladder/LadderCell.h"
#include "foundation/UtilFunc.h"
#include "ladc/LadConvert.h"
#include "ladc/LadToIL.h"
#include "ladder/Ladder.h"
#include "ladder/LadderCompare.h"
#include "model/DevAddr.h"
#include "pou/ApiLadderMap.h"

#include <QRegularExpression>

#include <algorithm>

using namespace ldcell;

namespace {

const uint8_t* at(const CLadder& lad, int row, int off) {
    return off >= 0 && off < lad.fnGetRowWidth() ? lad.fnGetCell(row, off) : nullptr;
}

int kindAt(const CLadder& lad, int row, int off) {
    const uint8_t* c = at(lad, row, off);
    return c ? kind(c) : -1;
}

// Gives -1 for any cell that is no box, so it matches no INST_ id.
int elementInstAt(const CLadder& lad, int row, int off) {
    return kindAt(lad, row, off) == CK_BOX ? lad.fnGetCellInstId(row, off) : -1;
}

bool isContact(int k) {
    return k == CK_CONTACT || k == CK_CONTACT_NC || k == CK_CONTACT_P || k == CK_CONTACT_F;
}

// A text before its first "." (the word of a bit operand).
QString wordOf(const QString& text) {
    // "X0.1" gives "X0"; a text without a dot comes back whole.
    const int dot = text.indexOf(QLatin1Char('.'));
    return dot >= 0 ? text.left(dot) : text;
}

bool isNumericConstant(const QString& arg) {
    // Matches hexadecimal such as 0x1F, or runs of digits, minus signs and dots such as -3.5. Such
    // arguments are literals, not devices.
    static const QRegularExpression re(QStringLiteral("^(0[xX][0-9A-Fa-f]+|[-0-9.]+)$"));
    return re.match(arg.trimmed()).hasMatch();
}

class CKeys {
public:
    void add(const QString& name, const QString& type) {
        if (name.isEmpty())
            return;
        STLadderMonitorKey k{name, type};
        // A pair counts as a repeat only when name and type both match, so one device can appear
        // as BOOL and again as DINT.
        if (std::find(m_keys.begin(), m_keys.end(), k) == m_keys.end())
            m_keys.push_back(std::move(k));
    }
    std::vector<STLadderMonitorKey> m_keys;
};

void apiKeys(const CLadder& lad, int row, int off, CKeys& keys) {
    const auto* map = dynamic_cast<const CAPI_LadderMap*>(lad.fnGetApiMap());
    // The entry is looked up by the box cell's parameter. No map, no entry or an empty API name
    // adds nothing.
    const CAPI_LadderMap::tagApiCall* call = map ? map->fnGetEntry(lad.fnGetCellParam(row, off)) : nullptr;
    if (!call || call->strApi.isEmpty())
        return;
    ILadderOwner* owner = lad.fnGetOwner();
    const std::pair<const QStringList*, const QStringList*> kinds[] = {{&call->inTypes, &call->inArgs},
                                                                       {&call->outTypes, &call->outArgs},
                                                                       {&call->inOutTypes, &call->inOutArgs}};
    for (const auto& [types, args] : kinds) {
        // Types and arguments are paired by position; the extra items of the longer list are
        // passed over.
        for (int k = 0; k < std::min(types->size(), args->size()); ++k) {
            const QString arg = args->at(k).trimmed();
            if (arg.isEmpty() || isNumericConstant(arg))
                continue;
            QString type = fnGetBaseType(types->at(k));
            QString address = arg;
            if (owner) {
                QString declared;
                // A POU variable's address replaces the argument, and its declared type, when
                // given, overrides the parameter type. An unresolved name is kept as written.
                const QString a = owner->fnGetVarAddress(arg, declared);
                if (!a.isEmpty()) {
                    address = a;
                    if (!declared.isEmpty())
                        type = fnGetBaseType(declared);
                }
            }
            if (type == QLatin1String("BOOL") || type == QLatin1String("INT") ||
                type == QLatin1String("DINT") || type == QLatin1String("REAL48"))
                keys.add(address, type);
        }
    }
}

QString operandName(const CLadder& lad, int row, int off) {
    // Falls back to the device text when there is no operand text.
    QString text = lad.fnGetCellOperandText(row, off, true);
    return text.isEmpty() ? lad.fnGetCellDeviceText(row, off) : text;
}

} // namespace

std::vector<STLadderMonitorKey> fnLadderVisibleMonitors(const CLadder& lad, int first, int count) {
    CKeys keys;
    const int R = lad.fnGetRowWidth();
    const QString kBool = QStringLiteral("BOOL"), kInt = QStringLiteral("INT"),
                  kDint = QStringLiteral("DINT");
    // Clamped to the ladder: first 10 with count 5 on a 12-row ladder reads rows 10 and 11. A
    // count of 0 or less reads none.
    const int last = std::min(first + count - 1, lad.fnGetRows() - 1);
    for (int row = std::max(0, first); row <= last; ++row) {
        if (lad.fnIsTextRow(row))
            continue;
        for (int off = 0; off < R; off += LD_CELL) {
            const int k = kindAt(lad, row, off);
            if (k == CK_EMPTY)
                continue;
            QString type;
            const QString text = lad.fnGetCellAddressText(row, off, type);
            if (!text.isEmpty()) {
                if ((isContact(k) || k == CK_COIL || k == CK_OPERAND) &&
                    !text.contains(QLatin1String("ASCII")))
                    keys.add(text, kBool);
                const int area = fnParseDevAddr(text).nKind;
                // Timer and counter operands are read both as a bit and as their count.
                if (k == CK_OPERAND && (area == DEV_AREA_T || area == DEV_AREA_CU || area == DEV_AREA_CD))
                    keys.add(text, kDint);
                // Word operands 8 or 16 bytes after a compare, 24 bytes after one with a high-word
                // cell between, or 16 bytes after a timer, counter or clock box are read without
                // their bit number. The first operand of a compare that is followed by a high-word
                // cell, and the operand after that cell, are read as DINT.
                if (area == DEV_AREA_MH || area == DEV_AREA_DH || area == DEV_AREA_DV) {
                    const bool head1 = kindAt(lad, row, off - 8) == CK_COMPARE;
                    const bool head2 = kindAt(lad, row, off - 16) == CK_COMPARE;
                    const bool head3 = kindAt(lad, row, off - 24) == CK_COMPARE &&
                                       kindAt(lad, row, off - 8) == CK_OPERAND_HI;
                    const int timer = elementInstAt(lad, row, off - 16);
                    const bool setValue = timer == CLadder::INST_TIM100 || timer == CLadder::INST_TIM10 ||
                                          timer == CLadder::INST_CNTU || timer == CLadder::INST_CNTD ||
                                          timer == CLadder::INST_CLK;
                    const bool dword = (head1 && kindAt(lad, row, off + 8) == CK_OPERAND_HI) || head3;
                    keys.add(head1 || head2 || head3 || setValue ? wordOf(text) : text, dword ? kDint : kInt);
                }
            }
            if (k == CK_BOX) {
                const int inst = lad.fnGetCellInstId(row, off);
                if (inst == CLadder::INST_SET) {
                    QString t;
                    // A SET box's operand is the next cell, read as a bit; CKeys skips an empty
                    // text.
                    keys.add(lad.fnGetCellAddressText(row, off + LD_CELL, t), kBool);
                } else if (inst == CLadder::INST_API) {
                    apiKeys(lad, row, off, keys);
                }
            }
        }
    }
    return keys.m_keys;
}

QString fnLadderElementIlText(const CLadder& lad, int row, int off) {
    const int k = kindAt(lad, row, off);
    const QString op = at(lad, row, off) ? operandName(lad, row, off) : QString();
    switch (k) {
    case CK_CONTACT:
        return QStringLiteral("LD %1").arg(op);
    case CK_CONTACT_NC:
        return QStringLiteral("LDI %1").arg(op);
    case CK_COIL:
        return QStringLiteral("OUT %1").arg(op);
    case CK_CONTACT_P:
        return QStringLiteral("LDP %1").arg(op);
    case CK_CONTACT_F:
        return QStringLiteral("LDF %1").arg(op);
    case CK_NP:
        return QStringLiteral("NP");
    case CK_PN:
        return QStringLiteral("PN");
    case CK_INV:
        return QStringLiteral("INV");
    case CK_COMPARE: {
        const uint8_t* c = at(lad, row, off);
        // The operator comes from the cell's word when that maps to one, else from its parameter.
        // A text starting with D gives DLD, so "D>=" becomes "DLD>=" while ">" becomes "LD>".
        const int byInst = fnGetCompareOperator(word(c));
        const QString opText = fnGetCompareOperatorText(byInst >= 0 ? byInst : param(c));
        const bool dword = opText.startsWith(QLatin1Char('D'));
        const QString mnemonic =
            dword ? QStringLiteral("DLD") + opText.mid(1) : QStringLiteral("LD") + opText;
        const QString a = wordOf(operandName(lad, row, off + LD_CELL));
        // The second operand sits two cells on, or three cells on when a double word's high-word
        // cell follows the first.
        const QString b = wordOf(operandName(lad, row, off + (dword ? 3 : 2) * LD_CELL));
        return mnemonic + QLatin1Char(' ') + a + QLatin1Char(' ') + b;
    }
    default:
        return QString();
    }
}

STLadderEditAction fnLadderEditAction(const CLadder& lad, int row, int off, bool online) {
    STLadderEditAction a;
    // Rows outside the ladder give LEA_NONE.
    if (row < 0 || row >= lad.fnGetRows())
        return a;
    // A negative offset is the label column.
    if (off < 0) {
        a.eAction = LEA_ROW_COMMENTS;
        return a;
    }
    if (lad.fnIsTextRow(row)) {
        if (!online) {
            a.eAction = LEA_NETWORK_COMMENT;
            a.strText = lad.fnGetLineCmt().fnGetText(row + 1);
        }
        return a;
    }
    const int k = kindAt(lad, row, off);
    if (k == CK_BOX) {
        const int inst = lad.fnGetCellInstId(row, off);
        // MACRO and TRIGGER boxes open online too; every other box does nothing online.
        if (inst == CLadder::INST_MACRO)
            a.eAction = LEA_MACRO;
        else if (inst == CLadder::INST_TRIGGER)
            a.eAction = LEA_TRIGGER;
        else if (online)
            return a;
        else if (inst == CLadder::INST_JUMP)
            a.eAction = LEA_JUMP;
        else if (inst == CLadder::INST_API)
            a.eAction = LEA_API;
        else {
            a.eAction = LEA_COMMAND_ENTRY;
            a.strText = lad.fnGetOutputCmdText(row, off);
        }
        return a;
    }
    if (online) {
        // Online, only a contact with an address text can be toggled; other cells give LEA_NONE.
        if (isContact(k)) {
            QString type;
            a.strText = lad.fnGetCellAddressText(row, off, type);
            a.eAction = a.strText.isEmpty() ? LEA_NONE : LEA_TOGGLE_BIT;
        }
        return a;
    }
    // Offline, every other cell, empty ones included, opens the command entry, with an empty text
    // where the element has no instruction line.
    a.eAction = LEA_COMMAND_ENTRY;
    a.strText = fnLadderElementIlText(lad, row, off);
    a.bSelect = true;
    return a;
}

bool fnLadderCompileCommand(CLadder& lad) {
    // The counters are reset and the pane cleared before the conversion, so its messages start in
    // an empty pane.
    CLadCounters::fnReset();
    IZqMPOutput* out = fnGetZqMPOutput();
    out->fnShowOutputPane();
    out->fnClear();
    return fnConvertToMSM(lad, false);
}
