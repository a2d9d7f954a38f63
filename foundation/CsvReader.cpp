/*
 * Reads tabular text files into memory for lookup by column and row. CCsvReader keeps the whole
 * file as bytes in m_text and stores, for each column, only the offsets where its values start.
 * Its accessors scan from an offset to the next comma or line end and convert the value then.
 * CWideCsvTable reads a UTF-16 little-endian file into rows of split strings. CTextAliasTable
 * loads NAME and VAL pairs into a list through CCsvReader, keeping copies of up to four files'
 * entries keyed by path and file stamp, so an unchanged file is not parsed again.
 */
#include "foundation/CsvReader.h"

#include "foundation/UiServices.h"
#include "foundation/UtilFunc.h"

#include <QFile>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {
const char kUnknownError[] = "ERROR 0000: UNKNOWN ERROR";
const char kAccessorError[] = "ERROR 0001: An unknown error occurred in GetString()!";
const char kNotStringError[] =
    "ERROR 0003: GetString() was called while the dwReadFlags was not READ_AS_STRING.";
const char kNotFoundError[] = "ERROR 0007: File not found!";
const char kFieldTooLongError[] = "ERROR 0008: A field is longer than 1023 characters!";
const char kFieldCountError[] = "ERROR 0009: A line has a different number of fields than the header!";
const char kNulError[] = "ERROR 0010: A line holds a NUL character!";
const char kFileTooLargeError[] = "ERROR 0011: The file is too large!";

// A value ends at a comma or at either line-end byte. Fields are not quoted, so every comma
// splits.
bool fnIsValueEnd(char c) {
    return c == ',' || c == '\n' || c == '\r';
}
} // namespace

// --- CCsvReader ----------------------------------------------------------------------------------

CCsvReader::CCsvReader(const QString& path, std::uint32_t dwReadFlags) : m_dwReadFlags(dwReadFlags) {
    // The file is read at once, and a failure is reported only through m_strError.
    fnReadFile(path);
}

void CCsvReader::Clear() {
    m_headers.clear();
    m_columns.clear();
    m_text.clear();
}

