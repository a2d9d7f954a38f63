/*
 * Assembles MSM text into 16-bit code words for the drive and keeps a record per line that ties
 * the line to its code. fnAssemble resets the object, then for each line substitutes a variable's
 * address, splits label, instruction and operands, parses the operands into the line record and
 * encodes them. Lines whose rule bit 0x2000 is set are queued and patched in a second pass, once
 * every label has its address. A successful run appends a two-word FCS checksum. The host given to
 * fnAssemble serves only that call, and the name indices built from the tables are shared between
 * assemblers through a small locked cache.
 */
#include "assembler/core/MsmAsm.h"

#include "assembler/core/MsmAsmText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

#include <locale.h>
#include <wctype.h>

using namespace msmasm;

namespace {

// Printed above the summary line of every assembly, on success and on failure alike.
constexpr std::string_view kSeparator = "==========================================================";
static_assert(kSeparator.size() == 58);

// A "0x" or "0X" prefix counts only with at least one character after it, so "0x" alone is not
// taken as hex.
bool fnIs0x(std::string_view t) {
    return t.size() >= 3 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
}

// Opcodes whose code address the encoding marks for the ignore-check list.
bool fnIsIgnoreChkOpcode(int op) {
    return op == 0x46 || op == 0x47 || op == 0x49 || op == 0x4A || op == 0x4B || op == 0x4C ||
           (op >= 0xC0 && op <= 0xCD);
}

// The table's code text is read as hex after trimming, and the result keeps its low 16 bits as a
// signed value: "12" gives 0x12 and "FFFF" gives -1. Text that strtoul cannot read gives 0.
std::int16_t fnReadCode(std::string_view code) {
    const std::string b(fnTrimmed(code));
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(std::strtoul(b.c_str(), nullptr, 16)));
}

// The drive's 48-bit real: a signed 32-bit mantissa (word 0 low, word 1 high) and a signed
// 16-bit exponent; value = mantissa * 2^exponent.
std::array<std::uint16_t, 3> fnDoubleToReal48(double x) {
    std::array<std::uint16_t, 3> r{};
    // NaN is encoded as zero.
    if (std::isnan(x))
        x = 0.0;
    if (std::isinf(x)) {
        // Out of any range the drive can hold: the largest value of that sign.
        const std::int32_t v =
            x > 0 ? std::numeric_limits<std::int32_t>::max() : -std::numeric_limits<std::int32_t>::max();
        r[0] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) & 0xFFFF);
        r[1] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) >> 16);
        r[2] = 0x7FFF;
        return r;
    }
    int e = 0;
    // frexp splits x into m * 2^e with |m| in [0.5, 1), or m = 0 for zero. For example, 1.5 gives
    // m 0.75 and e 1, so the mantissa is 0x60000000 and the exponent is -30, and 0x60000000 *
    // 2^-30 is 1.5. Zero gives mantissa 0 and exponent -31.
    const double m = std::frexp(x, &e);
    // Because |m| < 1, the scaled mantissa stays below 2^31 in magnitude and always fits the
    // signed 32 bits; trunc drops the bits beyond them.
    const auto v = static_cast<std::int32_t>(std::trunc(m * 2147483648.0));
    r[0] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) & 0xFFFF);
    r[1] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) >> 16);
    r[2] = static_cast<std::uint16_t>(static_cast<std::int16_t>(e - 31));
    return r;
}

// The total length is summed first, so the result is built with a single allocation.
std::string fnCat(std::initializer_list<std::string_view> parts) {
    std::size_t n = 0;
    for (std::string_view p : parts)
        n += p.size();
    std::string s;
    s.reserve(n);
    for (std::string_view p : parts)
        s += p;
    return s;
}

} // namespace

// --- texts ------------------------------------------------------------------------------------

const char* fnMsmEnglishText(EMsmText id) {
    // The built-in English texts; fnMsmArg fills the "%1" and "%2" markers of the ones that have
    // them.
    switch (id) {
    case EMsmText::kNotValue:
        return "Not a Correct Value !";
    case EMsmText::kNotFloat:
        return "Not a Correct Float Value !";
    case EMsmText::kNotDefined:
        return "Not Defined or Not Allowed !";
    case EMsmText::kCompiling:
        return "Compiling...";
    case EMsmText::kCompileOk:
        return "Compile OK , No Errors Found !";
    case EMsmText::kError:
        return "Error";
    case EMsmText::kErrorsFound:
        return "%1 Errors Found:%2";
    case EMsmText::kFailed:
        return "Failed !";
    case EMsmText::kFail:
        return "Fail";
    case EMsmText::kTooManyLines:
        return "Program too long: %1 lines, at most %2 lines allowed !";
    }
    // An id outside the enumerators gives an empty text.
    return "";
}

// Replaces every marker that carries the lowest number in the text with arg, and leaves the other
// markers for a later call. For example, "%1 Errors Found:%2" with "3" gives "3 Errors Found:%2",
// and a second call with " Failed !" gives "3 Errors Found: Failed !". A '%' without a digit after
// it stays plain text.
std::string fnMsmArg(std::string_view text, std::string_view arg) {
    // The place markers: '%', an optional 'L', one or two digits.
    auto marker = [&](std::size_t at, std::size_t* pLen) {
        std::size_t p = at + 1;
        if (p < text.size() && text[p] == 'L')
            ++p;
        if (p >= text.size() || text[p] < '0' || text[p] > '9')
            return -1;
        int n = text[p++] - '0';
        if (p < text.size() && text[p] >= '0' && text[p] <= '9')
            n = n * 10 + (text[p++] - '0');
        *pLen = p - at;
        return n;
    };
    // 100 lies above any one- or two-digit marker, so it survives only when the text has no
    // marker; the text then comes back unchanged.
    int lowest = 100;
    for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 1)) {
        std::size_t len = 0;
        const int n = marker(i, &len);
        if (n >= 0 && n < lowest)
            lowest = n;
    }
    if (lowest == 100)
        return std::string(text);
    std::string out;
    out.reserve(text.size() + arg.size());
    std::size_t from = 0;
    // The search goes on in text, not in out, so a marker inside arg itself is never replaced.
    for (std::size_t i = text.find('%'); i != std::string_view::npos;) {
        std::size_t len = 0;
        const int n = marker(i, &len);
        if (n == lowest) {
            out.append(text.substr(from, i - from));
            out.append(arg);
            from = i + len;
            i = text.find('%', from);
        } else {
            i = text.find('%', i + 1);
        }
    }
    out.append(text.substr(from));
    return out;
}

