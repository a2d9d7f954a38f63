/*
 * Connects the MSM assembly engine (m_core) to the product's POU, symbol, output and text
 * interfaces. A single CZqMP per process is kept in the core context. fnCompile wraps the POU's
 * text in a line source (CUtf8TextLines or CPouLines) and wraps its variables, symbols and output
 * pane in a CPouHost, then lets m_core assemble. Afterwards the code buffer, the FCS, the tables
 * and the line records are read from m_core. Text crosses between QString and UTF-8 std::string
 * through fnQ and fnToUtf8.
 */
#include "assembler/ZqMP.h"

#include "foundation/CoreContext.h"
#include "foundation/UiText.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

QString fnQ(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Into out, reusing its room.
void fnToUtf8(const QString& text, std::string& out) {
    // MSM lines are ASCII as a rule: copied unit by unit.
    const qsizetype n = text.size();
    const QChar* p = text.constData();
    out.resize(static_cast<std::size_t>(n));
    // ASCII units are copied directly. The first unit at or above 0x80 discards the partial copy
    // and converts the whole text to UTF-8 instead.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (u >= 0x80) {
            const QByteArray utf8 = text.toUtf8();
            out.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
            return;
        }
        out[static_cast<std::size_t>(i)] = static_cast<char>(u);
    }
}

std::string fnUtf8(const QString& text) {
    std::string out;
    fnToUtf8(text, out);
    return out;
}

// The POU's lines as the engine reads them, converted one at a time.
class CPouLines : public IMsmLineSource {
public:
    explicit CPouLines(const QStringList& lines) : m_lines(lines) {}
    // The interface counts lines in int, so the count is clamped to INT32_MAX.
    int fnCount() const override { return static_cast<int>(std::min<qsizetype>(m_lines.size(), INT32_MAX)); }
    void fnLine(int i, std::string& out) const override { fnToUtf8(m_lines[i], out); }

private:
    // Only a reference is held, so the list must outlive the source. In fnCompile, the local list
    // lives through the whole assembly call.
    const QStringList& m_lines;
};

// The lines of a UTF-8 text as the POU would split them (empty lines dropped, a tab four blanks),
// read where they lie: the engine asks for them in order, from a cursor.
class CUtf8TextLines : public IMsmLineSource {
public:
    CUtf8TextLines(const char* text, std::size_t size) : m_begin(text), m_end(text + size) {
        // A line is the bytes up to a '\n' or the end, and empty lines are not counted: "A\n\nB"
        // counts 2.
        for (const char* p = m_begin; p < m_end;) {
            const char* e = fnLineEnd(p);
            m_nCount += e > p ? 1 : 0;
            p = e + 1;
        }
    }
    int fnCount() const override { return static_cast<int>(std::min<std::size_t>(m_nCount, INT32_MAX)); }
    void fnLine(int i, std::string& out) const override {
        // The cursor only moves forward. A smaller index rewinds it to the start, so reading lines
        // in order is linear, but each step backwards costs a rescan.
        if (i < m_nIndex) {
            m_pCursor = m_begin;
            m_nIndex = 0;
        }
        while (m_pCursor < m_end) {
            const char* e = fnLineEnd(m_pCursor);
            // Empty lines are skipped without advancing the index, which matches the count made by
            // the constructor.
            if (e == m_pCursor) {
                ++m_pCursor;
                continue;
            }
            if (m_nIndex == i) {
                out.assign(m_pCursor, static_cast<std::size_t>(e - m_pCursor));
                // Each tab becomes exactly four blanks, not the blanks up to a tab stop: "A\tB"
                // becomes "A    B".
                if (out.find('\t') != std::string::npos) {
                    std::string expanded;
                    for (char c : out)
                        expanded.append(c == '\t' ? 4 : 1, c == '\t' ? ' ' : c);
                    out.swap(expanded);
                }
                return;
            }
            ++m_nIndex;
            m_pCursor = e + 1;
        }
        // An index beyond the last line yields empty text.
        out.clear();
    }

private:
    const char* fnLineEnd(const char* p) const {
        const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(m_end - p));
        return nl ? static_cast<const char*>(nl) : m_end;
    }
    const char* m_begin;
    const char* m_end;
    std::size_t m_nCount = 0;
    // These are mutable because fnLine is const in the interface but still has to advance the
    // cursor.
    mutable const char* m_pCursor = m_begin;
    mutable int m_nIndex = 0;
};

