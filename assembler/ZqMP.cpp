#include "assembler/ZqMP.h"

#include "assembler/MsmText.h"
#include "foundation/CoreContext.h"
#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const QString kSeparator = QString(58, u'=');

bool fnIs0x(const QString& t) {
    return t.size() >= 3 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X');
}

bool fnHasLower(const QString& t) {
    for (QChar c : t)
        if (c.isLower())
            return true;
    return false;
}

// Opcodes whose code address the encoding marks for the ignore-check list.
bool fnIsIgnoreChkOpcode(int op) {
    return op == 0x46 || op == 0x47 || op == 0x49 || op == 0x4A || op == 0x4B || op == 0x4C ||
           (op >= 0xC0 && op <= 0xCD);
}

std::int16_t fnReadCode(const QString& code) {
    const QByteArray b = code.trimmed().toLatin1();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(std::strtoul(b.constData(), nullptr, 16)));
}

} // namespace

const std::uint8_t g_byBuiltInSupportedMap[32] = {
    0xe2, 0x03, 0x9f, 0xff, 0xfd, 0xfc, 0xff, 0xff, 0xff, 0xfb, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xfe, 0xff, 0xff, 0xff, 0x0f, 0xfe, 0x0f, 0x00, 0xff, 0xff, 0x7e, 0x00, 0x01, 0x00, 0x00, 0x00,
};

stOpcodeUseMap& fnGetOpcodeUseMap() {
    static stOpcodeUseMap map{};
    return map;
}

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

// --- object ---------------------------------------------------------------------------------

CZqMP* CZqMP::stFnGetInstance() {
    std::shared_ptr<void>& p = fnGetCoreContext().pAssembler;
    if (!p)
        p = std::shared_ptr<CZqMP>(new CZqMP(), [](CZqMP* pAsm) { delete pAsm; });
    return static_cast<CZqMP*>(p.get());
}

void CZqMP::stFnDestroyInstance() {
    fnGetCoreContext().pAssembler.reset();
}

// The line records are set up as a program's lines need them (fnCompile), so a new assembler
// touches none of the table's pages; the code words start cleared.
CZqMP::CZqMP() : m_pLines(new stLineInfo[kMaxLines]), m_pCode(new std::uint16_t[kCodeCapacity]()) {
    fnReset();
}

std::uint16_t* CZqMP::fnGetCodeBuffer() {
    // The caller may write anywhere (the upload does): the next reset clears the whole buffer.
    m_nCodeDirty = kCodeCapacity;
    return m_pCode.get();
}

CZqMP::~CZqMP() = default;

std::int32_t* CZqMP::fnGetFCS(std::int32_t* pFcs) {
    if (pFcs)
        *pFcs = static_cast<std::int32_t>(m_dwFCS);
    return pFcs;
}

void CZqMP::fnReset() {
    m_nNextLabel = 1;
    // Only what the last program used: its line records read as reset once they are out of
    // use, and the code words it wrote are cleared.
    m_nLinesUsed = 0;
    std::memset(m_pCode.get(), 0, sizeof(std::uint16_t) * static_cast<size_t>(m_nCodeDirty));
    m_nCodeDirty = 0;
}

const stLineInfo& CZqMP::fnGetLineInfo(int line) const {
    // A line outside the records reads as a reset one: it produced no code.
    static const stLineInfo kNone = [] {
        stLineInfo r{};
        r.nCodeAddr = -1;
        return r;
    }();
    return line < 0 || line >= m_nLinesUsed ? kNone : m_pLines[line];
}

void CZqMP::fnSetCodeLength(std::int32_t n) {
    if (n < 0)
        n = 0;
    if (n > kCodeCapacity)
        n = kCodeCapacity;
    m_nCodeLength = n;
    m_nCodeDirty = std::max(m_nCodeDirty, n);
}

void CZqMP::fnSetDevInfoHolder(stDevInfoHolder* pHolder) {
    m_pDevInfoHolder.reset(pHolder);
}

// --- database queries -----------------------------------------------------------------------

tagINS_DB* CZqMP::fnFindInst(const QString& name) const {
    auto it = m_idxInsByName.find(name);
    return it == m_idxInsByName.end() ? nullptr : it->second.pIns;
}

bool CZqMP::fnIsInstEnabled(const QString& name) const {
    if (fnIsSuperUserMode())
        return true;
    const tagINS_DB* p = fnFindInst(name.toUpper());
    return p && (p->nLevel & 1);
}