// Upper-cases UTF-8 text code point by code point. With bOnlyWithLower set and no lower-case
// letter found, the caller gets its own bytes back instead of the re-encoded copy.
std::string IMsmAsmHost::fnUpper(std::string_view text, bool bOnlyWithLower) {
    // Code point by code point with the C library's Unicode tables.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    std::string out;
    out.reserve(text.size());
    bool lower = false;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = p[i];
        // The lead byte gives the sequence length: 110xxxxx means two bytes, 1110xxxx three and
        // 11110xxx four. Any other byte, including a stray continuation byte, counts as one byte.
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A single byte, a sequence cut off by the end of the text, or a missing locale: only a to
        // z change, and every other byte is copied as it is.
        if (len == 1 || i + static_cast<std::size_t>(len) > text.size() || !utf8) {
            const char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
            lower |= u != static_cast<char>(c);
            out += u;
            ++i;
            continue;
        }
        // For example, "é" is C3 A9, which gives (0x03 << 6) | 0x29 = 0xE9. Continuation bytes are
        // taken by their low six bits without further checks.
        char32_t u = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k)
            u = (u << 6) | (p[i + k] & 0x3F);
        i += static_cast<std::size_t>(len);
        lower |= iswlower_l(static_cast<wint_t>(u), utf8) != 0;
        // The letters whose upper case is more than one letter: sharp s and the Latin
        // ligatures.
        static const char* const kLigatures[] = {"FF", "FI", "FL", "FFI", "FFL", "ST", "ST"};
        // Sharp s has no single upper-case letter, so it becomes the two letters "SS".
        if (u == 0xDF) {
            out += "SS";
            continue;
        }
        // U+FB00 to U+FB06 index kLigatures by their offset, so U+FB01 becomes "FI".
        if (u >= 0xFB00 && u <= 0xFB06) {
            out += kLigatures[u - 0xFB00];
            continue;
        }
        const auto up = static_cast<char32_t>(towupper_l(static_cast<wint_t>(u), utf8));
        // The upper-case code point is encoded back to UTF-8: U+00C9 is below 0x800 and becomes C3
        // 89.
        if (up < 0x80) {
            out += static_cast<char>(up);
        } else if (up < 0x800) {
            out += static_cast<char>(0xC0 | (up >> 6));
            out += static_cast<char>(0x80 | (up & 0x3F));
        } else if (up < 0x10000) {
            out += static_cast<char>(0xE0 | (up >> 12));
            out += static_cast<char>(0x80 | ((up >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (up & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (up >> 18));
            out += static_cast<char>(0x80 | ((up >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((up >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (up & 0x3F));
        }
    }
    if (bOnlyWithLower && !lower)
        return std::string(text);
    return out;
}

// --- opcode map and FCS -----------------------------------------------------------------------

const std::uint8_t g_byBuiltInSupportedMap[32] = {
    0xe2, 0x03, 0x9f, 0xff, 0xfd, 0xfc, 0xff, 0xff, 0xff, 0xfb, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xfe, 0xff, 0xff, 0xff, 0x0f, 0xfe, 0x0f, 0x00, 0xff, 0xff, 0x7e, 0x00, 0x01, 0x00, 0x00, 0x00,
};

// The opcodes used, one bit per opcode in 32 bytes, for the whole process. _fnCheckInstruction
// sets the bits, and fnReset and fnAssemble leave them as they are, so each new assembly adds to
// the bits earlier ones set.
stOpcodeUseMap& fnGetOpcodeUseMap() {
    static stOpcodeUseMap map{};
    return map;
}

// Opcode i * 8 + j is bit j of byte i; for example, 0x4A is bit 2 of byte 9. The first opcode that
// is used but not supported is reported and gives false. A null pSupported supports nothing, so
// any used opcode fails, and a map with no bit set gives true.
bool fnFindUnsupportedInst(const stOpcodeUseMap& map, const std::uint8_t* pSupported, std::int32_t* pOpcode) {
    for (int i = 0; i < 32; ++i) {
        for (int j = 0; j < 8; ++j) {
            const bool used = (map.byUsed[i] >> j) & 1;
            const bool supported = pSupported && ((pSupported[i] >> j) & 1);
            if (used && !supported) {
                if (pOpcode)
                    *pOpcode = i * 8 + j;
                return false;
            }
        }
    }
    return true;
}

// Each word is joined with its position in the high half, so the same words in another order sum
// differently. For example, the words 0x1000 and 0x2000 give 0x2000 after the first step and then
// (0x2000 ^ 0x12000) + 0x12000 = 0x22000. With n = 0 the result is 0, and the sum wraps modulo
// 2^32.
std::uint32_t fnCalcFCS(const std::uint16_t* pWords, int n) {
    std::uint32_t s = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t v = (static_cast<std::uint32_t>(i & 0xFFFF) << 16) | pWords[i];
        s = (s ^ v) + v;
    }
    return s;
}

// --- object ---------------------------------------------------------------------------------

// The line records are set up as a program's lines need them (fnAssemble), so a new assembler
// touches none of the table's pages; the code words start cleared.
CMsmAssembler::CMsmAssembler()
    : m_pLines(new stLineInfo[kMaxLines]), m_pCode(new std::uint16_t[kCodeCapacity]()),
      m_pIns(std::make_shared<const std::vector<tagINS_DB>>()),
      m_pDefine(std::make_shared<const std::vector<tagDefineID_DB>>()),
      m_pReg(std::make_shared<const std::vector<tagReg_DB>>()),
      m_pOp1Grp(std::make_shared<const std::vector<tagOP1_GRP_DB>>()),
      m_pLabel(std::make_shared<const std::vector<tagLabel_DB>>()) {
    // The tables are empty here, so _fnIndexSetFor builds a set of its own for them and keeps it
    // out of the shared cache.
    m_pIdx = _fnIndexSetFor({m_pIns, m_pDefine, m_pReg, m_pOp1Grp});
    fnReset();
}

CMsmAssembler::~CMsmAssembler() = default;

// The caller may write anywhere in the buffer, so the whole of it is marked for clearing at the
// next fnReset.
std::uint16_t* CMsmAssembler::fnGetCodeBuffer() {
    m_nCodeDirty = kCodeCapacity;
    return m_pCode.get();
}

// The cost is proportional to what the last program used. Line records beyond m_nLinesUsed are
// never read, because fnGetLineInfo answers for them with a reset record.
void CMsmAssembler::fnReset() {
    m_nNextLabel = 1;
    // Only what the last program used: its line records read as reset once they are out of
    // use, and the code words it wrote are cleared.
    m_nLinesUsed = 0;
    std::memset(m_pCode.get(), 0, sizeof(std::uint16_t) * static_cast<size_t>(m_nCodeDirty));
    m_nCodeDirty = 0;
}

const stLineInfo& CMsmAssembler::fnGetLineInfo(int line) const {
    // A line outside the records reads as a reset one: it produced no code.
    static const stLineInfo kNone = [] {
        stLineInfo r{};
        r.nCodeAddr = -1;
        return r;
    }();
    // Records past m_nLinesUsed may still hold an older program's data, which is why they answer
    // as kNone. fnAssemble copies kNone, through line -1, to reset each record it is about to
    // fill.
    return line < 0 || line >= m_nLinesUsed ? kNone : m_pLines[line];
}

// The length is clamped to 0..kCodeCapacity, and the dirty range grows with it, so fnReset later
// clears every word the caller could have set.
void CMsmAssembler::fnSetCodeLength(std::int32_t n) {
    if (n < 0)
        n = 0;
    if (n > kCodeCapacity)
        n = kCodeCapacity;
    m_nCodeLength = n;
    m_nCodeDirty = std::max(m_nCodeDirty, n);
}

// --- look-ups -------------------------------------------------------------------------------

std::string_view CMsmAssembler::_fnUpper(std::string_view text, bool bOnlyWithLower) {
    // The result views m_strUpper, or text itself when bOnlyWithLower finds no lower case, so it
    // stays valid only until the next call and only while text lives. Text outside ASCII goes to
    // the host, or to a default IMsmAsmHost when no assembly is running.
    if (fnIsAscii(text)) {
        if (bOnlyWithLower && !fnHasAsciiLower(text))
            return text;
        fnAsciiUpper(text, m_strUpper);
    } else {
        m_strUpper =
            m_pHost ? m_pHost->fnUpper(text, bOnlyWithLower) : IMsmAsmHost().fnUpper(text, bOnlyWithLower);
    }
    return m_strUpper;
}

int CMsmAssembler::_fnFindLabel(std::string_view name) {
    // Labels are keyed by their upper-cased name, so "loop" and "LOOP" find the same entry. The
    // result is a position in m_vecLabel, or -1 when the name is unknown.
    auto it = m_idxLabel.find(_fnUpper(name, false));
    return it == m_idxLabel.end() ? -1 : it->second;
}

const tagINS_DB* CMsmAssembler::fnFindIns(std::string_view name) const {
    // The lookup is by exact name; only _fnCheckInstruction upper-cases a name before searching.
    auto it = m_pIdx->insByName.find(name);
    return it == m_pIdx->insByName.end() ? nullptr : it->second.pIns;
}

const tagReg_DB* CMsmAssembler::fnFindReg(std::string_view name, bool bPointer) const {
    // The pointer index holds only the registers marked bAsPtr, so a register that cannot be a
    // pointer is not found after '*'.
    const auto& idx = bPointer ? m_pIdx->ptrReg : m_pIdx->reg;
    auto it = idx.find(name);
    return it == idx.end() ? nullptr : it->second;
}

const tagDefineID_DB* CMsmAssembler::_fnFindDefine(int grp, int op, std::string_view name) const {
    // Several entries may share a name. The first one in table order whose op and group both match
    // wins; the callers use op 3 for a sub-parameter and op 4 for operand 2.
    auto it = m_pIdx->define.find(name);
    if (it == m_pIdx->define.end())
        return nullptr;
    for (const tagDefineID_DB* p : it->second)
        if (p->nOp == op && p->nGrp == grp)
            return p;
    return nullptr;
}

const tagOP1_GRP_DB* CMsmAssembler::_fnFindOp1Grp(int grp, std::string_view name) const {
    auto it = m_pIdx->op1Grp.find(name);
    if (it == m_pIdx->op1Grp.end())
        return nullptr;
    // Among entries of the same name, the first whose group matches the instruction's operand-1
    // group wins.
    for (const tagOP1_GRP_DB* p : it->second)
        if (p->nGrp == grp)
            return p;
    return nullptr;
}

std::shared_ptr<const CMsmAssembler::stIndexSet>
CMsmAssembler::_fnIndexSetFor(const std::array<std::shared_ptr<const void>, 4>& tables) const {
    // The sets of the last few table combinations of the process.
    static std::mutex mutex;
    // The cache is keyed by the identity of the four table pointers. It keeps at most kKept sets
    // and drops the oldest when full, and the lock also covers building a new set.
    static std::vector<std::shared_ptr<const stIndexSet>> recent;
    static std::uint64_t lastGeneration = 0;
    constexpr std::size_t kKept = 4;
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& p : recent)
        if (p->tables == tables)
            return p;
    auto set = std::make_shared<stIndexSet>();
    // The set holds the tables themselves, so the raw record pointers in its indices stay valid
    // for as long as the set lives.
    set->tables = tables;
    set->nGeneration = ++lastGeneration;
    // The slots follow the order the constructor passes: instructions, defines, registers, then
    // operand-1 groups.
    const auto& ins = *static_cast<const std::vector<tagINS_DB>*>(tables[0].get());
    const auto& defines = *static_cast<const std::vector<tagDefineID_DB>*>(tables[1].get());
    const auto& regs = *static_cast<const std::vector<tagReg_DB>*>(tables[2].get());
    const auto& op1Grps = *static_cast<const std::vector<tagOP1_GRP_DB>*>(tables[3].get());
    set->insByName.reserve(ins.size());
    for (const tagINS_DB& r : ins)
        set->insByName.emplace(r.strName, stInsRef{&r, fnReadCode(r.strCode)});
    for (const tagReg_DB& r : regs) {
        set->reg.emplace(r.strName, &r);
        if (r.bAsPtr)
            set->ptrReg.emplace(r.strName, &r);
    }
    for (const tagDefineID_DB& r : defines)
        set->define[r.strName].push_back(&r);
    for (const tagOP1_GRP_DB& r : op1Grps)
        set->op1Grp[r.strName].push_back(&r);
    // A new assembler's empty tables are its own: there is nothing to share.
    if (ins.empty() && defines.empty() && regs.empty() && op1Grps.empty())
        return set;
    if (recent.size() == kKept)
        recent.erase(recent.begin());
    recent.push_back(set);
    return set;
}

int CMsmAssembler::_fnAddLabel(std::string_view name, bool bDeclared) {
    // A name gets one entry (case ignored).
    m_vecLabel.push_back(tagLabel_DB{std::string(name), bDeclared ? 1 : 0, m_nNextLabel, 0});
    m_idxLabel.emplace(_fnUpper(name, false), static_cast<int>(m_vecLabel.size() - 1));
    return m_nNextLabel++;
}

// --- assembly -------------------------------------------------------------------------------

void CMsmAssembler::_fnReportError(std::string_view text) {
    // The line is linked to m_nCurLine, which the second pass sets to the queued record's line
    // before it reports. This needs m_pHost, which is set only during fnAssemble.
    m_pHost->fnAddLine(text);
    m_pHost->fnLinkLastLine(m_nCurLine);
}

// Always returns false, so callers can return its result directly. For example, 3 errors with "
// Failed !" print "  3 Errors Found: Failed !" under the separator.
bool CMsmAssembler::_fnStop(int errors, std::string_view how) {
    m_pHost->fnAddLine(kSeparator);
    const std::string text =
        fnMsmArg(fnMsmArg(m_pHost->fnText(EMsmText::kErrorsFound), std::to_string(errors)), how);
    m_pHost->fnAddLine(fnCat({"  ", text}));
    return false;
}

namespace {

// Presents a vector of lines as a line source. It holds a reference, so it may not outlive the
// vector; the count is capped at INT32_MAX.
class CVectorLines : public IMsmLineSource {
public:
    explicit CVectorLines(const std::vector<std::string>& lines) : m_lines(lines) {}
    int fnCount() const override {
        return static_cast<int>(std::min<std::size_t>(m_lines.size(), INT32_MAX));
    }
    void fnLine(int i, std::string& out) const override { out = m_lines[static_cast<std::size_t>(i)]; }

private:
    const std::vector<std::string>& m_lines;
};

} // namespace

bool CMsmAssembler::fnAssemble(std::string_view name, const std::vector<std::string>& lines,
                               IMsmAsmHost& host, bool bListing) {
    // The temporary source lives until the full expression ends, so it covers the whole assembly.
    return fnAssemble(name, CVectorLines(lines), host, bListing);
}

bool CMsmAssembler::fnAssemble(std::string_view name, const IMsmLineSource& lines, IMsmAsmHost& host,
                               bool bListing) {
    // The host serves this assembly only.
    struct stHostScope {
        CMsmAssembler* pAsm;
        ~stHostScope() { pAsm->m_pHost = nullptr; }
    } scope{this};
    m_pHost = &host;
    fnReset();
    m_vecIgnore.clear();
    // The label table is the assembly's own from here on (the owner of the alias is the
    // assembler itself).
    m_vecLabel.clear();
    // An aliasing pointer with no owner: it points at m_vecLabel but never deletes it, and it is
    // valid only while the assembler lives.
    m_pLabel = std::shared_ptr<const std::vector<tagLabel_DB>>(std::shared_ptr<void>(), &m_vecLabel);
    m_idxLabel.clear();
    // Numbering starts at 0, so "NULL" gets number 0 and every later label's number matches its
    // position in m_vecLabel.
    m_nNextLabel = 0;
    _fnAddLabel("NULL", true); // index 0, address 0; the next label gets 1
    m_vecSecond.clear();
    m_bAssembling = true;
    m_bCodeOverflow = false;

    // Asked once per assembly, so _fnSubstituteVarAddress can skip each line at once when the host
    // has no variables.
    m_bHasVariables = host.fnHasVariables();

    host.fnAddLine(fnCat({host.fnText(EMsmText::kCompiling), name}));

    m_nCodeLength = 0;
    m_wFcsWords = {0, 0};
    m_nCurLine = 0;
    int errors = 0;
    const std::string failed = fnCat({" ", host.fnText(EMsmText::kFailed)});

    // The line records have room for a fixed number of lines; a longer POU is refused whole.
    const int count = lines.fnCount();
    if (count > kMaxLines) {
        const std::string text = fnMsmArg(
            fnMsmArg(host.fnText(EMsmText::kTooManyLines), std::to_string(count)), std::to_string(kMaxLines));
        _fnReportError(fnCat({host.fnText(EMsmText::kError), " ", text}));
        return _fnStop(1, failed);
    }
    // The records of this program's lines, each as a reset one.
    m_nLinesUsed = count;
    std::fill_n(m_pLines.get(), m_nLinesUsed, fnGetLineInfo(-1));

    const std::string kError = fnCat({host.fnText(EMsmText::kError), " "});
    // All four steps run on every line even after one of them fails, so one line can add several
    // errors. Each step reads and writes the line record m_pLines[i].
    for (int i = 0; i < m_nLinesUsed; ++i) {
        m_nCurLine = i;
        lines.fnLine(i, m_strLine);
        _fnSubstituteVarAddress(m_strLine);
        _fnSplitLine(m_strLine);
        if (!_fnCheckLabel()) {
            _fnReportError(fnCat({kError, m_strLabel, " ", m_strError}));
            ++errors;
        }
        if (!_fnCheckInstruction()) {
            _fnReportError(fnCat({kError, m_strInst, " ", m_strError}));
            ++errors;
        }
        if (!_fnParseOperands()) {
            _fnReportError(fnCat({kError, m_strOperands, " ", m_strError}));
            ++errors;
        }
        if (!_fnEncodeLine()) {
            _fnReportError(fnCat({kError, m_strError}));
            ++errors;
        }
        // Once the code buffer is full, no later line can be placed, so assembly stops at once.
        if (m_bCodeOverflow)
            return _fnStop(errors, failed);
        // Past kMaxErrors, the summary ends with "Fail" rather than " Failed !".
        if (errors > kMaxErrors)
            return _fnStop(errors, host.fnText(EMsmText::kFail));
    }

    // Runs only after every line has been read, so labels defined below their use already have
    // addresses. It also runs after first-pass errors, as long as there were at most kMaxErrors of
    // them, and adds its own errors to the count.
    for (const tagSecond_ND_CPL_DB& rec : m_vecSecond) {
        m_nCurLine = rec.nLine;
        if (!_fnResolveSecondPass(rec)) {
            _fnReportError(fnCat({kError, m_strError}));
            ++errors;
            if (errors > kMaxErrors)
                return _fnStop(errors, failed);
        }
    }
    if (errors)
        return _fnStop(errors, failed);

    // words excludes the two FCS words, which _fnAppendFCS writes just past the code without
    // moving the length.
    const int words = m_nCodeLength;
    _fnAppendFCS();
    m_nCodeLength += 2;
    if (bListing) {
        char text[64];
        for (int i = 0; i < words; ++i) {
            // One line per code word, for example "0x00000003 : 0x1200".
            std::snprintf(text, sizeof text, "0x%08X : 0x%04hX", static_cast<unsigned>(i), m_pCode[i]);
            host.fnAddLine(text);
        }
        // The high FCS word is printed first, then the low one.
        std::snprintf(text, sizeof text, " FCS : 0x%04hX  0x%04hX", m_pCode[words + 1], m_pCode[words]);
        host.fnAddLine(text);
    }
    m_bAssembling = false;
    host.fnAddLine(kSeparator);
    host.fnAddLine(host.fnText(EMsmText::kCompileOk));
    return true;
}

// A line "[label] instruction name" whose name is a variable's gets the variable's address in
// place of the name.
void CMsmAssembler::_fnSubstituteVarAddress(std::string& line) {
    // The line goes through unchanged when the host has no variables, or when the text before ';'
    // is empty or holds a ',' or a '.'.
    if (!m_bHasVariables)
        return;
    std::string_view v(line);
    const std::size_t semi = v.find(';');
    if (semi != std::string_view::npos)
        v = v.substr(0, semi);
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    if (v.empty() || v.find(',') != std::string_view::npos || v.find('.') != std::string_view::npos)
        return;
    // 0 leading label, 1 blanks before the instruction, 2 instruction, 3 blanks after it.
    int state = v[0] == ' ' ? 1 : 0;
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i < v.size() && start == std::string_view::npos; ++i) {
        const char c = v[i];
        switch (state) {
        case 0:
            if (c == ' ')
                state = 1;
            break;
        case 1:
            if (c != ' ')
                state = 2;
            break;
        case 2:
            if (c == ' ')
                state = 3;
            break;
        default:
            if (c != ' ' && c != '@')
                start = i;
            break;
        }
    }
    // Everything from the first character of the name to the end is looked up, so a name followed
    // by more words is asked for as a whole. Without a name after the instruction, the line stays
    // as it is.
    if (start == std::string_view::npos || !m_pHost->fnFindVariable(v.substr(start), m_strAddress))
        return;
    // Cutting at start also drops the trailing comment.
    line.resize(start);
    line += m_strAddress;
}

// For example, "LOOP: JMP $LOOP ; back" gives label "LOOP:", instruction "JMP" and operands
// "$LOOP". A label is read only when the line does not start with a blank, and a line holding one
// word in its first column is a label alone.
void CMsmAssembler::_fnSplitLine(std::string_view v) {
    m_strLabel = {};
    m_strInst = {};
    m_strOperands = {};
    const std::size_t semi = v.find(';');
    if (semi != std::string_view::npos)
        v = v.substr(0, semi);
    if (!v.empty() && v[0] != ' ') {
        const std::size_t blank = v.find(' ');
        if (blank == std::string_view::npos) {
            m_strLabel = v;
            return;
        }
        m_strLabel = v.substr(0, blank);
        v = v.substr(blank + 1);
    }
    v = fnTrimmed(v);
    const std::size_t blank = v.find(' ');
    if (blank == std::string_view::npos) {
        m_strInst = v;
    } else {
        m_strInst = v.substr(0, blank);
        m_strOperands = fnTrimmed(v.substr(blank + 1));
    }
}

bool CMsmAssembler::_fnCheckLabel() {
    stLineInfo& rec = m_pLines[m_nCurLine];
    rec.nLabelIdx = -1;
    // A line without a label clears nLabelIdx, so _fnEncodeLine assigns no address for this line.
    std::string_view name = fnTrimmed(m_strLabel);
    if (name.empty())
        return true;
    // Trailing colons are stripped, so "LOOP:" and "LOOP" name the same label.
    while (!name.empty() && name.back() == ':')
        name.remove_suffix(1);
    const int at = _fnFindLabel(name);
    if (at >= 0) {
        tagLabel_DB& p = m_vecLabel[static_cast<std::size_t>(at)];
        // A label first met as a '$' reference is still undeclared. Its definition here declares
        // it and keeps its number, while a second definition is an error.
        if (p.bDeclared) {
            m_strError = "Label Name already Defined!";
            return false;
        }
        p.bDeclared = 1;
        rec.nLabelIdx = p.nIdx;
        return true;
    }
    rec.nLabelIdx = _fnAddLabel(name, true);
    return true;
}

bool CMsmAssembler::_fnCheckInstruction() {
    stLineInfo& rec = m_pLines[m_nCurLine];
    rec.nOpcode = -1;
    m_bLineHasInst = false;
    const std::string_view inst = fnTrimmed(m_strInst);
    if (inst.empty())
        return true;
    // The name is upper-cased only when it has lower case, so the lookup ignores case.
    auto it = m_pIdx->insByName.find(_fnUpper(inst, true));
    if (it == m_pIdx->insByName.end()) {
        m_strError = "Unknown Instruction !";
        return false;
    }
    m_bLineHasInst = true;
    const tagINS_DB* p = it->second.pIns;
    rec.nOpcode = it->second.nOpcode;
    // Codes at 0x8000 and above read as negative in fnReadCode and are left out of the use map.
    if (rec.nOpcode >= 0 && rec.nOpcode <= 255)
        fnGetOpcodeUseMap().byUsed[rec.nOpcode / 8] |= static_cast<std::uint8_t>(1u << (rec.nOpcode % 8));
    // The instruction's fields are copied into the record, because the operand and encoding steps
    // read them from there.
    rec.nGrp = static_cast<std::int16_t>(p->nGrp);
    rec.nOp1Grp = static_cast<std::int16_t>(p->nOp1Grp);
    rec.wRule = static_cast<std::uint16_t>(p->nRule);
    rec.nLength = static_cast<std::int16_t>(p->nLength);
    rec.nOp2Len = static_cast<std::int16_t>(p->nOp2Len);
    return true;
}

// --- operands -------------------------------------------------------------------------------

bool CMsmAssembler::_fnParseOperands() {
    // Operand 1 ends up as one of these kinds: 1 for an integer or a '#' symbol address, 2 for a
    // real, 8 for a '$' label, 32 for a symbol address, 64 for a '*' pointer register and 128 for
    // a register. Operand 2 and the bracket are cut away first, so that what remains is operand 1
    // alone.
    stLineInfo& rec = m_pLines[m_nCurLine];
    // Taken from the whole operand text, before operand 2 and the bracket are removed.
    rec.bOp1Hex = fnIs0x(m_strOperands);
    rec.nOp1Kind = 0;
    rec.bHasOp2 = false;
    if (m_strOperands.empty())
        return true;
    std::string t(m_strOperands);
    if (!_fnSplitOperands(t, rec)) {
        m_strError = m_strSplitError;
        return false;
    }
    std::int16_t sub = 0;
    if (!_fnParseSubPara(t, sub, rec))
        return false;
    rec.wSubPara = static_cast<std::uint16_t>(sub);
    // A name from the instruction's operand-1 group is replaced by its value text, which is then
    // classified like any other operand.
    if (const tagOP1_GRP_DB* g = _fnFindOp1Grp(rec.nOp1Grp, t))
        t = g->strVal;

    if (fnIsNumber(t)) {
        // A dot makes the operand a real. Otherwise decimal is tried first and hex second.
        if (t.find('.') != std::string::npos) {
            double d = 0;
            if (!fnParseDouble(t, d)) {
                m_strError = m_pHost->fnText(EMsmText::kNotFloat);
                return false;
            }
            rec.nOp1Kind = 2;
            rec.dOp1Value = d;
        } else {
            std::int32_t v = 0;
            if (!fnParseDecimal(t, v) && !fnParseHex(t, v)) {
                m_strError = m_pHost->fnText(EMsmText::kNotValue);
                return false;
            }
            rec.nOp1Kind = 1;
            rec.nOp1Value = v;
        }
        return true;
    }

    char prefix = 0;
    // '@' is stripped and then handled like no prefix at all: first a symbol, then a register.
    if (!t.empty() && (t[0] == '@' || t[0] == '#' || t[0] == '$' || t[0] == '*')) {
        prefix = t[0];
        t.erase(0, 1);
    }
    if (prefix == '$') {
        const int at = _fnFindLabel(t);
        // A label used before its definition is added as undeclared. _fnCheckLabel declares it
        // later, and the second pass reports it if it never is.
        rec.nOp1Value = at >= 0 ? m_vecLabel[static_cast<std::size_t>(at)].nIdx : _fnAddLabel(t, false);
        rec.nOp1Kind = 8;
        return true;
    }
    if (prefix == '*') {
        const tagReg_DB* r = fnFindReg(t, true);
        if (!r) {
            m_strError = m_pHost->fnText(EMsmText::kNotDefined);
            return false;
        }
        rec.nOp1Kind = 64;
        rec.nOp1Value = r->nAddr;
        return true;
    }
    // Symbols are looked up before registers, so a name that is both becomes kind 32.
    const int address = m_pHost->fnLookupSymbol(t);
    if (prefix == '#') {
        if (address == -1) {
            m_strError = m_pHost->fnText(EMsmText::kNotDefined);
            return false;
        }
        rec.nOp1Kind = 1;
        rec.nOp1Value = address;
        return true;
    }
    if (address != -1) {
        rec.nOp1Kind = 32;
        rec.nOp1Value = address;
        return true;
    }
    if (const tagReg_DB* r = fnFindReg(t, false)) {
        rec.nOp1Kind = 128;
        rec.nOp1Value = r->nAddr;
        rec.nRegSize = static_cast<std::int16_t>(r->nSize);
        return true;
    }
    m_strError = m_pHost->fnText(EMsmText::kNotDefined);
    return false;
}

// Text made only of digits, '-' and '.', such as "-1.5", stays whole as operand 1. Otherwise the
// text splits at its last comma, or at its last dot when it has no comma. For example, "DAR0, 1.5"
// gives "DAR0" and "1.5", and "X.3" gives "X" and "3". Neither count being exactly one, or a
// separator at either end, is an error.
bool CMsmAssembler::_fnSplitOperands(std::string& text, stLineInfo& rec) {
    int commas = 0, dots = 0;
    std::size_t lastComma = 0, lastDot = 0;
    bool outside = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',') {
            ++commas;
            lastComma = i;
        } else if (c == '.') {
            ++dots;
            lastDot = i;
        }
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.'))
            outside = true;
    }
    rec.bHasOp2 = false;
    if ((commas == 0 && dots == 0) || !outside)
        return true;
    const std::size_t split = commas ? lastComma : lastDot;
    if ((commas != 1 && dots != 1) || split == 0 || split == text.size() - 1) {
        m_strSplitError = " OP2 Format Not Correct !";
        return false;
    }
    // The generators write blanks after the separator (" MOVF DAR0, 1.5", " PUSH ACC, 2");
    // they belong to no operand.
    std::string op2(fnTrimmed(std::string_view(text).substr(split + 1)));
    text.resize(split);
    // An operand 2 that names a define of the instruction's group with op 4 is replaced by that
    // define's value before it is parsed.
    if (const tagDefineID_DB* d = _fnFindDefine(rec.nGrp, 4, op2))
        op2 = d->strVal;
    if (!_fnParseOp2(op2, rec)) {
        m_strSplitError = "Op2 Not Correct !";
        return false;
    }
    rec.bHasOp2 = true;
    return true;
}

