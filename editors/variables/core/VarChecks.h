#pragma once

#include "model/VariableTable.h"

#include <QString>

class CDeviceBase;

// The tests a variable passes before it enters a table, shared by the variable dialog and by
// paste and import: its name, its address, its type and its initial value.

namespace varedit {

// The system's own message texts: each is read from the language tables by its id, the text
// here serving when no table holds it (fnMsgText).
namespace msg {
struct stText {
    int nId;
    const char* text;
};
inline constexpr stText kAddressEmpty{62602, "Address is empty"};
inline constexpr stText kAddressOverlap{62603, "The Address is overlap,confirm?"};
inline constexpr stText kAddressError{61083, "Address is error!"};
inline constexpr stText kAddressRange{62084, "Address range is error!"};
// The text shown when the address field loses the focus (two blanks).
inline constexpr stText kAddressRangeOnLeave{62604, "Address  range is error!"};
inline constexpr stText kAddressOverflow{61084, "Address is overflow!"};
inline constexpr stText kNameIsInstruction{62605, "Variable Name can not be the same as instruction!"};
inline constexpr stText kNameNotAllowed{62606, "Variable Name is not allowed!"};
inline constexpr stText kNameDuplicated{62607, "Variable Name is duplicated!"};
inline constexpr stText kInitValueError{62608, "Initial value does not fit the type!"};
inline constexpr stText kTypeUnknown{62609, "Data type is unknown!"};
inline constexpr stText kCommentTooLong{63412, "The comment is longer than %1 characters: the variable files "
                                               "cannot hold it."};
inline constexpr stText kCommentBadChar{63413, "The comment holds a character that no text file holds (code "
                                               "%1): only tabs and line breaks may stand among its letters."};
} // namespace msg

// The message in the active language.
QString fnMsgText(const msg::stText& m);

// Empty when a comment can go onto the clipboard and into a variable file and be read back as it
// is; else why not: longer than a field of those forms holds, or a character no text holds (a
// NUL or another control character than tab, CR and LF, or half of a surrogate pair).
QString fnCheckComment(const QString& comment);

class CVarChecker {
public:
    enum E_ADDR_RESULT { ADDR_OK = 0, ADDR_OVERLAP = -1, ADDR_ERROR = -2, ADDR_RANGE = -3 };

    // The device may be null (then addresses are checked by their form alone); pEdited is the
    // record being edited, which the duplicate and overlap tests skip.
    CVarChecker(CDeviceBase* pDevice, const CVariableTableBase* pTable,
                const CVariableTableBase::Var_UserDB* pEdited);

    // Empty when the name passes; else the first failing test's message: the identifier rule,
    // an instruction name, the device's symbol-name test, a duplicate in the table.
    QString fnCheckName(const QString& name, bool bTestDuplicate = true) const;
    // The trimmed address; on success it is normalised. An empty address is good (automatic).
    // The overlap with another fixed variable of the table is tested last, when asked.
    int fnCheckAddress(QString& address, bool bTestOverlap = true) const;
    // The device's fit test of an address and a type (true without a device).
    bool fnIsAddrFitForType(const QString& address, const QString& type) const;
    // Empty when the type is a base type, a user data type, a known object class or an array
    // "ARRAY [n] OF T" (n at least 1) of one of them; else the message.
    QString fnCheckType(const QString& type) const;
    // True when the initial value fits the type.
    static bool fnIsInitValueGood(const QString& type, const QString& initValue);

    // The whole test of a variable read from a clipboard line or a file, in that order: name
    // (without the duplicate test, the caller makes the name free first), address, its fit to
    // the type, type, initial value. Empty when it passes. The address is normalised.
    QString fnCheckRecord(const QString& name, QString& address, const QString& type,
                          const QString& initValue) const;

    CDeviceBase* fnGetDevice() const { return m_pDevice; }

private:
    CDeviceBase* m_pDevice;
    const CVariableTableBase* m_pTable;
    const CVariableTableBase::Var_UserDB* m_pEdited;
};

} // namespace varedit
