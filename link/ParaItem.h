#pragma once

#include "foundation/CmdImpl.h"
#include "foundation/HResult.h"

#include <QString>

#include <array>
#include <cstdint>

class CStorage;

// One drive parameter Pg-i: the 16-word configuration record the drive reports for it, its
// value per axis, the value it had when first obtained, and its name text.
class CParaItem : public ICmdImpl {
public:
    static constexpr int CFG_WORDS = 16;
    static constexpr int VALUE_SLOTS = 4;

    // Attribute bits (word 6 of the record).
    static constexpr std::uint16_t ATTR_DECIMAL_MASK = 0x0007;
    static constexpr std::uint16_t ATTR_DEPENDS_ON_DEVICE = 0x0008;
    static constexpr std::uint16_t ATTR_NO_DOWNLOAD = 0x0C30;
    static constexpr std::uint16_t ATTR_UNSIGNED = 0x0080;
    static constexpr std::uint16_t ATTR_32BIT = 0x2000;
    static constexpr std::uint16_t ATTR_HEX = 0x4000;

    // Results of fnSetValueText and fnWriteToDrive.
    enum E_SET_RESULT {
        SET_OK = 0,
        SET_BAD_TEXT = 2,
        SET_OVERFLOW = 3,
        SET_ABOVE_MAX = 4,
        SET_BELOW_MIN = 5,
        SET_WRITE_FAILED = 6
    };

    CParaItem() = default;

    QString m_strComment;
    int m_nGroup = 0;
    int m_nIndex = 0;
    std::array<std::uint16_t, CFG_WORDS> m_cfg{};
    std::array<std::int64_t, VALUE_SLOTS> m_nValue{};
    std::array<std::int64_t, VALUE_SLOTS> m_nOrgValue{};

    std::uint16_t fnGetAttr() const { return m_cfg[6]; }
    bool fnIsUnsigned() const { return (fnGetAttr() & (ATTR_UNSIGNED | 0xC000)) != 0; }
    bool fnIs32Bit() const { return (fnGetAttr() & ATTR_32BIT) != 0; }
    // Never written by the parameter download.
    bool fnIsNoDownload() const { return (fnGetAttr() & ATTR_NO_DOWNLOAD) != 0; }

    std::int64_t fnGetMax() const { return fnWiden(m_cfg[0], m_cfg[1]); }
    std::int64_t fnGetMin() const { return fnWiden(m_cfg[2], m_cfg[3]); }
    std::int64_t fnGetDefault() const { return fnWiden(m_cfg[4], m_cfg[5]); }
    std::int64_t fnGetValue(int axis) const;
    void fnSetValue(std::int64_t value, int axis);
    // A value as the attribute widens it from its low 32 bits.
    std::int64_t fnWidenValue(std::int64_t value) const;

    QString fnGetValueText() const;
    QString fnGetValueText(int axis) const;
    QString fnGetDefaultText() const;
    int fnSetValueText(const QString& text, int axis);
    void fnInitFromCfg(const std::uint16_t cfg[CFG_WORDS]);
    int fnWriteToDrive(int axis);

    HRESULT fnSave(CStorage* pStorage) const;
    HRESULT fnLoad(CStorage* pStorage);

private:
    // Two record words (high word first) widened by the attribute.
    std::int64_t fnWiden(std::uint16_t high, std::uint16_t low) const;
    int fnDecimals() const;
    // The text of a number by the attribute; decimalValue is what the decimal form divides.
    QString fnFormat(std::int64_t value, double decimalValue) const;
    bool fnIsP5_19() const { return m_nGroup == 5 && m_nIndex == 19 && fnIs32Bit(); }
};
