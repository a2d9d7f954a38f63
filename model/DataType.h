#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <span>

// The type language of variables: "BOOL", "INT", "DINT", "REAL48", arrays "ARRAY [n] OF T",
// user data types and object classes used as types; sizes in 16-bit words, initial values and
// address stepping. Everything here is a free function over texts.
//
// User data types and object classes belong to the program-unit layer above; it answers the
// questions asked here through the two interfaces below, installed while it is in use. Without
// them no user data type and no object class exists.

class IUserDataTypes {
public:
    virtual ~IUserDataTypes() = default;
    // Exact, case-sensitive names.
    virtual bool fnIsUserType(const QString& name) const = 0;
    // Size in words of the type; 0 when no type has that name.
    virtual int fnGetTypeSize(const QString& name) const = 0;
};

// What the variable model needs to know of one object class.
struct stClassAttrInfo {
    QString strName;
    int nOffset = 0;
    QString strDataType;
    int nAttr = 0; // bit 0x2: the attribute takes an initial value
};
struct stClassInfo {
    int nId = 0;
    int nSize = 0;
    int nVersion = 0;
    int nFunCount = 0;
    QString strName;
    QList<stClassAttrInfo> attrs;
};

class IObjectClassInfo {
public:
    virtual ~IObjectClassInfo() = default;
    // The class a type text names (the part after " OF ", trimmed, compared exactly). False when
    // there is none.
    virtual bool fnGetClassInfo(const QString& typeText, stClassInfo& info) const = 0;
    // Number of attributes and SIZE of the class; 0 when there is none.
    virtual int fnGetAttrCount(const QString& typeText) const = 0;
    virtual int fnGetClassSize(const QString& typeText) const = 0;
    // Initial value of a new object variable.
    virtual QString fnGetInitValue(const QString& typeText) const = 0;
    // Enters a class in the list of classes the current build uses.
    virtual void fnAddUsedObj(int nId, int nVersion) = 0;
};

IUserDataTypes* fnGetUserDataTypes();
void fnSetUserDataTypes(IUserDataTypes* p);
IObjectClassInfo* fnGetObjectClassInfo();
void fnSetObjectClassInfo(IObjectClassInfo* p);

// --- types -------------------------------------------------------------------------------
// The element type of a declared type is fnGetBaseType (foundation/UtilFunc.h).
bool fnIsBaseTypeName(const QString& name);
// Words of a base type (BOOL and INT 1, DINT 2, REAL48 3); 0 for anything else.
int fnGetBaseTypeWords(const QString& name);
bool fnIsClassType(const QString& typeText);
int fnGetElementCount(const QString& typeText, bool bWithAttributes);
int fnGetVarSizeInWords(const QString& typeText);
int fnGetElementSizeInWords(const QString& typeText);
int fnGetTypeSizeInWords(const QString& typeText);
bool fnIsOperandAllowed(const QString& address, const QString& operandType, const QString& requiredType,
                        int nMask);

// --- symbols: a name, or a name with an index in square brackets ----------------------------
int fnGetIndexInBrackets(const QString& symbol);
QString fnGetNameWithoutIndex(const QString& symbol);

// --- initial values ---------------------------------------------------------------------
QString fnExpandRepeatGroup(const QString& item);
// The list of items, expanded; empty for a value whose expansion would pass the bounds (more
// items than a variable holds, or far more characters than its items could need).
QString fnExpandInitValueList(const QString& typeText, const QString& initValue);
// Whether the expansion stays within those bounds; decided by counting, before anything grows.
bool fnIsInitValueWithinBounds(const QString& typeText, const QString& initValue);
int fnGetInitValueCount(const QString& typeText, const QString& initValue);
bool fnCheckInitValueChars(const QString& typeText, const QString& initValue);
// True when the initial value fits the type: the number of values, their characters and, for
// INT and DINT, their range.
bool fnCheckInitValue(const QString& typeText, const QString& initValue);
// Writes the words of the initial value into the buffer (sized for the variable). False when an
// item cannot be converted, is out of its type's range or would fall outside the buffer.
bool fnInitValueToWords(const QString& typeText, const QString& initValue, std::span<std::uint16_t> words);
std::int32_t fnGetInitValueInt(const QString& typeText, const QString& initValue, int nItem);
double fnGetInitValueReal(const QString& typeText, const QString& initValue, int nItem);

// --- address stepping ---------------------------------------------------------------------
QString fnGetNextAddress(const QString& typeText, const QString& address);
QString fnAdvanceAddress(const QString& address, const QString& typeText, int n);
QString fnOffsetAddress(const QString& address, int nOffset);
QString fnGetEndAddress(const QString& typeText, const QString& address);
