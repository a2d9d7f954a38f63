/*
 * Builds the rows of the initial-value dialogs and turns edited values back into one initial-value
 * text. The two row builders first create one labelled row per slot, each holding "0", then pass
 * them to fnFillInitRows, which overwrites values in row order from the expanded initial-value
 * list. fnFoldInitValues goes the other way, compressing the row values the dialog hands back.
 */
#include "editors/variables/core/InitValueRows.h"

#include "model/DataType.h"

namespace varedit {

QList<stInitRow> fnArrayInitRows(const QString& type, const QString& initValue) {
    QList<stInitRow> rows;
    const int n = fnGetElementCount(type, false);
    for (int i = 0; i < n; ++i)
        rows.append(stInitRow{QStringLiteral("[%1]").arg(i)});
    fnFillInitRows(type, initValue, rows);
    return rows;
}

bool fnObjectInitRows(const QString& type, const QString& initValue, QList<stInitRow>& rows) {
    rows.clear();
    stClassInfo info;
    if (!fnGetObjectClassInfo() || !fnGetObjectClassInfo()->fnGetClassInfo(type, info))
        return false;
    const int n = fnGetElementCount(type, false);
    for (int i = 0; i < n; ++i) {
        for (const stClassAttrInfo& attr : info.attrs) {
            stInitRow row;
            // With n = 2 and an attribute named NAME of type INT, the second element's row reads
            // "[1]NAME[INT]"; a single object drops the index prefix.
            row.strLabel = n > 1 ? QStringLiteral("[%1]%2[%3]").arg(i).arg(attr.strName, attr.strDataType)
                                 : QStringLiteral("%1[%2]").arg(attr.strName, attr.strDataType);
            // A row without bit value 2 in nAttr is still appended, so it keeps its place in the
            // flat value list that fnFillInitRows spreads over the rows.
            if (!(attr.nAttr & 2)) {
                row.strLabel += QStringLiteral("[Read-Only]");
                row.bReadOnly = true;
            }
            rows.append(row);
        }
    }
    fnFillInitRows(type, initValue, rows);
    return true;
}

void fnFillInitRows(const QString& type, const QString& initValue, QList<stInitRow>& rows) {
    if (!fnCheckInitValue(type, initValue))
        return;
    // Empty items are dropped before matching. Items beyond the row count are ignored, and rows
    // beyond the item count keep their value.
    const QStringList items = fnExpandInitValueList(type, initValue).split(u',', Qt::SkipEmptyParts);
    for (int k = 0; k < items.size() && k < rows.size(); ++k)
        rows[k].strValue = items[k].trimmed();
}

QString fnFoldInitValues(const QStringList& values) {
    QStringList runs;
    // Each pass extends j over the run equal to values[i]. For example, {"0","0","0","5","1","1"}
    // gives "3(0),5,2(1)", and an empty list gives an empty string.
    for (qsizetype i = 0; i < values.size();) {
        qsizetype j = i + 1;
        while (j < values.size() && values[j] == values[i])
            ++j;
        const qsizetype count = j - i;
        runs << (count == 1 ? values[i] : QStringLiteral("%1(%2)").arg(count).arg(values[i]));
        i = j;
    }
    return runs.join(u',');
}

} // namespace varedit