void CCsvReader::fnReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // A failure to open gives the error with empty details.
        m_strError = QString::fromLatin1(kNotFoundError) + QStringLiteral("\nDetails: ");
        return;
    }
    const auto refuse = [&](const char* error, int line, const QString& details) {
        m_strError = QString::fromLatin1(error) +
                     QStringLiteral("\nDetails: %1, line %2: %3").arg(path).arg(line).arg(details);
    };
    // Without RF_KEEP_DATA any earlier read is dropped. With it, the new bytes are appended after
    // base, and since every offset indexes m_text, the earlier columns stay valid.
    if (!(m_dwReadFlags & RF_KEEP_DATA))
        Clear();
    const qsizetype base = m_text.size();
    try {
        const qint64 size = f.size();
        // base + size + 1 (the added line feed) must fit in kMaxFileBytes. Written as a
        // subtraction, the check cannot overflow.
        if (size < 0 || size > kMaxFileBytes - base - 1) {
            m_strError = QString::fromLatin1(kFileTooLargeError) +
                         QStringLiteral("\nDetails: %1: %2 bytes").arg(path).arg(size);
            return;
        }
        // The file's bytes and a line feed that ends its last line, read straight into place.
        m_text.resize(base + static_cast<qsizetype>(size) + 1);
        qint64 done = 0;
        // A short or failed read ends the loop, and the buffer is then cut to the bytes actually
        // read.
        while (done < size) {
            const qint64 n = f.read(m_text.data() + base + done, size - done);
            if (n <= 0)
                break;
            done += n;
        }
        f.close();
        m_text.resize(base + static_cast<qsizetype>(done) + 1);
        // With this line feed after the data, every value, the last one included, ends at a
        // value-end byte, so the scans below need no bounds check.
        m_text[m_text.size() - 1] = '\n';
        const char* const text = m_text.constData();
        const qsizetype end = m_text.size() - 1; // the added line feed

        // Parsed into new columns first, so a rejected file leaves nothing half read.
        std::vector<QString> headers;
        std::vector<std::vector<std::uint32_t>> columns;
        std::vector<std::uint32_t> fields;
        bool failed = false;
        // The value positions of the line at pos; pos moves past its line end. False (with the
        // error text) for a field over the length limit or a NUL character.
        const auto split = [&](qsizetype& pos, int number) {
            fields.clear();
            const qsizetype lineAt = pos;
            qsizetype start = pos;
            // fields gets the offset where each value starts. An empty value's offset is that of
            // the comma or line end that ends it.
            for (;; ++pos) {
                const char c = text[pos];
                if (c == '\0') {
                    refuse(
                        kNulError, number,
                        QStringLiteral("a NUL character after %1 characters of the line").arg(pos - lineAt));
                    return false;
                }
                if (!fnIsValueEnd(c)) {
                    // A field of exactly kMaxFieldLength bytes passes; one more byte of it is
                    // refused.
                    if (pos - start >= kMaxFieldLength) {
                        // Refused as soon as it passes the limit: nothing of it is kept.
                        refuse(kFieldTooLongError, number,
                               QStringLiteral("a field of more than %1 characters").arg(kMaxFieldLength));
                        return false;
                    }
                    continue;
                }
                fields.push_back(static_cast<std::uint32_t>(start));
                if (c == ',') {
                    start = pos + 1;
                    continue;
                }
                // CR LF is one line end; CR or LF alone is one too.
                if (c == '\r' && pos + 1 < end && text[pos + 1] == '\n')
                    ++pos;
                ++pos;
                return true;
            }
        };
        // Values are stored only when a value flag is set. Otherwise the lines are still checked,
        // but only the headers are kept.
        const bool keep = (m_dwReadFlags & (RF_READ_AS_DOUBLE | READ_AS_STRING)) != 0;
        qsizetype pos = base;
        int number = 1;
        // The first line names the columns, and its values are decoded as UTF-8.
        if (!split(pos, number)) {
            failed = true;
        } else {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const qsizetype from = fields[i];
                qsizetype to = from;
                while (!fnIsValueEnd(text[to]))
                    ++to;
                headers.push_back(QString::fromUtf8(text + from, to - from));
            }
        }
        const std::size_t nColumns = headers.size();
        if (keep && !failed) {
            // Room for every line at once: grown step by step, the columns would pass through
            // copies of themselves.
            std::size_t lines = 1;
            // Counts the data lines plus one for the trailing empty value, where a LF, or a CR not
            // followed by a LF, ends a line. text[i + 1] is in range because i < end.
            for (qsizetype i = pos; i < end; ++i)
                lines += text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n');
            columns.resize(nColumns);
            for (auto& col : columns)
                col.reserve(lines);
        }

        // Each data line gives one value to every column. A line with more or fewer fields than
        // the header is refused: its values would land in the wrong columns.
        while (!failed && pos < end) {
            const qsizetype lineAt = pos;
            ++number;
            if (!split(pos, number)) {
                failed = true;
                break;
            }
            // An empty line carries no row (except as the one empty value of a one-column file).
            if (fnIsValueEnd(text[lineAt]) && text[lineAt] != ',' && nColumns > 1)
                continue;
            if (fields.size() != nColumns) {
                refuse(kFieldCountError, number,
                       QStringLiteral("%1 fields where the header names %2 columns")
                           .arg(fields.size())
                           .arg(nColumns));
                failed = true;
                break;
            }
            if (keep) {
                for (std::size_t c = 0; c < nColumns; ++c)
                    columns[c].push_back(fields[c]);
            }
        }
        if (failed) {
            // Only the bytes this read added are dropped; headers and columns were not touched
            // yet.
            m_text.truncate(base);
            return;
        }
        // The read after the last line adds one empty value to every column (an empty file
        // has no line to read after).
        if (done > 0) {
            for (auto& col : columns)
                col.push_back(static_cast<std::uint32_t>(end));
        }

        // With RF_KEEP_DATA the values continue the columns read before.
        for (std::size_t c = 0; c < nColumns; ++c) {
            // m_headers grows by every header of this file, so after a read with RF_KEEP_DATA it
            // also lists the earlier file's headers.
            m_headers.push_back(headers[c]);
            if (!keep)
                continue;
            // Columns are matched by position, not by header name.
            if (c >= m_columns.size())
                m_columns.emplace_back();
            auto& col = m_columns[c];
            if (col.empty())
                col = std::move(columns[c]);
            else
                col.insert(col.end(), columns[c].begin(), columns[c].end());
        }
    } catch (const std::exception& e) {
        // Any exception, such as a failed allocation in resize, also drops this read's bytes.
        m_text.truncate(base);
        m_strError = QString::fromLatin1(e.what());
    } catch (...) {
        m_text.truncate(base);
        m_strError = QString::fromLatin1(kUnknownError);
    }
}

