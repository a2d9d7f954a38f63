#include "foundation/CsvReader.h"
#include "foundation/UiServices.h"
#include "foundation/tests/RecordingUi.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {
QString fnWrite(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

QByteArray fnUtf16(const QString& text) {
    QByteArray b("\xff\xfe", 2);
    for (QChar c : text) {
        b.append(static_cast<char>(c.unicode() & 0xFF));
        b.append(static_cast<char>(c.unicode() >> 8));
    }
    return b;
}

QStringList fnColumn(CCsvReader& r, int c) {
    QStringList out;
    const int n = r.GetRowCount(c);
    for (int i = 0; i < n; ++i) {
        QString t;
        r.GetString(c, i, t);
        out << t;
    }
    return out;
}

} // namespace

TEST(CsvReader, ColumnsHoldDataLinesPlusOneEmptyValue) {
    QTemporaryDir dir;
    // LF, CRLF and a last line without a line break all give the same two data rows.
    for (const char* text : {"NAME,VAL\nPI,3.5\nMAX,7\n", "NAME,VAL\r\nPI,3.5\r\nMAX,7\r\n",
                             "NAME,VAL\nPI,3.5\nMAX,7", "NAME,VAL\r\nPI,3.5\r\nMAX,7"}) {
        CCsvReader r(fnWrite(dir, QStringLiteral("a.csv"), text),
                     CCsvReader::READ_AS_STRING | CCsvReader::RF_READ_AS_DOUBLE);
        EXPECT_FALSE(r.fnHasError()) << text;
        EXPECT_EQ(r.GetColumnIndex(QStringLiteral("NAME")), 0);
        EXPECT_EQ(r.GetColumnIndex(QStringLiteral("VAL")), 1) << text;
        EXPECT_EQ(r.GetColumnIndex(QStringLiteral("val")), -1);
        EXPECT_EQ(r.GetRowCount(0), 3) << text;
        EXPECT_EQ(r.GetRowCount(1), 3) << text;
        EXPECT_EQ(fnColumn(r, 1), QStringList({"3.5", "7", ""})) << text;
        int v = 0;
        EXPECT_EQ(r.GetInt(1, 1, v), 1);
        EXPECT_EQ(v, 7);
    }
}

TEST(CsvReader, FixtureWithCrLfAndNoFinalBreak) {
    CCsvReader r(QStringLiteral(MOVIK_FIXTURES "/alias_crlf.csv"), CCsvReader::READ_AS_STRING);
    ASSERT_FALSE(r.fnHasError());
    EXPECT_EQ(fnColumn(r, r.GetColumnIndex(QStringLiteral("VAL"))), QStringList({"3.14159", "32767", ""}));
}

TEST(CsvReader, AccessorsAndTheirErrors) {
    QTemporaryDir dir;
    const QString p = fnWrite(dir, QStringLiteral("b.csv"), "A,B\ntrue,12\nTrUe,x\nno,-3\n");
    CCsvReader d(p, CCsvReader::RF_READ_AS_DOUBLE);
    QString t;
    EXPECT_EQ(d.GetString(0, 0, t), -1);
    EXPECT_EQ(
        d.fnGetErrorText(),
        QStringLiteral("ERROR 0003: GetString() was called while the dwReadFlags was not READ_AS_STRING."));
    EXPECT_EQ(d.GetRowCount(1), 4);

    CCsvReader s(p, CCsvReader::READ_AS_STRING);
    bool b = false;
    EXPECT_EQ(s.GetBool(0, 0, b), 4);
    EXPECT_TRUE(b);
    EXPECT_EQ(s.GetBool(0, 1, b), 4);
    EXPECT_TRUE(b);
    EXPECT_EQ(s.GetBool(0, 2, b), 2);
    EXPECT_FALSE(b);
    int v = 0;
    EXPECT_EQ(s.GetInt(1, 2, v), 2);
    EXPECT_EQ(v, -3);
    // Indexes out of range give -1 and the container's own text.
    EXPECT_EQ(s.GetString(5, 0, t), -1);
    EXPECT_FALSE(s.fnGetErrorText().isEmpty());
    EXPECT_EQ(s.GetString(0, 99, t), -1);
    EXPECT_EQ(s.GetRowCount(-1), -1);
    s.Clear();
    EXPECT_EQ(s.GetColumnIndex(QStringLiteral("A")), -1);

    CCsvReader missing(dir.filePath(QStringLiteral("none.csv")), CCsvReader::READ_AS_STRING);
    EXPECT_EQ(missing.fnGetErrorText(), QStringLiteral("ERROR 0007: File not found!\nDetails: "));
    EXPECT_EQ(missing.GetRowCount(0), -1);
}

