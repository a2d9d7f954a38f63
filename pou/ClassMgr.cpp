/*
 * Loads the drive's object classes from six class files into a tree of classes, attributes,
 * functions, parameters and named values, answers the variable model's class questions from that
 * tree, and expands CALL_OBJ_FUN lines into call instructions. Until fnLoadClassDb succeeds, the
 * manager holds an empty list, so every look-up finds nothing. A loaded list is shared with a
 * small per-folder cache, so m_pClasses may point at the same list as a cached entry. fnAddUsedObj
 * records the classes a program uses, and fnCheckObjVersions later compares their versions with
 * the drive's through the command set.
 */
#include "pou/ClassMgr.h"

#include "assembler/MsmText.h"
#include "foundation/CoreContext.h"
#include "foundation/CsvReader.h"
#include "foundation/MsgException.h"
#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"
#include "link/DriveCmdSet.h"
#include "pou/PouBase.h"
#include "model/VariableTable.h"

#include <algorithm>
#include <memory>

namespace {
// Keeps only what follows the first " OF " and trims it, so "ARRAY[1..2] OF AXIS" finds " OF " at
// 11 and gives "AXIS"; text without " OF " is only trimmed.
QString fnReduceTypeText(const QString& typeText) {
    const qsizetype at = typeText.indexOf(QLatin1String(" OF "));
    return (at >= 0 ? typeText.mid(at + 4) : typeText).trimmed();
}

// One class file and the cells of a row; a cell that is missing, or an integer that is not
// there, fails the row.
class CClassFile {
public:
    // The table is read from folder + '/' + the file name, and the file name is kept to prefix
    // error messages.
    CClassFile(const QString& folder, const char* name)
        : m_name(QString::fromLatin1(name)), m_table(folder + QLatin1Char('/') + m_name) {}
    int fnRows() const { return m_table.fnGetRowCount(); }
    bool fnText(int row, const char* column, QString& out) {
        if (m_table.fnGetText(row, QString::fromLatin1(column), out) < 0)
            return fnFail(row, column);
        return true;
    }
    // A cell holding -1 is refused like a missing one, so no parsed ID or KEY is ever -1.
    bool fnInt(int row, const char* column, int& out) {
        if (m_table.fnGetInt(row, QString::fromLatin1(column), out) < 0 || out == -1)
            return fnFail(row, column);
        return true;
    }
    // The REF_ID of a row; -1 when it has none (such a row belongs to no object).
    int fnRef(int row) const {
        int v = -1;
        return m_table.fnGetInt(row, QStringLiteral("REF_ID"), v) < 0 ? -1 : v;
    }
    QString m_strError;

private:
    // Rows are counted from 1 in the message; a later failure overwrites the earlier text.
    bool fnFail(int row, const char* column) {
        m_strError = QStringLiteral("%1, row %2: no value in column %3")
                         .arg(m_name)
                         .arg(row + 1)
                         .arg(QString::fromLatin1(column));
        return false;
    }
    QString m_name;
    CWideCsvTable m_table;
};

// Stack words a parameter of this data type takes in the call frame: INT 1, DINT 2, REAL48 3, any
// other type 0.
int fnTypeWords(const QString& dataType) {
    if (dataType == QLatin1String("INT"))
        return 1;
    if (dataType == QLatin1String("DINT"))
        return 2;
    if (dataType == QLatin1String("REAL48"))
        return 3;
    return 0;
}
} // namespace

// Linear search, exact case-sensitive compare; the first match wins, nullptr when none.
CClassFunAttrExt* CClassFunAttr::fnFindExt(const QString& name) const {
    for (CClassFunAttrExt* p : exts)
        if (p->NAME == name)
            return p;
    return nullptr;
}

CClassAttr* CClass::fnFindAttr(const QString& name) const {
    for (CClassAttr* p : attrs)
        if (p->NAME == name)
            return p;
    return nullptr;
}

CClassFun* CClass::fnFindFun(const QString& name) const {
    for (CClassFun* p : funs)
        if (p->NAME == name)
            return p;
    return nullptr;
}

// Unregisters only when the registered class-info provider is this manager, so a provider
// registered by something else stays in place.
CClassMgr::~CClassMgr() {
    if (fnGetObjectClassInfo() == this)
        fnSetObjectClassInfo(nullptr);
}

