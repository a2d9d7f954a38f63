/*
 * Unit tests for the foundation helpers: identifier checks and their texts, REAL48 conversion,
 * comment stripping, splitting lines with tab expansion by display width, small text and number
 * helpers, folders, starting programs, names that mark the open project, a key-value table and the
 * local time stamp. Several tests install recording UI services with fnSetUiServices, which
 * returns the services it replaces, and restore those before their checks so later tests see the
 * original. The rename test resets the toolbar status singleton at both ends and clears the open
 * project it set, because that project is a local object.
 */
#include "foundation/AutoName.h"
#include "foundation/KeyValue.h"
#include "foundation/OpenProject.h"
#include "foundation/TextWidth.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UtilFunc.h"
#include "foundation/FileContainer.h"
#include "foundation/tests/RecordingUi.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

TEST(UtilFunc, IdentifierRule) {
    struct Case {
        const char* name;
        int code;
        const char* text;
    };
    // The cases fix the order of the checks. "_" is both a leading and a last underscore and gets
    // 6, while "__" gets 5, so the double underscore is found before the last character. A leading
    // underscore alone passes but a leading digit does not, and sixteen characters are one too
    // many while fifteen pass.
    const Case cases[] = {
        {"", 4, "Empty content"},
        {"abcdefghijklmnop", 2, "Length limit:15"},
        {"abcdefghijklmno", 0, "OK"},
        {"a_b", 0, "OK"},
        {"a__b", 5, "Not allow__"},
        {"1abc", 3, "Invalid character"},
        {"_a", 0, "OK"},
        {"abc_", 6, "Last character is not allow"},
        {"a-b", 3, "Invalid character"},
        {"_", 6, "Last character is not allow"},
        {"馬達1", 0, "OK"},
        {"a b", 3, "Invalid character"},
        {"__", 5, "Not allow__"},
    };
    for (const Case& c : cases) {
        const auto code = fnCheckIdentifier(QString::fromUtf8(c.name));
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(fnGetReturnCodeText(code), QString::fromUtf8(c.text)) << c.name;
    }
    // No name provokes code 1 here, so its text is checked directly; codes past the known range on
    // either side give an empty text, not a fallback.
    EXPECT_EQ(fnGetReturnCodeText(1), QStringLiteral("Fail"));
    EXPECT_EQ(fnGetReturnCodeText(7), QString());
    EXPECT_EQ(fnGetReturnCodeText(-1), QString());
}

TEST(UtilFunc, Real48BothWays) {
    // For 1.0 the two low words read together as 0x40000000, which is 2^30, and the third word
    // read as signed is -30, which agrees with 2^30 times 2^-30.
    const REAL48 one = fnDoubleToReal48(1.0);
    EXPECT_EQ(one.w[0], 0x0000);
    EXPECT_EQ(one.w[1], 0x4000);
    EXPECT_EQ(static_cast<int16_t>(one.w[2]), -30);
    EXPECT_DOUBLE_EQ(fnReal48ToDouble(one), 1.0);

    const REAL48 zero = fnDoubleToReal48(0.0);
    EXPECT_EQ(zero.w[0], 0);
    EXPECT_EQ(zero.w[1], 0);
    EXPECT_EQ(static_cast<int16_t>(zero.w[2]), -31);
    EXPECT_EQ(fnReal48ToDouble(zero), 0.0);

    // The round trip is held to a relative bound of 1e-9 of the value, so for 1e30 the allowed
    // absolute error is about 1e21.
    for (double x : {-1.0, 0.5, 3.25, -1234.5, 1e-6, 65535.0, -0.1, 1e30}) {
        const double back = fnReal48ToDouble(fnDoubleToReal48(x));
        EXPECT_NEAR(back, x, std::abs(x) * 1e-9) << x;
    }
    const REAL48 neg = fnDoubleToReal48(-1.0);
    // fnMantissa is signed: -1.0 yields the negation of the mantissa of 1.0.
    EXPECT_EQ(neg.fnMantissa(), -0x40000000);
}

