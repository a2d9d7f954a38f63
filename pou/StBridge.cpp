#include "pou/StBridge.h"

#include "assembler/MsmText.h"
#include "foundation/CoreContext.h"
#include "foundation/UtilFunc.h"
#include "pou/ApiExpand.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/DataTypeMgr.h"
#include "model/DataType.h"
#include "qel/QelCompiler.h"

#include <QRegularExpression>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

const QString kBool = QStringLiteral("BOOL");

// A heap copy (malloc) of the UTF-8 text.
char* fnHeapText(const QByteArray& text) {
    char* p = static_cast<char*>(std::malloc(static_cast<std::size_t>(text.size()) + 1));
    if (!p)
        throw std::bad_alloc();
    std::memcpy(p, text.constData(), static_cast<std::size_t>(text.size()));
    p[text.size()] = '\0';
    return p;
}

// Replaces a heap text unless it already holds the same text: the compiler may still point at
// the old one from an earlier look-up of the same compile.
void fnSetHeapText(char*& field, const QByteArray& text) {
    if (field && text == QByteArrayView(field))
        return;
    std::free(field);
    field = fnHeapText(text);
}

void fnFreeVarTexts(var_info& v) {
    std::free(v.name);
    std::free(v.type_name);
    v.name = nullptr;
    v.type_name = nullptr;
}

void fnFreeVarArray(var_info*& array, std::int32_t count) {
    if (array)
        for (std::int32_t i = 0; i < count; ++i)
            fnFreeVarTexts(array[i]);
    std::free(array);
    array = nullptr;
}

var_info* fnNewVarArray(int count) {
    if (count <= 0)
        return nullptr;
    auto* p = static_cast<var_info*>(std::calloc(static_cast<std::size_t>(count), sizeof(var_info)));
    if (!p)
        throw std::bad_alloc();
    return p;
}

int fnParamKind(int nClass) {
    switch (nClass) {
    case CVarType::VT_VAR_INPUT:
        return 1;
    case CVarType::VT_VAR_OUTPUT:
        return 2;
    case CVarType::VT_VAR_IN_OUT:
        return 3;
    default:
        return 0;
    }
}

// A variable's own record, owned by its table row.
class CStVarRecord : public CVarCompilerRecord {
public:
    CStVarRecord() { std::memset(&info, 0, sizeof(info)); }
    ~CStVarRecord() override { fnFreeVarTexts(info); }
    var_info info;
    // The compile that filled the record, and the name it was asked for: a variable named again
    // in the same compile keeps its record as it is (its table does not change meanwhile).
    std::uint64_t nCompile = 0;
    QByteArray name;
};

// Counts the compiles, so that a variable record filled during one is known as current; a
// look-up outside a compile always reads the tables afresh.
std::uint64_t g_nCompileSerial = 0;
bool g_bInCompile = false;

// One compile of the bridge's compiler.
class CCompileScope {
public:
    CCompileScope() {
        ++g_nCompileSerial;
        g_bInCompile = true;
    }
    ~CCompileScope() { g_bInCompile = false; }
    CCompileScope(const CCompileScope&) = delete;
    CCompileScope& operator=(const CCompileScope&) = delete;
};

// The compiler object and the records made during one build.
struct CStBridge {
    CStBridge() { compiler.set_lookup_fptr(&fnStLookupFunction); }
    // A library item's body reaches the compiler on its stack frame, as the build lays it out.
    static QStringList fnMapOnFrame(CPOU_BASE* pItem, const QStringList& lines) {
        QStringList mapped = lines;
        if (CVariableTableBase* pTable = pItem ? pItem->fnGetVarTable() : nullptr)
            fnMapApiFrame(mapped, *pTable);
        return mapped;
    }
    ~CStBridge() { fnClearRecords(); }
    void fnClearRecords() {
        for (var_info* p : members) {
            fnFreeVarTexts(*p);
            std::free(p);
        }
        members.clear();
        for (func_info* p : objFuns) {
            fnStFreeFuncInfo(*p);
            std::free(p);
        }
        objFuns.clear();
    }
    QelCompiler compiler;
    StApiFrameMapper frameMapper = &CStBridge::fnMapOnFrame;
    std::vector<var_info*> members;
    std::vector<func_info*> objFuns;
};