// Created lazily inside the core context's type-erased pointer; the cast back is valid because
// only a CClassMgr is stored there.
CClassMgr* CClassMgr::stFnGetInstance() {
    std::shared_ptr<void>& p = fnGetCoreContext().pClassMgr;
    if (!p) {
        auto pMgr = std::make_shared<CClassMgr>();
        // The variable model asks the manager from now on, unless something else (a test's
        // stand-in) answers already.
        if (!fnGetObjectClassInfo())
            fnSetObjectClassInfo(pMgr.get());
        p = pMgr;
    }
    return static_cast<CClassMgr*>(p.get());
}

bool CClassMgr::fnLoadClassDb(const QString& folder) {
    // Each device of a project loads its model's classes: the files of a folder loaded before,
    // unchanged, would give the classes that were made of them.
    static const char* const kFiles[] = {
        "Class.csv",          "Class_ATTR.csv",         "Class_FUN.csv",
        "Class_FUN_ATTR.csv", "Class_FUN_ATTR_EXT.csv", "Class_FUN_ATTR_RIST.csv"};
    // Each stamp records the file's state (including whether it exists) so a later call can tell
    // whether the folder changed.
    std::vector<stFileStamp> stamps;
    for (const char* file : kFiles)
        stamps.push_back(fnFileStamp(folder + u'/' + QLatin1String(file)));
    m_strLoadError.clear();
    // Cache hit: the same list object is shared again, not copied or reparsed.
    for (const stLoadedFolder& f : m_loaded)
        if (f.strFolder == folder && f.stamps == stamps) {
            m_pClasses = f.pClasses;
            return true;
        }
    // A folder whose files changed gives new classes; its old ones go.
    m_loaded.erase(std::remove_if(m_loaded.begin(), m_loaded.end(),
                                  [&](const stLoadedFolder& f) { return f.strFolder == folder; }),
                   m_loaded.end());
    // A fresh list is made so a list still held by a cache entry or by earlier callers is never
    // changed; it replaces m_pClasses before parsing, so a failed load leaves the classes parsed
    // before the bad row.
    m_pClasses = std::make_shared<CGenericList<CClass>>(true);
    CGenericList<CClass>& classes = *m_pClasses;
    CClassFile cls(folder, kFiles[0]);
    CClassFile attr(folder, kFiles[1]);
    CClassFile fun(folder, kFiles[2]);
    CClassFile par(folder, kFiles[3]);
    CClassFile ext(folder, kFiles[4]);
    CClassFile rist(folder, kFiles[5]);

    // The error comes from the file whose row failed; returning here also skips caching, and the
    // folder's old cache entry has already been erased.
    auto fail = [&](const CClassFile& f) {
        m_strLoadError = f.m_strError;
        return false;
    };
    // Rows are joined by REF_ID: attributes and functions to the class ID, parameters to the
    // function KEY, named values to the parameter KEY, RIST values to the named value's KEY. Each
    // child file is scanned whole for every parent.
    for (int r = 0; r < cls.fnRows(); ++r) {
        auto pClass = std::make_unique<CClass>();
        if (!cls.fnInt(r, "ID", pClass->ID) || !cls.fnText(r, "NAME", pClass->NAME) ||
            !cls.fnInt(r, "SIZE", pClass->SIZE) || !cls.fnInt(r, "VERSION", pClass->VERSION))
            return fail(cls);
        // A row without REF_ID gives -1, which never equals an ID, because fnInt refuses -1.
        for (int a = 0; a < attr.fnRows(); ++a) {
            if (attr.fnRef(a) != pClass->ID)
                continue;
            auto p = std::make_unique<CClassAttr>();
            if (!attr.fnText(a, "NAME", p->NAME) || !attr.fnInt(a, "OFFSET", p->OFFSET) ||
                !attr.fnText(a, "DATA_TYPE", p->DATA_TYPE) || !attr.fnInt(a, "ATTR", p->ATTR) ||
                !attr.fnText(a, "CMT", p->CMT))
                return fail(attr);
            // Released only after every cell read, so a failed row's object is freed by its
            // unique_ptr.
            pClass->attrs.fnAddTail(p.release());
        }
        for (int f = 0; f < fun.fnRows(); ++f) {
            if (fun.fnRef(f) != pClass->ID)
                continue;
            auto pFun = std::make_unique<CClassFun>();
            // The function's KEY is not stored; it serves only to find its parameters.
            int funKey = 0;
            if (!fun.fnText(f, "NAME", pFun->NAME) || !fun.fnText(f, "CMT", pFun->CMT) ||
                !fun.fnInt(f, "ID", pFun->ID) || !fun.fnInt(f, "KEY", funKey))
                return fail(fun);
            for (int p = 0; p < par.fnRows(); ++p) {
                if (par.fnRef(p) != funKey)
                    continue;
                auto pPar = std::make_unique<CClassFunAttr>();
                if (!par.fnText(p, "NAME", pPar->NAME) || !par.fnText(p, "DATA_TYPE", pPar->DATA_TYPE) ||
                    !par.fnText(p, "TYPE", pPar->TYPE) || !par.fnInt(p, "KEY", pPar->KEY))
                    return fail(par);
                for (int e = 0; e < ext.fnRows(); ++e) {
                    if (ext.fnRef(e) != pPar->KEY)
                        continue;
                    auto pExt = std::make_unique<CClassFunAttrExt>();
                    if (!ext.fnText(e, "NAME", pExt->NAME) || !ext.fnInt(e, "VALUE", pExt->VALUE) ||
                        !ext.fnInt(e, "KEY", pExt->KEY))
                        return fail(ext);
                    for (int x = 0; x < rist.fnRows(); ++x) {
                        if (rist.fnRef(x) != pExt->KEY)
                            continue;
                        int v = 0;
                        if (!rist.fnInt(x, "RIST", v))
                            return fail(rist);
                        pExt->RIST.push_back(v);
                    }
                    pPar->exts.fnAddTail(pExt.release());
                }
                pFun->params.fnAddTail(pPar.release());
            }
            pClass->funs.fnAddTail(pFun.release());
        }
        classes.fnAddTail(pClass.release());
    }
    // Only files that all stood (a missing one reads as no rows) are worth remembering.
    if (std::all_of(stamps.begin(), stamps.end(), [](const stFileStamp& st) { return st.bExists; })) {
        // At most four folders are kept; when full, the oldest entry is dropped before the new one
        // is added.
        constexpr std::size_t kKeptFolders = 4;
        if (m_loaded.size() == kKeptFolders)
            m_loaded.erase(m_loaded.begin());
        m_loaded.push_back({folder, std::move(stamps), m_pClasses});
    }
    return true;
}

