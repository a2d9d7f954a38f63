/*
 * Turns a task's 30-word record into the texts of the CPU register pane and checks edited values.
 * A table gives each register's first word and word count. fnFormat builds one register's text
 * from its display flag, and fnFormatOne also keeps the raw value so the next refresh can mark the
 * register unchanged. Edited texts are first checked for hexadecimal width, then for the numeric
 * range their word count allows.
 */
#include "monitor/CpuRegs.h"
#include "foundation/UiText.h"

#include "foundation/UtilFunc.h"
#include "monitor/PlcErrorText.h"
#include "model/SetValue.h"

#include <cctype>
#include <cstdlib>

namespace {

// Indexed by E_CPU_REG, so the rows must stay in the enum's order. For example, XAR0 takes words 0
// and 1, and ACC takes words 14 to 16.
const stCpuRegDef kRegs[CPU_COUNT] = {
    {"ACC", 14, 3}, {"PC", 18, 1},   {"XAR0", 0, 2}, {"XAR1", 2, 2},  {"XAR2", 4, 2},     {"XAR3", 6, 2},
    {"XAR4", 8, 2}, {"XAR5", 10, 2}, {"RPC", 19, 1}, {"XPAR", 20, 2}, {"TICK", 29, 1},    {"SP", 12, 1},
    {"ST", 26, 1},  {"FLAG", 27, 1}, {"SW", 28, 1},  {"ERR", 13, 1},  {"PLC_STK", 24, 1}, {"PLC_TR", 23, 1},
};

// Low word first: word 14 = 0x1234 and word 15 = 0x0001 give 0x00011234. word + 1 must stay below
// 30.
std::uint32_t fnDword(const CpuRegBlock& b, int word) {
    return b[static_cast<std::size_t>(word)] |
           (static_cast<std::uint32_t>(b[static_cast<std::size_t>(word) + 1]) << 16);
}

} // namespace

// There is no bounds check, so reg must lie in 0 to CPU_COUNT - 1.
const stCpuRegDef& fnCpuRegDef(int reg) {
    return kRegs[reg];
}

QString fnStLetters(std::uint16_t st, std::uint16_t err) {
    QString s;
    if (st & 0xFC00)
        s += QStringLiteral("V ");
    if (st & 0x0010)
        s += QStringLiteral("Z ");
    if (st & 0x0008)
        s += QStringLiteral("C ");
    if (st & 0x0020)
        s += QStringLiteral("N ");
    // Bits 4 and 5 each add Z or N, and when both are clear P is added, so the result is never
    // empty.
    if (!(st & 0x0030))
        s += QStringLiteral("P ");
    if (err != 0)
        s += QStringLiteral("ER ");
    return s;
}

CCpuRegModel::CCpuRegModel() {
    // A set flag selects the decoded form (letters, ON/off, Run/Stp, decimal); every other
    // register starts in hexadecimal.
    for (int r : {CPU_PLC_STK, CPU_ST, CPU_FLAG, CPU_SW})
        m_display[static_cast<std::size_t>(r)] = true;
}

QString CCpuRegModel::fnFormat(int reg, const CpuRegBlock& b) const {
    const stCpuRegDef& d = kRegs[reg];
    const bool bFlag = m_display[static_cast<std::size_t>(reg)];
    const std::uint16_t w = b[static_cast<std::size_t>(d.nWord)];
    switch (reg) {
    // ACC ignores its table entry and uses fixed words. The hexadecimal form shows words 14 and 15
    // as one dword plus word 16 apart. The decoded form reads bit 4 of FLAG (word 27): when set,
    // words 14 to 16 are shown as a 48-bit real, otherwise words 14 and 15 as a signed 32-bit
    // number.
    case CPU_ACC: {
        const std::uint32_t value = fnDword(b, 14);
        const std::uint16_t exponent = b[16];
        if (!bFlag)
            return QString::asprintf("0x%08X  0x%04hX", value, exponent);
        if (b[27] & 0x10) {
            REAL48 r;
            r.w[0] = b[14];
            r.w[1] = b[15];
            r.w[2] = b[16];
            return QString::asprintf("%21.10f", fnReal48ToDouble(r));
        }
        return QString::asprintf("%d", static_cast<std::int32_t>(value));
    }
    case CPU_ERR:
        return fnGetPlcErrorText(w);
    case CPU_PLC_STK:
        return bFlag ? ((w & 1) ? fnUiString(62023, "ON  ") : fnUiString(62024, "off "))
                     : QString::asprintf("0x%04hX", w);
    case CPU_ST:
        return bFlag ? fnStLetters(w, b[13]) : QString::asprintf("0x%04hX", w);
    case CPU_FLAG:
        if (!bFlag)
            return QString::asprintf("0x%04hX", w);
        // Bit 0 chooses Run or Stp, and bit 4 chooses F or L.
        return ((w & 1) ? fnUiString(62054, "Run") : fnUiString(62055, "Stp")) + u' ' +
               QString::fromLatin1((w & 0x10) ? "F " : "L ");
    case CPU_SW:
        if (!bFlag)
            return QString::asprintf("0x%04hX", w);
        // A clear bit leaves a single space where its word would be.
        return ((w & 1) ? fnUiString(62056, "End") + u' ' : QStringLiteral(" ")) +
               ((w & 4) ? fnUiString(62057, "Hld") + u' ' : QStringLiteral(" "));
    default:
        break;
    }
    // Other two-word registers show as signed decimal. One-word registers show as unsigned
    // decimal, so 0xFFFF shows 65535.
    if (d.nWords == 2) {
        const std::uint32_t v = fnDword(b, d.nWord);
        return bFlag ? QString::asprintf("%d", static_cast<std::int32_t>(v)) : QString::asprintf("0x%08X", v);
    }
    return bFlag ? QString::asprintf("%d", static_cast<int>(w)) : QString::asprintf("0x%04hX", w);
}

