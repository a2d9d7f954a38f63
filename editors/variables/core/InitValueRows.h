#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rows of the two initial value dialogs: one value per array element, or per attribute of
// each object; read from an initial-value text and written back with runs of equal values
// folded into repeat groups ("3(0),5,2(1)").

namespace varedit {

struct stInitRow {
    QString strLabel;
    QString strValue = QStringLiteral("0");
    bool bReadOnly = false;
};

// Rows "[0]" .. "[n-1]" for the element count of the type (1 for a scalar).
QList<stInitRow> fnArrayInitRows(const QString& type, const QString& initValue);
// Rows per element and attribute of an object class type: "[i]NAME[TYPE]" for an array,
// "NAME[TYPE]" for one object, "[Read-Only]" appended for an attribute that takes no value.
// False (rows empty) when no class bears the type's name.
bool fnObjectInitRows(const QString& type, const QString& initValue, QList<stInitRow>& rows);
// Spreads the initial value over the rows when it fits the type; otherwise the rows keep "0".
void fnFillInitRows(const QString& type, const QString& initValue, QList<stInitRow>& rows);
// Runs of equal texts (exact comparison) as "n(v)", single values as they are, joined by ",".
QString fnFoldInitValues(const QStringList& values);

} // namespace varedit
