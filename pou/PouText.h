#pragma once

#include "foundation/GenericList.h"
#include "model/VariableTable.h"

#include <QString>
#include <QStringList>

// Small text and look-up services on a POU's MSM lines that the search, the ladder compiler, the
// library comparison and the build share. None of them reports an error: text without the
// expected markers gives empty names, false or an unchanged line.

// "CALL_API lib:api(...)": the library and API names as written (both empty for another line).
void fnSplitCallApiLine(const QString& line, QString& library, QString& api);
// "CALL_OBJ_FUN object:function(...)": the object and function names.
void fnSplitCallObjFunLine(const QString& line, QString& object, QString& function);
// Whether an argument of the call (without '@', '#', '$', '*' and its first index) is the name.
bool fnCallArgsReferVar(const QString& line, const QString& name);
// Whether the line's comment (after the first ';') contains the text, without regard to case.
bool fnCommentContains(const QString& line, const QString& text);

using CVarList = CGenericList<CVariableTableBase::Var_UserDB>;
// The address of the first variable of that name (fixed addresses only when asked); "" for none.
QString fnFindVarAddressByName(const CVarList& list, const QString& name, bool bFixedOnly);
// The name of the first variable with a fixed address equal to the address; "" for none.
QString fnFindVarNameByAddress(const CVarList& list, const QString& address);

// The lines as a comparison sees them: no blank lines, no comments, one blank between words.
void fnNormalizeLinesForCompare(const QStringList& source, QStringList& out);
bool fnIsSameLines(const QStringList& a, const QStringList& b);

// Makes the labels of one use of a ladder macro unique by appending the instance number to every
// label definition and to every local "$" reference.
void fnRenumberMacroLabels(QStringList& lines, int instance);