// The engine's surroundings during one assembly: the POU with its device's symbols, the output
// pane and the language tables.
class CPouHost : public IMsmAsmHost {
public:
    CPouHost(IZqMPPou* pPou, IZqMPOutput* pOut)
        : m_pPou(pPou), m_pSymbols(pPou->fnZqmpSymbols()), m_pOut(pOut) {
        // The device program's errors carry no POU.
        m_pLinkPou = pPou->fnZqmpKind() == IZqMPPou::kKindDeviceProgram ? nullptr : pPou;
        // Local names first: a local variable hides a global one of the same name. The engine
        // asks in UTF-8: the table is kept so.
        for (const stZqMPVar& v : pPou->fnZqmpLocalVars())
            m_vars.emplace(fnUtf8(v.strName), fnUtf8(v.strAddress));
        // emplace never overwrites an existing key, so a local inserted earlier keeps its address
        // over a global of the same name.
        if (m_pSymbols)
            for (const stZqMPVar& v : m_pSymbols->fnZqmpGlobalVars())
                m_vars.emplace(fnUtf8(v.strName), fnUtf8(v.strAddress));
    }

    // Returns -1 when there is no symbol table.
    int fnLookupSymbol(std::string_view text) override {
        if (!m_pSymbols)
            return -1;
        // The names and the device do not change during an assembly, and a program names the
        // same addresses again and again: each is looked up once.
        auto it = m_symbols.find(text);
        // The result is cached under the exact text, including failed look-ups, so each distinct
        // text reaches the symbol table only once per assembly.
        if (it == m_symbols.end())
            it = m_symbols.emplace(std::string(text), m_pSymbols->fnLookupSymbol(fnQ(text), m_pPou)).first;
        return it->second;
    }
    int fnGetDVBase() override { return m_pSymbols ? m_pSymbols->fnGetDVBase() : 0; }
    bool fnHasVariables() override { return !m_vars.empty(); }
    bool fnFindVariable(std::string_view name, std::string& address) override {
        auto it = m_vars.find(name);
        if (it == m_vars.end())
            return false;
        address = it->second;
        return true;
    }
    bool fnIsProgramLabel(std::string_view label) override {
        return m_pPou->fnZqmpIsProgramLabel(fnQ(label));
    }
    void fnAddLine(std::string_view text) override { m_pOut->fnAddLine(fnQ(text), false); }
    void fnLinkLastLine(int line) override { m_pOut->fnSetLastLineLink(m_pLinkPou, line); }
    std::string fnText(EMsmText id) override {
        return fnUtf8(fnUiString(static_cast<int>(id), fnMsmEnglishText(id)));
    }
    std::string fnUpper(std::string_view text, bool bOnlyWithLower) override {
        const QString q = fnQ(text);
        // When the text contains no lower-case letter, it is returned unchanged without a round
        // trip through QString.
        if (bOnlyWithLower) {
            bool lower = false;
            for (QChar c : q)
                lower = lower || c.isLower();
            if (!lower)
                return std::string(text);
        }
        return fnUtf8(q.toUpper());
    }

private:
    IZqMPPou* m_pPou;
    IZqMPPou* m_pLinkPou;
    IZqMPSymbols* m_pSymbols;
    IZqMPOutput* m_pOut;
    // The transparent hash together with std::equal_to<> lets find accept a string_view without
    // building a std::string.
    struct stHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::string, stHash, std::equal_to<>> m_vars;
    std::unordered_map<std::string, int, stHash, std::equal_to<>> m_symbols;
};

} // namespace

// --- object ---------------------------------------------------------------------------------

CZqMP* CZqMP::stFnGetInstance() {
    // The instance is created on first request and owned by a shared_ptr<void>. The deleter
    // deletes it as a CZqMP, so the right destructor runs despite the void pointer. Pointers
    // returned before stFnDestroyInstance must not be used after it.
    std::shared_ptr<void>& p = fnGetCoreContext().pAssembler;
    if (!p)
        p = std::shared_ptr<CZqMP>(new CZqMP(), [](CZqMP* pAsm) { delete pAsm; });
    return static_cast<CZqMP*>(p.get());
}

void CZqMP::stFnDestroyInstance() {
    fnGetCoreContext().pAssembler.reset();
}

CZqMP::CZqMP() = default;

CZqMP::~CZqMP() = default;

std::uint16_t* CZqMP::fnGetCodeBuffer() {
    return m_core.fnGetCodeBuffer();
}

std::int32_t* CZqMP::fnGetFCS(std::int32_t* pFcs) {
    // With a null pFcs, nothing is written and null is returned.
    if (pFcs)
        *pFcs = static_cast<std::int32_t>(m_core.fnGetFCS());
    return pFcs;
}

