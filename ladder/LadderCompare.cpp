#include "ladder/LadderCompare.h"

namespace {

struct stCompareOp {
    const char* text;
    int ldId; // the instruction index of the LD form
};

// By operator number. The AND form of every comparison is 6 instruction indexes after its LD
// form and the OR form 12 after it, in both the arithmetic block (69-104) and the bitwise block
// (105-122) of the instruction table.
const stCompareOp g_ops[kCompareOperatorCount] = {
    {"=", 69},  {">", 70},   {"<", 71},   {"<>", 72},  {"<=", 73},  {">=", 74},
    {"&", 105}, {"|", 107},  {"^", 109},  {"D^", 110}, {"D=", 87},  {"D>", 88},
    {"D<", 89}, {"D<>", 90}, {"D<=", 91}, {"D>=", 92}, {"D&", 106}, {"D|", 108},
};

constexpr int kFormStep = 6;

// The LD form of an instruction index of any form; -1 for no comparison.
int ldForm(int id) {
    if (id >= kInstCompareFirst && id <= kInstCompareLast) {
        const int block = (id - kInstCompareFirst) / 18; // 0 word, 1 double word
        const int inBlock = (id - kInstCompareFirst) % 18;
        return kInstCompareFirst + block * 18 + inBlock % kFormStep;
    }
    if (id >= kInstBitCompareFirst && id <= kInstBitCompareLast)
        return kInstBitCompareFirst + (id - kInstBitCompareFirst) % kFormStep;
    return -1;
}

} // namespace

QString fnGetCompareOperatorText(int op) {
    return op >= 0 && op < kCompareOperatorCount ? QLatin1String(g_ops[op].text) : QString();
}

int fnGetCompareInstId(int op) {
    return op >= 0 && op < kCompareOperatorCount ? g_ops[op].ldId : -1;
}

int fnGetCompareOperator(int instId) {
    const int ld = ldForm(instId);
    for (int op = 0; ld >= 0 && op < kCompareOperatorCount; ++op) {
        if (g_ops[op].ldId == ld)
            return op;
    }
    return -1;
}

int fnGetCompareFormInstId(int instId, int form) {
    const int ld = ldForm(instId);
    if (ld < 0 || form < CMP_FORM_LD || form > CMP_FORM_OR)
        return -1;
    return ld + form * kFormStep;
}

bool fnIsArithmeticCompare(int instId) {
    return instId >= kInstCompareFirst && instId <= kInstCompareLast;
}