CStBridge& fnBridge() {
    std::shared_ptr<void>& slot = fnGetCoreContext().pStBridge;
    if (!slot)
        slot = std::make_shared<CStBridge>();
    return *static_cast<CStBridge*>(slot.get());
}

void fnOutput(const QString& line) {
    if (IZqMPOutput* pOut = fnGetZqMPOutput())
        pOut->fnAddLine(line, false);
}

void fnCopyTables(CPOU_BASE* pPou, QelCompiler& c) {
    CPouStState* pState = fnStStateOf(pPou);
    c.take_line_tables(pState->st2msm, pState->msm2st);
}

// The lines joined with "\n" as UTF-8, with room for the terminator the compiler adds.
std::string fnStSourceText(const QStringList& lines) {
    std::size_t size = 2;
    for (const QString& line : lines)
        size += static_cast<std::size_t>(line.size()) + 1;
    std::string out;
    out.reserve(size);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += '\n';
        const QString& line = lines[i];
        const QChar* p = line.constData();
        bool bAscii = true;
        for (qsizetype k = 0, n = line.size(); k < n && bAscii; ++k)
            bAscii = p[k].unicode() < 0x80;
        if (bAscii) {
            for (qsizetype k = 0, n = line.size(); k < n; ++k)
                out += static_cast<char>(p[k].unicode());
        } else {
            const QByteArray utf8 = line.toUtf8();
            out.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        }
    }
    return out;
}

// The compiler's IL text handed over to the POU as its MSM text, kept as it is: no copy, no
// line a string.
void fnTakeIlText(CPOU_BASE* pPou, QelCompiler& c) {
    CPouLines::stUtf8Text text;
    char* il = c.take_il(&text.nSize);
    text.pData = std::shared_ptr<const char>(il ? il : static_cast<char*>(std::calloc(1, 1)),
                                             [](const char* p) { std::free(const_cast<char*>(p)); });
    if (!text.pData)
        throw std::bad_alloc();
    pPou->fnSetMsmUtf8Text(std::move(text));
}

// One routine of the chain of used-API compiles: the POU and the name it was called by.
struct stStCall {
    CPOU_BASE* pPou;
    QString strName;
};

bool fnIsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the text may call a routine by its library, "LIB:API(" with blanks or tabs allowed
// around the parts: a name character, ":", a name, "(". Comments and strings are not told apart
// here, so a text that passes still has the compiler's scan; one that does not (most bodies,
// whose only ":" are those of ":=" and of case labels) is spared that whole pass.
bool fnMayHoldQualifiedCall(const QByteArray& text) {
    const char* const begin = text.constData();
    const char* const end = begin + text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (const char* p = begin;
         (p = static_cast<const char*>(std::memchr(p, ':', static_cast<size_t>(end - p)))); ++p) {
        const char* b = p;
        while (b > begin && blank(b[-1]))
            --b;
        if (b == begin || !fnIsNameChar(b[-1]))
            continue;
        const char* q = p + 1;
        while (q < end && blank(*q))
            ++q;
        if (q == end || !fnIsNameChar(*q) || (*q >= '0' && *q <= '9'))
            continue;
        while (q < end && fnIsNameChar(*q))
            ++q;
        while (q < end && blank(*q))
            ++q;
        if (q < end && *q == '(')
            return true;
    }
    return false;
}

// The library-qualified calls of a text: "LIB:API(" entries of the compiler's used-function list.
// Every name counts, one character or more on each side of the ":".
QStringList fnQualifiedCalls(QelCompiler& c, const QByteArray& text) {
    QStringList names;
    if (!fnMayHoldQualifiedCall(text))
        return names;
    const int len = c.parse_used_function(text.constData());
    if (len <= 0)
        return names;
    QByteArray buffer(len + 1, '\0');
    c.get_used_function(buffer.data());
    const QString list = QString::fromUtf8(buffer.constData());
    static const QRegularExpression re(QStringLiteral("[a-zA-Z_][a-zA-Z0-9_]*(:[a-zA-Z_][a-zA-Z0-9_]*)?[(]"));
    for (QRegularExpressionMatchIterator it = re.globalMatch(list); it.hasNext();) {
        const QString name = it.next().captured(0).chopped(1);
        if (name.contains(QLatin1Char(':')))
            names.append(name);
    }
    return names;
}