bool CMsmAssembler::_fnParseOp2(const std::string& text, stLineInfo& rec) {
    // A real may carry a leading minus: the generators write negative initial values of reals
    // (" MOVF *SP[3],-1.500000").
    auto allAllowed = [&] {
        const std::size_t from = !text.empty() && text[0] == '-' ? 1 : 0;
        for (std::size_t i = from; i < text.size(); ++i)
            if (!((text[i] >= '0' && text[i] <= '9') || text[i] == '.'))
                return false;
        return text.size() > from;
    };
    // Operand 2 is read as a real when it has a dot, when it is out of 32-bit range (as hex), or
    // when the instruction's operand 2 is three words long. For example, "2" with nOp2Len 3
    // becomes 2.0.
    rec.bOp2Hex = fnIs0x(text);
    rec.bOp2Real = false;
    const bool hasDot = text.find('.') != std::string::npos;
    const bool outOfRange = fnIsIntOutOfRange(text);
    // A decimal integer beyond 32 bits is refused.
    if (!rec.bOp2Hex && !hasDot && outOfRange)
        return false;
    if (outOfRange || hasDot || rec.nOp2Len == 3) {
        if (!allAllowed())
            return false;
        rec.dOp2Value = fnParseReal(text);
        rec.bOp2Real = true;
        return true;
    }
    // fnParseIntStrict decides success, and the value is stored in either case.
    std::int32_t v = fnParseInt(text);
    const bool ok = fnParseIntStrict(text, v);
    rec.nOp2Value = v;
    return ok;
}