bool CZqMP::fnIsInstEnabledInLadder(const QString& name) const {
    if (fnIsSuperUserMode())
        return true;
    const tagINS_DB* p = fnFindInst(name.toUpper());
    return p && (p->nLevel & 2);
}

bool CZqMP::fnIsInstReadOnly(const QString& name) const {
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
    const QString upper = code.toUpper();
    for (const tagINS_DB* p : m_lstIns)
        if (p->strCode == upper)
            return p->strName;
    return QStringLiteral("Not Found");
}

tagReg_DB* CZqMP::fnFindReg(const QString& name, bool bPointer) const {
    const auto& idx = bPointer ? m_idxPtrReg : m_idxReg;
    auto it = idx.find(name);
    return it == idx.end() ? nullptr : it->second;
}

tagLabel_DB* CZqMP::fnFindLabel(const QString& name) const {
    auto it = m_idxLabel.find(name.toUpper());
    return it == m_idxLabel.end() ? nullptr : it->second;
}

const tagDefineID_DB* CZqMP::_fnFindDefine(int grp, int op, const QString& name) const {
    auto it = m_idxDefine.find(name);
    if (it == m_idxDefine.end())
        return nullptr;
    for (const tagDefineID_DB* p : it->second)
        if (p->nOp == op && p->nGrp == grp)
            return p;
    return nullptr;
}

const tagOP1_GRP_DB* CZqMP::_fnFindOp1Grp(int grp, const QString& name) const {
    auto it = m_idxOp1Grp.find(name);
    if (it == m_idxOp1Grp.end())
        return nullptr;
    for (const tagOP1_GRP_DB* p : it->second)
        if (p->nGrp == grp)
            return p;
    return nullptr;
}

void CZqMP::_fnRebuildIndexes() {
    m_idxInsByName.clear();
    for (tagINS_DB* p : m_lstIns)
        m_idxInsByName.emplace(p->strName, stInsRef{p, fnReadCode(p->strCode)});
    m_idxReg.clear();
    m_idxPtrReg.clear();
    for (tagReg_DB* p : m_lstReg) {
        m_idxReg.emplace(p->strName, p);
        if (p->bAsPtr)
            m_idxPtrReg.emplace(p->strName, p);
    }
    m_idxDefine.clear();
    for (const tagDefineID_DB* p : m_lstDefine)
        m_idxDefine[p->strName].push_back(p);
    m_idxOp1Grp.clear();
    for (const tagOP1_GRP_DB* p : m_lstOp1Grp)
        m_idxOp1Grp[p->strName].push_back(p);
    m_idxLabel.clear();
    for (tagLabel_DB* p : m_lstLabel)
        m_idxLabel.emplace(p->strName.toUpper(), p);
    // The index by label number serves an assembly only, which builds its own label table.
    m_vecLabelByIdx.clear();
}

// --- labels ---------------------------------------------------------------------------------

int CZqMP::_fnAddLabel(const QString& name, bool bDeclared) {
    // An assembly numbers its labels 0, 1, 2 ... as they appear, so the index by number is the
    // table in order; a name gets one entry (case ignored).
    auto* p = new tagLabel_DB{name, bDeclared ? 1 : 0, m_nNextLabel, 0};
    m_lstLabel.fnAddTail(p);
    m_idxLabel.emplace(name.toUpper(), p);
    m_vecLabelByIdx.push_back(p);
    return m_nNextLabel++;
}

// --- assembly -------------------------------------------------------------------------------

void CZqMP::_fnReportError(const QString& text) {
    IZqMPOutput* out = fnGetZqMPOutput();
    out->fnAddLine(text, false);
    IZqMPPou* pou = (m_pPou && m_pPou->fnZqmpKind() == IZqMPPou::kKindDeviceProgram) ? nullptr : m_pPou;
    out->fnSetLastLineLink(pou, m_nCurLine);
}

bool CZqMP::_fnStop(int errors, const QString& how) {
    IZqMPOutput* out = fnGetZqMPOutput();
    out->fnAddLine(kSeparator, false);
    out->fnAddLine(QStringLiteral("  ") + fnUiString(62068, "%1 Errors Found:%2").arg(errors).arg(how), false);
    return false;
}