// pText: the POU's text as UTF-8 when the caller has it already.
bool fnCompileUsed(CPOU_BASE* pPou, std::vector<stStCall>& chain, const QByteArray* pText = nullptr) {
    if (pPou->fnIsCompiled())
        return true;
    CStBridge& b = fnBridge();
    const QStringList calls =
        fnQualifiedCalls(b.compiler, pText ? *pText : fnStringArrayToUtf8(pPou->fnGetStLines()));
    for (const QString& callName : calls) {
        const qsizetype colon = callName.indexOf(QLatin1Char(':'));
        CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
        CPOU_BASE* pItem = pMgr->fnFindApi(callName.left(colon), callName.mid(colon + 1));
        if (!pItem) {
            fnOutput(QStringLiteral("api ('") + callName + QStringLiteral("') not exist!"));
            return false;
        }
        // The compiled code calls the routine's block ("CALL $API:lib:api"), which the build
        // writes for the APIs of its used-API list only.
        pMgr->fnAddUsedApi(callName.left(colon), callName.mid(colon + 1));
        if (pItem != pPou) {
            // Routines that call each other would be pre-compiled without end.
            for (std::size_t i = 0; i < chain.size(); ++i) {
                if (chain[i].pPou != pItem)
                    continue;
                QStringList cycle;
                for (std::size_t k = i; k < chain.size(); ++k)
                    cycle.append(chain[k].strName);
                cycle.append(callName);
                fnOutput(QStringLiteral("api call cycle: ") + cycle.join(QStringLiteral(" -> ")));
                return false;
            }
            chain.push_back(stStCall{pItem, callName});
            const bool ok = fnCompileUsed(pItem, chain);
            chain.pop_back();
            if (!ok)
                return false;
        }
        if (pItem->fnGetSubLang() == CPOU_BASE::LANG_ST && !pItem->fnIsCompiled()) {
            const QByteArray name = fnUnicodeToUtf8(callName);
            b.compiler.set_pou(pItem, name.constData(), true);
            bool compiled = false;
            {
                const CCompileScope compiling;
                compiled = b.compiler.compile_owned(fnStSourceText(pItem->fnGetStLines()), fnGetStOptimize());
            }
            if (!compiled) {
                const char* error = b.compiler.get_error();
                const QString message = error ? fnUtf8ToUnicode(QByteArray(error)) : QString();
                fnOutput(callName +
                         (message.trimmed().isEmpty() ? QStringLiteral(" compile error!") : message));
                return false;
            }
            fnTakeIlText(pItem, b.compiler);
            pItem->fnSetCompiled(true);
            fnCopyTables(pItem, b.compiler);
        } else {
            pItem->fnSetCompiled(true);
        }
    }
    return true;
}

} // namespace

// --- settings and state ------------------------------------------------------------------------

void fnSetStApiFrameMapper(StApiFrameMapper mapper) {
    fnBridge().frameMapper = std::move(mapper);
}

int fnGetStOptimize() {
    return fnGetCoreContext().nStOptimize;
}

void fnSetStOptimize(int opt) {
    fnGetCoreContext().nStOptimize = opt > 0 ? 1 : 0;
}

CPouStState::~CPouStState() {
    if (pFuncInfo) {
        fnStFreeFuncInfo(*pFuncInfo);
        std::free(pFuncInfo);
    }
}

CPouStState* fnStStateOf(CPOU_BASE* pPou) {
    if (!pPou)
        return nullptr;
    auto* p = dynamic_cast<CPouStState*>(pPou->fnGetCompileData());
    if (!p) {
        auto fresh = std::make_unique<CPouStState>();
        p = fresh.get();
        pPou->fnSetCompileData(std::move(fresh));
    }
    return p;
}