namespace {

// AR0 to AR5H map to 0X8000 plus their position in the list, so AR2H, at position 5, becomes
// "0X8005". Any other text must be an integer in 0..0x7FFF and is kept unchanged.
bool fnMapIndexRegName(std::string& text) {
    static const char* const names[] = {"AR0", "AR0H", "AR1", "AR1H", "AR2", "AR2H",
                                        "AR3", "AR3H", "AR4", "AR4H", "AR5", "AR5H"};
    for (int i = 0; i < 12; ++i) {
        if (text == names[i]) {
            char mapped[16];
            std::snprintf(mapped, sizeof mapped, "0X%04X", 0x8000 + i);
            text = mapped;
            return true;
        }
    }
    std::int32_t v = 0;
    return fnParseIntStrict(text, v) && static_cast<std::uint32_t>(v) < 0x8000;
}

} // namespace

// Everything from '[' on is removed from operand 1, and without a ']' the rest of the text is the
// sub-parameter. For example, "DAR0[AR1]" leaves "DAR0" and gives sub-parameter 0x8002. A '-' or
// an unknown text is refused with the whole bracket in the message.
bool CMsmAssembler::_fnParseSubPara(std::string& text, std::int16_t& sub, stLineInfo& rec) {
    sub = 0;
    const std::size_t open = text.find('[');
    if (open == std::string::npos)
        return true;
    const std::size_t close = text.find(']', open + 1);
    std::string s =
        close == std::string::npos ? text.substr(open + 1) : text.substr(open + 1, close - open - 1);
    const std::string bracket = text.substr(open);
    text.resize(open);
    if (s.find('-') != std::string::npos || !fnMapIndexRegName(s)) {
        m_strError = bracket + " Not Correct Sub-Para !";
        return false;
    }
    if (const tagDefineID_DB* d = _fnFindDefine(rec.nGrp, 3, s))
        s = d->strVal;
    sub = static_cast<std::int16_t>(fnParseInt(s));
    return true;
}

