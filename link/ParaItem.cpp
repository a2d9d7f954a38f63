/*
 * Converts one drive parameter between its 16-word configuration record, its per-axis values and
 * the text the user edits, and stores it in a structured storage. Word 6 of the record, the
 * attribute, sets width, sign, decimals and hex form, so the record must be in place before values
 * are widened, formatted or parsed. fnInitFromCfg seeds axis 0 from a record's default,
 * fnWriteToDrive sends an edited value, and fnSave and fnLoad use the same streams in the same
 * order.
 */
#include "link/ParaItem.h"

#include "link/DriveCmdSet.h"

#include "foundation/FileIO.h"
#include "foundation/Storage.h"
#include "foundation/UtilFunc.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {
// Each part of the item has its own named stream, and fnLoad opens them by the names fnSave
// created.
const QString kInfoStream = QStringLiteral("ParaItemInfo");
const QString kCfgStream = QStringLiteral("ParaCfg");
const QString kValStream = QStringLiteral("ParaVal");
const QString kOrgValStream = QStringLiteral("ParaOrgVal");
const QString kCmtStream = QStringLiteral("ParaCmt");

// Ten to the n by repeated multiplication; an n of zero or less gives 1.
double fnPow10(int n) {
    double f = 1.0;
    for (int i = 0; i < n; ++i)
        f *= 10.0;
    return f;
}
} // namespace

int CParaItem::fnDecimals() const {
    // Attribute codes 0 and 1 mean no decimals, and 2 to 7 mean 1 to 6 decimals: with code 3, 1234
    // shows as 12.34.
    const int code = fnGetAttr() & ATTR_DECIMAL_MASK;
    return code >= 2 ? code - 1 : 0;
}

std::int64_t CParaItem::fnWiden(std::uint16_t high, std::uint16_t low) const {
    const std::uint32_t both = (static_cast<std::uint32_t>(high) << 16) | low;
    // A 32-bit parameter joins both words, e.g. 0xFFFF:0xFFFE gives 4294967294 unsigned or -2
    // signed. A 16-bit unsigned one keeps only the low word, and a 16-bit signed one reads both
    // words as a signed 32-bit number.
    if (fnIs32Bit())
        return fnIsUnsigned() ? static_cast<std::int64_t>(both)
                              : static_cast<std::int64_t>(static_cast<std::int32_t>(both));
    if (fnIsUnsigned())
        return low;
    return static_cast<std::int32_t>(both);
}

std::int64_t CParaItem::fnWidenValue(std::int64_t value) const {
    // Only the low 32 bits count. Hex attributes widen as unsigned, since fnIsUnsigned includes
    // their bits. For a 16-bit signed parameter, 65535 becomes -1.
    const auto low32 = static_cast<std::uint32_t>(value);
    if (fnIs32Bit())
        return fnIsUnsigned() ? static_cast<std::int64_t>(low32)
                              : static_cast<std::int64_t>(static_cast<std::int32_t>(low32));
    if (fnIsUnsigned())
        return static_cast<std::uint16_t>(low32);
    return static_cast<std::int16_t>(low32);
}

std::int64_t CParaItem::fnGetValue(int axis) const {
    if (axis < 0 || axis >= VALUE_SLOTS)
        return 0;
    return fnWidenValue(m_nValue[static_cast<std::size_t>(axis)]);
}

void CParaItem::fnSetValue(std::int64_t value, int axis) {
    if (axis < 0 || axis >= VALUE_SLOTS)
        return;
    // Stored already wrapped to the attribute's width, so a read gives the value as the drive's
    // type holds it.
    m_nValue[static_cast<std::size_t>(axis)] = fnWidenValue(value);
}

QString CParaItem::fnGetValueText() const {
    return fnGetValueText(0);
}