std::uint64_t CCpuRegModel::fnRawValue(int reg, const CpuRegBlock& b) const {
    const stCpuRegDef& d = kRegs[reg];
    std::uint64_t v = 0;
    // Builds the value high word first, so for ACC it is word16 << 32 | word15 << 16 | word14.
    // This is only compared between refreshes, never shown.
    for (int i = d.nWords - 1; i >= 0; --i)
        v = (v << 16) | b[static_cast<std::size_t>(d.nWord + i)];
    return v;
}

void CCpuRegModel::fnFormatOne(int reg, const CpuRegBlock& b) {
    const auto i = static_cast<std::size_t>(reg);
    m_texts[i] = fnFormat(reg, b);
    const std::uint64_t v = fnRawValue(reg, b);
    // The first refresh never marks a register unchanged, because no previous value is held yet.
    m_unchanged[i] = m_hasPrev[i] && m_prev[i] == v;
    m_prev[i] = v;
    m_hasPrev[i] = true;
}

void CCpuRegModel::fnReformat(const CpuRegBlock& block) {
    // Lists all 18 registers once each. Each index is handled on its own, so the order does not
    // change the result.
    for (int r : {CPU_ACC, CPU_PC, CPU_RPC, CPU_XAR0, CPU_XAR1, CPU_XAR2, CPU_XAR3, CPU_XAR4, CPU_XAR5,
                  CPU_XPAR, CPU_SW, CPU_ST, CPU_FLAG, CPU_PLC_TR, CPU_PLC_STK, CPU_TICK, CPU_SP, CPU_ERR})
        fnFormatOne(r, block);
}

void CCpuRegModel::fnFlipDisplayFlag(int reg, const CpuRegBlock& block) {
    const auto i = static_cast<std::size_t>(reg);
    m_display[i] = !m_display[i];
    // Only the text is renewed; the unchanged mark and the previous value stay as they were.
    m_texts[i] = fnFormat(reg, block);
}

void CCpuRegModel::fnSetAllDisplayFlags(bool bValue, const CpuRegBlock& block) {
    m_display.fill(bValue);
    fnRenewTexts(block);
}

void CCpuRegModel::fnRenewTexts(const CpuRegBlock& block) {
    for (int r = 0; r < CPU_COUNT; ++r)
        m_texts[static_cast<std::size_t>(r)] = fnFormat(r, block);
}

bool CCpuRegModel::stFnParseValue(const QString& text, int words, std::uint32_t& value, QString& error) {
    const QString t = text.trimmed();
    const int digits = words == 1 ? 4 : 8;
    // The bounds span both readings: a one-word value takes -32768 to 65535, and a negative value
    // is kept as its bit pattern.
    const long long lo = words == 1 ? -32768LL : -2147483648LL;
    const long long hi = words == 1 ? 0xFFFFLL : 0xFFFFFFFFLL;
    long long v = 0;
    // A register takes the pattern it shows: a hexadecimal text wider than the register is refused,
    // never cut.
    if (fnHexTooWide(t, digits)) {
        error = fnUiString(63751, "%1 is too wide for a register of %2 words: type 0x and at most %3 "
                                  "hexadecimal digits.")
                    .arg(t)
                    .arg(words == 1 ? 1 : 2)
                    .arg(digits);
        return false;
    }
    // A text that looks hexadecimal but fails gets the hex message; any other text gets the range
    // message.
    if (!fnParseWholeNumber(t, lo, hi, digits, v)) {
        error =
            fnIsHexText(t)
                ? text + u' ' + fnUiString(62050, "Not a Correct  Hex Value!")
                : fnUiString(60584, "%1 is no value of %2 words: type a whole number from %3 to %4, or 0x "
                                    "and up to %5 hexadecimal digits.")
                      .arg(text)
                      .arg(words == 1 ? 1 : 2)
                      .arg(lo)
                      .arg(hi)
                      .arg(digits);
        return false;
    }
    // For example, "-1" in one word gives 0xFFFF, and "-2" in two words gives 0xFFFFFFFE.
    value = static_cast<std::uint32_t>(v) & (words == 1 ? 0xFFFFu : 0xFFFFFFFFu);
    return true;
}

bool CCpuRegModel::stFnCheckAccText(const QString& text, QString& error) {
    std::uint32_t value = 0;
    if (!stFnParseValue(text, 2, value, error))
        return false;
    // The drive's ACC takes a decimal text as a signed whole number.
    long long v = 0;
    // stFnParseValue accepts decimal up to 4294967295, so this narrows decimal text to signed 32
    // bits: "3000000000" passes the first check and fails here. Hexadecimal text is not rechecked.
    if (!fnIsHexText(text) && fnParseWholeNumber(text, -2147483648LL, 2147483647LL, 0, v) == false) {
        error =
            fnUiString(60584, "%1 is no value of %2 words: type a whole number from %3 to %4, or 0x and up "
                              "to %5 hexadecimal digits.")
                .arg(text)
                .arg(2)
                .arg(-2147483648LL)
                .arg(2147483647LL)
                .arg(8);
        return false;
    }
    return true;
}