// --- encoding -------------------------------------------------------------------------------

bool CMsmAssembler::_fnAppend(std::uint16_t w) {
    // Two words stay free for the FCS.
    if (m_nCodeLength >= kCodeCapacity - 2) {
        // The flag stays set for the rest of the assembly. Several callers ignore the return
        // value, and fnAssemble checks the flag after each line instead.
        m_bCodeOverflow = true;
        return false;
    }
    m_pCode[m_nCodeLength++] = w;
    m_nCodeDirty = std::max(m_nCodeDirty, m_nCodeLength);
    return true;
}

void CMsmAssembler::_fnAppendReal48(double d) {
    // Always three words. Once the buffer is full, the remaining words are dropped and the
    // overflow flag is set.
    for (std::uint16_t w : fnDoubleToReal48(d))
        _fnAppend(w);
}

bool CMsmAssembler::_fnEncodeLine() {
    stLineInfo& rec = m_pLines[m_nCurLine];
    // The label gets the current length before this line's first word is written, so it names that
    // word, or the next line's first word when this line has no instruction.
    if (rec.nLabelIdx >= 0 && static_cast<std::size_t>(rec.nLabelIdx) < m_vecLabel.size())
        m_vecLabel[static_cast<std::size_t>(rec.nLabelIdx)].nAddr = m_nCodeLength;
    if (!m_bLineHasInst)
        return true;

    const int addr = m_nCodeLength;
    // The opcode fills the high byte; the operand steps OR their fields into the low byte. For
    // example, opcode 0x10 starts the line as 0x1000.
    const std::uint16_t first = static_cast<std::uint16_t>((rec.nOpcode << 8) & 0xFFFF);
    const auto tooLong = [this] {
        m_strError = "Program too long: more than " + std::to_string(kCodeCapacity - 2) + " code words !";
        return false;
    };
    if (!_fnAppend(first))
        return tooLong();
    rec.nCodeAddr = addr;
    rec.nFixAddr = addr;
    rec.wFirstWord = first;
    const int opcode = rec.nOpcode & 0xFF;
    if (rec.nOpcode >= 0 && rec.nOpcode <= 255 && fnIsIgnoreChkOpcode(opcode))
        m_vecIgnore.push_back(tagstIgnoreChk{addr, 7});

    const bool ok = _fnEncodeOperands(rec, addr);
    if (m_bCodeOverflow)
        return tooLong();
    // Queued only when encoding succeeded. The record keeps the low 16 bits of operand 1, which
    // for a '$' operand is the label number the second pass looks up.
    if (ok && (rec.wRule & 0x2000))
        m_vecSecond.push_back(tagSecond_ND_CPL_DB{addr, rec.nOpcode, m_nCurLine,
                                                  static_cast<std::uint16_t>(rec.nOp1Value & 0xFFFF),
                                                  static_cast<std::uint16_t>(rec.nOp1Kind)});
    return ok;
}