// A field over the length limit rejects the whole file: nothing of it is kept.
TEST(CsvReader, OverlongFieldRejectsTheFile) {
    QTemporaryDir dir;
    const QByteArray ok(1023, 'x');
    const QByteArray over(1024, 'x');
    CCsvReader good(fnWrite(dir, QStringLiteral("g.csv"), "A,B\n" + ok + ",1\n"), CCsvReader::READ_AS_STRING);
    EXPECT_FALSE(good.fnHasError());
    EXPECT_EQ(good.GetRowCount(0), 2);
    for (const QByteArray& text : {QByteArray("A,B\n1,2\n" + over + ",1\n"),
                                   QByteArray("A," + over + "\n1,2\n"), QByteArray("A,B\n1," + over)}) {
        CCsvReader r(fnWrite(dir, QStringLiteral("o.csv"), text), CCsvReader::READ_AS_STRING);
        EXPECT_TRUE(r.fnGetErrorText().startsWith(QStringLiteral("ERROR 0008")))
            << r.fnGetErrorText().toStdString();
        EXPECT_EQ(r.GetColumnIndex(QStringLiteral("A")), -1);
        EXPECT_EQ(r.GetRowCount(0), -1);
    }
}

// A line with more or fewer fields than the header would put values into the wrong columns
// (NAME = "A\nB", VAL = "3,extra"); it rejects the file, naming the file and the line.
TEST(CsvReader, LinesMustHoldAsManyFieldsAsTheHeader) {
    QTemporaryDir dir;
    struct Case {
        QByteArray text;
        int line;
        int fields;
    };
    const Case cases[] = {
        {"NAME,VAL\nA\nB,2\nC,3,extra\n", 2, 1},
        {"NAME,VAL\nB,2\nC,3,extra\n", 3, 3},
        {"NAME,VAL\r\nB,2\r\nC,3,\r\n", 3, 3},
        {"NAME,VAL,X\nB,2,1\nC,3", 3, 2},
    };
    for (const Case& c : cases) {
        const QString path = fnWrite(dir, QStringLiteral("bad.csv"), c.text);
        CCsvReader r(path, CCsvReader::READ_AS_STRING | CCsvReader::RF_READ_AS_DOUBLE);
        const QString error = r.fnGetErrorText();
        EXPECT_TRUE(error.startsWith(QStringLiteral("ERROR 0009"))) << error.toStdString();
        EXPECT_TRUE(
            error.contains(QStringLiteral("%1, line %2: %3 fields").arg(path).arg(c.line).arg(c.fields)))
            << error.toStdString();
        EXPECT_EQ(r.GetColumnIndex(QStringLiteral("NAME")), -1) << "nothing of a rejected file is kept";
    }
    // Empty lines carry no row.
    CCsvReader blank(fnWrite(dir, QStringLiteral("blank.csv"), "NAME,VAL\n\nA,1\n\n"),
                     CCsvReader::READ_AS_STRING);
    EXPECT_FALSE(blank.fnHasError());
    EXPECT_EQ(fnColumn(blank, 0), QStringList({"A", ""}));

    // The text alias table refuses such a file as well.
    fnResetTextAliasTable();
    fnWrite(dir, QStringLiteral("text_alias.csv"), "NAME,VAL\nA\nB,2\nC,3,extra\n");
    EXPECT_FALSE(fnGetTextAliasTable().fnSetFolder(dir.path()));
    EXPECT_EQ(fnGetTextAliasTable().fnGetList().fnGetCount(), 0);
    fnResetTextAliasTable();
}