bool CZqMP::fnCompile(IZqMPPou* pPou) {
    m_pPou = pPou;
    fnReset();
    if (!pPou || pPou->fnZqmpLanguage() != IZqMPPou::kLangTextual)
        return false;

    m_lstIgnore.fnDeleteAll();
    IZqMPOutput* out = fnGetZqMPOutput();
    out->fnShowOutputPane();

    m_lstLabel.fnDeleteAll();
    m_idxLabel.clear();
    m_vecLabelByIdx.clear();
    m_nNextLabel = 0;
    _fnAddLabel(QStringLiteral("NULL"), true); // index 0, address 0; the next label gets 1
    m_lstSecond.fnDeleteAll();
    m_bAssembling = true;
    m_bCodeOverflow = false;

    pPou->fnZqmpRefreshVarViews();
    m_lines = pPou->fnZqmpLines();
    fnSubstituteVarAddresses();

    out->fnAddLine(fnUiString(62065, "Compiling...") + pPou->fnZqmpName(), false);

    m_nCodeLength = 0;
    m_wFcsWords = {0, 0};
    m_nCurLine = 0;
    int errors = 0;

    // The line records have room for a fixed number of lines; a longer POU is refused whole.
    if (m_lines.size() > kMaxLines) {
        _fnReportError(fnUiString(62067, "Error") + u' ' +
                       fnUiString(62071, "Program too long: %1 lines, at most %2 lines allowed !")
                           .arg(m_lines.size())
                           .arg(kMaxLines));
        return _fnStop(1, QStringLiteral(" ") + fnUiString(62069, "Failed !"));
    }
    // The records of this program's lines, each as a reset one.
    m_nLinesUsed = static_cast<int>(m_lines.size());
    std::fill_n(m_pLines.get(), m_nLinesUsed, fnGetLineInfo(-1));

    const QString kError = fnUiString(62067, "Error") + u' ';
    for (int i = 0; i < m_lines.size(); ++i) {
        m_nCurLine = i;
        _fnSplitLine(m_lines[i]);
        if (!fnCheckLabel()) {
            _fnReportError(kError + m_strLabel + u' ' + m_strError);
            ++errors;
        }
        if (!fnCheckInstruction()) {
            _fnReportError(kError + m_strInst + u' ' + m_strError);
            ++errors;
        }
        if (!fnParseOperands(m_strOperands, pPou)) {
            _fnReportError(kError + m_strOperands + u' ' + m_strError);
            ++errors;
        }
        if (!fnEncodeLine(pPou)) {
            _fnReportError(kError + m_strError);
            ++errors;
        }
        if (m_bCodeOverflow)
            return _fnStop(errors, QStringLiteral(" ") + fnUiString(62069, "Failed !"));
        if (errors > kMaxErrors)
            return _fnStop(errors, fnUiString(62070, "Fail"));
    }

    for (const tagSecond_ND_CPL_DB* rec : m_lstSecond) {
        m_nCurLine = rec->nLine;
        if (!fnResolveSecondPass(*rec)) {
            _fnReportError(kError + m_strError);
            ++errors;
            if (errors > kMaxErrors)
                return _fnStop(errors, QStringLiteral(" ") + fnUiString(62069, "Failed !"));
        }
    }
    if (errors)
        return _fnStop(errors, QStringLiteral(" ") + fnUiString(62069, "Failed !"));

    const int words = m_nCodeLength;
    fnAppendFCS();
    m_nCodeLength += 2;
    if (fnIsSuperUserMode()) {
        for (int i = 0; i < words; ++i)
            out->fnAddLine(QString::asprintf("0x%08X : 0x%04hX", i, m_pCode[i]), false);
        out->fnAddLine(QString::asprintf(" FCS : 0x%04hX  0x%04hX", m_pCode[words + 1], m_pCode[words]),
                       false);
    }
    m_bAssembling = false;
    out->fnAddLine(kSeparator, false);
    out->fnAddLine(fnUiString(62066, "Compile OK , No Errors Found !"), false);
    return true;
}

void CZqMP::fnSubstituteVarAddresses() {
    if (!m_pPou)
        return;
    // Local names first: a local variable hides a global one of the same name.
    CZqMPTextMap<QString> addr;
    for (const stZqMPVar& v : m_pPou->fnZqmpLocalVars())
        addr.emplace(v.strName, v.strAddress);
    if (IZqMPSymbols* sym = m_pPou->fnZqmpSymbols())
        for (const stZqMPVar& v : sym->fnZqmpGlobalVars())
            addr.emplace(v.strName, v.strAddress);
    if (addr.empty())
        return;

    for (QString& line : m_lines) {
        QStringView v(line);
        const qsizetype semi = v.indexOf(u';');
        if (semi >= 0)
            v = v.left(semi);
        while (!v.isEmpty() && v.back() == u' ')
            v.chop(1);
        if (v.isEmpty() || v.contains(u',') || v.contains(u'.'))
            continue;
        // 0 leading label, 1 blanks before the instruction, 2 instruction, 3 blanks after it.
        int state = v[0] == u' ' ? 1 : 0;
        qsizetype start = -1;
        for (qsizetype i = 0; i < v.size() && start < 0; ++i) {
            const QChar c = v[i];
            switch (state) {
            case 0:
                if (c == u' ')
                    state = 1;
                break;
            case 1:
                if (c != u' ')
                    state = 2;
                break;
            case 2:
                if (c == u' ')
                    state = 3;
                break;
            default:
                if (c != u' ' && c != u'@')
                    start = i;
                break;
            }
        }
        if (start < 0)
            continue;
        auto it = addr.find(v.mid(start).toString());
        if (it == addr.end())
            continue;
        line = v.left(start).toString() + it->second;
    }
}