void fnStFreeFuncInfo(func_info& info) {
    std::free(info.text);
    info.text = nullptr;
    fnFreeVarArray(info.inputs, info.input_count);
    fnFreeVarArray(info.outputs, info.output_count);
    fnFreeVarArray(info.in_outs, info.in_out_count);
    fnFreeVarArray(info.vars, info.var_count);
    info.input_count = info.output_count = info.in_out_count = info.var_count = 0;
}

void fnStResetShared() {
    CStBridge& b = fnBridge();
    b.compiler.clear_shared();
    // The joined text of the last compile goes too, so that a build without Structured Text
    // does not take the previous build's routines.
    b.compiler.dispose();
    b.fnClearRecords();
}

const char* fnStGetSharedText() {
    const char* p = fnBridge().compiler.get_shared();
    return p ? p : "";
}

// --- variables ---------------------------------------------------------------------------------

int fnStGetTypeCode(const QString& type) {
    if (type == QLatin1String("INT"))
        return 1;
    if (type == QLatin1String("DINT"))
        return 2;
    if (type == kBool)
        return 0;
    if (type == QLatin1String("REAL48"))
        return 3;
    return 4;
}

void fnStGetVarTypeInfo(const CVariableTableBase::Var_UserDB* pVar, var_info& info) {
    CDataType_Mgr::stFnGetInstance(); // the user data types answer fnIsClassType
    QString t;
    if (pVar->nClass == CVarType::VT_VAR_IN_OUT && pVar->strPtrType != kBool) {
        // The parameter holds the address of what it refers to.
        info.is_array = 1;
        info.dim = 0;
        info.size = 1;
        t = pVar->strPtrType;
    } else {
        info.dim = fnGetBracketNumber(pVar->strType);
        info.size = fnGetTypeSizeInWords(pVar->strType);
        info.is_array = info.dim != 0 ? 1 : 0;
        t = pVar->bApiBool ? kBool : info.is_array ? fnGetBaseType(pVar->strType) : pVar->strType;
    }
    const int code = fnStGetTypeCode(t);
    info.data_type = code;
    if (code == 4) {
        fnSetHeapText(info.type_name, fnUnicodeToUtf8(pVar->strType));
        if (fnIsClassType(pVar->strType)) {
            info.data_type = 7;
        } else {
            info.size = CDataType_Mgr::stFnGetInstance()->fnGetTypeSize(fnGetBaseType(t));
        }
    } else {
        std::free(info.type_name);
        info.type_name = nullptr;
    }
}

void fnStFillVarInfo(CVariableTableBase::Var_UserDB* pVar, const char* name, var_info& info) {
    info.member_offset = 0;
    fnStGetVarTypeInfo(pVar, info);
    QByteArray text;
    switch (info.data_type) {
    case 0:
    case 7:
        text = fnUnicodeToUtf8(pVar->strAddress);
        break;
    case 4:
        text = fnUnicodeToUtf8(pVar->strType);
        break;
    default:
        text = QByteArray(name);
        break;
    }
    fnSetHeapText(info.name, text);
    info.param_kind = fnParamKind(pVar->nClass);
}

