#pragma once

#include "model/VariableTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

// The two text forms of variables: caret-separated lines on the clipboard and the variable CSV
// file ("Class,attribute,Identifiers,Address,Type,Initial Value,Comment", UTF-8, CR LF).

namespace varedit {

class CVarChecker;
using Var = CVariableTableBase::Var_UserDB;

inline constexpr char kCsvHeader[] = "Class,attribute,Identifiers,Address,Type,Initial Value,Comment";
// The largest variable file that import reads.
inline constexpr qint64 kMaxCsvFileBytes = 64LL * 1024 * 1024;
// The most variables one import or paste takes: more than any device's memory holds, and few
// enough that adding them and drawing the grid stay short on the user's thread. A file or a
// clipboard text with more adds nothing and says why.
inline constexpr int kMaxReadVariables = 65536;

// What a paste or an import did. Rows before a refused or malformed line stay added.
struct stVarReadResult {
    QList<Var*> added;
    int nSkipped = 0;  // lines of variables already present
    int nStopLine = 0; // the line (from 1) that ended the read; 0 when every line was read
    QString strError;  // why it ended there (empty when it did not)
    bool fnIsComplete() const { return nStopLine == 0 && strError.isEmpty(); }
    // "Line n: reason", or empty.
    QString fnMessage() const;
    // What the user is told: the line and the reason, how many variables before it were taken
    // and that the rest was not read; empty for a complete read.
    QString fnReport() const;
};

// --- clipboard ---------------------------------------------------------------------------------
// The variable line of a record, ended by a line feed.
QString fnMakeClipLine(const Var& r);
// Adds the variables of the lines (split at line feeds, empty lines skipped). Every name is made
// free in the table by the "_CopyOf_n" rule; each variable passes the checker (when given)
// before it is added. A line with fewer than seven "^", or one the checker refuses, ends the
// paste there.
stVarReadResult fnPasteLines(const QString& text, CVariableTableBase& table, const CVarChecker* pChecker);

// --- CSV file ----------------------------------------------------------------------------------
// The attribute text: "RETAIN", "SysFlag", both joined by "|", or "N/A".
QString fnCsvAttributeText(const Var& r);
// The header and one line per record, UTF-8, every line ended by CR LF.
QByteArray fnExportCsv(const QList<const Var*>& records);
// One variable as read from a line, before it is added.
struct stReadVar {
    bool bSystem = false;
    int nClass = CVarType::VT_NONE;
    bool bRetain = false;
    QString strName;
    bool bAuto = false;
    QString strAddress;
    QString strType;
    QString strInit;
    QString strComment;
};
struct stVarCsvRow {
    int nLine = 0; // from 1
    stReadVar var;
};
// The rows of a variable file, read before anything is added: the read touches no table, so it
// may run on any thread. A malformed line ends the rows there (nStopLine, strError); bytes that
// are no text, a NUL or a read error leave no rows and say why; a cancelled read has no rows.
struct stVarCsvRows {
    std::vector<stVarCsvRow> rows;
    int nStopLine = 0;
    QString strError;
    bool bCancelled = false;
    bool bReadFailed = false; // the source could not be read to its end
};
stVarCsvRows fnReadCsvRows(const QByteArray& bytes);
// Reads the file in pieces (at most kMaxCsvFileBytes): memory follows the rows kept, not the
// file. fnProgress(bytes read, file size) is called after each piece; false cancels.
stVarCsvRows fnReadCsvRowsFile(const QString& path, const std::function<bool(qint64, qint64)>& fnProgress);
// Adds the rows to the table (the table's thread) by the rules of fnImportCsv; a read that
// stopped at a line reports that line once the rows before it are added.
stVarReadResult fnAddCsvRows(const stVarCsvRows& rows, CVariableTableBase& table,
                             const CVarChecker* pChecker);

// Reads the variables of a file's bytes (UTF-8, an optional byte-order mark; the first line is
// the header, whatever it holds). A variable whose name, type, address form, retain flag and
// comment equal an existing one's is skipped; a system variable whose name exists is skipped; any other
// name in use becomes "Copy_" + name, made free by the "_CopyOf_n" rule. A malformed line, or
// one the checker refuses, ends the import there; bytes that are not UTF-8 or hold a NUL add
// nothing.
stVarReadResult fnImportCsv(const QByteArray& bytes, CVariableTableBase& table, const CVarChecker* pChecker);
// Reads the file (at most kMaxCsvFileBytes) and imports it; a file that cannot be read adds
// nothing and says why.
stVarReadResult fnImportCsvFile(const QString& path, CVariableTableBase& table, const CVarChecker* pChecker);

} // namespace varedit