// A carriage return alone ends a line too (files from old Macintosh editors); so does CR LF, as
// one line end, also mixed in one file.
TEST(CsvReader, CarriageReturnsAloneEndLines) {
    QTemporaryDir dir;
    for (const char* text :
         {"NAME,VAL\rPI,3.5\rMAX,7\r", "NAME,VAL\rPI,3.5\r\nMAX,7", "NAME,VAL\nPI,3.5\rMAX,7\r\n"}) {
        CCsvReader r(fnWrite(dir, QStringLiteral("cr.csv"), text), CCsvReader::READ_AS_STRING);
        EXPECT_FALSE(r.fnHasError()) << r.fnGetErrorText().toStdString();
        EXPECT_EQ(fnColumn(r, 0), QStringList({"PI", "MAX", ""})) << text;
        EXPECT_EQ(fnColumn(r, 1), QStringList({"3.5", "7", ""})) << text;
    }
}

// A NUL character cut a value short without a word: the file is refused, naming the file and the
// line, and nothing of it is kept.
TEST(CsvReader, ANulCharacterRejectsTheFile) {
    QTemporaryDir dir;
    const QByteArray text("NAME,VAL\nA,1\nB\0C,2\n", 20);
    const QString path = fnWrite(dir, QStringLiteral("nul.csv"), text);
    CCsvReader r(path, CCsvReader::READ_AS_STRING);
    EXPECT_TRUE(r.fnGetErrorText().startsWith(QStringLiteral("ERROR 0010: A line holds a NUL character!")))
        << r.fnGetErrorText().toStdString();
    EXPECT_TRUE(r.fnGetErrorText().contains(QStringLiteral("%1, line 3").arg(path)))
        << r.fnGetErrorText().toStdString();
    EXPECT_EQ(r.GetColumnIndex(QStringLiteral("NAME")), -1);
    EXPECT_EQ(r.GetRowCount(0), -1);
}

namespace {
// The process's peak resident size in bytes (VmHWM), or -1.
qint64 fnPeakResident() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// How far the resident size rises above where it stood while fn runs, measured in a child
// process whose peak is reset first; -1 where the system cannot tell.
qint64 fnPeakRiseDuring(const std::function<void()>& fn) {
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        qint64 rise = -1;
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly) && clear.write("5") == 1) {
            clear.close();
            const qint64 before = fnPeakResident();
            fn();
            const qint64 after = fnPeakResident();
            if (before >= 0 && after >= 0)
                rise = after - before;
        }
        [[maybe_unused]] const ssize_t w = ::write(fds[1], &rise, sizeof rise);
        ::_exit(0);
    }
    ::close(fds[1]);
    qint64 rise = -1;
    if (pid < 0 || ::read(fds[0], &rise, sizeof rise) != sizeof rise)
        rise = -1;
    ::close(fds[0]);
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    return rise;
}
} // namespace

// Memory stays a small multiple of the file however its values are laid out: five million short
// rows, and a single line far over the field limit, which is refused before it is taken apart.
TEST(CsvReader, MemoryStaysASmallMultipleOfTheFile) {
    QTemporaryDir dir;
    QString rowsPath, longPath;
    qint64 rowsBytes = 0, longBytes = 0;
    {
        const QByteArray rows = "A,B\n" + QByteArray("3,7\n").repeated((20 << 20) / 4 - 1);
        rowsPath = fnWrite(dir, QStringLiteral("rows.csv"), rows);
        rowsBytes = rows.size();
        QByteArray longLine("A,B\n");
        longLine += QByteArray(64 << 20, 'x');
        longLine += ",1\n";
        longPath = fnWrite(dir, QStringLiteral("long.csv"), longLine);
        longBytes = longLine.size();
    }
    const qint64 rowsRise = fnPeakRiseDuring(
        [&] { CCsvReader r(rowsPath, CCsvReader::READ_AS_STRING | CCsvReader::RF_READ_AS_DOUBLE); });
    if (rowsRise < 0)
        GTEST_SKIP() << "the system does not tell a process's peak size";
    EXPECT_LT(rowsRise, 5 * rowsBytes);
    const qint64 longRise = fnPeakRiseDuring([&] { CCsvReader r(longPath, CCsvReader::READ_AS_STRING); });
    EXPECT_GE(longRise, 0);
    EXPECT_LT(longRise, 2 * longBytes);
    // What the readers gave, in this process.
    CCsvReader r(rowsPath, CCsvReader::READ_AS_STRING);
    ASSERT_FALSE(r.fnHasError()) << r.fnGetErrorText().toStdString();
    EXPECT_EQ(r.GetRowCount(1), (rowsBytes - 4) / 4 + 1);
    QString last;
    EXPECT_EQ(r.GetString(0, r.GetRowCount(0) - 2, last), 1);
    CCsvReader refused(longPath, CCsvReader::READ_AS_STRING);
    EXPECT_TRUE(refused.fnGetErrorText().startsWith(QStringLiteral("ERROR 0008")));
}