TEST(UtilFunc, RemoveComments) {
    struct Case {
        const char* in;
        bool ok;
        const char* out;
    };
    // An unmatched opener, a stray closer, a nested opener or a closer before its opener makes the
    // call fail, and the text comes back unchanged. "(*)" fails because its single star cannot
    // serve both delimiters. Removal keeps the blanks around a comment, so "A (* x *) B" keeps two
    // spaces.
    const Case cases[] = {
        {"A (* x *) B", true, "A  B"},
        {"A (* x", false, "A (* x"},
        {"A *) B", false, "A *) B"},
        {"(* a (* b *)", false, "(* a (* b *)"},
        {"", true, ""},
        {"no comment", true, "no comment"},
        {"(*1*)x(*2*)", true, "x"},
        {"(*)", false, "(*)"},
        {"x *) (* y *)", false, "x *) (* y *)"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.in);
        EXPECT_EQ(fnRemoveComments(QStringLiteral("(*"), QStringLiteral("*)"), text), c.ok) << c.in;
        EXPECT_EQ(text, QString::fromUtf8(c.out)) << c.in;
    }
    // The list starts with a stale entry to show that fnGetComments replaces the list rather than
    // appending to it; comment bodies keep their inner blanks.
    QStringList comments{QStringLiteral("stale")};
    EXPECT_TRUE(fnGetComments(QStringLiteral("a (*one*) b (* two *)"), comments));
    EXPECT_EQ(comments, (QStringList{QStringLiteral("one"), QStringLiteral(" two ")}));
    EXPECT_FALSE(fnGetComments(QStringLiteral("a (*one"), comments));
}

TEST(UtilFunc, TabExpansionCountsWideCharacters) {
    // fnPadToTabStop gives the blanks from a column to the next multiple of the width: column 3
    // with width 4 takes one, and a column already on a stop takes a whole width rather than none.
    EXPECT_EQ(fnPadToTabStop(0, 4), QStringLiteral("    "));
    EXPECT_EQ(fnPadToTabStop(3, 4), QStringLiteral(" "));
    EXPECT_EQ(fnPadToTabStop(4, 4), QStringLiteral("    "));
    // Fullwidth Latin counts as wide and halfwidth katakana as narrow, so the test is by display
    // width, not by script.
    EXPECT_TRUE(fnIsHalfWidthChar(U'A'));
    EXPECT_FALSE(fnIsHalfWidthChar(U'馬'));
    EXPECT_FALSE(fnIsHalfWidthChar(U'Ａ')); // fullwidth A
    EXPECT_TRUE(fnIsHalfWidthChar(U'ｱ'));   // halfwidth katakana

    QStringList lines;
    // "馬達" takes four columns, so the tab pads to column 8 with four blanks.
    fnSplitLinesExpandTabs(QStringLiteral("馬達\tX\r\nab\tc\n\n\x01z"), lines, 4);
    // The \r before \n goes, the empty line in the middle stays, and the control character \x01 is
    // dropped without taking a column.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("馬達    X"));
    EXPECT_EQ(lines[1], QStringLiteral("ab  c"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral("z"));
    // A trailing line break adds no empty last line, and the earlier content of the list is
    // replaced.
    fnSplitLinesExpandTabs(QStringLiteral("a\n"), lines, 4);
    EXPECT_EQ(lines, QStringList{QStringLiteral("a")});
}

// Plain lines take a short way; every mix of plain text with carriage returns, tabs, control
// and wide characters must come out as the character-by-character rules make it.
TEST(UtilFunc, SplitLinesPlainAndMixedLines) {
    struct Case {
        QString text;
        QStringList lines;
    };
    // Worked columns: in "中\tb" the 中 takes two columns, so two blanks reach column 4. In "a😀b\t|"
    // four blanks follow, so a, the surrogate pair as one two-column character, and b fill exactly
    // four. "0123456789abcde" is fifteen columns, so its tab becomes one blank. A bare \r is
    // dropped rather than ending a line, and a lone high surrogate becomes U+FFFD.
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("abc"), {QStringLiteral("abc")}},
        {QStringLiteral("abc\r\ndef\r\n"), {QStringLiteral("abc"), QStringLiteral("def")}},
        {QStringLiteral("\r\n\n"), {QString(), QString()}},
        {QStringLiteral("ab\rc\nx\r"), {QStringLiteral("abc"), QStringLiteral("x")}},
        {QStringLiteral("\x01\nab\x02"
                        "cd"),
         {QString(), QStringLiteral("abcd")}},
        {QStringLiteral("\tx\nab\tc\r\n\x01\tz"),
         {QStringLiteral("    x"), QStringLiteral("ab  c"), QStringLiteral("    z")}},
        {QStringLiteral("IF a THEN (* 馬 *)\n\tb := 1;"),
         {QStringLiteral("IF a THEN (* 馬 *)"), QStringLiteral("    b := 1;")}},
        {QStringLiteral("a\n\x7F\n"), {QStringLiteral("a"), QString()}},
        // Wide characters before a tab count two columns; a character that does not print is
        // dropped from a line of wide ones; a pair of surrogates stays one character.
        {QStringLiteral("中文 (* x *)\r\n中\tb"), {QStringLiteral("中文 (* x *)"), QStringLiteral("中  b")}},
        {QStringLiteral("中\u200B文\n\u0085x"), {QStringLiteral("中文"), QStringLiteral("x")}},
        {QStringLiteral("a\U0001F600b\t|"), {QStringLiteral("a\U0001F600b    |")}},
        {QString(QChar(0xD800)) + QStringLiteral("ab"), {QStringLiteral("\uFFFDab")}},
        // Long plain runs, with what must go in the middle of eight units and at their ends.
        {QStringLiteral("abcdefgh\x01ijklmnopq~\x7Frs\r\n0123456789abcdef\r\n0123456\u00E9"),
         {QStringLiteral("abcdefghijklmnopq~rs"), QStringLiteral("0123456789abcdef"),
          QStringLiteral("0123456\u00E9")}},
        {QStringLiteral("0123456789abcde\t|0123456 \u0080x"), {QStringLiteral("0123456789abcde |0123456 x")}},
    };
    for (const Case& c : cases) {
        // Each case starts from a list that is not empty, so an empty text must clear it.
        QStringList lines{QStringLiteral("left over")};
        fnSplitLinesExpandTabs(c.text, lines, 4);
        EXPECT_EQ(lines, c.lines) << c.text.toStdString();
    }
}