bool fnStFindVarInTable(const CVariableTableBase* pTable, const char* name, var_info** out) {
    if (!pTable || !name)
        return false;
    // A plain name (most look-ups) needs no splitting into members.
    const bool plain = std::strchr(name, '.') == nullptr;
    const QStringList parts =
        plain ? QStringList() : fnUtf8ToUnicode(QByteArray(name)).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (!plain && parts.isEmpty())
        return false;
    CVariableTableBase::Var_UserDB* pVar =
        pTable->fnFindVarExact(plain ? QString::fromUtf8(name) : parts.first());
    if (!pVar)
        return false;
    if (plain || parts.size() == 1) {
        auto* pRecord = dynamic_cast<CStVarRecord*>(pVar->pCompilerRecord.get());
        if (!pRecord) {
            auto fresh = std::make_unique<CStVarRecord>();
            pRecord = fresh.get();
            pVar->pCompilerRecord = std::move(fresh);
        }
        if (!g_bInCompile || pRecord->nCompile != g_nCompileSerial || pRecord->name != name) {
            fnStFillVarInfo(pVar, name, pRecord->info);
            pRecord->nCompile = g_nCompileSerial;
            pRecord->name = name;
        }
        *out = &pRecord->info;
        return true;
    }

    // A member: a record of its own until the next build.
    var_info m;
    std::memset(&m, 0, sizeof(m));
    m.param_kind = fnParamKind(pVar->nClass);
    if (fnIsClassType(pVar->strType)) {
        const CClass* pClass = CClassMgr::stFnGetInstance()->fnFindClass(pVar->strType);
        const CClassAttr* pAttr = pClass ? pClass->fnFindAttr(parts.at(1)) : nullptr;
        if (!pAttr)
            return false;
        m.data_type = fnStGetTypeCode(pAttr->DATA_TYPE);
        m.size = fnGetTypeSizeInWords(pAttr->DATA_TYPE);
    } else {
        const QString path = parts.mid(1).join(QLatin1Char('.'));
        QString memberType;
        const int offset = CDataType_Mgr::stFnGetInstance()->fnGetMemberOffset(fnGetBaseType(pVar->strType),
                                                                               path, memberType);
        if (memberType.isEmpty())
            return false; // no such member: the compiler reports the name
        m.member_offset = offset;
        m.dim = fnGetBracketNumber(memberType);
        m.size = fnGetTypeSizeInWords(memberType);
        m.is_array = 1;
        const QString element = fnGetBaseType(memberType);
        m.data_type = fnStGetTypeCode(element);
        if (m.data_type == 4) {
            m.size = CDataType_Mgr::stFnGetInstance()->fnGetTypeSize(element);
            m.type_name = fnHeapText(fnUnicodeToUtf8(pVar->strType));
        }
    }
    auto* pMember = static_cast<var_info*>(std::malloc(sizeof(var_info)));
    if (!pMember) {
        std::free(m.type_name);
        throw std::bad_alloc();
    }
    *pMember = m;
    pMember->name = fnHeapText(QByteArray(name));
    fnBridge().members.push_back(pMember);
    *out = pMember;
    return true;
}

bool fnStLookupVariable(void* pou, char* name, var_info** out) {
    auto* pPou = static_cast<CPOU_BASE*>(pou);
    if (!pPou || !out || !name)
        return false;
    // A body names the same variables over and over: within one compile of one POU a name found
    // once is answered from here (the tables do not change during a compile).
    static struct {
        std::uint64_t nCompile = 0;
        void* pPou = nullptr;
        std::unordered_map<std::string, std::pair<var_info*, int>> found;
    } cache;
    if (!g_bInCompile || cache.nCompile != g_nCompileSerial || cache.pPou != pou) {
        cache.found.clear();
        cache.nCompile = g_nCompileSerial;
        cache.pPou = pou;
    }
    if (const auto it = cache.found.find(name); g_bInCompile && it != cache.found.end()) {
        *out = it->second.first;
        (*out)->scope = it->second.second;
        return true;
    }
    int scope = -1;
    if (fnStFindVarInTable(pPou->fnGetVarTable(), name, out)) {
        scope = 0;
    } else {
        IPouDevice* pDevice = pPou->fnGetDevice();
        if (pDevice && fnStFindVarInTable(pDevice->fnGetGlobalVarTable(), name, out))
            scope = 1;
    }
    if (scope < 0)
        return false;
    (*out)->scope = scope;
    // A member's record is made afresh for each look-up; only whole variables are kept.
    if (g_bInCompile && !std::strchr(name, '.'))
        cache.found.emplace(name, std::make_pair(*out, scope));
    return true;
}

CVariableTableBase::Var_UserDB* fnFindPouOrGlobalVar(CPOU_BASE* pPou, const QString& name) {
    if (!pPou)
        return nullptr;
    if (CVariableTableBase* pTable = pPou->fnGetVarTable())
        if (CVariableTableBase::Var_UserDB* p = pTable->fnFindVarExact(name))
            return p;
    IPouDevice* pDevice = pPou->fnGetDevice();
    CVariableTableBase* pGlobals = pDevice ? pDevice->fnGetGlobalVarTable() : nullptr;
    return pGlobals ? pGlobals->fnFindVarExact(name) : nullptr;
}