QString CParaItem::fnFormat(std::int64_t value, double decimalValue) const {
    const int decimals = fnDecimals();
    // Below ATTR_HEX means neither of the two top attribute bits is set, which selects the decimal
    // form.
    if (fnGetAttr() < ATTR_HEX) {
        if (decimals > 0)
            return QString::asprintf("%0.*f", decimals, decimalValue / fnPow10(decimals));
        return QString::asprintf("%lld", static_cast<long long>(value));
    }
    // Hex shows 8 digits for a 32-bit parameter and 4 otherwise, e.g. -2 in 16 bits as 0xFFFE.
    if (fnIs32Bit())
        return QString::asprintf("0x%08X", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return QString::asprintf("0x%04hX", static_cast<unsigned short>(value));
}

QString CParaItem::fnGetValueText(int axis) const {
    const std::int64_t value = fnGetValue(axis);
    // A value with decimals is its low 32 bits taken as signed.
    const auto signed32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    // P5-19 is held in millionths, whatever its decimal code: 1500000 shows as 1.500000.
    if (fnIsP5_19())
        return QString::asprintf("%0.6f", signed32 / 1000000.0);
    return fnFormat(value, signed32);
}

QString CParaItem::fnGetDefaultText() const {
    if (fnGetAttr() & ATTR_DEPENDS_ON_DEVICE)
        return QStringLiteral("Depend on Devices");
    const std::int64_t def = fnGetDefault();
    // The default, widened from its record words, is divided as it is rather than cut to 32 bits
    // first.
    return fnFormat(def, static_cast<double>(def));
}

int CParaItem::fnSetValueText(const QString& text, int axis) {
    const QByteArray narrow = text.trimmed().toLatin1();
    const char* s = narrow.constData();
    std::int64_t value = 0;
    // errno is cleared first because the parsers set it only on failure; any error still set after
    // the parse counts as a bad text.
    errno = 0;
    const int decimals = fnDecimals();
    if (fnIsP5_19() || (fnGetAttr() < ATTR_HEX && decimals > 0)) {
        const double scale = fnIsP5_19() ? 1000000.0 : fnPow10(decimals);
        const double d = fnCStrToDouble(s);
        if (errno == ERANGE)
            return SET_OVERFLOW;
        // Truncated toward zero: 12.345 with 2 decimals gives 1234. The bounds keep the cast to 64
        // bits in range.
        const double scaled = std::trunc(d * scale);
        if (!std::isfinite(scaled) || scaled >= 9.2e18 || scaled <= -9.2e18)
            return SET_OVERFLOW;
        value = static_cast<std::int64_t>(scaled);
    } else if (fnGetAttr() < ATTR_HEX) {
        value = std::strtoll(s, nullptr, 10);
        if (errno == ERANGE)
            return SET_OVERFLOW;
    } else {
        // Base 16 takes the digits with or without a 0x prefix. A number above INT64_MAX is
        // refused before the signed cast.
        const unsigned long long u = std::strtoull(s, nullptr, 16);
        if (errno == ERANGE)
            return SET_OVERFLOW;
        if (u > static_cast<unsigned long long>(INT64_MAX))
            return SET_OVERFLOW;
        value = static_cast<std::int64_t>(u);
    }
    if (errno != 0)
        return SET_BAD_TEXT;
    // The limits are checked on the parsed number, before fnSetValue wraps it to the attribute's
    // width.
    if (value < fnGetMin())
        return SET_BELOW_MIN;
    if (value > fnGetMax())
        return SET_ABOVE_MAX;
    fnSetValue(value, axis);
    return SET_OK;
}

void CParaItem::fnInitFromCfg(const std::uint16_t cfg[CFG_WORDS]) {
    for (int i = 0; i < CFG_WORDS; ++i)
        m_cfg[static_cast<std::size_t>(i)] = cfg[i];
    // The default goes through its own text and the parse, so its decimals are cut and its limits
    // checked as for typed text. Any result other than SET_OK leaves axis 0 as it was.
    fnSetValueText(fnGetDefaultText(), 0);
    // The original value comes from words 14 and 15; only axis 0 of it is set.
    m_nOrgValue[0] = fnWiden(m_cfg[14], m_cfg[15]);
}

int CParaItem::fnWriteToDrive(int axis) {
    CDriveCmdSet* pCmd = fnGetCmdSet();
    if (!pCmd)
        return SET_WRITE_FAILED;
    const auto value = static_cast<std::uint32_t>(fnGetValue(axis));
    // Two words, low word first. A 16-bit signed value carries its sign in the high word (-2 goes
    // as 0xFFFE, 0xFFFF), while a 16-bit unsigned one sends 0 there.
    std::uint16_t words[2] = {static_cast<std::uint16_t>(value & 0xFFFF),
                              static_cast<std::uint16_t>(value >> 16)};
    if (!fnIs32Bit() && fnIsUnsigned())
        words[1] = 0;
    return pCmd->fnWriteParas(m_nGroup, m_nIndex, 2, words, axis) ? SET_OK : SET_WRITE_FAILED;
}

HRESULT CParaItem::fnSave(CStorage* pStorage) const {
    CStreamPtr s;
    // The info stream records group, index and the counts of record words and value slots; fnLoad
    // bounds its record read by the saved word count.
    HRESULT hr = fnCreateStream(pStorage, kInfoStream, s);
    if (fnFailed(hr))
        return hr;
    for (std::int32_t v : {static_cast<std::int32_t>(m_nGroup), static_cast<std::int32_t>(m_nIndex),
                           static_cast<std::int32_t>(CFG_WORDS), static_cast<std::int32_t>(VALUE_SLOTS)}) {
        if (fnFailed(hr = fnWriteInt(s.get(), v)))
            return hr;
    }
    if (fnFailed(hr = fnCreateStream(pStorage, kCfgStream, s)))
        return hr;
    for (std::uint16_t w : m_cfg) {
        if (fnFailed(hr = fnWriteShort(s.get(), static_cast<std::int16_t>(w))))
            return hr;
    }
    for (const auto* values : {&m_nValue, &m_nOrgValue}) {
        if (fnFailed(hr = fnCreateStream(pStorage, values == &m_nValue ? kValStream : kOrgValStream, s)))
            return hr;
        for (std::int64_t v : *values) {
            // Each value is saved as its low 32 bits, and fnLoad widens them again by the
            // attribute.
            if (fnFailed(hr = fnWriteInt(s.get(), static_cast<std::int32_t>(static_cast<std::uint32_t>(v)))))
                return hr;
        }
    }
    if (fnFailed(hr = fnCreateStream(pStorage, kCmtStream, s)))
        return hr;
    return fnWriteString(s.get(), m_strComment);
}

HRESULT CParaItem::fnLoad(CStorage* pStorage) {
    CStreamPtr s;
    HRESULT hr = fnOpenStream(pStorage, kInfoStream, s);
    if (fnFailed(hr))
        return hr;
    std::int32_t group = 0, index = 0, nCfg = 0, nValues = 0;
    if (fnFailed(hr = fnReadInt(s.get(), group)) || fnFailed(hr = fnReadInt(s.get(), index)) ||
        fnFailed(hr = fnReadInt(s.get(), nCfg)) || fnFailed(hr = fnReadInt(s.get(), nValues)))
        return hr;
    // The record holds 16 words; a larger count would run past it.
    if (nCfg < 0 || nCfg > CFG_WORDS)
        return STG_E_READFAULT;
    // Group and index are replaced before the rest is read, so a later failure leaves the item
    // partly loaded.
    m_nGroup = group;
    m_nIndex = index;
    if (fnFailed(hr = fnOpenStream(pStorage, kCfgStream, s)))
        return hr;
    for (int i = 0; i < nCfg; ++i) {
        std::int16_t w = 0;
        if (fnFailed(hr = fnReadShort(s.get(), w)))
            return hr;
        m_cfg[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(w);
    }
    // The record is read before the values because widening them depends on its attribute word.
    for (auto* values : {&m_nValue, &m_nOrgValue}) {
        if (fnFailed(hr = fnOpenStream(pStorage, values == &m_nValue ? kValStream : kOrgValStream, s)))
            return hr;
        for (std::int64_t& v : *values) {
            std::int32_t low = 0;
            if (fnFailed(hr = fnReadInt(s.get(), low)))
                return hr;
            v = fnWidenValue(low);
        }
    }
    m_strComment.clear();
    // The comment stream is optional: without it the comment stays empty and the load still
    // succeeds.
    if (fnSucceeded(fnOpenStream(pStorage, kCmtStream, s))) {
        if (fnFailed(hr = fnReadString(s.get(), m_strComment)))
            return hr;
    }
    return S_OK;
}