// The count includes the trailing empty value. The result is -1, with the out_of_range text, when
// no value flag was set or nColumn is out of range; a negative nColumn wraps to a huge size_t and
// fails the same way.
int CCsvReader::GetRowCount(int nColumn) {
    try {
        if (!(m_dwReadFlags & (RF_READ_AS_DOUBLE | READ_AS_STRING)))
            throw std::out_of_range("vector::_M_range_check");
        return static_cast<int>(m_columns.at(static_cast<size_t>(nColumn)).size());
    } catch (const std::out_of_range& e) {
        m_strError = QString::fromLatin1(e.what());
    }
    return -1;
}

int CCsvReader::fnGetCell(int nColumn, int nRow, QByteArray& cell) {
    // Cells can be read this way only after a READ_AS_STRING read; RF_READ_AS_DOUBLE alone is
    // refused.
    if (!(m_dwReadFlags & READ_AS_STRING)) {
        m_strError = QString::fromLatin1(kNotStringError);
        return -1;
    }
    try {
        // at() throws out_of_range for a bad column or row, which is caught below.
        const qsizetype from = m_columns.at(static_cast<size_t>(nColumn)).at(static_cast<size_t>(nRow));
        const char* const text = m_text.constData();
        qsizetype to = from;
        // Scans to the value's end and returns its byte length, which is 0 for an empty value.
        while (to < m_text.size() && !fnIsValueEnd(text[to]))
            ++to;
        cell = m_text.mid(from, to - from);
        return static_cast<int>(cell.size());
    } catch (const std::out_of_range& e) {
        m_strError = QString::fromLatin1(e.what());
    } catch (...) {
        m_strError = QString::fromLatin1(kAccessorError);
    }
    return -1;
}

int CCsvReader::GetString(int nColumn, int nRow, QString& text) {
    QByteArray cell;
    const int n = fnGetCell(nColumn, nRow, cell);
    if (n >= 0)
        text = QString::fromUtf8(cell);
    return n;
}

int CCsvReader::GetInt(int nColumn, int nRow, int& value) {
    QByteArray cell;
    const int n = fnGetCell(nColumn, nRow, cell);
    if (n >= 0)
        value = std::atoi(cell.constData());
    return n;
}

int CCsvReader::GetBool(int nColumn, int nRow, bool& value) {
    QByteArray cell;
    const int n = fnGetCell(nColumn, nRow, cell);
    if (n >= 0)
        value = cell.toUpper() == "TRUE";
    return n;
}

int CCsvReader::GetColumnIndex(const QString& header) const {
    // An exact, case-sensitive match, where the first of repeated headers wins.
    for (size_t i = 0; i < m_headers.size(); ++i)
        if (m_headers[i] == header)
            return static_cast<int>(i);
    return -1;
}

// --- CWideCsvTable -------------------------------------------------------------------------------

CWideCsvTable::CWideCsvTable(const QString& path) {
    // A file that cannot be opened, or is read short, leaves the table empty.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    if (bytes.size() != f.size())
        return;
    f.close();
    qsizetype start = 0;
    // A leading FF FE byte-order mark is skipped.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        start = 2;
    // Two bytes per unit, low byte first; an odd last byte is ignored.
    const qsizetype units = (bytes.size() - start) / 2;
    QString text(units, Qt::Uninitialized);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData()) + start;
    for (qsizetype i = 0; i < units; ++i)
        text[i] = QChar(static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8)));

    // For each line, a trailing CR is removed and empty lines are skipped; the first line kept is
    // the header.
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool first = true;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (first) {
            fnSplitLine(line, m_header);
            first = false;
            continue;
        }
        auto* row = new QStringList;
        fnSplitLine(line, *row);
        // A row one field short of the header gets an empty last field. Rows of other lengths are
        // kept as they are.
        if (row->size() == m_header.size() - 1)
            row->append(QString());
        // m_rows owns the rows, and the destructor deletes them.
        m_rows.fnAddTail(row);
    }
}

CWideCsvTable::~CWideCsvTable() {
    m_rows.fnDeleteAll();
}

void CWideCsvTable::fnSplitLine(const QString& line, QStringList& fields) {
    // A plain split on commas, so empty fields stay and no quoting is honoured.
    fields = line.split(QLatin1Char(','));
}