// --- functions ---------------------------------------------------------------------------------

void fnStFillFuncParams(CPOU_BASE* pItem, func_info& info) {
    const CVariableTableBase* pTable = pItem->fnGetVarTable();
    int counts[4] = {0, 0, 0, 0}; // inputs, outputs, in-outs, locals
    auto group = [](int nClass) {
        switch (nClass) {
        case CVarType::VT_VAR_INPUT:
            return 0;
        case CVarType::VT_VAR_OUTPUT:
            return 1;
        case CVarType::VT_VAR_IN_OUT:
            return 2;
        case CVarType::VT_VAR:
            return 3;
        default:
            return -1;
        }
    };
    if (pTable)
        for (const CVariableTableBase::Var_UserDB* p : pTable->fnGetList())
            if (group(p->nClass) >= 0)
                ++counts[group(p->nClass)];
    fnFreeVarArray(info.inputs, info.input_count);
    fnFreeVarArray(info.outputs, info.output_count);
    fnFreeVarArray(info.in_outs, info.in_out_count);
    fnFreeVarArray(info.vars, info.var_count);
    info.inputs = fnNewVarArray(counts[0]);
    info.outputs = fnNewVarArray(counts[1]);
    info.in_outs = fnNewVarArray(counts[2]);
    info.vars = fnNewVarArray(counts[3]);
    info.input_count = info.output_count = info.in_out_count = info.var_count = 0;
    info.stack_words = 0;
    if (!pTable)
        return;
    static const int kKinds[4] = {1, 2, 3, 0};
    for (const CVariableTableBase::Var_UserDB* p : pTable->fnGetList()) {
        const int g = group(p->nClass);
        if (g < 0)
            continue;
        var_info* arrays[4] = {info.inputs, info.outputs, info.in_outs, info.vars};
        std::int32_t* ns[4] = {&info.input_count, &info.output_count, &info.in_out_count, &info.var_count};
        var_info& v = arrays[g][(*ns[g])++];
        v.name = fnHeapText(fnUnicodeToUtf8(p->fnGetName()));
        v.param_kind = kKinds[g];
        fnStGetVarTypeInfo(p, v);
        info.stack_words += v.size;
    }
}

char* fnStBuildApiText(CPOU_BASE* pItem) {
    const int sub = pItem->fnGetSubLang();
    if (sub != 1 && sub != CPOU_BASE::LANG_ST && sub != CPOU_BASE::LANG_MSM)
        return fnHeapText(QByteArray());
    QStringList lines;
    for (const QString& line : pItem->fnGetMsmLines())
        lines.append(fnRemoveBlockComments(line));
    if (const StApiFrameMapper& mapper = fnBridge().frameMapper)
        lines = mapper(pItem, lines);
    for (QString& line : lines) {
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            line[blank] = QLatin1Char('\t');
    }
    return fnHeapText(fnStringArrayToUtf8(lines));
}

void fnStFillObjFunParams(const CClassFun& fun, func_info& info) {
    fnFreeVarArray(info.inputs, info.input_count);
    info.inputs = fnNewVarArray(fun.params.fnGetCount());
    info.input_count = 0;
    info.stack_words = 0;
    for (const CClassFunAttr* p : fun.params) {
        var_info& v = info.inputs[info.input_count++];
        v.name = fnHeapText(fnUnicodeToUtf8(p->NAME));
        v.param_kind = 1;
        v.dim = fnGetBracketNumber(p->DATA_TYPE);
        v.is_array = v.dim != 0 ? 1 : 0;
        v.size = fnGetTypeSizeInWords(p->DATA_TYPE);
        v.data_type = fnStGetTypeCode(p->DATA_TYPE);
        info.stack_words += v.size;
    }
}