void CZqMP::_fnSplitLine(const QString& line) {
    m_strLabel.clear();
    m_strInst.clear();
    m_strOperands.clear();
    m_strComment.clear();
    QStringView v(line);
    const qsizetype semi = v.indexOf(u';');
    if (semi >= 0) {
        m_strComment = v.mid(semi + 1).toString();
        v = v.left(semi);
    }
    if (!v.isEmpty() && v[0] != u' ') {
        const qsizetype blank = v.indexOf(u' ');
        if (blank < 0) {
            m_strLabel = v.toString();
            return;
        }
        m_strLabel = v.left(blank).toString();
        v = v.mid(blank + 1);
    }
    v = v.trimmed();
    const qsizetype blank = v.indexOf(u' ');
    if (blank < 0) {
        m_strInst = v.toString();
    } else {
        m_strInst = v.left(blank).toString();
        m_strOperands = v.mid(blank + 1).trimmed().toString();
    }
}

bool CZqMP::fnCheckLabel() {
    stLineInfo& rec = m_pLines[m_nCurLine];
    rec.nLabelIdx = -1;
    QString name = m_strLabel.trimmed();
    if (name.isEmpty())
        return true;
    while (name.endsWith(u':'))
        name.chop(1);
    if (tagLabel_DB* p = fnFindLabel(name)) {
        if (p->bDeclared) {
            m_strError = QStringLiteral("Label Name already Defined!");
            return false;
        }
        p->bDeclared = 1;
        rec.nLabelIdx = p->nIdx;
        return true;
    }
    rec.nLabelIdx = _fnAddLabel(name, true);
    return true;
}

bool CZqMP::fnCheckInstruction() {
    stLineInfo& rec = m_pLines[m_nCurLine];
    rec.nOpcode = -1;
    m_bLineHasInst = false;
    const QString inst = m_strInst.trimmed();
    if (inst.isEmpty())
        return true;
    auto it = m_idxInsByName.find(fnHasLower(inst) ? inst.toUpper() : inst);
    if (it == m_idxInsByName.end()) {
        m_strError = QStringLiteral("Unknown Instruction !");
        return false;
    }
    m_bLineHasInst = true;
    const tagINS_DB* p = it->second.pIns;
    rec.nOpcode = it->second.nOpcode;
    if (rec.nOpcode >= 0 && rec.nOpcode <= 255)
        fnGetOpcodeUseMap().byUsed[rec.nOpcode / 8] |= static_cast<std::uint8_t>(1u << (rec.nOpcode % 8));
    rec.nGrp = static_cast<std::int16_t>(p->nGrp);
    rec.nOp1Grp = static_cast<std::int16_t>(p->nOp1Grp);
    rec.wRule = static_cast<std::uint16_t>(p->nRule);
    rec.nLength = static_cast<std::int16_t>(p->nLength);
    rec.nOp2Len = static_cast<std::int16_t>(p->nOp2Len);
    return true;
}

// --- operands -------------------------------------------------------------------------------

