#pragma once

#include <QString>

// The drive's memory areas and the device addresses that name them: "X1.2" (area, index, bit)
// or "DV100" (area and index of a word).

// Area kinds: the index into the prefix table.
enum E_DEV_AREA {
    DEV_AREA_NONE = 0,
    DEV_AREA_H = 1,
    DEV_AREA_MV = 2,
    DEV_AREA_MH = 3,
    DEV_AREA_X = 4,
    DEV_AREA_Y = 5,
    DEV_AREA_DH = 6,
    DEV_AREA_DV = 7,
    DEV_AREA_SM = 8,
    DEV_AREA_T = 9,
    DEV_AREA_E = 10,
    DEV_AREA_C = 11,
    DEV_AREA_CU = 12,
    DEV_AREA_CD = 13,
    DEV_AREA_K = 14,
    DEV_AREA_F = 15,
    DEV_AREA_P = 16,
    DEV_AREA_N = 17,
    DEV_AREA_I = 18,
    DEV_AREA_ASCII = 19,
    DEV_AREA_PLC_STK = 20,
};
inline constexpr int DEV_AREA_COUNT = 21;

// A parsed address: kind 1 to 20 or -1 (no prefix matches); index -1 when no number follows
// the prefix; bit -1 for a word address.
struct stDevAddr {
    int nKind = -1;
    int nIndex = -1;
    int nBit = -1;
    bool operator==(const stDevAddr&) const = default;
};

// The prefix of an area kind; the empty text for a kind outside 0 to 20.
QString fnGetAreaPrefixText(int nKind);
// True for the word areas written without a bit part (T, CU, CD, K).
bool fnIsWordOnlyArea(int nKind);

// The one address parser. Case does not matter; "." or "," separates the bit.
stDevAddr fnParseDevAddr(const QString& text);
// "%s%d" for T, CU, CD and K; "%s%d.%d" for every other kind.
QString fnFormatDevAddr(int nKind, int nIndex, int nBit);
// 0 valid, 2 not an address, 3 bad index, bit or bracket part. With bWriteBack the text becomes
// its normal form (upper case, without a bracketed index).
int fnCheckDevAddr(QString& text, bool bWriteBack);
// True when a sorts after b: area prefix, then index, then bit. Unparsable addresses sort first.
bool fnDevAddrGreater(const QString& a, const QString& b);
// True for "X" addresses with index 0 to 2 and bit 0 to 5.
bool fnIsXAddrInRange(const QString& text);
// The bit of an area in the instruction operand masks: DV 0x1, DH 0x2, MH 0x4, MV 0x8, X 0x10,
// Y 0x20, SM 0x40, K 0x80, T 0x100, CU 0x200, CD 0x400; 0 for an area no mask admits.
int fnGetAreaMaskBit(int nKind);
// The operand-area test of the instruction operand masks: the area's bit and the address form
// the area takes there.
bool fnIsAddrKindAllowed(const QString& text, int nMask);
// The part of the text before its first decimal digit or "-".
QString fnGetAreaPrefix(const QString& text);
// True when every character is a decimal digit (also for the empty text).
bool fnIsDigitText(const QString& text);
// The index part of an address: [-]digits, or [-]digits.bit with a bit below 16.
bool fnIsIndexText(const QString& text);

// The mask that admits exactly the word addresses of DH, DV, MH, CU, CD, K and T.
inline constexpr int ADDR_MASK_WORD_AREAS = 0x7078F;
