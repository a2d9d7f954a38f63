#pragma once

// The POUs the fuzz targets of this folder start from: one of each language, saved as the
// project saves them.

#include "ladder/Ladder.h"
#include "foundation/StringListMap.h"
#include "pou/PouBase.h"
#include "model/VariableTable.h"

#include <memory>

namespace fuzz {

// A ladder POU with its error-catch POU, a ladder macro, triggers, jumps, row comments, a symbol,
// local variables and a password.
inline std::unique_ptr<CPOU_BASE> fnLadderPou() {
    auto pou = std::make_unique<CPOU_BASE>(nullptr, CPOU_BASE::KIND_TASK0, QStringLiteral("Main"), nullptr,
                                           CPOU_BASE::LANG_LD, CPOU_BASE::LANG_MSM, true, nullptr);
    CLadder& lad = *pou->fnGetLadder();
    std::uint8_t* cell = lad.fnGetCell(0, 0);
    cell[1] = static_cast<std::uint8_t>(CLadder::KIND_LD);
    std::uint8_t* box = lad.fnGetCell(0, 9 * CLadder::CELL_SIZE);
    box[1] = static_cast<std::uint8_t>(CLadder::KIND_BOX);
    lad.fnSetCellWord(0, 9 * CLadder::CELL_SIZE, CLadder::CODE_TRIGGER);
    lad.fnGetLineCmt().fnSetText(1, QStringLiteral("開始"));
    pou->fnTrigger(3) = stTriggerEntry{1, QStringLiteral("Sub"), 2};
    pou->fnTrigger(4000) = stTriggerEntry{0, QStringLiteral("Other"), 4};
    pou->fnJump(7) = stJumpEntry{QStringLiteral("P5"), 3};
    pou->fnAddLadMacro(QString(), QStringLiteral("macro"))->fnSetMsmText({QStringLiteral(" LD X0.0")});
    pou->fnGetSymbolMap()->fnAddString(QStringLiteral("Motor"), 0, -1, 1, false);
    pou->fnGetVarTable()->fnAddVar(false, QStringLiteral("Motor"), CVarType::VT_VAR, true, QString(),
                                   QStringLiteral("馬達"), false, QStringLiteral("BOOL"), QString(),
                                   QStringLiteral("0"), nullptr, 0, false, 0.0);
    pou->fnSetDescription(QStringLiteral("main program"));
    pou->fnSetPassword(QStringLiteral("secret"));
    pou->fnSetPrVar(QStringLiteral("PR1"));
    pou->fnSetModifiedFlag(false);
    return pou;
}

// An MSM POU with a library call line and a Structured Text body.
inline std::unique_ptr<CPOU_BASE> fnTextPou(int subLang) {
    auto pou = std::make_unique<CPOU_BASE>(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Calc"), nullptr,
                                           CPOU_BASE::LANG_MSM, subLang, false, nullptr);
    pou->fnSetMsmText(
        {QStringLiteral(" LD X0.0"), QStringLiteral("\tCALL_API lib*:Move"), QStringLiteral("; 註解")});
    pou->fnSetStText({QStringLiteral("a := a + 1;"), QStringLiteral("IF a > 10 THEN a := 0; END_IF;")});
    pou->fnGetVarTable()->fnAddVar(false, QStringLiteral("a"), CVarType::VT_VAR, true, QString(), QString(),
                                   true, QStringLiteral("INT"), QString(), QStringLiteral("5"), nullptr, 0,
                                   false, 0.0);
    pou->fnSetModifiedFlag(false);
    return pou;
}

} // namespace fuzz
