#pragma once

#include "foundation/GenericList.h"
#include "model/DataType.h"

#include <QString>

// The user data types: named structures of typed members. The manager holds only its two
// built-in types; nothing adds, removes, loads or saves types. Creating it makes it the source
// of user data types for the variable model.
class CDataType_Mgr : public IUserDataTypes {
public:
    // One type of the manager, or one member of a type.
    struct UserDataType {
        QString strName;
        QString strType; // a type's own name; a member's declared type
        CGenericList<UserDataType> members{true};
    };

    static CDataType_Mgr* stFnGetInstance();
    // Drops the instance (and its registration); the next request builds it afresh.
    static void stFnResetInstance();

    CDataType_Mgr();
    ~CDataType_Mgr() override;

    // The types in declaration order.
    const CGenericList<UserDataType>& fnGetTypes() const { return m_types; }

    // A type of exactly that name (case-sensitive), or null.
    const UserDataType* fnFindType(const QString& name) const;
    bool fnIsUserType(const QString& name) const override;
    // Size in words: the words of every member, every element of an array member counted.
    int fnGetTypeSize(const QString& name) const override;
    // Word offset of the member that the path ("m", "m.n", "m[2].n") addresses; sets memberType
    // to its declared type. An unknown type gives 0, an unknown member the size of the members
    // walked; both leave memberType as it was.
    int fnGetMemberOffset(const QString& typeName, const QString& path, QString& memberType) const;

private:
    int _fnGetMemberSize(const QString& typeText) const;
    int _fnGetElementWords(const QString& elementType) const;

    CGenericList<UserDataType> m_types{true};
};