// The type text is reduced first, so "ARRAY[0..3] OF AXIS" finds class "AXIS"; names compare
// exactly.
CClass* CClassMgr::fnFindClass(const QString& typeText) const {
    const QString name = fnReduceTypeText(typeText);
    for (CClass* p : *m_pClasses)
        if (p->NAME == name)
            return p;
    return nullptr;
}

CClass* CClassMgr::fnFindClassById(int id) const {
    for (CClass* p : *m_pClasses)
        if (p->ID == id)
            return p;
    return nullptr;
}

CClassFun* CClassMgr::fnFindClassFun(const QString& className, const QString& funName) const {
    const CClass* pClass = fnFindClass(className);
    return pClass ? pClass->fnFindFun(funName) : nullptr;
}

// info is reset before filling so nothing from an earlier answer remains in it.
bool CClassMgr::fnGetClassInfo(const QString& typeText, stClassInfo& info) const {
    const CClass* p = fnFindClass(typeText);
    if (!p)
        return false;
    info = stClassInfo();
    info.nId = p->ID;
    info.nSize = p->SIZE;
    info.nVersion = p->VERSION;
    info.nFunCount = p->funs.fnGetCount();
    info.strName = p->NAME;
    for (const CClassAttr* a : p->attrs)
        info.attrs.append({a->NAME, a->OFFSET, a->DATA_TYPE, a->ATTR});
    return true;
}

int CClassMgr::fnGetAttrCount(const QString& typeText) const {
    const CClass* p = fnFindClass(typeText);
    return p ? p->attrs.fnGetCount() : 0;
}

int CClassMgr::fnGetClassSize(const QString& typeText) const {
    const CClass* p = fnFindClass(typeText);
    return p ? p->SIZE : 0;
}

// Every type gets "0" as initial value; the argument is not looked at.
QString CClassMgr::fnGetInitValue(const QString& /*typeText*/) const {
    return QStringLiteral("0");
}

// An ID already listed is ignored, so the first version recorded for a class is the one checked.
void CClassMgr::fnAddUsedObj(int nId, int nVersion) {
    for (const tagUsedObj* p : m_used)
        if (p->nId == nId)
            return;
    m_used.fnAddTail(new tagUsedObj{nId, nVersion});
}