// Returns the column's index on success. It returns -1 with text empty for an unknown column, a
// missing row or a row too short for the column.
int CWideCsvTable::fnGetText(int nRow, const QString& column, QString& text) const {
    text.clear();
    const int c = static_cast<int>(m_header.indexOf(column));
    if (c < 0)
        return -1;
    const QStringList* row = m_rows.fnGetAtPos(m_rows.fnFindIndex(nRow));
    if (!row || c >= row->size())
        return -1;
    text = row->at(c);
    return c;
}

int CWideCsvTable::fnGetInt(int nRow, const QString& column, int& value) const {
    QString text;
    // An empty cell counts as missing; otherwise the text's length is returned.
    if (fnGetText(nRow, column, text) < 0 || text.isEmpty())
        return -1;
    value = std::atoi(text.toLatin1().constData());
    return static_cast<int>(text.size());
}

// --- CTextAliasTable -----------------------------------------------------------------------------

CTextAliasTable::CTextAliasTable() = default;
CTextAliasTable::~CTextAliasTable() {
    fnDeleteAll();
}

void CTextAliasTable::fnDeleteAll() {
    m_list.fnDeleteAll();
}

void CTextAliasTable::fnClear() {
    fnDeleteAll();
    m_strFolder.clear();
    m_read.clear();
}

bool CTextAliasTable::fnSetFolder(const QString& dbFolder) {
    m_strFolder = dbFolder;
    // The folder is kept even when the load fails.
    return fnLoad();
}

bool CTextAliasTable::fnLoad() {
    // The list is emptied first, so every false return below leaves it empty.
    fnDeleteAll();
    const QString path = m_strFolder + QStringLiteral("/text_alias.csv");
    const stFileStamp stamp = fnFileStamp(path);
    if (!stamp.bExists) {
        fnGetUiServices()->fnMessageBox(path + QStringLiteral(" is not exist"));
        return false;
    }
    // A cached copy is used only when both the path and the file stamp match.
    for (const stReadFile& f : m_read)
        if (f.strPath == path && f.stamp == stamp) {
            for (const tagAlisST_DB& e : f.entries)
                m_list.fnAddTail(new tagAlisST_DB(e));
            return true;
        }
    CCsvReader reader(path, CCsvReader::READ_AS_STRING);
    // A file the reader refused is no table, not an empty one.
    if (reader.fnHasError())
        return false;
    // The row count includes the reader's trailing empty value, so rows 0 to n - 2 are the file's
    // lines. With n of -1, 0 or 1, none are read.
    const int n = reader.GetRowCount(0);
    // A missing NAME or VAL column gives -1, GetString then fails, and the load returns false.
    const int cName = reader.GetColumnIndex(QStringLiteral("NAME"));
    const int cVal = reader.GetColumnIndex(QStringLiteral("VAL"));
    // Every entry is read before the table takes any, so a failed load leaves no partial table.
    std::vector<std::unique_ptr<tagAlisST_DB>> entries;
    for (int r = 0; r <= n - 2; ++r) {
        auto e = std::make_unique<tagAlisST_DB>();
        if (reader.GetString(cName, r, e->NAME) < 0 || reader.GetString(cVal, r, e->VAL) < 0)
            return false;
        entries.push_back(std::move(e));
    }
    // Only a file that did not change while it was read is kept.
    if (fnFileStamp(path) == stamp) {
        std::vector<tagAlisST_DB> kept;
        kept.reserve(entries.size());
        for (const auto& e : entries)
            kept.push_back(*e);
        // An older copy of the same path is removed first, and then the oldest entry is dropped
        // when kKeptFiles are held. m_read so holds at most four files, in the order they were
        // read.
        std::erase_if(m_read, [&](const stReadFile& f) { return f.strPath == path; });
        constexpr std::size_t kKeptFiles = 4;
        if (m_read.size() == kKeptFiles)
            m_read.erase(m_read.begin());
        m_read.push_back({path, stamp, std::move(kept)});
    }
    for (auto& e : entries)
        m_list.fnAddTail(e.release());
    return true;
}

CTextAliasTable& fnGetTextAliasTable() {
    // Made on the first call and shared by the whole process.
    static CTextAliasTable table;
    return table;
}

void fnResetTextAliasTable() {
    // Clears the list, the folder and the cache, so the next load reads the file again.
    fnGetTextAliasTable().fnClear();
}