// Every database shipped with the program reads without an error.
TEST(CsvReader, ShippedDatabasesLoad) {
    QDirIterator it(QStringLiteral(MOVIK_SOURCE_DIR "/data"), {QStringLiteral("*.csv")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (f.read(2) == QByteArray("\xff\xfe", 2))
            continue; // a wide table, read by CWideCsvTable
        CCsvReader r(path, CCsvReader::READ_AS_STRING | CCsvReader::RF_READ_AS_DOUBLE);
        EXPECT_FALSE(r.fnHasError()) << r.fnGetErrorText().toStdString();
        EXPECT_GT(r.GetColumnCount(), 0) << path.toStdString();
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST(WideCsvTable, EmptyCellsKeepTheirColumns) {
    CWideCsvTable t(QStringLiteral(MOVIK_FIXTURES "/class_wide.csv"));
    ASSERT_EQ(t.fnGetHeader(), QStringList({"NAME", "TYPE", "COMMENT"}));
    ASSERT_EQ(t.fnGetRowCount(), 3);
    QString s;
    EXPECT_EQ(t.fnGetText(0, QStringLiteral("NAME"), s), 0);
    EXPECT_EQ(s, QStringLiteral("Axis"));
    EXPECT_EQ(t.fnGetText(0, QStringLiteral("TYPE"), s), 1);
    EXPECT_EQ(s, QString());
    EXPECT_EQ(t.fnGetText(0, QStringLiteral("COMMENT"), s), 2);
    EXPECT_EQ(s, QStringLiteral("軸"));
    // One field fewer than the header: an empty last field.
    EXPECT_EQ(t.fnGetText(1, QStringLiteral("COMMENT"), s), 2);
    EXPECT_EQ(s, QString());
    // The last line has no line break and no carriage return is left in it.
    EXPECT_EQ(t.fnGetText(2, QStringLiteral("COMMENT"), s), 2);
    EXPECT_EQ(s, QStringLiteral("end"));
    int v = 5;
    EXPECT_EQ(t.fnGetInt(0, QStringLiteral("TYPE"), v), -1);
    EXPECT_EQ(v, 5);
}

TEST(WideCsvTable, LookupsAndMissingThings) {
    QTemporaryDir dir;
    CWideCsvTable t(
        fnWrite(dir, QStringLiteral("w.csv"), fnUtf16(QStringLiteral("ID,N\n12,a\n-4,b,extra\n"))));
    int v = 0;
    EXPECT_EQ(t.fnGetInt(0, QStringLiteral("ID"), v), 2);
    EXPECT_EQ(v, 12);
    EXPECT_EQ(t.fnGetInt(1, QStringLiteral("ID"), v), 2);
    EXPECT_EQ(v, -4);
    QString s = QStringLiteral("x");
    EXPECT_EQ(t.fnGetText(0, QStringLiteral("id"), s), -1);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(t.fnGetText(2, QStringLiteral("ID"), s), -1);
    EXPECT_EQ(t.fnGetText(-1, QStringLiteral("ID"), s), -1);

    QStringList f;
    CWideCsvTable::fnSplitLine(QStringLiteral("a,,c,"), f);
    EXPECT_EQ(f, QStringList({"a", "", "c", ""}));

    CWideCsvTable none(dir.filePath(QStringLiteral("none.csv")));
    EXPECT_TRUE(none.fnIsEmpty());
    EXPECT_EQ(none.fnGetRowCount(), 0);
    // An odd trailing byte and a file of only the byte-order mark read without harm.
    CWideCsvTable odd(fnWrite(dir, QStringLiteral("odd.csv"), fnUtf16(QStringLiteral("A\n1\n")) + "\x01"));
    EXPECT_EQ(odd.fnGetRowCount(), 1);
    CWideCsvTable bom(fnWrite(dir, QStringLiteral("bom.csv"), "\xff\xfe"));
    EXPECT_TRUE(bom.fnIsEmpty());
}

TEST(TextAliasTable, LoadsNameValuePairs) {
    QTemporaryDir dir;
    fnResetTextAliasTable();
    CRecordingUi ui;
    IUiServices* old = fnSetUiServices(&ui);
    CTextAliasTable& t = fnGetTextAliasTable();
    EXPECT_FALSE(t.fnSetFolder(dir.path()));
    ASSERT_EQ(ui.m_messages.size(), 1);
    EXPECT_EQ(ui.m_messages[0], dir.path() + QStringLiteral("/text_alias.csv is not exist"));
    EXPECT_EQ(t.fnGetList().fnGetCount(), 0);

    fnWrite(dir, QStringLiteral("text_alias.csv"), "VAL,NAME\n1,ONE\n2,TWO\n");
    EXPECT_TRUE(t.fnLoad());
    ASSERT_EQ(t.fnGetList().fnGetCount(), 2);
    EXPECT_EQ(t.fnGetList().fnGetAtPos(t.fnGetList().fnFindIndex(1))->NAME, QStringLiteral("TWO"));
    EXPECT_EQ(t.fnGetList().fnGetAtPos(t.fnGetList().fnFindIndex(1))->VAL, QStringLiteral("2"));

    // Another model's folder and back: each folder gives its own entries, a changed file its new ones.
    QTemporaryDir other;
    fnWrite(other, QStringLiteral("text_alias.csv"), "NAME,VAL\nTHREE,3\n");
    EXPECT_TRUE(t.fnSetFolder(other.path()));
    ASSERT_EQ(t.fnGetList().fnGetCount(), 1);
    EXPECT_EQ(t.fnGetList().fnGetHead()->NAME, QStringLiteral("THREE"));
    EXPECT_TRUE(t.fnSetFolder(dir.path()));
    ASSERT_EQ(t.fnGetList().fnGetCount(), 2);
    EXPECT_EQ(t.fnGetList().fnGetHead()->NAME, QStringLiteral("ONE"));
    fnWrite(other, QStringLiteral("text_alias.csv"), "NAME,VAL\nFOUR,4\nFIVE,5\n");
    EXPECT_TRUE(t.fnSetFolder(other.path()));
    ASSERT_EQ(t.fnGetList().fnGetCount(), 2);
    EXPECT_EQ(t.fnGetList().fnGetHead()->NAME, QStringLiteral("FOUR"));
    EXPECT_TRUE(t.fnSetFolder(dir.path()));

    // Without a VAL column no entry can be read.
    fnWrite(dir, QStringLiteral("text_alias.csv"), "NAME\nONE\n");
    EXPECT_FALSE(t.fnLoad());
    EXPECT_EQ(t.fnGetList().fnGetCount(), 0);

    // Rows whose fields run into the next line: whether the reader refuses the file or a later
    // entry cannot be read, the failed load leaves no entries behind.
    fnWrite(dir, QStringLiteral("text_alias.csv"), "NAME,VAL,\n,\n,\n,\n,");
    EXPECT_FALSE(t.fnLoad());
    EXPECT_EQ(t.fnGetList().fnGetCount(), 0);

    // A file the reader refuses (a field over 1023 characters) is a failed load, not an empty table.
    fnWrite(dir, QStringLiteral("text_alias.csv"), "NAME,VAL\nONE," + QByteArray(1024, '1') + "\n");
    EXPECT_FALSE(t.fnLoad());
    EXPECT_EQ(t.fnGetList().fnGetCount(), 0);
    fnSetUiServices(old);
    fnResetTextAliasTable();
}