bool CClassMgr::fnCheckObjVersions(QString& message) {
    // The generic message is set first and stays when no class-specific one replaces it.
    message = fnUiString(62699, "Object version is not matched!");
    CDriveCmdSet* pCmd = fnGetCmdSet();
    // Without a command set the check fails only when there is something to check; an empty list
    // returns true.
    if (!pCmd && !m_used.fnIsEmpty())
        return false;
    for (const tagUsedObj* p : m_used) {
        int version = 0;
        try {
            // A failed drive read ends the check with the generic message.
            version = pCmd->fnReadObjectVersion(p->nId);
        } catch (const CMsgException&) {
            return false;
        }
        // The drive answers 0 for a class it lacks; any other version than the one the program
        // was built for does not match either.
        if (version == 0 || version != p->nVersion) {
            // The class name is used only when the ID is known to the loaded classes.
            if (const CClass* pClass = fnFindClassById(p->nId))
                message = fnUiString(62625, "%1' version is not matched!").arg(pClass->NAME);
            return false;
        }
    }
    return true;
}

// --- object-function calls ---------------------------------------------------------------------

bool fnExpandCallObjFun(const QString& line, QStringList& out, CPOU_BASE* pPou) {
    // The line is put in out first, so every false return leaves it as the only output.
    out.clear();
    out.append(line);
    if (!fnIsMsmLineOfInst(line, QStringLiteral("CALL_OBJ_FUN")))
        return false;
    // The instruction field is CALL_OBJ_FUN: the call follows it.
    const QString keyword = QStringLiteral("CALL_OBJ_FUN");
    // Example: " CALL_OBJ_FUN @AX1:MOVE(100,FAST)" gives rest "@AX1:MOVE(100,FAST)", object "AX1"
    // after the '@' is removed, and call "MOVE(100,FAST)".
    const QString rest = line.mid(line.indexOf(keyword) + keyword.size()).trimmed();
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    QString object = rest.left(colon);
    if (object.startsWith(QLatin1Char('@')))
        object.remove(0, 1);
    const QString call = rest.mid(colon + 1).trimmed();
    const qsizetype paren = call.indexOf(QLatin1Char('('));
    if (paren < 0 || !call.endsWith(QLatin1Char(')')))
        return false;
    const QString funName = call.left(paren).trimmed();
    // Drops the parentheses: for "MOVE(1,2)", size 9 and paren 4 give mid(5, 3) = "1,2".
    const QString argText = call.mid(paren + 1, call.size() - paren - 2);

    // The variable is looked up in the POU's own table first, then in its device's global table.
    const CVariableTableBase* pLocal = pPou ? pPou->fnGetVarTable() : nullptr;
    const CVariableTableBase* pGlobal =
        (pPou && pPou->fnGetDevice()) ? pPou->fnGetDevice()->fnGetGlobalVarTable() : nullptr;
    const CVariableTableBase::Var_UserDB* pVar = pLocal ? pLocal->fnFindVarExact(object) : nullptr;
    if (!pVar && pGlobal)
        pVar = pGlobal->fnFindVarExact(object);
    if (!pVar)
        return false;
    const CClassFun* pFun =
        CClassMgr::stFnGetInstance()->fnFindClassFun(fnGetBaseType(pVar->strType), funName);
    if (!pFun)
        return false;

    std::vector<const CClassFunAttr*> ins, outs, inOuts;
    int frame = 0;
    for (const CClassFunAttr* p : pFun->params) {
        if (p->TYPE == QLatin1String("VAR_IN"))
            ins.push_back(p);
        else if (p->TYPE == QLatin1String("VAR_OUT"))
            outs.push_back(p);
        else if (p->TYPE == QLatin1String("VAR_IN_OUT"))
            inOuts.push_back(p);
        // Each parameter adds to the frame: one word for VAR_IN_OUT, else its type's words; e.g.
        // an INT in, a DINT out and one in-out give 1+2+1 = 4. Parameters of another TYPE still
        // add their words but get no argument.
        frame += p->TYPE == QLatin1String("VAR_IN_OUT") ? 1 : fnTypeWords(p->DATA_TYPE);
    }
    const size_t nIn = ins.size();
    const size_t nOut = outs.size();

    // Arguments keep their numbers when an empty one is dropped; a named value of the parameter
    // an argument addresses stands for its number.
    QStringList inArgs, outArgs, inOutArgs;
    // The split drops parts with nothing between commas, so "1,,X" gives two parts; a part of only
    // spaces, as in "1, ,X", is kept, counted by k and then skipped.
    const QStringList parts = argText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    size_t k = 0;
    for (const QString& part : parts) {
        ++k;
        QString arg = part.trimmed();
        if (arg.isEmpty())
            continue;
        // The named-value look-up uses the position k, while the value itself goes to the next
        // free slot by count: first the inputs, then the outputs, then the in-outs.
        const CClassFunAttr* pPar = nullptr;
        if (k <= nIn)
            pPar = ins[k - 1];
        else if (k <= nIn + nOut)
            pPar = outs[k - nIn - 1];
        else if (k - nIn - nOut <= inOuts.size())
            pPar = inOuts[k - nIn - nOut - 1];
        // A named value matches without regard to case and is replaced by its number, e.g. "fast"
        // with VALUE 2 becomes "2".
        if (pPar)
            for (const CClassFunAttrExt* e : pPar->exts)
                if (e->NAME.compare(arg, Qt::CaseInsensitive) == 0) {
                    arg = QString::number(e->VALUE);
                    break;
                }
        if (static_cast<size_t>(inArgs.size()) < nIn)
            inArgs.append(arg);
        else if (static_cast<size_t>(outArgs.size()) < nOut)
            outArgs.append(arg);
        else
            inOutArgs.append(arg);
    }

    // The object is looked up again in the same order; its address is needed for OBJ_CALL, and a
    // variable without one ends the expansion.
    const QString* pAddress = nullptr;
    const CVariableTableBase::Var_UserDB* pAddrVar = pLocal ? pLocal->fnFindVarExact(object) : nullptr;
    if (!pAddrVar && pGlobal)
        pAddrVar = pGlobal->fnFindVarExact(object);
    if (pAddrVar)
        pAddress = &pAddrVar->strAddress;
    if (!pAddress || pAddress->isEmpty())
        return false;
    const CClass* pClass = CClassMgr::stFnGetInstance()->fnFindClass(fnGetBaseType(pVar->strType));

    // From here the output replaces the original line.
    out.clear();
    if (frame > 0)
        out.append(QStringLiteral(" STK_GET %1").arg(frame));
    out.append(QStringLiteral(" PARA_B 0"));
    qsizetype next = 0;
    // Inputs are paired with arguments in parameter order; a type other than INT, DINT or REAL48
    // emits no line but still uses its argument.
    for (const CClassFunAttr* p : ins) {
        if (next >= inArgs.size())
            break;
        const QString& arg = inArgs[next++];
        const QString type = fnGetBaseType(p->DATA_TYPE);
        if (type == QLatin1String("INT"))
            out.append(QStringLiteral(" ARG_INW ") + arg);
        else if (type == QLatin1String("DINT"))
            out.append(QStringLiteral(" ARG_INL ") + arg);
        else if (type == QLatin1String("REAL48"))
            out.append(QStringLiteral(" ARG_INF ") + arg);
    }
    // In-out arguments go as "#" plus the argument, each with ARG_INW.
    for (qsizetype i = 0; i < static_cast<qsizetype>(inOuts.size()) && i < inOutArgs.size(); ++i)
        out.append(QStringLiteral(" ARG_INW #") + inOutArgs[i]);
    // The second operand packs the class ID into the upper 16 bits: class 3, function 5 gives
    // 3*65536+5 = 196613.
    out.append(QStringLiteral(" OBJ_CALL  %1,%2").arg(*pAddress).arg(pClass->ID * 65536 + pFun->ID));
    next = 0;
    // Outputs are taken after the call, in parameter order, with the same type rule as the inputs.
    for (const CClassFunAttr* p : outs) {
        if (next >= outArgs.size())
            break;
        const QString& arg = outArgs[next++];
        const QString type = fnGetBaseType(p->DATA_TYPE);
        if (type == QLatin1String("INT"))
            out.append(QStringLiteral(" ARG_OUW ") + arg);
        else if (type == QLatin1String("DINT"))
            out.append(QStringLiteral(" ARG_OUL ") + arg);
        else if (type == QLatin1String("REAL48"))
            out.append(QStringLiteral(" ARG_OUF ") + arg);
    }
    // Frees exactly the words taken by STK_GET, and only when a frame was taken.
    if (frame > 0)
        out.append(QStringLiteral(" STK_FREE %1").arg(frame));
    return true;
}
