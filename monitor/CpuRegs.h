#pragma once

// The CPU register pane's rules without a window: the 18 registers of a task's 30-word record,
// their texts in either display form, whether each changed since the previous refresh, and the
// parsing of an edited value.

#include <QString>

#include <array>
#include <cstdint>

enum E_CPU_REG {
    CPU_ACC,
    CPU_PC,
    CPU_XAR0,
    CPU_XAR1,
    CPU_XAR2,
    CPU_XAR3,
    CPU_XAR4,
    CPU_XAR5,
    CPU_RPC,
    CPU_XPAR,
    CPU_TICK,
    CPU_SP,
    CPU_ST,
    CPU_FLAG,
    CPU_SW,
    CPU_ERR,
    CPU_PLC_STK,
    CPU_PLC_TR,
    CPU_COUNT
};

struct stCpuRegDef {
    const char* name;
    // First word in the record and number of words.
    int nWord;
    int nWords;
};
// The registers in the pane's order (the property data 0 to 17).
const stCpuRegDef& fnCpuRegDef(int reg);

using CpuRegBlock = std::array<std::uint16_t, 30>;

// The ST register's letters: "V " (bits 10-15), "Z " (bit 4), "C " (bit 3), "N " (bit 5), "P "
// (neither 4 nor 5), "ER " (ERR non-zero).
QString fnStLetters(std::uint16_t st, std::uint16_t err);

class CCpuRegModel {
public:
    CCpuRegModel();
    // The register's text by its display form.
    QString fnFormat(int reg, const CpuRegBlock& block) const;
    // Reformats every register: texts and the unchanged marks against the previous refresh.
    void fnReformat(const CpuRegBlock& block);
    const QString& fnText(int reg) const { return m_texts[static_cast<std::size_t>(reg)]; }
    bool fnIsUnchanged(int reg) const { return m_unchanged[static_cast<std::size_t>(reg)]; }
    bool fnGetDisplayFlag(int reg) const { return m_display[static_cast<std::size_t>(reg)]; }
    void fnFlipDisplayFlag(int reg, const CpuRegBlock& block);
    void fnSetAllDisplayFlags(bool bValue, const CpuRegBlock& block);
    // The texts again, in the language now chosen; the unchanged marks stay.
    void fnRenewTexts(const CpuRegBlock& block);

    // An edited value of a register of one or two words: "0X" and up to four or eight hexadecimal
    // digits, or a whole decimal number that fits the words (signed or not). Nothing else is
    // taken: a bad hexadecimal text gives false with the text followed by the table's "Not a
    // Correct  Hex Value!", any other text the range it must be in.
    static bool stFnParseValue(const QString& text, int words, std::uint32_t& value, QString& error);
    // An edited value of ACC, which the drive takes as a whole number: "0X" and up to eight
    // hexadecimal digits, or a whole decimal number of 32 bits; false with why.
    static bool stFnCheckAccText(const QString& text, QString& error);

private:
    std::uint64_t fnRawValue(int reg, const CpuRegBlock& block) const;
    void fnFormatOne(int reg, const CpuRegBlock& block);

    std::array<bool, CPU_COUNT> m_display{};
    std::array<QString, CPU_COUNT> m_texts;
    std::array<bool, CPU_COUNT> m_unchanged{};
    std::array<std::uint64_t, CPU_COUNT> m_prev{};
    std::array<bool, CPU_COUNT> m_hasPrev{};
};
