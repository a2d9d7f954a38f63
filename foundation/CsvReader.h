#pragma once

#include "foundation/GenericList.h"
#include "foundation/UtilFunc.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Reader of an 8-bit CSV file whose first line names the columns. Values are kept column by
// column, as doubles (RF_READ_AS_DOUBLE) and/or as texts (READ_AS_STRING). Every column holds
// one value per data line plus one empty value after the last line, so callers take
// GetRowCount() - 1 rows. Lines may end in LF, CR LF or CR alone; a last line without a line
// break is kept; empty lines carry no row when there is more than one column. A line with more
// or fewer fields than the header, a field over 1023 characters and a NUL character reject the
// file (naming the file and the line). The reader never throws: failures set the error text.
//
// Memory stays a small multiple of the file: the file's bytes are kept once and each value is
// a 4-byte position in them (a value's text runs to the next delimiter or line end; its double
// is the text's value), so even a file of empty values takes at most five times its size.
class CCsvReader {
public:
    enum : std::uint32_t {
        RF_READ_AS_DOUBLE = 1,
        READ_AS_STRING = 2,
        RF_KEEP_DATA = 4, // keep the data of an earlier read when reading again
    };
    // A field longer than this rejects the file: the reader keeps nothing of it and the error
    // text names the line.
    static constexpr int kMaxFieldLength = 1023;
    // Larger files are refused: no database comes near it, and positions stay 32-bit.
    static constexpr qsizetype kMaxFileBytes = qsizetype(512) << 20;

    CCsvReader(const QString& path, std::uint32_t dwReadFlags);

    // The number of values held by the column; -1 (with the error text) for a bad index.
    int GetRowCount(int nColumn);
    // The cell as a text; the result is its length, or -1 with the error text set.
    int GetString(int nColumn, int nRow, QString& text);
    // The cell's decimal value; the result is the cell text's length, or -1.
    int GetInt(int nColumn, int nRow, int& value);
    // True when the upper-cased cell is "TRUE"; the result is the cell text's length, or -1.
    int GetBool(int nColumn, int nRow, bool& value);
    // The index of the first header equal to the name; -1 when there is none.
    int GetColumnIndex(const QString& header) const;
    int GetColumnCount() const { return static_cast<int>(m_headers.size()); }
    void Clear();

    const QString& fnGetErrorText() const { return m_strError; }
    bool fnHasError() const { return !m_strError.isEmpty(); }

private:
    void fnReadFile(const QString& path);
    // The cell text, or -1 with the error text set.
    int fnGetCell(int nColumn, int nRow, QByteArray& cell);

    std::uint32_t m_dwReadFlags = 0;
    QString m_strError;
    std::vector<QString> m_headers;
    // The bytes of every file read (each followed by a line feed, which also ends its last
    // value) and, per column, the position of each value in them.
    QByteArray m_text;
    std::vector<std::vector<std::uint32_t>> m_columns;
};

// A UTF-16 CSV file (with a byte-order mark) read whole into rows of text cells, addressed by
// row index and column name. Empty cells keep their place; CR LF and LF line ends are both
// accepted; a last line without a line break is kept.
class CWideCsvTable {
public:
    explicit CWideCsvTable(const QString& path);
    ~CWideCsvTable();
    CWideCsvTable(const CWideCsvTable&) = delete;
    CWideCsvTable& operator=(const CWideCsvTable&) = delete;

    // The column index of the header, with the cell copied out; -1 (text emptied) when the
    // column, the row or the field does not exist.
    int fnGetText(int nRow, const QString& column, QString& text) const;
    // The cell's decimal value; the result is the cell text's length, or -1 when the cell is
    // empty or missing.
    int fnGetInt(int nRow, const QString& column, int& value) const;
    static void fnSplitLine(const QString& line, QStringList& fields);

    int fnGetRowCount() const { return m_rows.fnGetCount(); }
    const QStringList& fnGetHeader() const { return m_header; }
    bool fnIsEmpty() const { return m_header.isEmpty(); }

private:
    QStringList m_header;
    CGenericList<QStringList> m_rows; // the table deletes the rows itself
};

// One text alias of the Structured Text editor.
struct tagAlisST_DB {
    QString NAME;
    QString VAL;
};

// The process-wide table of text aliases, read from "text_alias.csv" of the current model's
// database folder.
class CTextAliasTable {
public:
    CTextAliasTable();
    ~CTextAliasTable();
    CTextAliasTable(const CTextAliasTable&) = delete;
    CTextAliasTable& operator=(const CTextAliasTable&) = delete;

    // Takes the current model's database folder and reloads.
    bool fnSetFolder(const QString& dbFolder);
    bool fnLoad();
    const QString& fnGetFolder() const { return m_strFolder; }
    CGenericList<tagAlisST_DB>& fnGetList() { return m_list; }
    void fnDeleteAll();
    // Deletes the entries and forgets the folder.
    void fnClear();

private:
    QString m_strFolder;
    CGenericList<tagAlisST_DB> m_list;
    // The entries of the last few files read whole, with their stamps: a project's devices set
    // their models' folders in turn, and a file unchanged is not read again.
    struct stReadFile {
        QString strPath;
        stFileStamp stamp;
        std::vector<tagAlisST_DB> entries;
    };
    std::vector<stReadFile> m_read;
};

CTextAliasTable& fnGetTextAliasTable();
// Empties the process-wide table (for tests).
void fnResetTextAliasTable();