// Checks the operand-1 kind against the instruction's rule bits, ORs fields into the low byte of
// the first word and appends extra words. An operand 2 that no case packed into the low byte is
// then appended as whole words by nOp2Len.
bool CMsmAssembler::_fnEncodeOperands(stLineInfo& rec, int addr) {
    const std::string_view t = m_strOperands;
    const std::uint16_t rule = rec.wRule;
    const std::uint16_t s = rec.wSubPara;
    const std::int32_t v = rec.nOp1Value;
    // Cases that pack operand 2 into the low byte clear bHasOp2. hadOp2 still tells the final
    // check that an operand 2 was given, so "Need Op2 !" is not raised for it.
    const bool hadOp2 = rec.bHasOp2;
    auto orL = [&](unsigned bits) {
        m_pCode[addr] = static_cast<std::uint16_t>(m_pCode[addr] | (bits & 0xFF));
    };
    auto fail = [&](std::string text) {
        m_strError = std::move(text);
        return false;
    };
    // A 4-bit or word operand 2 must be an integer.
    auto op2Int = [&](std::int32_t& out) {
        if (rec.bOp2Real)
            return false;
        out = rec.nOp2Value;
        return true;
    };
    // An operand 1 that takes an operand 2 wants one, and an integer.
    auto needOp2 = [&](std::int32_t& out) {
        if (!rec.bHasOp2)
            return fail(fnCat({"Parameter '", t, "' Needs OP2 !!"}));
        if (!op2Int(out))
            return fail("Op2 Not Correct !");
        return true;
    };

    switch (rec.nOp1Kind) {
    case 0:
        if (rule != 0)
            return fail(" No Parameter !");
        break;
    case 1:
        if (rule & 0x0001) {
            orL(v & 0xFF);
        } else if (rule & 0x0010) {
            // A sub-parameter below 63 fits the low byte. From 63 on, 0x3F marks an extra word
            // that carries it.
            if (s < 63) {
                orL(s);
            } else {
                orL(0x3F);
                _fnAppend(s);
            }
            // The constant's size follows nLength. One word is range-checked unless the operand
            // was hex, so "100000" fails while "0x1FFFF" writes 0xFFFF; two words are written low
            // half first.
            if (rec.nLength == 1) {
                if (!rec.bOp1Hex && (v < -32768 || v > 32767))
                    return fail("Op1 '" + std::to_string(v) + "' Exceeds Range !");
                _fnAppend(static_cast<std::uint16_t>(v & 0xFFFF));
            } else if (rec.nLength == 2) {
                _fnAppend(static_cast<std::uint16_t>(v & 0xFFFF));
                _fnAppend(static_cast<std::uint16_t>((static_cast<std::uint32_t>(v) >> 16) & 0xFFFF));
            } else {
                return fail(fnCat({"Constant '", t, "' Not a Float Type !"}));
            }
        } else if (rule & 0x0100) {
            std::int32_t op2 = 0;
            if (!needOp2(op2))
                return false;
            // Two 4-bit fields: operand 1 in the high nibble and operand 2 in the low one, so 3
            // and 5 give 0x35.
            orL(((v & 0xF) << 4) | (op2 & 0xF));
            rec.bHasOp2 = false;
        } else {
            return fail(fnCat({"Parameter '", t, "' Not Allowed  !!"}));
        }
        break;
    case 2:
        if (!(rule & 0x0010))
            return fail(fnCat({"Constant Float '", t, "' Not Allowed !!"}));
        orL(s & 0x3F);
        if (rec.nLength != 3)
            return fail(fnCat({"Constant '", t, "' Not a Integer Type !!"}));
        _fnAppendReal48(rec.dOp1Value);
        break;
    case 8:
        if (!(rule & 0x0008))
            return fail(fnCat({"Label '", t, "' Not Allowed  !!"}));
        // The low byte gets the low bits of the label number, and the second pass rewrites it for
        // the opcodes it patches.
        orL(v & 0xFF);
        // Room for the fix-up; the words keep what the cleared buffer holds.
        for (int i = 0; i < rec.nLength; ++i)
            if (!_fnAppend(m_pCode[m_nCodeLength]))
                break;
        break;
    case 32:
        if (rule & 0x0020) {
            // The same layout as an integer constant with 0x40 added: 0x40 | s, or 0x7F and an
            // extra word, then the address word.
            if (s < 63) {
                orL(0x40 | s);
            } else {
                orL(0x7F);
                _fnAppend(s);
            }
            _fnAppend(static_cast<std::uint16_t>(v & 0xFFFF));
        } else if (rule & (0x0004 | 0x0800)) {
            std::int32_t op2 = 0;
            if (!needOp2(op2))
                return false;
            if (op2 < 0 || op2 > 15)
                return fail("OP2 '" + std::to_string(op2) + "' Not Allowed !");
            // With rule bit 0x0004, the low byte holds 15 - op2 and the word holds the address
            // relative to the DV base, in 15 bits. For example, op2 3, address 0x1234 and base
            // 0x1000 give 0x0C and 0x0234.
            if (rule & 0x0004) {
                const int dvBase = m_pHost->fnGetDVBase();
                orL(15 - op2);
                _fnAppend(static_cast<std::uint16_t>((v - dvBase) & 0x7FFF));
            } else {
                orL(op2);
                _fnAppend(static_cast<std::uint16_t>(v & 0x7FFF));
            }
            rec.bHasOp2 = false;
        } else {
            return fail(fnCat({"Variable '", t, "' Not Allowed !!"}));
        }
        break;
    case 64:
        if (!(rule & 0x0040))
            return fail(fnCat({"Indirect Addrssing '", t, "' Not Allowed !"}));
        {
            // Half the register address goes into bits 3 and up, above the sub-parameter bits. For
            // example, address 4 with sub-parameter 2 gives 0x92, and from 7 on, 7 marks an extra
            // word.
            const unsigned base = 0x80 | (((v / 2) * 8) & 0xF8);
            if (s < 7) {
                orL(base | s);
            } else {
                orL(base | 7);
                _fnAppend(s);
            }
        }
        break;
    case 128: {
        // The register number fills bits 2 to 5 and the sub-parameter bits 0 and 1. For example,
        // register 14 with sub-parameter 1 gives 0xF9, and from 3 on, 3 marks an extra word.
        const unsigned reg = static_cast<unsigned>(v & 0xF);
        const std::string_view inst = fnTrimmed(m_strInst);
        if ((t == "ACC" || t == "@ACC") && (inst == "ARG_INF" || inst == "ARG_OUF")) {
            orL(0xC0 | (reg * 4) | (s & 3));
        } else if (rule & 0x0080) {
            // An instruction length of 0 accepts a register of any size.
            if (rec.nLength != 0 && rec.nLength != rec.nRegSize)
                return fail(fnCat({"Reg '", t, "' size Not Match !"}));
            if (s >= 3) {
                orL(0xC3 | (reg * 4));
                _fnAppend(s);
            } else {
                orL(0xC0 | (reg * 4) | s);
            }
        } else if (rule & 0x0200) {
            if (rec.nLength != 0 && rec.nLength != rec.nRegSize)
                return fail(fnCat({"Reg '", t, "' size Not Match !"}));
            std::int32_t op2 = 0;
            if (!rec.bHasOp2)
                return fail("Need Op2 (Reg_Src) !");
            if (!op2Int(op2))
                return fail("Op2 Not Correct !");
            orL((reg << 4) | (op2 & 0xF));
            rec.bHasOp2 = false;
        } else {
            return fail(fnCat({"Register '", t, "' Not Allowed !"}));
        }
        break;
    }
    default:
        return fail("Prog Halt !");
    }

    // An operand 2 still pending needs rule bit 0x1000. By nOp2Len it becomes one range-checked
    // word, two words with the low half first, or a 48-bit real, with an integer converted to a
    // real.
    if (rec.bHasOp2) {
        if (!(rule & 0x1000))
            return fail("UnExpected Op2 !");
        switch (rec.nOp2Len) {
        case 1: {
            std::int32_t op2 = 0;
            if (!op2Int(op2))
                return fail("Op2 Not Correct !");
            if (!rec.bOp2Hex && (op2 < -32768 || op2 > 32767))
                return fail("Op2 '" + std::to_string(op2) + "' Exceeds Range !");
            _fnAppend(static_cast<std::uint16_t>(op2 & 0xFFFF));
            break;
        }
        case 2: {
            std::int32_t op2 = 0;
            if (!op2Int(op2))
                return fail("Op2 Not Correct !");
            _fnAppend(static_cast<std::uint16_t>(op2 & 0xFFFF));
            _fnAppend(static_cast<std::uint16_t>((static_cast<std::uint32_t>(op2) >> 16) & 0xFFFF));
            break;
        }
        case 3:
            _fnAppendReal48(rec.bOp2Real ? rec.dOp2Value : static_cast<double>(rec.nOp2Value));
            break;
        default:
            return fail("Op2 '" + std::to_string(rec.nOp2Value) + "' Can't be a Float Type  !");
        }
        rec.bHasOp2 = false;
    } else if (!hadOp2 && (rule & 0x1000)) {
        return fail("Need Op2 !");
    }
    return true;
}