bool CZqMP::fnParseOperands(const QString& operands, IZqMPPou* pPou) {
    stLineInfo& rec = m_pLines[m_nCurLine];
    QString t = operands;
    rec.bOp1Hex = fnIs0x(t);
    rec.nOp1Kind = 0;
    rec.bHasOp2 = false;
    if (t.isEmpty())
        return true;
    if (!fnSplitOperands(t, rec)) {
        m_strError = m_strSplitError;
        return false;
    }
    std::int16_t sub = 0;
    if (!fnParseSubPara(t, sub, rec))
        return false;
    rec.wSubPara = static_cast<std::uint16_t>(sub);
    if (const tagOP1_GRP_DB* g = _fnFindOp1Grp(rec.nOp1Grp, t))
        t = g->strVal;

    if (fnIsNumber(t)) {
        if (t.contains(u'.')) {
            double d = 0;
            if (!fnParseDouble(t, d)) {
                m_strError = fnUiString(62052, "Not a Correct Float Value !");
                return false;
            }
            rec.nOp1Kind = 2;
            rec.dOp1Value = d;
        } else {
            std::int32_t v = 0;
            if (!fnParseDecimal(t, v) && !fnParseHex(t, v)) {
                m_strError = fnUiString(62051, "Not a Correct Value !");
                return false;
            }
            rec.nOp1Kind = 1;
            rec.nOp1Value = v;
        }
        return true;
    }

    QChar prefix;
    if (!t.isEmpty() && (t[0] == u'@' || t[0] == u'#' || t[0] == u'$' || t[0] == u'*')) {
        prefix = t[0];
        t.remove(0, 1);
    }
    // Looked up only on a failure: most lines name a variable or register that exists.
    const auto fnNotDefined = [] { return fnUiString(62053, "Not Defined or Not Allowed !"); };
    IZqMPSymbols* sym = pPou ? pPou->fnZqmpSymbols() : nullptr;
    if (prefix == u'$') {
        tagLabel_DB* p = fnFindLabel(t);
        rec.nOp1Value = p ? p->nIdx : _fnAddLabel(t, false);
        rec.nOp1Kind = 8;
        return true;
    }
    if (prefix == u'*') {
        const tagReg_DB* r = fnFindReg(t, true);
        if (!r) {
            m_strError = fnNotDefined();
            return false;
        }
        rec.nOp1Kind = 64;
        rec.nOp1Value = r->nAddr;
        return true;
    }
    const int address = sym ? sym->fnLookupSymbol(t, pPou) : -1;
    if (prefix == u'#') {
        if (address == -1) {
            m_strError = fnNotDefined();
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
    m_strError = fnNotDefined();
    return false;
}

bool CZqMP::fnSplitOperands(QString& text, stLineInfo& rec) {
    int commas = 0, dots = 0;
    qsizetype lastComma = -1, lastDot = -1;
    bool outside = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u',') {
            ++commas;
            lastComma = i;
        } else if (c == u'.') {
            ++dots;
            lastDot = i;
        }
        if (!((c >= u'0' && c <= u'9') || c == u'-' || c == u'.'))
            outside = true;
    }
    rec.bHasOp2 = false;
    if ((commas == 0 && dots == 0) || !outside)
        return true;
    const qsizetype split = commas ? lastComma : lastDot;
    if ((commas != 1 && dots != 1) || split == 0 || split == text.size() - 1) {
        m_strSplitError = QStringLiteral(" OP2 Format Not Correct !");
        return false;
    }
    // The generators write blanks after the separator (" MOVF DAR0, 1.5", " PUSH ACC, 2");
    // they belong to no operand.
    QString op2 = text.mid(split + 1).trimmed();
    text.truncate(split);
    if (const tagDefineID_DB* d = _fnFindDefine(rec.nGrp, 4, op2))
        op2 = d->strVal;
    if (!fnParseOp2(op2, rec)) {
        m_strSplitError = QStringLiteral("Op2 Not Correct !");
        return false;
    }
    rec.bHasOp2 = true;
    return true;
}

bool CZqMP::fnParseOp2(const QString& text, stLineInfo& rec) {
    static const QString kAllowed = QStringLiteral("0123456789.");
    // A real may carry a leading minus: the generators write negative initial values of reals
    // (" MOVF *SP[3],-1.500000").
    auto allAllowed = [&] {
        const qsizetype from = text.startsWith(u'-') ? 1 : 0;
        for (qsizetype i = from; i < text.size(); ++i)
            if (!kAllowed.contains(text[i]))
                return false;
        return text.size() > from;
    };
    rec.bOp2Hex = fnIs0x(text);
    rec.bOp2Real = false;
    const bool hasDot = text.contains(u'.');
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
    std::int32_t v = fnParseInt(text);
    const bool ok = fnParseIntStrict(text, v);
    rec.nOp2Value = v;
    return ok;
}

namespace {

bool fnMapIndexRegName(QString& text) {
    static const char* const names[] = {"AR0", "AR0H", "AR1", "AR1H", "AR2", "AR2H",
                                        "AR3", "AR3H", "AR4", "AR4H", "AR5", "AR5H"};
    for (int i = 0; i < 12; ++i) {
        if (text == QLatin1String(names[i])) {
            text = QStringLiteral("0X%1").arg(0x8000 + i, 4, 16, QLatin1Char('0')).toUpper();
            return true;
        }
    }
    std::int32_t v = 0;
    return fnParseIntStrict(text, v) && static_cast<std::uint32_t>(v) < 0x8000;
}

} // namespace