bool fnStLookupFunction(void* pou, char* name, func_info** out) {
    if (!name || !out)
        return false;
    const QString text = fnUtf8ToUnicode(QByteArray(name));
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QString api = colon >= 0 ? text.mid(colon + 1) : QString();
    if (colon < 0 && text.contains(QLatin1Char('.'))) {
        // An object function: object name "." function name.
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        CVariableTableBase::Var_UserDB* pVar =
            fnFindPouOrGlobalVar(static_cast<CPOU_BASE*>(pou), text.left(dot));
        const CClass* pClass = pVar ? CClassMgr::stFnGetInstance()->fnFindClass(pVar->strType) : nullptr;
        const CClassFun* pFun = pClass ? pClass->fnFindFun(text.mid(dot + 1)) : nullptr;
        if (!pFun)
            return false;
        auto* pInfo = static_cast<func_info*>(std::calloc(1, sizeof(func_info)));
        if (!pInfo)
            throw std::bad_alloc();
        fnBridge().objFuns.push_back(pInfo);
        pInfo->is_object_function = 1;
        pInfo->text = fnHeapText(QByteArray::number(static_cast<qint64>(pClass->ID) * 65536 + pFun->ID));
        fnStFillObjFunParams(*pFun, *pInfo);
        *out = pInfo;
        return true;
    }
    const CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    CPOU_BASE* pItem = !api.isEmpty() ? pMgr->fnFindApi(text.left(colon), api) : pMgr->fnFindBasicApi(text);
    if (!pItem)
        return false;
    CPouStState* pState = fnStStateOf(pItem);
    func_info*& pInfo = pState->pFuncInfo;
    if (!pInfo) {
        pInfo = static_cast<func_info*>(std::calloc(1, sizeof(func_info)));
        if (!pInfo)
            throw std::bad_alloc();
    }
    if (!pInfo->text || pItem->fnIsCompiled()) {
        // The name field is the compiler's: it puts its own text there during a call.
        pInfo->st_flag = pItem->fnGetSubLang() == CPOU_BASE::LANG_ST ? 1 : 0;
        fnStFillFuncParams(pItem, *pInfo);
        std::free(pInfo->text);
        pInfo->text = nullptr;
        pInfo->text = fnStBuildApiText(pItem);
    }
    // The same item may be called by its name alone (in place) and with its library.
    pInfo->is_inline = colon < 0 ? 1 : 0;
    *out = pInfo;
    return true;
}

// --- compiling -----------------------------------------------------------------------------------

bool CPOU_BASE::fnCompileUsedStApis() {
    fnBridge();
    std::vector<stStCall> chain{stStCall{this, fnGetName()}};
    return fnCompileUsed(this, chain);
}

bool CPOU_BASE::fnCompileST() {
    if (const auto& standIn = fnGetCoreContext().stCompiler)
        return standIn(*this);
    CStBridge& b = fnBridge();
    b.compiler.set_lookup_vptr(&fnStLookupVariable);
    bool ok = false;
    {
        // One UTF-8 text serves the scan for used routines and the compile; it goes before the
        // output is taken over.
        std::string text = fnStSourceText(m_stLines.fnGet());
        std::vector<stStCall> chain{stStCall{this, fnGetName()}};
        const QByteArray view = QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
        if (!fnCompileUsed(this, chain, &view))
            return false;
        b.compiler.set_pou(this, nullptr, false);
        // The previous output is not kept through the compile that replaces it.
        m_msmLines.fnClear();
        const CCompileScope compiling;
        // The compiler takes the text over, reads it without a copy and frees it once read.
        ok = b.compiler.compile_owned(std::move(text), fnGetStOptimize());
    }
    if (ok) {
        fnTakeIlText(this, b.compiler);
    } else {
        const char* error = b.compiler.get_error();
        QStringList lines =
            fnUtf8ToUnicode(QByteArray(error ? error : "")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Every failure shows at least one line, even when the compiler gave no text.
        if (lines.isEmpty())
            lines.append(QStringLiteral(" compile error!"));
        for (const QString& line : lines)
            fnOutput(fnGetName() + line);
    }
    fnCopyTables(this, b.compiler);
    return ok;
}
