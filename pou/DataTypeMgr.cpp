/*
 * Holds the user structure types in one instance kept in the core context and works out their
 * sizes and member offsets in words. stFnGetInstance builds the instance on first request and
 * registers it as the user data type source before storing it. The destructor withdraws that
 * registration only while it still names this instance. A member's size is its element count times
 * its element words. Element words come from a base type, or else from the element's own user
 * type. fnGetMemberOffset resolves the first path segment and recurses for the rest after the dot.
 */
#include "pou/DataTypeMgr.h"

#include "foundation/CoreContext.h"
#include "foundation/UtilFunc.h"

#include <memory>

namespace {

// The caller takes the returned type; the members are appended in the order given, and a type's
// strType repeats its own name.
CDataType_Mgr::UserDataType* makeType(const QString& name,
                                      std::initializer_list<std::pair<const char*, const char*>> members) {
    auto* t = new CDataType_Mgr::UserDataType;
    t->strName = name;
    t->strType = name;
    for (const auto& [memberName, memberType] : members) {
        auto* m = new CDataType_Mgr::UserDataType;
        m->strName = QString::fromLatin1(memberName);
        m->strType = QString::fromLatin1(memberType);
        t->members.fnAddTail(m);
    }
    return t;
}
} // namespace

CDataType_Mgr* CDataType_Mgr::stFnGetInstance() {
    // The slot is type-erased; the cast at the return relies on its having been filled here with a
    // CDataType_Mgr.
    std::shared_ptr<void>& p = fnGetCoreContext().pDataTypeMgr;
    if (!p) {
        auto pMgr = std::make_shared<CDataType_Mgr>();
        fnSetUserDataTypes(pMgr.get());
        p = pMgr;
    }
    return static_cast<CDataType_Mgr*>(p.get());
}

void CDataType_Mgr::stFnResetInstance() {
    // The destructor withdraws the registration.
    fnGetCoreContext().pDataTypeMgr.reset();
}

CDataType_Mgr::CDataType_Mgr() {
    // With an INT of one word and an element count of 3 for bb, MY_CD takes 2 words and MY_AB
    // takes 1 + 3 × 2 = 7.
    m_types.fnAddTail(makeType(QStringLiteral("MY_CD"), {{"cc", "INT"}, {"dd", "INT"}}));
    m_types.fnAddTail(makeType(QStringLiteral("MY_AB"), {{"aa", "INT"}, {"bb", "ARRAY[3] OF MY_CD"}}));
}

CDataType_Mgr::~CDataType_Mgr() {
    // A manager that is no longer the registered one leaves the current registration in place.
    if (fnGetUserDataTypes() == this)
        fnSetUserDataTypes(nullptr);
}

const CDataType_Mgr::UserDataType* CDataType_Mgr::fnFindType(const QString& name) const {
    for (const UserDataType* t : m_types)
        if (t->strName == name)
            return t;
    return nullptr;
}

bool CDataType_Mgr::fnIsUserType(const QString& name) const {
    return fnFindType(name) != nullptr;
}

int CDataType_Mgr::_fnGetElementWords(const QString& elementType) const {
    // A base type with a nonzero word count wins; any other name is sized as a user type, and an
    // unknown one gives 0.
    if (const int w = fnGetBaseTypeWords(elementType))
        return w;
    return fnGetTypeSize(elementType);
}

int CDataType_Mgr::_fnGetMemberSize(const QString& typeText) const {
    return fnGetElementCount(typeText, false) * _fnGetElementWords(fnGetBaseType(typeText));
}

int CDataType_Mgr::fnGetTypeSize(const QString& name) const {
    const UserDataType* t = fnFindType(name);
    if (!t)
        return 0;
    int size = 0;
    for (const UserDataType* m : t->members)
        size += _fnGetMemberSize(m->strType);
    return size;
}

int CDataType_Mgr::fnGetMemberOffset(const QString& typeName, const QString& path,
                                     QString& memberType) const {
    const UserDataType* t = fnFindType(typeName);
    if (!t)
        return 0;
    const qsizetype dot = path.indexOf(u'.');
    const QString part = dot < 0 ? path : path.left(dot);
    const QString partName = fnGetNameWithoutIndex(part);
    const int index = fnGetIndexInBrackets(part);
    int offset = 0;
    for (const UserDataType* m : t->members) {
        const int count = fnGetElementCount(m->strType, false);
        // A member with a different name, or with an index outside [0, count), adds its whole size
        // and the walk goes on, so a bad index behaves like an unknown name.
        if (m->strName != partName || index < 0 || index >= count) {
            offset += _fnGetMemberSize(m->strType);
            continue;
        }
        memberType = m->strType;
        const QString elementType = fnGetBaseType(m->strType);
        // For "bb[2].cc" in MY_AB this adds aa's size and then 2 × the size of MY_CD. The
        // recursion then finds cc and overwrites memberType with cc's type.
        offset += index * _fnGetElementWords(elementType);
        if (dot < 0)
            return offset;
        return offset + fnGetMemberOffset(elementType, path.mid(dot + 1), memberType);
    }
    // No member matched, so the result is the summed size of all members.
    return offset;
}