bool CZqMP::fnParseSubPara(QString& text, std::int16_t& sub, stLineInfo& rec) {
    sub = 0;
    const qsizetype open = text.indexOf(u'[');
    if (open < 0)
        return true;
    const qsizetype close = text.indexOf(u']', open + 1);
    QString s = close < 0 ? text.mid(open + 1) : text.mid(open + 1, close - open - 1);
    const QString bracket = text.mid(open);
    text.truncate(open);
    if (s.contains(u'-') || !fnMapIndexRegName(s)) {
        m_strError = bracket + QStringLiteral(" Not Correct Sub-Para !");
        return false;
    }
    if (const tagDefineID_DB* d = _fnFindDefine(rec.nGrp, 3, s))
        s = d->strVal;
    sub = static_cast<std::int16_t>(fnParseInt(s));
    return true;
}

// --- encoding -------------------------------------------------------------------------------

bool CZqMP::_fnAppend(std::uint16_t w) {
    // Two words stay free for the FCS.
    if (m_nCodeLength >= kCodeCapacity - 2) {
        m_bCodeOverflow = true;
        return false;
    }
    m_pCode[m_nCodeLength++] = w;
    m_nCodeDirty = std::max(m_nCodeDirty, m_nCodeLength);
    return true;
}

void CZqMP::_fnAppendReal48(double d) {
    const REAL48 r = fnDoubleToReal48(d);
    for (std::uint16_t w : r.w)
        _fnAppend(w);
}

bool CZqMP::fnEncodeLine(IZqMPPou*) {
    stLineInfo& rec = m_pLines[m_nCurLine];
    if (rec.nLabelIdx >= 0 && static_cast<size_t>(rec.nLabelIdx) < m_vecLabelByIdx.size())
        m_vecLabelByIdx[rec.nLabelIdx]->nAddr = m_nCodeLength;
    if (!m_bLineHasInst)
        return true;

    const int addr = m_nCodeLength;
    const std::uint16_t first = static_cast<std::uint16_t>((rec.nOpcode << 8) & 0xFFFF);
    if (!_fnAppend(first)) {
        m_strError = QStringLiteral("Program too long: more than %1 code words !").arg(kCodeCapacity - 2);
        return false;
    }
    rec.nCodeAddr = addr;
    rec.nFixAddr = addr;
    rec.wFirstWord = first;
    const int opcode = rec.nOpcode & 0xFF;
    if (rec.nOpcode >= 0 && rec.nOpcode <= 255 && fnIsIgnoreChkOpcode(opcode))
        m_lstIgnore.fnAddTail(new tagstIgnoreChk{addr, 7});

    const bool ok = _fnEncodeOperands(rec, addr);
    if (m_bCodeOverflow) {
        m_strError = QStringLiteral("Program too long: more than %1 code words !").arg(kCodeCapacity - 2);
        return false;
    }
    if (ok && (rec.wRule & 0x2000))
        m_lstSecond.fnAddTail(new tagSecond_ND_CPL_DB{addr, rec.nOpcode, m_nCurLine,
                                                      static_cast<std::uint16_t>(rec.nOp1Value & 0xFFFF),
                                                      static_cast<std::uint16_t>(rec.nOp1Kind)});
    return ok;
}

