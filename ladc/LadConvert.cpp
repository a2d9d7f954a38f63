/*
 * Checks a ladder owned by a POU and converts it to MSM text. fnCheckCells walks every non-text
 * row cell by cell. Contact, output and operand cells are checked by address and allowed area
 * mask. Macro boxes are checked by their string-map name against the POU's macros, and API boxes
 * by a library lookup plus a device-address check of each argument. Each failing cell is marked
 * and gets an output line linked to its row. fnConvertToMSM compiles Structured Text macros, runs
 * that check, clears the ladder's MSM line records, collects API data sizes from the used macros,
 * and hands the ladder to CLadMsmCompile. Both functions fall back to a local default
 * CLadcServices when given null.
 */
#include "ladc/LadConvert.h"
#include "foundation/UiText.h"

#include "assembler/InstSetTable.h"
#include "assembler/MsmText.h"
#include "assembler/ZqMPServices.h"
#include "ladder/Ladder.h"
#include "foundation/StringListMap.h"
#include "foundation/UtilFunc.h"
#include "ladc/LadMsmCompile.h"
#include "ladc/LadServices.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "model/DevAddr.h"

namespace {

// A number as an API argument: decimal digits, '-' and '.', with "0x" allowed in front.
bool isArgNumber(const QString& arg) {
    QStringView s(arg);
    // The hex prefix is dropped before the digit test: "0x10" passes, while "0x" alone is left
    // empty and fails.
    if (s.startsWith(QLatin1String("0x")) || s.startsWith(QLatin1String("0X")))
        s = s.mid(2);
    if (s.isEmpty())
        return false;
    for (QChar ch : s) {
        // "-1.5" passes; "D100" fails at the 'D'.
        if (!ch.isDigit() && ch != u'-' && ch != u'.')
            return false;
    }
    return true;
}

bool isOperandOk(const QString& text, int mask) {
    if (text.isEmpty())
        return false;
    // Text starting with 'K' skips the address parse; other text must parse to a positive kind
    // before the area mask test.
    if (text[0] != u'K' && fnParseDevAddr(text).nKind <= 0)
        return false;
    return fnIsAddrTextAllowed(text, mask);
}

// The arguments of one API box against the API's parameters; false at the first bad argument.
bool checkApiArgs(CPOU_BASE* pou, const std::vector<stLadApiParam>& params, const QStringList& in,
                  const QStringList& outArgs, const QStringList& inOut) {
    // k holds the next unused argument index for inputs, outputs and in-outs, in that order; d
    // picks the list by the parameter's class.
    int k[3] = {0, 0, 0};
    const QStringList* lists[3] = {&in, &outArgs, &inOut};
    for (const stLadApiParam& p : params) {
        if (p.nClass < stLadApiParam::CLASS_INPUT || p.nClass > stLadApiParam::CLASS_IN_OUT)
            continue;
        const int d = p.nClass - stLadApiParam::CLASS_INPUT;
        // A parameter with no argument left in its list is skipped, not failed.
        if (k[d] >= lists[d]->size())
            continue;
        QString arg = (*lists[d])[k[d]++];
        // An argument equal to one of the parameter's defs texts is replaced by that def's value
        // before the checks.
        for (const auto& [text, value] : p.defs) {
            if (arg == text) {
                arg = value;
                break;
            }
        }
        QString type;
        const QString address = pou->fnGetVarAddress(arg, type);
        // A name with no variable address takes the parameter's type: BOOL for a bit parameter,
        // otherwise the base type of its declared type.
        if (address.isEmpty())
            type = p.bBit ? QStringLiteral("BOOL") : fnGetBaseType(p.strType);
        const QString upper = type.toUpper();
        // Only BOOL, INT, DINT and REAL48 arguments are checked; any other type passes.
        if (upper != QLatin1String("BOOL") && upper != QLatin1String("INT") &&
            upper != QLatin1String("DINT") && upper != QLatin1String("REAL48"))
            continue;
        // Numeric literals need no device check.
        if (isArgNumber(arg))
            continue;
        fnResolveObjAttrOperand(pou, arg);
        // A variable is checked by its address.
        QString text = address.isEmpty() ? arg : address;
        if (fnCheckDevAddr(text, false) != 0)
            return false;
    }
    return true;
}

} // namespace

