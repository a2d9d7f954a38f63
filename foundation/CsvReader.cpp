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

// One line of the data without its line end; a carriage return before the line feed belongs to
// the line end, not to the last field.
QByteArray fnLineAt(const QByteArray& data, qsizetype& pos) {
    qsizetype end = data.indexOf('\n', pos);
    if (end < 0)
        end = data.size();
    QByteArray line = data.mid(pos, end - pos);
    pos = end + 1;
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}
} // namespace

// --- CCsvReader ----------------------------------------------------------------------------------

CCsvReader::CCsvReader(const QString& path, std::uint32_t dwReadFlags) : m_dwReadFlags(dwReadFlags) {
    fnReadFile(path);
}

void CCsvReader::Clear() {
    m_headers.clear();
    m_doubleColumns.clear();
    m_stringColumns.clear();
}

void CCsvReader::fnReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_strError = QString::fromLatin1(kNotFoundError) + QStringLiteral("\nDetails: ");
        return;
    }
    try {
        const QByteArray data = f.readAll();
        f.close();
        if (!(m_dwReadFlags & RF_KEEP_DATA))
            Clear();

        // Parsed into new columns first, so a rejected file leaves nothing half read.
        std::vector<QString> headers;
        std::vector<std::vector<double>> doubles;
        std::vector<std::vector<QByteArray>> texts;
        const auto refuse = [&](const char* error, int line, const QString& details) {
            m_strError = QString::fromLatin1(error) +
                         QStringLiteral("\nDetails: %1, line %2: %3").arg(path).arg(line).arg(details);
        };
        // Every field of a line, or false when one is over the length limit.
        const auto split = [&](const QByteArray& line, int number, QList<QByteArray>& fields) {
            fields = line.split(',');
            for (const QByteArray& field : fields)
                if (field.size() > kMaxFieldLength) {
                    refuse(kFieldTooLongError, number,
                           QStringLiteral("a field of %1 characters").arg(field.size()));
                    return false;
                }
            return true;
        };
        qsizetype pos = 0;
        int number = 1;
        QList<QByteArray> fields;
        if (!split(fnLineAt(data, pos), number, fields))
            return;
        const int nColumns = static_cast<int>(fields.size());
        for (const QByteArray& h : fields)
            headers.push_back(QString::fromUtf8(h));
        if (m_dwReadFlags & RF_READ_AS_DOUBLE)
            doubles.resize(static_cast<size_t>(nColumns));
        if (m_dwReadFlags & READ_AS_STRING)
            texts.resize(static_cast<size_t>(nColumns));

        // Each data line gives one value to every column. A line with more or fewer fields than
        // the header is refused: its values would land in the wrong columns.
        while (pos < data.size()) {
            const QByteArray line = fnLineAt(data, pos);
            ++number;
            // An empty line carries no row (except as the one empty value of a one-column file).
            if (line.isEmpty() && nColumns > 1)
                continue;
            if (!split(line, number, fields))
                return;
            if (fields.size() != nColumns)
                return refuse(kFieldCountError, number,
                              QStringLiteral("%1 fields where the header names %2 columns")
                                  .arg(fields.size())
                                  .arg(nColumns));
            for (int c = 0; c < nColumns; ++c) {
                if (m_dwReadFlags & RF_READ_AS_DOUBLE)
                    doubles[static_cast<size_t>(c)].push_back(fnCStrToDouble(fields[c].constData()));
                if (m_dwReadFlags & READ_AS_STRING)
                    texts[static_cast<size_t>(c)].push_back(fields[c]);
            }
        }
        // The read after the last line adds one empty value to every column (an empty file
        // has no line to read after).
        if (!data.isEmpty()) {
            for (auto& col : doubles)
                col.push_back(0.0);
            for (auto& col : texts)
                col.push_back(QByteArray());
        }

        // With RF_KEEP_DATA the values continue the columns read before.
        for (size_t c = 0; c < headers.size(); ++c) {
            m_headers.push_back(headers[c]);
            if (m_dwReadFlags & RF_READ_AS_DOUBLE) {
                if (c >= m_doubleColumns.size())
                    m_doubleColumns.emplace_back();
                auto& col = m_doubleColumns[c];
                col.insert(col.end(), doubles[c].begin(), doubles[c].end());
            }
            if (m_dwReadFlags & READ_AS_STRING) {
                if (c >= m_stringColumns.size())
                    m_stringColumns.emplace_back();
                auto& col = m_stringColumns[c];
                col.insert(col.end(), texts[c].begin(), texts[c].end());
            }
        }
    } catch (const std::exception& e) {
        m_strError = QString::fromLatin1(e.what());
    } catch (...) {
        m_strError = QString::fromLatin1(kUnknownError);
    }
}

int CCsvReader::GetRowCount(int nColumn) {
    try {
        if (m_dwReadFlags & RF_READ_AS_DOUBLE)
            return static_cast<int>(m_doubleColumns.at(static_cast<size_t>(nColumn)).size());
        return static_cast<int>(m_stringColumns.at(static_cast<size_t>(nColumn)).size());
    } catch (const std::out_of_range& e) {
        m_strError = QString::fromLatin1(e.what());
    }
    return -1;
}

int CCsvReader::fnGetCell(int nColumn, int nRow, QByteArray& cell) {
    if (!(m_dwReadFlags & READ_AS_STRING)) {
        m_strError = QString::fromLatin1(kNotStringError);
        return -1;
    }
    try {
        cell = m_stringColumns.at(static_cast<size_t>(nColumn)).at(static_cast<size_t>(nRow));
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
    for (size_t i = 0; i < m_headers.size(); ++i)
        if (m_headers[i] == header)
            return static_cast<int>(i);
    return -1;
}

// --- CWideCsvTable -------------------------------------------------------------------------------

CWideCsvTable::CWideCsvTable(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    if (bytes.size() != f.size())
        return;
    f.close();
    qsizetype start = 0;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        start = 2;
    const qsizetype units = (bytes.size() - start) / 2;
    QString text(units, Qt::Uninitialized);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData()) + start;
    for (qsizetype i = 0; i < units; ++i)
        text[i] = QChar(static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8)));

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
        if (row->size() == m_header.size() - 1)
            row->append(QString());
        m_rows.fnAddTail(row);
    }
}

CWideCsvTable::~CWideCsvTable() {
    m_rows.fnDeleteAll();
}

void CWideCsvTable::fnSplitLine(const QString& line, QStringList& fields) {
    fields = line.split(QLatin1Char(','));
}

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
}

bool CTextAliasTable::fnSetFolder(const QString& dbFolder) {
    m_strFolder = dbFolder;
    return fnLoad();
}

bool CTextAliasTable::fnLoad() {
    fnDeleteAll();
    const QString path = m_strFolder + QStringLiteral("/text_alias.csv");
    if (!QFile::exists(path)) {
        fnGetUiServices()->fnMessageBox(path + QStringLiteral(" is not exist"));
        return false;
    }
    CCsvReader reader(path, CCsvReader::READ_AS_STRING);
    // A file the reader refused is no table, not an empty one.
    if (reader.fnHasError())
        return false;
    const int n = reader.GetRowCount(0);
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
    for (auto& e : entries)
        m_list.fnAddTail(e.release());
    return true;
}

CTextAliasTable& fnGetTextAliasTable() {
    static CTextAliasTable table;
    return table;
}

void fnResetTextAliasTable() {
    fnGetTextAliasTable().fnClear();
}