bool CZqMP::_fnEncodeOperands(stLineInfo& rec, int addr) {
    const QString& t = m_strOperands;
    const std::uint16_t rule = rec.wRule;
    const std::uint16_t s = rec.wSubPara;
    const std::int32_t v = rec.nOp1Value;
    const bool hadOp2 = rec.bHasOp2;
    auto orL = [&](unsigned bits) {
        m_pCode[addr] = static_cast<std::uint16_t>(m_pCode[addr] | (bits & 0xFF));
    };
    auto fail = [&](const QString& text) {
        m_strError = text;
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
            return fail(QStringLiteral("Parameter '%1' Needs OP2 !!").arg(t));
        if (!op2Int(out))
            return fail(QStringLiteral("Op2 Not Correct !"));
        return true;
    };

    switch (rec.nOp1Kind) {
    case 0:
        if (rule != 0)
            return fail(QStringLiteral(" No Parameter !"));
        break;
    case 1:
        if (rule & 0x0001) {
            orL(v & 0xFF);
        } else if (rule & 0x0010) {
            if (s < 63) {
                orL(s);
            } else {
                orL(0x3F);
                _fnAppend(s);
            }
            if (rec.nLength == 1) {
                if (!rec.bOp1Hex && (v < -32768 || v > 32767))
                    return fail(QStringLiteral("Op1 '%1' Exceeds Range !").arg(v));
                _fnAppend(static_cast<std::uint16_t>(v & 0xFFFF));
            } else if (rec.nLength == 2) {
                _fnAppend(static_cast<std::uint16_t>(v & 0xFFFF));
                _fnAppend(static_cast<std::uint16_t>((static_cast<std::uint32_t>(v) >> 16) & 0xFFFF));
            } else {
                return fail(QStringLiteral("Constant '%1' Not a Float Type !").arg(t));
            }
        } else if (rule & 0x0100) {
            std::int32_t op2 = 0;
            if (!needOp2(op2))
                return false;
            orL(((v & 0xF) << 4) | (op2 & 0xF));
            rec.bHasOp2 = false;
        } else {
            return fail(QStringLiteral("Parameter '%1' Not Allowed  !!").arg(t));
        }
        break;
    case 2:
        if (!(rule & 0x0010))
            return fail(QStringLiteral("Constant Float '%1' Not Allowed !!").arg(t));
        orL(s & 0x3F);
        if (rec.nLength != 3)
            return fail(QStringLiteral("Constant '%1' Not a Integer Type !!").arg(t));
        _fnAppendReal48(rec.dOp1Value);
        break;
    case 8:
        if (!(rule & 0x0008))
            return fail(QStringLiteral("Label '%1' Not Allowed  !!").arg(t));
        orL(v & 0xFF);
        // Room for the fix-up; the words keep what the cleared buffer holds.
        for (int i = 0; i < rec.nLength; ++i)
            if (!_fnAppend(m_pCode[m_nCodeLength]))
                break;
        break;
    case 32:
        if (rule & 0x0020) {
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
                return fail(QStringLiteral("OP2 '%1' Not Allowed !").arg(op2));
            if (rule & 0x0004) {
                IZqMPSymbols* sym = m_pPou ? m_pPou->fnZqmpSymbols() : nullptr;
                const int dvBase = sym ? sym->fnGetDVBase() : 0;
                orL(15 - op2);
                _fnAppend(static_cast<std::uint16_t>((v - dvBase) & 0x7FFF));
            } else {
                orL(op2);
                _fnAppend(static_cast<std::uint16_t>(v & 0x7FFF));
            }
            rec.bHasOp2 = false;
        } else {
            return fail(QStringLiteral("Variable '%1' Not Allowed !!").arg(t));
        }
        break;
    case 64:
        if (!(rule & 0x0040))
            return fail(QStringLiteral("Indirect Addrssing '") + t + QStringLiteral("' Not Allowed !"));
        {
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
        const unsigned reg = static_cast<unsigned>(v & 0xF);
        const QString inst = m_strInst.trimmed();
        if ((t == QLatin1String("ACC") || t == QLatin1String("@ACC")) &&
            (inst == QLatin1String("ARG_INF") || inst == QLatin1String("ARG_OUF"))) {
            orL(0xC0 | (reg * 4) | (s & 3));
        } else if (rule & 0x0080) {
            if (rec.nLength != 0 && rec.nLength != rec.nRegSize)
                return fail(QStringLiteral("Reg '") + t + QStringLiteral("' size Not Match !"));
            if (s >= 3) {
                orL(0xC3 | (reg * 4));
                _fnAppend(s);
            } else {
                orL(0xC0 | (reg * 4) | s);
            }
        } else if (rule & 0x0200) {
            if (rec.nLength != 0 && rec.nLength != rec.nRegSize)
                return fail(QStringLiteral("Reg '") + t + QStringLiteral("' size Not Match !"));
            std::int32_t op2 = 0;
            if (!rec.bHasOp2)
                return fail(QStringLiteral("Need Op2 (Reg_Src) !"));
            if (!op2Int(op2))
                return fail(QStringLiteral("Op2 Not Correct !"));
            orL((reg << 4) | (op2 & 0xF));
            rec.bHasOp2 = false;
        } else {
            return fail(QStringLiteral("Register '") + t + QStringLiteral("' Not Allowed !"));
        }
        break;
    }
    default:
        return fail(QStringLiteral("Prog Halt !"));
    }

    if (rec.bHasOp2) {
        if (!(rule & 0x1000))
            return fail(QStringLiteral("UnExpected Op2 !"));
        switch (rec.nOp2Len) {
        case 1: {
            std::int32_t op2 = 0;
            if (!op2Int(op2))
                return fail(QStringLiteral("Op2 Not Correct !"));
            if (!rec.bOp2Hex && (op2 < -32768 || op2 > 32767))
                return fail(QStringLiteral("Op2 '%1' Exceeds Range !").arg(op2));
            _fnAppend(static_cast<std::uint16_t>(op2 & 0xFFFF));
            break;
        }
        case 2: {
            std::int32_t op2 = 0;
            if (!op2Int(op2))
                return fail(QStringLiteral("Op2 Not Correct !"));
            _fnAppend(static_cast<std::uint16_t>(op2 & 0xFFFF));
            _fnAppend(static_cast<std::uint16_t>((static_cast<std::uint32_t>(op2) >> 16) & 0xFFFF));
            break;
        }
        case 3:
            _fnAppendReal48(rec.bOp2Real ? rec.dOp2Value : static_cast<double>(rec.nOp2Value));
            break;
        default:
            return fail(QStringLiteral("Op2 '%1' Can't be a Float Type  !").arg(rec.nOp2Value));
        }
        rec.bHasOp2 = false;
    } else if (!hadOp2 && (rule & 0x1000)) {
        return fail(QStringLiteral("Need Op2 !"));
    }
    return true;
}

