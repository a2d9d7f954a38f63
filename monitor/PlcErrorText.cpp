/*
 * Turns a PLC error code into display text. A binary search over a code-to-string-id table, sorted
 * by code, picks the string id; the UI services load that string, and the code is put in front of
 * it in hex. Code 0 reads the ERR word from the online state's register record instead, so its
 * text is only as current as the last register read.
 */
#include "monitor/PlcErrorText.h"

#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The string id given for any code that kTable does not hold.
constexpr int IDS_UNKNOWN_PLC_ERROR = 237;
// Word of the ERR register in the CPU register record.
constexpr int kErrWord = 13;

// Code -> string id, sorted by code.
constexpr std::array<std::pair<std::uint16_t, std::uint16_t>, 101> kTable{{
    {0x0200, 204}, {0x0203, 205}, {0x0205, 206}, {0x0207, 207}, {0x0209, 208}, {0x0211, 209}, {0x0213, 210},
    {0x0215, 211}, {0x0217, 212}, {0x0219, 213}, {0x021B, 376}, {0x0221, 214}, {0x0223, 215}, {0x0225, 216},
    {0x0227, 217}, {0x0229, 377}, {0x022B, 240}, {0x022D, 378}, {0x0231, 218}, {0x0233, 219}, {0x0235, 220},
    {0x0237, 379}, {0x0239, 221}, {0x023B, 380}, {0x023D, 299}, {0x023F, 448}, {0x0241, 381}, {0x0243, 382},
    {0x0245, 222}, {0x0247, 223}, {0x0249, 383}, {0x0251, 224}, {0x0253, 225}, {0x0255, 226}, {0x0257, 227},
    {0x0259, 228}, {0x025B, 229}, {0x025D, 230}, {0x025F, 384}, {0x0280, 244}, {0x0282, 232}, {0x0284, 233},
    {0x0286, 234}, {0x0288, 235}, {0x0289, 385}, {0x0291, 386}, {0x0292, 387}, {0x0294, 236}, {0x8001, 257},
    {0x8005, 258}, {0x8071, 259}, {0x8072, 260}, {0x8073, 261}, {0x8074, 262}, {0x8075, 263}, {0x8076, 264},
    {0x8077, 265}, {0x8078, 266}, {0x8079, 267}, {0x807A, 268}, {0x80C1, 269}, {0x80C2, 270}, {0x80C3, 271},
    {0x80D1, 272}, {0x80D2, 273}, {0x80D3, 274}, {0x80D9, 275}, {0x80DA, 276}, {0x80DB, 277}, {0x80E1, 278},
    {0x80E2, 279}, {0x80E3, 280}, {0x80E4, 281}, {0x80E5, 282}, {0x80E6, 283}, {0x80E7, 284}, {0x80E8, 285},
    {0x80E9, 286}, {0x80EA, 287}, {0x80F1, 288}, {0x80F2, 289}, {0x80F3, 290}, {0x80F5, 291}, {0x80F6, 292},
    {0x8101, 293}, {0x8102, 294}, {0x8103, 295}, {0x8104, 296}, {0x8110, 297}, {0x8111, 298}, {0x8112, 475},
    {0x8113, 476}, {0x8114, 477}, {0xFFF4, 252}, {0xFFF5, 251}, {0xFFF6, 250}, {0xFFFB, 249}, {0xFFFC, 248},
    {0xFFFD, 247}, {0xFFFE, 246}, {0xFFFF, 245},
}};

} // namespace

int fnGetPlcErrorStringId(std::uint16_t code) {
    // lower_bound needs kTable sorted ascending by code; an entry placed out of order makes
    // lookups of nearby codes miss and fall back to string 237.
    const auto it = std::lower_bound(kTable.begin(), kTable.end(), code,
                                     [](const auto& e, std::uint16_t c) { return e.first < c; });
    // The found entry must match exactly: lower_bound returns the first code not below the one
    // asked for, so 0x0201 lands on 0x0203, does not match, and gets string 237.
    return it != kTable.end() && it->first == code ? it->second : IDS_UNKNOWN_PLC_ERROR;
}

std::uint16_t fnGetErrRegister() {
    return CToolbarStatus::stFnGetInstance()->m_monitorBlock[kErrWord];
}

QString fnGetPlcErrorText(std::uint16_t code) {
    if (code == 0)
        return QString::asprintf("0x%04hX", fnGetErrRegister());
    // Any other code is printed in parentheses and followed by its string, e.g. 0x0213 gives
    // "(0x0213)" and the text of string 210.
    return QString::asprintf("(0x%04hX)", code) +
           fnGetUiServices()->fnLoadString(fnGetPlcErrorStringId(code));
}
