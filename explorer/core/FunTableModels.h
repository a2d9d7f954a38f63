#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class CDeviceBase;
class CFunTable;
class CPOU_BASE;
class CPrTable;

// The function table and PR dialogs without their windows.
namespace funtable {

// The text of an empty entry.
QString fnNullText();
// The row label of an entry: "(%03d)".
QString fnRowLabel(int index);
// "%s[1]~%s[%d]" with the PR table's name and the parameter count; empty without a name.
QString fnParaRowText(const QString& name, int paraCount);
// A decimal number as the dialogs read it: anything else reads as 0.
int fnReadCount(const QString& text);
// The device's function POU of that name, without regard to case; null for none.
CPOU_BASE* fnFindFunPou(CDeviceBase& device, const QString& name);
// Gives a table's global variable (found by name and its marker comment) an automatic address
// again, so its new size is allocated afresh; false when there is no such variable.
bool fnReallocTableVar(CDeviceBase& device, const QString& name, const QString& marker);

// The new-table dialog's OK: the size and the name checked, the table created with that many
// empty entries. Null with the field to focus (0 size, 1 name) after a refusal, which shows its
// message ("Table Name is empty!", string 196) except for the size.
CFunTable* fnCreateTable(CDeviceBase& device, const QString& name, const QString& sizeText, int& focus);

} // namespace funtable

// The entries of one function table as its dialog's grid shows them: one text per row, the
// entry's POU name or "NULL". The table changes only on write-back (OK, the size button).
class CFunTableEditModel {
public:
    CFunTableEditModel(CFunTable& table, CDeviceBase& device);

    // "NULL" followed by the device's function POUs in list order.
    QStringList fnChoices() const;
    const QStringList& fnRows() const { return m_rows; }
    void fnSetRowText(int row, const QString& text);
    // The rows from the table's entries.
    void fnFill();
    // A new empty entry at the row; the rows after it move down and none is lost.
    void fnInsertRow(int row);
    // The given rows removed; the rows below move up and the freed rows at the end show "NULL":
    // the number of rows stays.
    void fnDeleteRows(const std::vector<int>& rows);
    // The rows into the table: each text looked up among the function POUs (a text that names
    // none is an empty entry).
    void fnWriteBack();
    // The size button: write-back, the table grown or cut to the size (below zero: emptied),
    // the rows refilled, the table's variable reallocated. True when the variable was.
    bool fnApplySize(int size);
    // Cancel: the entries the table had when the dialog opened.
    void fnRestore();

private:
    CFunTable& m_table;
    CDeviceBase& m_device;
    std::vector<CPOU_BASE*> m_original;
    QStringList m_rows;
};

// The PR settings dialog: its derived texts and its OK.
class CFunPrSettingModel {
public:
    enum E_FIELD { FIELD_NONE, FIELD_FUN_TABLE, FIELD_NAME, FIELD_PARA, FIELD_PR };

    // The counts are given as stored, each with one added.
    CFunPrSettingModel(CDeviceBase& device, const QString& funTable, const QString& prName,
                       int prCountPlusOne, int paraCountPlusOne, bool bNameLocked);

    bool fnIsNameLocked() const { return m_bNameLocked; }
    QString fnFunTable() const { return m_strFunTable; }
    QString fnName() const { return m_strName; }
    int fnPrCount() const { return m_nPrCount - 1; }
    int fnParaCount() const { return m_nParaCount - 1; }
    QStringList fnFunTableNames() const;
    // The texts that follow the typed name: name + "_obj", "_idx", "_pr", the proposed function
    // table name + "_tbl".
    static QString stFnObjText(const QString& name);
    static QString stFnIdxText(const QString& name);
    static QString stFnPrText(const QString& name);
    static QString stFnFunTableText(const QString& name);

    // OK: null with the field to focus after a refusal; otherwise the PR table created or
    // updated, its procedure generated and every table's variables regenerated.
    CPrTable* fnApply(const QString& funTable, const QString& name, const QString& paraText,
                      const QString& prText, E_FIELD& focus);

private:
    CDeviceBase& m_device;
    QString m_strFunTable;
    QString m_strName;
    int m_nPrCount;
    int m_nParaCount;
    bool m_bNameLocked;
};