bool fnCheckCells(CLadder& ladder, CLadcServices* pServices) {
    CLadcServices defaults;
    // The default services live only for this call.
    CLadcServices& svc = pServices ? *pServices : defaults;
    auto* pou = dynamic_cast<CPOU_BASE*>(ladder.fnGetOwner());
    if (!pou)
        return false;
    IZqMPOutput* out = fnGetZqMPOutput();
    const int cols = ladder.fnGetCellsPerRow();
    const int last = ladder.fnGetLastUsedRow();
    bool ok = true;
    for (int row = 0; row <= last; ++row) {
        if (ladder.fnIsTextRow(row))
            continue;
        for (int c = 0; c < cols; ++c) {
            const int off = c * 8;
            uint8_t* cell = ladder.fnGetCell(row, off);
            // The cell's kind is the high nibble of its second byte.
            const int kind = cell[1] & 0xF0;
            enum { PASS, TYPE, MACRO, API } result = PASS;
            QString subject;
            switch (kind) {
            case CLadder::KIND_LD:
            case CLadder::KIND_LDI:
            case CLadder::KIND_OUT:
            case CLadder::KIND_OPERAND:
            case CLadder::KIND_LDP:
            case CLadder::KIND_LDF:
                // ASCII operand cells skip the address check.
                if (kind == CLadder::KIND_OPERAND && cell[7] == DEV_AREA_ASCII)
                    break;
                if (!isOperandOk(ladder.fnGetCellCheckAddress(row, off),
                                 ladder.fnGetAllowedAreaMask(row, off)))
                    result = TYPE;
                break;
            case CLadder::KIND_BOX: {
                const int code = ladder.fnGetCellWord(row, off);
                const int param = ladder.fnGetCellParam(row, off);
                if (fnGetInstIndexByCode(static_cast<uint16_t>(code)) == CLadder::INST_MACRO) {
                    CStringListMap* map = ladder.fnGetStringMap();
                    // A param of 0 or out of the map's range leaves e null, and the cell then
                    // passes.
                    const tagStringMapEntry* e =
                        map && param > 0 && param < map->fnGetCapacity() ? map->fnGetAt(param) : nullptr;
                    // A name that matches no macro POU of the owner is a MACRO error.
                    if (e && !pou->fnIsPouNameUsed(CPOU_BASE::KIND_LAD_MACRO, e->strText, nullptr))
                        result = MACRO;
                } else if (code == CLadder::CODE_API) {
                    ILadderApiMap* map = ladder.fnGetApiMap();
                    QString lib, api;
                    // An API box whose call names cannot be read passes.
                    if (map && param != 0 && param < map->fnGetSize() &&
                        map->fnGetCallNames(param, lib, api)) {
                        std::vector<stLadApiParam> params;
                        if (!svc.fnFindApi(lib, api, params)) {
                            result = API;
                            // The subject names the POU, library and API for the message.
                            subject = QStringLiteral("[%1]API:%2:%3").arg(pou->fnGetName(), lib, api);
                        } else {
                            QStringList in, outArgs, inOut;
                            map->fnGetCallArgs(param, in, outArgs, inOut);
                            if (!checkApiArgs(pou, params, in, outArgs, inOut))
                                result = TYPE;
                        }
                    }
                }
                break;
            }
            default:
                break;
            }
            if (result == PASS) {
                // A passing cell loses the low nibble of its first byte, which drops a mark left
                // by an earlier check.
                cell[0] &= 0xF0;
                continue;
            }
            // A failing cell keeps its high nibble and gets 1 in the low nibble.
            cell[0] = static_cast<uint8_t>((cell[0] & 0xF0) | 0x01);
            ok = false;
            // The position holds the row as stored and the column counted from 1.
            const QString where = fnUiString(62076, "[列:%1,行:%2]").arg(row).arg(c + 1);
            if (result == TYPE)
                out->fnAddLine(fnUiString(62073, "Type error:") + where, false);
            else if (result == MACRO)
                out->fnAddLine(fnUiString(62074, "Macro Name is not existed:") + where, false);
            else
                out->fnAddLine(subject + u' ' + fnUiString(62075, "is not existed:") + where, false);
            // Links the line just written to this row of the POU.
            out->fnSetLastLineLink(pou, row);
        }
    }
    // The walk goes on after a failure, so every failing cell is reported.
    return ok;
}

bool fnConvertToMSM(CLadder& ladder, bool bClearOnSuccess, CLadcServices* pServices) {
    CLadcServices defaults;
    CLadcServices& svc = pServices ? *pServices : defaults;
    auto* pou = dynamic_cast<CPOU_BASE*>(ladder.fnGetOwner());
    if (!pou)
        return false;
    // The owner is set before the compiler is built on the same services.
    svc.fnSetOwner(pou);
    CLadMsmCompile compiler(&svc);
    fnGetZqMPOutput()->fnAddLine(fnUiString(62072, "Convert [%1] to MSM...").arg(pou->fnGetName()), false);
    // The API data size and the call flag are reset here; macro collection and compilation raise
    // them again.
    ladder.fnSetApiDataSize(0);
    ladder.fnSetUsesCalls(false);

    CPouList macros(false);
    pou->fnGetUsedMacros(macros);
    for (CPOU_BASE* macro : macros) {
        const bool st =
            macro->fnGetLang() == CPOU_BASE::LANG_ST || macro->fnGetSubLang() == CPOU_BASE::LANG_ST;
        // A Structured Text macro that fails to compile stops the conversion before the cell
        // check.
        if (st && !macro->fnCompileST())
            return false;
    }
    if (!fnCheckCells(ladder, &svc))
        return false;
    // Old line records are deleted only after the check passed, before the compiler writes new
    // ones.
    ladder.fnGetMsmInfo().fnDeleteAll();

    CPouList again(false);
    pou->fnGetUsedMacros(again);
    for (CPOU_BASE* macro : again) {
        int size = 0;
        // Any collection failure stops the conversion; the largest data size among the macros is
        // kept.
        if (!svc.fnCollectUsedApis(macro, size))
            return false;
        ladder.fnSetApiDataSize(std::max(ladder.fnGetApiDataSize(), size));
    }
    return compiler.fnCompile(ladder, bClearOnSuccess);
}