// --- second pass and FCS --------------------------------------------------------------------

bool CZqMP::fnResolveSecondPass(const tagSecond_ND_CPL_DB& rec) {
    const int a = rec.nCodeAddr;
    const stLineInfo& line = m_pLines[rec.nLine];
    // A label that only the whole device program defines (the text is one part of it) leaves
    // its reference unresolved here, and is no error.
    bool bProgramLabel = false;
    auto label = [&]() -> const tagLabel_DB* {
        const unsigned idx = rec.wOp1Low;
        const tagLabel_DB* p = idx < m_vecLabelByIdx.size() ? m_vecLabelByIdx[idx] : nullptr;
        if (!p) {
            m_strError = QStringLiteral("Label idx(%1) Is Not Existed!").arg(idx);
            return nullptr;
        }
        if (!p->bDeclared && m_pPou && m_pPou->fnZqmpIsProgramLabel(p->strName)) {
            bProgramLabel = true;
            return nullptr;
        }
        if (!p->bDeclared) {
            m_strError = QStringLiteral("Label (%1) Not Defined !").arg(p->strName);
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
        setLow(0);
        m_pCode[a + 1] = static_cast<std::uint16_t>(p->nAddr);
        break;
    }
    case 0x10: {
        const tagLabel_DB* p = label();
        if (!p)
            return bProgramLabel;
        const int d = p->nAddr - a;
        if (d < -128 || d > 127) {
            m_strError = QStringLiteral("JMP too Long !");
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
        setLow(m_pCode[a + 1]);
        m_pCode[a + 1] = static_cast<std::uint16_t>(p->nAddr);
        break;
    }
    case 0x18: {
        const tagLabel_DB* p = label();
        if (!p)
            return bProgramLabel;
        setLow(m_pCode[a + 1] & 0xF);
        m_pCode[a + 1] = static_cast<std::uint16_t>(p->nAddr);
        break;
    }
    case 0x4A:
        setLow(m_pCode[a + 1]);
        m_pCode[a + 1] = static_cast<std::uint16_t>(line.nOp1Value & 0xFFFF);
        break;
    case 0x9B:
        setLow(static_cast<unsigned>(line.nOp2Value));
        m_pCode[a + 1] = static_cast<std::uint16_t>(line.nOp1Value & 0xFFFF);
        break;
    case 0x7E:
    case 0x7F:
    case 0xB1:
        if (rec.wOp1Kind == 128 && (line.nOp1Value == 14 || line.nOp1Value == 15)) {
            m_strError = QStringLiteral("\"MOVW \\ MOVL \\ MOVF\" don't support \"AL \\ AH \\ ACC\",please "
                                        "use \"LACCW \\ LACCL \\ LACCF\" instead.");
            return false;
        }
        break;
    default:
        break;
    }
    return true;
}

std::uint32_t fnCalcFCS(const std::uint16_t* pWords, int n) {
    std::uint32_t s = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t v = (static_cast<std::uint32_t>(i & 0xFFFF) << 16) | pWords[i];
        s = (s ^ v) + v;
    }
    return s;
}

void CZqMP::fnAppendFCS() {
    const int n = m_nCodeLength;
    const std::uint32_t s = fnCalcFCS(m_pCode.get(), n);
    m_pCode[n] = static_cast<std::uint16_t>(s & 0xFFFF);
    m_pCode[n + 1] = static_cast<std::uint16_t>(s >> 16);
    m_nCodeDirty = std::max(m_nCodeDirty, n + 2);
    m_dwFCS = s;
}