// --- second pass and FCS --------------------------------------------------------------------

bool CMsmAssembler::_fnResolveSecondPass(const tagSecond_ND_CPL_DB& rec) {
    // Patches the words of one queued line by its opcode. For label opcodes, wOp1Low is the label
    // number, which is also the label's position in m_vecLabel.
    const int a = rec.nCodeAddr;
    const stLineInfo& line = m_pLines[rec.nLine];
    // A label that only the whole device program defines (the text is one part of it) leaves
    // its reference unresolved here, and is no error.
    bool bProgramLabel = false;
    auto label = [&]() -> const tagLabel_DB* {
        const unsigned idx = rec.wOp1Low;
        const tagLabel_DB* p = idx < m_vecLabel.size() ? &m_vecLabel[idx] : nullptr;
        if (!p) {
            m_strError = "Label idx(" + std::to_string(idx) + ") Is Not Existed!";
            return nullptr;
        }
        // When the host says an undeclared label belongs to the whole device program, the lookup
        // gives null without an error. The caller then returns true and leaves the placeholder
        // words as they are.
        if (!p->bDeclared && m_pHost->fnIsProgramLabel(p->strName)) {
            bProgramLabel = true;
            return nullptr;
        }
        if (!p->bDeclared) {
            m_strError = "Label (" + p->strName + ") Not Defined !";
            return nullptr;
        }
        return p;
    };
    auto setLow = [&](unsigned low) {
        m_pCode[a] = static_cast<std::uint16_t>((m_pCode[a] & 0xFF00) | (low & 0xFF));
    };

    switch (rec.nOpcode) {
    case 0x09:
    case 0x12:
    case 0xA0: {
        const tagLabel_DB* p = label();
        if (!p)
            return bProgramLabel;
        // The low byte is cleared, and the next word takes the label's absolute address.
        setLow(0);
        m_pCode[a + 1] = static_cast<std::uint16_t>(p->nAddr);
        break;
    }
    case 0x10: {
        const tagLabel_DB* p = label();
        if (!p)
            return bProgramLabel;
        // A signed offset from this instruction's first word, which must fit one byte. For
        // example, a label at 40 and an instruction at 50 give -10, stored as 0xF6.
        const int d = p->nAddr - a;
        if (d < -128 || d > 127) {
            m_strError = "JMP too Long !";
            return false;
        }
        setLow(static_cast<unsigned>(d));
        break;
    }
    case 0x11:
    case 0x13:
    case 0x49:
    case 0x4B:
    case 0x4C:
    case 0x90: {
        const tagLabel_DB* p = label();
        if (!p)
            return bProgramLabel;
        // The next word's low byte moves into the first word's low byte before that word takes the
        // label's address.
        setLow(m_pCode[a + 1]);
        m_pCode[a + 1] = static_cast<std::uint16_t>(p->nAddr);
        break;
    }
    case 0x18: {
        const tagLabel_DB* p = label();
        if (!p)
            return bProgramLabel;
        // Only the low nibble of the next word moves into the first word's low byte.
        setLow(m_pCode[a + 1] & 0xF);
        m_pCode[a + 1] = static_cast<std::uint16_t>(p->nAddr);
        break;
    }
    // Operand 1's value goes into the next word, and the low byte takes the next word's old low
    // byte.
    case 0x4A:
        setLow(m_pCode[a + 1]);
        m_pCode[a + 1] = static_cast<std::uint16_t>(line.nOp1Value & 0xFFFF);
        break;
    case 0x9B:
        // The low byte takes operand 2's value and the next word takes operand 1's value.
        setLow(static_cast<unsigned>(line.nOp2Value));
        m_pCode[a + 1] = static_cast<std::uint16_t>(line.nOp1Value & 0xFFFF);
        break;
    case 0x7E:
    case 0x7F:
    case 0xB1:
        // Register values 14 and 15 are refused for these opcodes, as the message explains.
        if (rec.wOp1Kind == 128 && (line.nOp1Value == 14 || line.nOp1Value == 15)) {
            m_strError = "\"MOVW \\ MOVL \\ MOVF\" don't support \"AL \\ AH \\ ACC\",please "
                         "use \"LACCW \\ LACCL \\ LACCF\" instead.";
            return false;
        }
        break;
    default:
        break;
    }
    return true;
}

// The checksum covers words 0..n-1 and is written at n (low half) and n + 1 (high half). _fnAppend
// kept those two words free, and the caller moves the length past them afterwards.
void CMsmAssembler::_fnAppendFCS() {
    const int n = m_nCodeLength;
    const std::uint32_t s = fnCalcFCS(m_pCode.get(), n);
    m_pCode[n] = static_cast<std::uint16_t>(s & 0xFFFF);
    m_pCode[n + 1] = static_cast<std::uint16_t>(s >> 16);
    m_nCodeDirty = std::max(m_nCodeDirty, n + 2);
    m_dwFCS = s;
}
