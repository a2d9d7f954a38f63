// libFuzzer target: the CSV readers. The first byte picks the reader: even bytes the 8-bit
// reader (and the text alias table over it), odd bytes the UTF-16 table. A refused file leaves
// nothing half read; an accepted table written back as CSV reads back to the same cells.

#include "foundation/CsvReader.h"
#include "foundation/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>

namespace {

QString fnScratchFile(const QByteArray& bytes) {
    return fuzz::fnWriteScratch(QStringLiteral("text_alias.csv"), bytes);
}

QByteArray fnFileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void fnWriteSeeds() {
    // The shipped databases and the fixtures of the tests are the project's own CSV files.
    const QString src = fuzz::fnSourceDir();
    const QDir db(src + QStringLiteral("/data/DB/VRKA_K-T"));
    for (const QString& name : db.entryList({QStringLiteral("*.csv")}, QDir::Files))
        fuzz::fnWriteSeed(name, '\0' + fnFileBytes(db.filePath(name)));
    const QString fixtures = src + QStringLiteral("/foundation/tests/fixtures/");
    fuzz::fnWriteSeed(QStringLiteral("alias_crlf.csv"),
                      '\0' + fnFileBytes(fixtures + QStringLiteral("alias_crlf.csv")));
    fuzz::fnWriteSeed(QStringLiteral("class_wide.csv"),
                      '\1' + fnFileBytes(fixtures + QStringLiteral("class_wide.csv")));
}

// The 8-bit reader's columns with their values.
QList<QList<QByteArray>> fnColumns(CCsvReader& r) {
    QList<QList<QByteArray>> columns;
    for (int c = 0; c < r.GetColumnCount(); ++c) {
        QList<QByteArray> column;
        const int rows = r.GetRowCount(c);
        for (int i = 0; i < rows; ++i) {
            QString text;
            if (r.GetString(c, i, text) < 0)
                fuzz::fnFail("a counted value did not read");
            column << text.toUtf8();
        }
        columns << column;
    }
    return columns;
}

QByteArray fnFlatten(const QList<QByteArray>& headers, const QList<QList<QByteArray>>& columns) {
    QByteArray out;
    for (const QByteArray& h : headers)
        out += h + '\x1F';
    for (const QList<QByteArray>& column : columns) {
        out += '\x1E';
        for (const QByteArray& v : column)
            out += v + '\x1F';
    }
    return out;
}

void fnCheckNarrow(const QByteArray& bytes) {
    const QString path = fnScratchFile(bytes);
    const auto flags = CCsvReader::READ_AS_STRING | CCsvReader::RF_READ_AS_DOUBLE;
    {
        CCsvReader r(path, flags);
        if (r.fnHasError()) {
            fuzz::fnCheck(r.GetColumnCount() == 0, "a refused CSV file left columns");
        } else if (!bytes.isEmpty()) {
            // Each column holds one value per data line and one after the last: a field that
            // went to another column or got lost shows as columns of different lengths. (An
            // empty file has no value at all, and nothing written back is empty.)
            const QList<QList<QByteArray>> columns = fnColumns(r);
            for (const QList<QByteArray>& column : columns) {
                fuzz::fnCheck(column.size() == columns[0].size(),
                              "an accepted CSV file has columns of different lengths");
                for (const QByteArray& v : column)
                    fuzz::fnCheck(!v.contains('\n'), "an accepted CSV value runs across lines");
            }
            // The headers are the first line's fields; a line ends at CR LF, CR or LF.
            qsizetype firstEnd = 0;
            while (firstEnd < bytes.size() && bytes[firstEnd] != '\n' && bytes[firstEnd] != '\r')
                ++firstEnd;
            const QByteArray first = bytes.left(firstEnd);
            const QList<QByteArray> headers = first.split(',');
            fuzz::fnCheck(headers.size() == r.GetColumnCount(), "the header count is not the first line's");

            // Written back with CR LF line ends (a value's own last CR survives them) and read again.
            QByteArray text = headers.join(',') + "\r\n";
            for (qsizetype i = 0; i + 1 < columns[0].size(); ++i) {
                for (qsizetype c = 0; c < columns.size(); ++c)
                    text += (c ? "," : "") + columns[c][i];
                text += "\r\n";
            }
            CCsvReader back(fnScratchFile(text), flags);
            fuzz::fnCheck(!back.fnHasError(), "a table written back was refused");
            fuzz::fnCheckSame(fnFlatten(headers, columns), fnFlatten(headers, fnColumns(back)),
                              "a table written back read back to other cells");
            fnScratchFile(bytes);
        }
    }

    // The alias table over the same file: all or nothing.
    CTextAliasTable aliases;
    if (!aliases.fnSetFolder(fuzz::fnScratchDir()))
        fuzz::fnCheck(aliases.fnGetList().fnGetCount() == 0, "a refused alias file left entries");
}

// The UTF-16 file of a text, with its byte-order mark; lone surrogates stay as they are.
QByteArray fnUtf16(const QString& text) {
    QByteArray b("\xff\xfe", 2);
    for (QChar c : text)
        b.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    return b;
}

QByteArray fnFlattenWide(const CWideCsvTable& t) {
    QString out = t.fnGetHeader().join(QChar(0x1F));
    for (int i = 0; i < t.fnGetRowCount(); ++i) {
        out += QChar(0x1E);
        for (const QString& column : t.fnGetHeader()) {
            QString v;
            t.fnGetText(i, column, v);
            out += v + QChar(0x1F);
        }
    }
    return fnUtf16(out);
}

void fnCheckWide(const QByteArray& bytes) {
    CWideCsvTable t(fnScratchFile(bytes));
    if (t.fnIsEmpty()) {
        fuzz::fnCheck(t.fnGetRowCount() == 0, "a table without a header has rows");
        return;
    }
    // Written back: the header and every row, each cell as the table gives it.
    QString text = t.fnGetHeader().join(QLatin1Char(',')) + QStringLiteral("\r\n");
    QStringList rows;
    for (int i = 0; i < t.fnGetRowCount(); ++i) {
        QStringList cells;
        for (const QString& column : t.fnGetHeader()) {
            QString v;
            t.fnGetText(i, column, v);
            cells << v;
        }
        // A single empty cell would be an empty line, which the reader skips; a second, unnamed
        // cell keeps the row.
        const QString line = cells.join(QLatin1Char(','));
        text += (line.isEmpty() ? QStringLiteral(",") : line) + QStringLiteral("\r\n");
    }
    CWideCsvTable back(fnScratchFile(fnUtf16(text)));
    fuzz::fnCheckSame(fnFlattenWide(t), fnFlattenWide(back),
                      "a UTF-16 table written back read back to other cells");
}

void fnRunOne(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (data[0] & 1)
        fnCheckWide(bytes);
    else
        fnCheckNarrow(bytes);
}

} // namespace

MOVIK_FUZZ_TARGET(fnWriteSeeds, fnRunOne)