void CZqMP::fnReset() {
    m_core.fnReset();
}

void CZqMP::fnSetDevInfoHolder(stDevInfoHolder* pHolder) {
    // Takes ownership of the holder and deletes the previous one.
    m_pDevInfoHolder.reset(pHolder);
}

// --- databases ------------------------------------------------------------------------------

bool CZqMP::fnLoadDB(const QString& folder) {
    m_strDbFolder = folder;
    // The folder reaches the engine in the file system's encoding.
    return m_core.fnLoadDB(QFile::encodeName(folder).toStdString());
}

const tagINS_DB* CZqMP::fnFindInst(const QString& name) const {
    return m_core.fnFindIns(fnUtf8(name));
}

bool CZqMP::fnIsInstEnabled(const QString& name) const {
    // Super user mode enables every instruction. Otherwise, LEVEL bit 0 (MSM POUs) must be set,
    // and an unknown name counts as disabled.
    if (fnIsSuperUserMode())
        return true;
    const tagINS_DB* p = fnFindInst(name.toUpper());
    return p && (p->nLevel & 1);
}

bool CZqMP::fnIsInstEnabledInLadder(const QString& name) const {
    if (fnIsSuperUserMode())
        return true;
    // Same as above, but with LEVEL bit 1, the MSM boxes of a ladder.
    const tagINS_DB* p = fnFindInst(name.toUpper());
    return p && (p->nLevel & 2);
}

bool CZqMP::fnIsInstReadOnly(const QString& name) const {
    // Unlike the level checks, the name is looked up exactly as given, without upper-casing.
    const tagINS_DB* p = fnFindInst(name);
    return p && p->nReadOnly == 1;
}

QString CZqMP::fnGetInstDataType(const QString& name) const {
    const tagINS_DB* p = fnFindInst(name);
    if (!p)
        return QString();
    switch (p->nDataType) {
    case 1:
        return QStringLiteral("INT");
    case 2:
        return QStringLiteral("DINT");
    case 3:
        return QStringLiteral("REAL48");
    default:
        return QString();
    }
}

QString CZqMP::fnGetInstNameByCode(const QString& code) const {
    const std::string upper = fnUtf8(code.toUpper());
    // The code text is upper-cased once and the first matching record wins. With no match, the
    // literal text "Not Found" is returned rather than an empty string.
    for (const tagINS_DB& r : fnGetInsList())
        if (r.strCode == upper)
            return fnQ(r.strName);
    return QStringLiteral("Not Found");
}

const tagReg_DB* CZqMP::fnFindReg(const QString& name, bool bPointer) const {
    return m_core.fnFindReg(fnUtf8(name), bPointer);
}

const tagLabel_DB* CZqMP::fnFindLabel(const QString& name) const {
    const QString upper = name.toUpper();
    // Each label name is upper-cased for the comparison. The returned pointer points into the
    // label list and is only valid until the next assembly or load replaces that list.
    for (const tagLabel_DB& r : fnGetLabelList())
        if (fnQ(r.strName).toUpper() == upper)
            return &r;
    return nullptr;
}

// --- assembly -------------------------------------------------------------------------------

bool CZqMP::fnCompile(IZqMPPou* pPou) {
    // Without a textual POU, the engine is reset so no code from an earlier assembly remains, and
    // false is returned.
    if (!pPou || pPou->fnZqmpLanguage() != IZqMPPou::kLangTextual) {
        m_core.fnReset();
        return false;
    }
    IZqMPOutput* out = fnGetZqMPOutput();
    out->fnShowOutputPane();
    // The host copies the variables when it is built, so the views are refreshed before that.
    pPou->fnZqmpRefreshVarViews();
    CPouHost host(pPou, out);
    std::shared_ptr<const char> text;
    std::size_t size = 0;
    // The UTF-8 text is preferred and read in place, and the shared_ptr keeps its buffer alive
    // through the assembly. Without it, the POU's line list is used instead.
    if (pPou->fnZqmpUtf8Text(text, size) && text)
        return m_core.fnAssemble(fnUtf8(pPou->fnZqmpName()), CUtf8TextLines(text.get(), size), host,
                                 fnIsSuperUserMode());
    const QStringList lines = pPou->fnZqmpLines();
    return m_core.fnAssemble(fnUtf8(pPou->fnZqmpName()), CPouLines(lines), host, fnIsSuperUserMode());
}