TEST(UtilFunc, TextAndNumberHelpers) {
    // fnGetBaseType takes the word after OF in an ARRAY declaration and returns a plain type as it
    // is, but gives an empty text for the bracket-after-name form; fnGetBracketNumber gives 0 when
    // the bracket is never closed.
    EXPECT_EQ(fnGetBaseType(QStringLiteral("ARRAY [10] OF INT")), QStringLiteral("INT"));
    EXPECT_EQ(fnGetBaseType(QStringLiteral("DINT")), QStringLiteral("DINT"));
    EXPECT_EQ(fnGetBaseType(QStringLiteral("INT[3]")), QString());
    EXPECT_EQ(fnGetBracketNumber(QStringLiteral("ARRAY [10] OF INT")), 10);
    EXPECT_EQ(fnGetBracketNumber(QStringLiteral("ARRAY [10 OF INT")), 0);
    EXPECT_EQ(fnIntTo2Digits(7), QStringLiteral("07"));
    EXPECT_EQ(fnIntTo2Digits(42), QStringLiteral("42"));
    // An empty text counts as numeric; the flag admits a decimal point, and a minus sign passes
    // only in front.
    EXPECT_TRUE(fnIsNumeric(QString(), false));
    EXPECT_TRUE(fnIsNumeric(QStringLiteral("-12"), false));
    EXPECT_FALSE(fnIsNumeric(QStringLiteral("1.5"), false));
    EXPECT_TRUE(fnIsNumeric(QStringLiteral("1.5"), true));
    EXPECT_FALSE(fnIsNumeric(QStringLiteral("1-2"), true));
    // Only the first count bytes are checked, so "123x" passes for 3 and fails for 4.
    EXPECT_TRUE(fnIsAllDigits("123x", 3));
    EXPECT_FALSE(fnIsAllDigits("123x", 4));
    // The most significant hex digit of 0xA3F is A, that is 10; zero gives 0.
    EXPECT_EQ(fnGetFirstHexDigit(0xA3F), 10);
    EXPECT_EQ(fnGetFirstHexDigit(0), 0);
    EXPECT_EQ(fnMakeNumberedName(QStringLiteral("POU"), 3), QStringLiteral("POU3"));
    QByteArray up("abcdefghijklmnopqrs");
    // Only the first sixteen bytes are upper-cased, and "qrs" lies past them.
    fnUpperCase16(up);
    EXPECT_EQ(up, QByteArray("ABCDEFGHIJKLMNOPqrs"));
    QStringList lines;
    // Unlike fnSplitLinesExpandTabs, this drops empty lines and turns each tab into four blanks
    // wherever it stands. So "a\tb" gets four blanks after a, not three up to the tab stop, and
    // "馬\t達" below gets four as well.
    fnUtf8ToStringArray(QByteArray("a\tb\n\nc"), lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("a    b"), QStringLiteral("c")}));
    EXPECT_EQ(fnStringArrayToUtf8({QStringLiteral("x"), QStringLiteral("馬")}),
              QByteArray("x\n\xE9\xA6\xAC"));
    // Both ways: plain and wide text, tabs among wide characters, empty lines and no line break
    // at the end, and a text whose every line is empty.
    struct {
        const char* utf8;
        QStringList lines;
    } const cases[] = {
        {"\tLD X0\n\n馬\t達\nEND",
         {QStringLiteral("    LD X0"), QStringLiteral("馬    達"), QStringLiteral("END")}},
        {"a\n\n\n", {QStringLiteral("a")}},
        {"\n\n", {}},
        {"", {}},
        {"\t\t", {QStringLiteral("        ")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        fnUtf8ToStringArray(QByteArray(c.utf8), lines);
        EXPECT_EQ(lines, c.lines);
    }
    // Long texts, read many bytes at a time: runs of nothing but line breaks or tabs, and a wide
    // character far from either end, against the text split by hand.
    const auto byHand = [](const QByteArray& utf8) {
        QStringList out;
        for (QString l : QString::fromUtf8(utf8).split(QLatin1Char('\n')))
            if (!l.isEmpty())
                out << l.replace(QLatin1Char('\t'), QLatin1String("    "));
        return out;
    };
    // Every seventh line is followed by an extra blank line that the result must lose; the wide
    // copy puts a three-byte character in the middle of the bytes.
    QByteArray program;
    for (int i = 0; i < 5000; ++i)
        program += "\tLD X" + QByteArray::number(i) + (i % 7 == 0 ? "\n\n" : "\n");
    QByteArray wide = program;
    wide.insert(wide.size() / 2, "\xE9\xA6\xAC");
    // The 40000 breaks before "x" must yield just "x", and the 40000 tabs must yield one line of
    // 160000 blanks.
    for (const QByteArray& utf8 : {QByteArray(40000, '\n') + "x", QByteArray(40000, '\t'), program, wide}) {
        fnUtf8ToStringArray(utf8, lines);
        EXPECT_EQ(lines, byHand(utf8));
    }
    // Lines are joined with a single \n and no break after the last; an empty line stays as an
    // empty segment, and an empty list gives empty bytes.
    EXPECT_EQ(fnStringArrayToUtf8({QStringLiteral("é"), QString(), QStringLiteral("b")}),
              QByteArray("\xC3\xA9\n\nb"));
    EXPECT_EQ(fnStringArrayToUtf8({}), QByteArray());
    CSortStringArray arr{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a")};
    EXPECT_EQ(arr.fnSort(), 2);
    EXPECT_EQ(static_cast<QStringList>(arr),
              (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(UtilFunc, FoldersNeverDeleteAFile) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The path nests two missing levels and holds a blank, an ampersand and a semicolon, so
    // creation must handle both the depth and the characters.
    const QString nested = tmp.path() + QStringLiteral("/a b/c&d;e/");
    // With creation off, a missing folder is reported false and nothing is made. With it on, every
    // level is created, and a later fnCreateFolder on the existing folder still succeeds.
    EXPECT_FALSE(fnCheckFolder(nested, false));
    EXPECT_TRUE(fnCheckFolder(nested, true));
    EXPECT_TRUE(QDir(nested).exists());
    EXPECT_TRUE(fnCreateFolder(nested));

    const QString filePath = tmp.path() + QStringLiteral("/data");
    {
        QFile f(filePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    QString error;
    // A path that names a file fails with an error text, and the reads below show the file keeps
    // its contents.
    EXPECT_FALSE(fnCreateFolder(filePath, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(filePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
    EXPECT_TRUE(fnIsFileExist(filePath));
    EXPECT_FALSE(fnIsFileExist(filePath + QStringLiteral(".none")));
}

TEST(UtilFunc, RunProgramPassesPathsUnchanged) {
    int argc = 1;
    char name[] = "foundation_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    // The name holds quotes, an apostrophe, an ampersand, a semicolon and what reads as a command;
    // the single-file count below shows it reached the program as one argument.
    const QString odd = tmp.path() + QStringLiteral("/it's a \"file\" & more; rm -rf x");
    ASSERT_TRUE(fnRunProgram(QStringLiteral("touch"), {odd}));
    // The program may outlive the call; its file is there once it ended (a program that never
    // writes it hangs the test, which the test runner's limit ends).
    while (!QFile::exists(odd))
        QThread::yieldCurrentThread();
    EXPECT_TRUE(QFile::exists(odd));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), 1);
    // A program that cannot start is told in the language tables' text, with its command line.
    const QString missing = tmp.path() + QStringLiteral("/no such program");
    CRecordingUi plain;
    CNumberedUi numbered;
    // fnSetUiServices returns the services it replaces, and the test restores them once both
    // failing calls are made.
    IUiServices* prev = fnSetUiServices(&plain);
    EXPECT_FALSE(fnRunProgram(missing, {QStringLiteral("-x")}));
    fnSetUiServices(&numbered);
    EXPECT_FALSE(fnRunProgram(missing, {}));
    fnSetUiServices(prev);
    // The plain services get the formatted message with the program path and its argument. The
    // numbered ones record only a bracketed identifier, and with no arguments the call still
    // fails.
    EXPECT_EQ(plain.m_messages, QStringList{QString::fromUtf8("執行%1 -x失敗").arg(missing)});
    EXPECT_EQ(numbered.m_messages, QStringList{QStringLiteral("<62098>")});
}

// The words of a name check and of a container's result are the language tables'.
TEST(UtilFunc, ReturnCodeAndContainerTextsComeFromTheLanguageTables) {
    const struct {
        const char* name;
        QString text;
        const char* english;
        const char* numbered;
    } cases[] = {
        {"empty name", fnGetReturnCodeText(fnCheckIdentifier(QString())), "Empty content", "<62894>"},
        {"long name", fnGetReturnCodeText(fnCheckIdentifier(QStringLiteral("abcdefghijklmnopq"))),
         "Length limit:15", "<62892>"},
        {"failure", fnGetReturnCodeText(CUtilFunc::E_FAIL_CODE), "Fail", "<62070>"},
        {"last character", fnGetReturnCodeText(CUtilFunc::E_LAST_CHAR), "Last character is not allow",
         "<62896>"},
        {"container: open", fnGetContainerResultText(CR_OPEN_FILE_ERROR), "Open file error", "<62899>"},
        {"container: CRC", fnGetContainerResultText(CR_CRC_ERROR), "CRC error", "<62903>"},
        {"container: out of range", fnGetContainerResultText(42), "Fail", "<62070>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, QString::fromLatin1(c.english));
    }
    CNumberedUi numbered;
    IUiServices* prev = fnSetUiServices(&numbered);
    // The case table was filled while the default services were installed, so it holds the English
    // words. These calls run while the numbered services are in place, so the same results come
    // out as bracketed identifiers, and 42, outside the container results, shares the failure
    // text.
    const QString shown[] = {fnGetReturnCodeText(fnCheckIdentifier(QString())),
                             fnGetReturnCodeText(fnCheckIdentifier(QStringLiteral("abcdefghijklmnopq"))),
                             fnGetReturnCodeText(CUtilFunc::E_FAIL_CODE),
                             fnGetReturnCodeText(CUtilFunc::E_LAST_CHAR),
                             fnGetContainerResultText(CR_OPEN_FILE_ERROR),
                             fnGetContainerResultText(CR_CRC_ERROR),
                             fnGetContainerResultText(42)};
    fnSetUiServices(prev);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shown[i], QString::fromLatin1(cases[i].numbered)) << cases[i].name;
}

TEST(UtilFunc, TheFolderChoiceIsTitledFromTheLanguageTables) {
    struct TitleUi : CNumberedUi {
        // The override records the title it is given, clears the path and returns false, and
        // fnBrowseFolder passes that false on as its own result.
        bool fnBrowseFolder(const QString& title, const QString&, QString& path) override {
            m_title = title;
            path.clear();
            return false;
        }
        QString m_title;
    } ui;
    IUiServices* prev = fnSetUiServices(&ui);
    QString path;
    EXPECT_FALSE(fnBrowseFolder(QDir::tempPath(), path));
    fnSetUiServices(prev);
    EXPECT_EQ(ui.m_title, QStringLiteral("<61126>"));
}

namespace {
struct FakeProject : IOpenProject {
    // Records the flags a rename sets, so the test can see whether the open project was marked.
    bool modified = false, needCompile = false;
    void fnSetModified(bool b) override { modified = b; }
    void fnSetNeedCompile(bool b) override { needCompile = b; }
};
struct Named : CAutoName {
    // Stores the name with no further step, so the marking seen in the test comes from
    // _fnStoreName.
    bool fnSetName(const QString& n) override { return _fnStoreName(n); }
};
} // namespace

TEST(AutoName, RenameMarksOpenProjectUnlessMonitoring) {
    // The toolbar status is a process-wide singleton; resetting it here and at the end keeps the
    // monitor flag from leaking between tests.
    CToolbarStatus::stFnResetInstance();
    Named n;
    EXPECT_TRUE(n.fnSetName(QStringLiteral("x"))); // no project open: just stored
    FakeProject project;
    fnSetOpenProject(&project);
    // While monitoring, a rename is still stored but leaves the project flags untouched; once
    // monitoring stops, a rename marks the project both modified and needing a compile.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    EXPECT_TRUE(n.fnSetName(QStringLiteral("y")));
    EXPECT_FALSE(project.modified);
    EXPECT_FALSE(project.needCompile);
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
    EXPECT_TRUE(n.fnSetName(QStringLiteral("z")));
    EXPECT_TRUE(project.modified);
    EXPECT_TRUE(project.needCompile);
    EXPECT_EQ(n.fnGetName(), QStringLiteral("z"));
    // The project is a local object, so the global pointer is cleared before it goes away.
    fnSetOpenProject(nullptr);
    CToolbarStatus::stFnResetInstance();
}

TEST(KeyValue, AddIfAbsentAndLookUp) {
    CKeyValue<int, QString> kv;
    EXPECT_TRUE(kv.fnAddValue(1, QStringLiteral("one")));
    // A second add under an existing key fails and keeps the first value.
    EXPECT_FALSE(kv.fnAddValue(1, QStringLiteral("uno")));
    QString v = QStringLiteral("unchanged");
    // A miss leaves the output argument untouched.
    EXPECT_FALSE(kv.fnGetValue(2, v));
    EXPECT_EQ(v, QStringLiteral("unchanged"));
    EXPECT_TRUE(kv.fnGetValue(1, v));
    EXPECT_EQ(v, QStringLiteral("one"));
}

TEST(UtilFunc, LocalTimeStampIsTheLocalTimeNow) {
    // The stamp reads the C library's clock, Qt another one: the coarse clock may lag the other by
    // a tick at a second boundary, so the stamp is compared with the seconds around it, not with a
    // second text read just after it.
    const QString format = QStringLiteral("yyyy/MM/dd HH:mm:ss");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString stamp = fnLocalTimeStampText();
    const QDateTime after = QDateTime::currentDateTime();
    // Nineteen characters is the length of the format with a four-digit year.
    ASSERT_EQ(stamp.size(), 19);
    const QDateTime stamped = QDateTime::fromString(stamp, format);
    ASSERT_TRUE(stamped.isValid()) << stamp.toStdString();
    // Texts in this fixed, zero-padded, most-significant-first format sort the same way as the
    // times they show: "…09:59:59" sorts before "…10:00:00". So comparing the strings compares the
    // instants.
    EXPECT_GE(stamped.toString(format), before.toString(format));
    EXPECT_LE(stamped.toString(format), after.toString(format));
}
