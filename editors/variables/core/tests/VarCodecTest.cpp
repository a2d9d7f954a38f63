/*
 * Tests the variable codec against a fixture's device and global table. It covers the
 * caret-separated clipboard line, the CSV file's export and import, the checks a read runs before
 * each variable enters the table, and what a refused read reports. Each test builds its input as
 * text or bytes, reads it into m_pGlobals, and inspects the returned stVarReadResult (added
 * records, skipped count, stop line, error and messages) together with the table's names. File
 * reads go through fnReadCsvRowsFile with a progress callback whose false answer cancels, and
 * fnAddCsvRows then adds the rows read. Tests that reuse the table clear it with fnDeleteAll
 * first, because names already present change what a read adds.
 */
#include "VarTestSupport.h"

#include "editors/variables/core/VarChecks.h"
#include "editors/variables/core/VarCodec.h"
#include "foundation/CsvReader.h"

#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <string>

using namespace varedit;
using vartest::VarFixture;

namespace {

// Helpers over VarFixture, whose m_pGlobals, m_pDev and m_pProject every test reads.
class VarCodecTest : public VarFixture {
protected:
    // The variable of the table tests: automatic, retained, user, VAR Speed INT 100 "rpm".
    Var* fnSpeed() {
        return fnAdd(QStringLiteral("Speed"), QStringLiteral("INT"), QString(), QStringLiteral("100"), true,
                     QStringLiteral("rpm"));
    }
    // Names in table order, so a comparison checks both which variables entered and their order.
    QStringList fnNames() const {
        QStringList out;
        for (const Var* r : m_pGlobals->fnGetList())
            out << r->fnGetName();
        return out;
    }
    CVarChecker fnChecker() const { return CVarChecker(m_pDev, m_pGlobals, nullptr); }
    static QByteArray fnFile(const char* lines) {
        return QByteArray(kCsvHeader) + "\r\n" + QByteArray(lines);
    }
};

TEST_F(VarCodecTest, CopyAndPasteTwiceGivesCopyNamesWithEveryField) {
    const Var* speed = fnSpeed();
    // Eight caret fields (origin, class, attribute, name, AUTO or the address, type, initial value
    // and comment), then LF.
    const QString line = fnMakeClipLine(*speed);
    EXPECT_EQ(line, QStringLiteral("USER^VAR^RETAIN^Speed^AUTO^INT^100^rpm\n"));

    const CVarChecker checker = fnChecker();
    // Speed stays in the table, so each paste takes the next free copy name: Speed_CopyOf_1, then
    // Speed_CopyOf_2.
    for (int i = 1; i <= 2; ++i) {
        const stVarReadResult r = fnPasteLines(line, *m_pGlobals, &checker);
        ASSERT_TRUE(r.fnIsComplete()) << r.fnMessage().toStdString();
        ASSERT_EQ(r.added.size(), 1);
        const Var* v = r.added.first();
        EXPECT_EQ(v->fnGetName(), QStringLiteral("Speed_CopyOf_%1").arg(i));
        EXPECT_TRUE(v->bAutoAddr);
        EXPECT_TRUE(v->strAddress.isEmpty());
        EXPECT_TRUE(v->bRetain);
        EXPECT_EQ(v->nClass, CVarType::VT_VAR);
        EXPECT_EQ(v->strType, QStringLiteral("INT"));
        EXPECT_EQ(v->strPtrType, QStringLiteral("INT"));
        EXPECT_EQ(v->strInitValue, QStringLiteral("100"));
        EXPECT_EQ(v->strComment, QStringLiteral("rpm"));
        EXPECT_FALSE(v->bNotSaved);
    }
    // A paste that added variables leaves the project needing a compile.
    EXPECT_TRUE(m_pProject->fnNeedsCompile());
}

TEST_F(VarCodecTest, PasteKeepsSystemFlagAndApiBoolAndStopsAtAShortLine) {
    const QString text = QStringLiteral("SYSTEM^VAR^N/A^Lamp^MV3.2^BOOL^0^a^b\n"
                                        "\n"
                                        "USER^VAR_INPUT^N/A^In1^AUTO^BOOL^1^\n"
                                        "USER^VAR^N/A^Broken^AUTO\n"
                                        "USER^VAR^N/A^Never^AUTO^INT^0^\n");
    const stVarReadResult r = fnPasteLines(text, *m_pGlobals, nullptr);
    ASSERT_EQ(r.added.size(), 2);
    // The SYSTEM origin sets bNotSaved, and a real address clears bAutoAddr.
    EXPECT_TRUE(r.added[0]->bNotSaved);
    EXPECT_FALSE(r.added[0]->bAutoAddr);
    EXPECT_EQ(r.added[0]->strAddress, QStringLiteral("MV3.2"));
    // The eighth field is the rest of the line, carets and all.
    EXPECT_EQ(r.added[0]->strComment, QStringLiteral("a^b"));
    // The VAR_INPUT BOOL line comes back with bApiBool set.
    EXPECT_TRUE(r.added[1]->bApiBool);
    EXPECT_EQ(r.added[1]->strType, QStringLiteral("BOOL"));
    EXPECT_EQ(r.nStopLine, 4);
    EXPECT_EQ(fnNames(), (QStringList{QStringLiteral("Lamp"), QStringLiteral("In1")}));
}

// Paste and import test every variable before it enters the table; the lines before a refused
// one stay added and the message names the line.
TEST_F(VarCodecTest, PasteRefusesWhatTheDialogWouldRefuse) {
    const CVarChecker checker = fnChecker();
    // The last index of the DV area, for the cases just past it and at it.
    const int lastDv = m_pDev->fnGetAreaLastIndex(DEV_AREA_DV);
    // The names are a trailing underscore, 16 characters against the limit of 15, an address-like
    // name and an instruction name. The addresses are one past the area, a malformed one, and a
    // DINT at the last index that runs past the area. The rest are a lowercase type, 70000 beyond
    // the INT range, and two values for a three-element array.
    const struct {
        QString line;
        const char* message;
    } cases[] = {
        {QStringLiteral("USER^VAR^N/A^Speed_^AUTO^INT^0^"), "Last character is not allow"},
        {QStringLiteral("USER^VAR^N/A^ABCDEFGHIJKLMNOP^AUTO^INT^0^"), "Length limit:15"},
        {QStringLiteral("USER^VAR^N/A^DV100^AUTO^INT^0^"), msg::kNameNotAllowed.text},
        {QStringLiteral("USER^VAR^N/A^p_ld^AUTO^INT^0^"), msg::kNameIsInstruction.text},
        {QStringLiteral("USER^VAR^N/A^Far^DV%1^INT^0^").arg(lastDv + 1), msg::kAddressRange.text},
        {QStringLiteral("USER^VAR^N/A^Odd^DV1.2.3^INT^0^"), msg::kAddressError.text},
        {QStringLiteral("USER^VAR^N/A^Wide^DV%1^DINT^0^").arg(lastDv), msg::kAddressOverflow.text},
        {QStringLiteral("USER^VAR^N/A^Kind^AUTO^int^0^"), msg::kTypeUnknown.text},
        {QStringLiteral("USER^VAR^N/A^Huge^AUTO^INT^70000^"), msg::kInitValueError.text},
        {QStringLiteral("USER^VAR^N/A^Many^AUTO^ARRAY [3] OF INT^1,2^"), msg::kInitValueError.text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        m_pGlobals->fnDeleteAll();
        const stVarReadResult r =
            fnPasteLines(QStringLiteral("USER^VAR^N/A^Good^AUTO^INT^1^\n") + c.line + QStringLiteral("\n"),
                         *m_pGlobals, &checker);
        EXPECT_EQ(fnNames(), QStringList{QStringLiteral("Good")});
        EXPECT_EQ(r.nStopLine, 2);
        EXPECT_TRUE(r.fnMessage().startsWith(QStringLiteral("Line 2: "))) << r.fnMessage().toStdString();
        EXPECT_TRUE(r.fnMessage().endsWith(QString::fromLatin1(c.message))) << r.fnMessage().toStdString();
    }
    // Types the model knows pass: arrays, object classes (case and all).
    m_pGlobals->fnDeleteAll();
    // An address's case is normalised (dv12 is stored as DV12) while a type's is not (int was
    // refused above).
    const stVarReadResult ok = fnPasteLines(QStringLiteral("USER^VAR^N/A^Arr^AUTO^ARRAY [3] OF DINT^1,2(0)^\n"
                                                           "USER^VAR^N/A^Ax^AUTO^Axis^5,0^\n"
                                                           "USER^VAR^N/A^Fixed^dv12^INT^-3^\n"),
                                            *m_pGlobals, &checker);
    EXPECT_TRUE(ok.fnIsComplete()) << ok.fnMessage().toStdString();
    EXPECT_EQ(m_pGlobals->fnFindVar(QStringLiteral("Fixed"))->strAddress, QStringLiteral("DV12"));
}

TEST_F(VarCodecTest, ExportWritesTheHeaderAndQuotedInitialValuesWithCrLf) {
    const Var* speed = fnSpeed();
    Var* sys = fnAdd(QStringLiteral("Lamp"), QStringLiteral("BOOL"), QStringLiteral("MV1.0"),
                     QStringLiteral("0"), true, QStringLiteral("端子, 左"));
    sys->bNotSaved = true;
    const Var* arr = fnAdd(QStringLiteral("Arr"), QStringLiteral("ARRAY [3] OF INT"), QStringLiteral("DV20"),
                           QStringLiteral("1,2,3"));
    // The columns are class, the attribute (N/A or RETAIN, plus |SysFlag for a bNotSaved record),
    // name, AUTO or the address, type, the initial value always in quotes, and the comment, quoted
    // here because it holds a comma.
    const QByteArray bytes = fnExportCsv({speed, sys, arr});
    EXPECT_EQ(bytes, QByteArray("Class,attribute,Identifiers,Address,Type,Initial Value,Comment\r\n"
                                "VAR,RETAIN,Speed,AUTO,INT,\"100\",rpm\r\n"
                                "VAR,RETAIN|SysFlag,Lamp,MV1.0,BOOL,\"0\",\"") +
                         QStringLiteral("端子, 左").toUtf8() +
                         QByteArray("\"\r\nVAR,N/A,Arr,DV20,ARRAY [3] OF INT,\"1,2,3\",\r\n"));
    // An empty list still writes the header line.
    EXPECT_EQ(fnExportCsv({}),
              QByteArray("Class,attribute,Identifiers,Address,Type,Initial Value,Comment\r\n"));
}

// Import of its own export adds nothing; a changed comment makes a copy, whose name is made free
// again when the copy exists already.
TEST_F(VarCodecTest, ImportSkipsPresentVariablesAndNeverDuplicatesAName) {
    Var* speed = fnSpeed();
    fnAdd(QStringLiteral("Pos"), QStringLiteral("DINT"), QStringLiteral("DV40"), QStringLiteral("7"));
    // The file holds Speed and Pos exactly as they stand, so reading it back skips both.
    const QByteArray file = fnExportCsv({speed, m_pGlobals->fnFindVar(QStringLiteral("Pos"))});
    // The last build gave the automatic variable an address: it is still the same variable.
    speed->strAddress = QStringLiteral("DV9000");
    const CVarChecker checker = fnChecker();
    stVarReadResult r = fnImportCsv(file, *m_pGlobals, &checker);
    EXPECT_TRUE(r.fnIsComplete());
    EXPECT_TRUE(r.added.isEmpty());
    EXPECT_EQ(r.nSkipped, 2);

    fnAdd(QStringLiteral("V"), QStringLiteral("INT"), QString());
    const QByteArray changed =
        fnFile("VAR,RETAIN,Speed,AUTO,INT,\"100\",other\r\nVAR,N/A,V,AUTO,INT,\"0\",other\r\n");
    r = fnImportCsv(changed, *m_pGlobals, &checker);
    ASSERT_EQ(r.added.size(), 2);
    // The changed comment makes Speed a new variable under the name Copy_Speed, and V likewise
    // becomes Copy_V.
    EXPECT_EQ(r.added[0]->fnGetName(), QStringLiteral("Copy_Speed"));
    EXPECT_EQ(r.added[0]->strComment, QStringLiteral("other"));
    EXPECT_EQ(r.added[1]->fnGetName(), QStringLiteral("Copy_V"));
    // Again: the copies exist, so the names take the copy rule; one grows beyond 15 characters
    // and is refused with its line.
    r = fnImportCsv(changed, *m_pGlobals, &checker);
    EXPECT_TRUE(r.added.isEmpty());
    EXPECT_EQ(r.fnMessage(), QStringLiteral("Line 2: Copy_Speed_CopyOf_1: Length limit:15"));
    const QByteArray onlyV = fnFile("VAR,N/A,V,AUTO,INT,\"0\",other\r\n");
    // Copy_V_CopyOf_1 is 6 + 9 = 15 characters, just within the limit, and the next import takes
    // _CopyOf_2.
    for (const char* expected : {"Copy_V_CopyOf_1", "Copy_V_CopyOf_2"}) {
        r = fnImportCsv(onlyV, *m_pGlobals, &checker);
        ASSERT_EQ(r.added.size(), 1);
        EXPECT_EQ(r.added.first()->fnGetName(), QString::fromLatin1(expected));
        EXPECT_EQ(r.added.first()->strComment, QStringLiteral("other"));
    }
}

TEST_F(VarCodecTest, ImportReadsQuotedAndUnquotedValuesAndKeepsTheTypeCase) {
    const QByteArray file = fnFile("VAR,N/A,A1,AUTO,ARRAY [3] OF INT,\"1,2,3\",list, with comma\r\n"
                                   "VAR,n/a,A2,auto, INT ,5,plain, comment\n"
                                   "VAR,N/A,Ax,AUTO,Axis,\"5,0\",object\r\n"
                                   "VAR_INPUT,RETAIN,A3,dh4,INT,\"0\"");
    const CVarChecker checker = fnChecker();
    const stVarReadResult r = fnImportCsv(file, *m_pGlobals, &checker);
    ASSERT_TRUE(r.fnIsComplete()) << r.fnMessage().toStdString();
    ASSERT_EQ(r.added.size(), 4);
    EXPECT_EQ(r.added[0]->strInitValue, QStringLiteral("1,2,3"));
    EXPECT_EQ(r.added[0]->strComment, QStringLiteral("list, with comma"));
    // The blanks around the type are dropped.
    EXPECT_EQ(r.added[1]->strType, QStringLiteral("INT"));
    EXPECT_TRUE(r.added[1]->bAutoAddr);
    EXPECT_EQ(r.added[1]->strInitValue, QStringLiteral("5"));
    EXPECT_EQ(r.added[1]->strComment, QStringLiteral("plain, comment"));
    // Axis is kept as written, not upper-cased.
    EXPECT_EQ(r.added[2]->strType, QStringLiteral("Axis"));
    EXPECT_EQ(r.added[3]->nClass, CVarType::VT_VAR_INPUT);
    EXPECT_TRUE(r.added[3]->bRetain);
    // The address is upper-cased: dh4 becomes DH4.
    EXPECT_EQ(r.added[3]->strAddress, QStringLiteral("DH4"));
    EXPECT_TRUE(r.added[3]->strComment.isEmpty());
    EXPECT_EQ(r.added[3]->strPtrType, QStringLiteral("INT"));
}

TEST_F(VarCodecTest, AMalformedLineStopsTheImportKeepingEarlierRowsAndNamingTheLine) {
    const CVarChecker checker = fnChecker();
    const struct {
        const char* bad;
        const char* why;
    } cases[] = {
        {"VAR,N/A,B,AUTO,INT", "a column is missing"},
        {"VAR,N/A,B,AUTO,INT,\"5,comment", "the initial value has no closing quote"},
        {"VAR,N/A,B,AUTO,INT,5", "a column is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        m_pGlobals->fnDeleteAll();
        const QByteArray file =
            fnFile("VAR,N/A,A,AUTO,INT,\"1\",\r\n\r\n") + c.bad + "\r\nVAR,N/A,C,AUTO,INT,\"1\",\r\n";
        const stVarReadResult r = fnImportCsv(file, *m_pGlobals, &checker);
        EXPECT_EQ(fnNames(), QStringList{QStringLiteral("A")});
        EXPECT_EQ(r.nStopLine, 4);
        EXPECT_EQ(r.fnMessage(), QStringLiteral("Line 4: ") + QString::fromLatin1(c.why));
        // The user learns how many rows were taken and that the rest was not.
        EXPECT_EQ(r.fnReport(),
                  QStringLiteral("Line 4: %1\n1 variables before it were taken (0 already present were "
                                 "skipped); line 4 and the lines after it were not.")
                      .arg(QString::fromLatin1(c.why)));
    }
    // The header is never data, whatever it holds.
    m_pGlobals->fnDeleteAll();
    // The first line is dropped unread, even though it looks nothing like the header.
    EXPECT_TRUE(fnImportCsv("a;b\r\nVAR,N/A,A,AUTO,INT,\"1\",\r\n", *m_pGlobals, &checker).fnIsComplete());
    EXPECT_EQ(fnNames(), QStringList{QStringLiteral("A")});
}

TEST_F(VarCodecTest, ImportRefusesBytesThatAreNotUtf8TextAndAddsNothing) {
    const CVarChecker checker = fnChecker();
    // One input holds a byte that is not valid UTF-8, the other a NUL after a good line.
    for (const QByteArray& bytes :
         {fnFile("VAR,N/A,A,AUTO,INT,\"1\",caf\xe9\r\n"),
          fnFile("VAR,N/A,A,AUTO,INT,\"1\",x\r\n") + QByteArray("VAR,N/A,B\0,AUTO", 16)}) {
        const stVarReadResult r = fnImportCsv(bytes, *m_pGlobals, &checker);
        EXPECT_FALSE(r.fnIsComplete());
        EXPECT_FALSE(r.strError.isEmpty());
        EXPECT_EQ(m_pGlobals->fnGetCount(), 0);
    }
    // A byte-order mark is not part of the header.
    const stVarReadResult bom =
        fnImportCsv(QByteArray("\xef\xbb\xbf") + fnFile("VAR,N/A,A,AUTO,INT,\"1\",\xe4\xb8\xad\r\n"),
                    *m_pGlobals, &checker);
    ASSERT_EQ(bom.added.size(), 1);
    EXPECT_EQ(bom.added.first()->strComment, QStringLiteral("中"));
}

// The files are UTF-8 whatever the process's locale; reading and writing them changes no locale.
TEST_F(VarCodecTest, ExportAndImportFileLeaveTheProcessLocaleAlone) {
    // The C locale's name before any file work, compared after both reads.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vars.csv"));
    const Var* speed = fnSpeed();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fnExportCsv({speed}));
    f.close();
    m_pGlobals->fnDeleteAll();
    const stVarReadResult r = fnImportCsvFile(path, *m_pGlobals, nullptr);
    EXPECT_EQ(r.added.size(), 1);
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
    const stVarReadResult missing =
        fnImportCsvFile(dir.filePath(QStringLiteral("none.csv")), *m_pGlobals, nullptr);
    // A missing file yields an incomplete result.
    EXPECT_FALSE(missing.fnIsComplete());
}

TEST_F(VarCodecTest, ASystemVariableIsImportedOnlyWhenItsNameIsFree) {
    fnAdd(QStringLiteral("Lamp"), QStringLiteral("BOOL"), QStringLiteral("MV1.0"));
    const QByteArray file =
        fnFile("VAR,SysFlag,Lamp,MV2.0,BOOL,\"0\",\r\nVAR,SYSFLAG,Bell,MV2.1,BOOL,\"0\",\r\n");
    // Lamp is present, so its line is skipped and counted; Bell is free and enters flagged
    // bNotSaved.
    const stVarReadResult r = fnImportCsv(file, *m_pGlobals, nullptr);
    ASSERT_EQ(r.added.size(), 1);
    EXPECT_EQ(r.added.first()->fnGetName(), QStringLiteral("Bell"));
    EXPECT_TRUE(r.added.first()->bNotSaved);
    EXPECT_EQ(r.nSkipped, 1);
}

} // namespace

// The file is read in pieces apart from the table: progress follows the bytes, a cancelled read
// adds nothing, and a line break cut by a piece's end is still one break.
TEST_F(VarCodecTest, AFileReadInPiecesWithProgressAndCancelChangesNothingWhenCancelled) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.csv"));
    // Pieces are 1024 * 1024 bytes, and the file is built so that one row's CR is the first
    // piece's last byte.
    QByteArray bytes = QByteArray(kCsvHeader) + "\r\n";
    int n = 0;
    // Rows up to just before the first piece's end, then a CR LF cut by it.
    while (bytes.size() < 1024 * 1024 - 64)
        bytes += "VAR,N/A,V" + QByteArray::number(++n) + ",AUTO,INT,\"1\",\r\n";
    QByteArray last = "VAR,N/A,W1,AUTO,INT,\"2\",";
    // The row is padded with blanks in its comment. The padding is 1048575, less the bytes so far,
    // less the row's start, so the file reaches 1048575 bytes. The CR then lands at index 1048575
    // and the LF at 1048576.
    bytes += QByteArray(1024 * 1024 - 1 - bytes.size() - last.size(), ' ').prepend(last) + "\r\n";
    ASSERT_EQ(bytes.at(1024 * 1024 - 1), '\r');
    bytes += "VAR,N/A,W2,AUTO,INT,\"3\",\r\nbroken\r\nVAR,N/A,W3,AUTO,INT,\"4\",\r\n";
    const int nBadLine = n + 4;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Cancelled after the first piece: nothing is added.
    std::vector<qint64> seen;
    // The callback answers true to its first report and false to the second, so the read ends
    // cancelled with no rows.
    stVarCsvRows rows = fnReadCsvRowsFile(path, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, bytes.size());
        seen.push_back(done);
        return seen.size() < 2;
    });
    EXPECT_TRUE(rows.bCancelled);
    EXPECT_TRUE(rows.rows.empty());
    const CVarChecker checker = fnChecker();
    const int before = m_pGlobals->fnGetCount();
    // Rows of a cancelled read add nothing.
    EXPECT_TRUE(fnAddCsvRows(rows, *m_pGlobals, &checker).added.isEmpty());
    EXPECT_EQ(m_pGlobals->fnGetCount(), before);

    seen.clear();
    rows = fnReadCsvRowsFile(path, [&](qint64 done, qint64) {
        seen.push_back(done);
        return true;
    });
    EXPECT_FALSE(rows.bCancelled);
    // At least two reports, never decreasing, the last one the file's size.
    ASSERT_GE(seen.size(), 2U);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), bytes.size());
    // The same rows as a read from memory, stopped at the same line.
    const stVarCsvRows fromMemory = fnReadCsvRows(bytes);
    ASSERT_EQ(rows.rows.size(), fromMemory.rows.size());
    // The rows are V1 to Vn, W1 and W2. The CR LF split across the pieces counts as one break;
    // otherwise W2 and the stop line would move a line down. W3, after the broken line, is not
    // read.
    EXPECT_EQ(rows.rows.size(), static_cast<size_t>(n + 2));
    EXPECT_EQ(rows.nStopLine, nBadLine);
    EXPECT_EQ(fromMemory.nStopLine, nBadLine);
    EXPECT_EQ(rows.rows.back().var.strName, QStringLiteral("W2"));
    EXPECT_EQ(rows.rows.back().nLine, nBadLine - 1);
    const stVarReadResult r = fnAddCsvRows(rows, *m_pGlobals, &checker);
    EXPECT_EQ(r.added.size(), n + 2);
    EXPECT_EQ(r.nStopLine, nBadLine);
    EXPECT_TRUE(r.fnReport().contains(QStringLiteral("%1 variables before it were taken").arg(n + 2)))
        << r.fnReport().toStdString();
}

// What a refused paste, import or file says is read from the language tables: with a table that
// answers each id with "<id>", each reason is the id it was read by.
TEST_F(VarCodecTest, TheReasonsOfARefusedReadComeFromTheLanguageTables) {
    m_ui.m_bNumbered = true;
    // One character beyond the longest field a CSV field may hold.
    const QByteArray longField(CCsvReader::kMaxFieldLength + 1, 'x');
    const struct {
        const char* what;
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"missing column", fnFile("VAR,N/A,B,AUTO,INT\r\n"), "<62751>"},
        {"open quote", fnFile("VAR,N/A,B,AUTO,INT,\"5,comment\r\n"), "<62752>"},
        {"long field", fnFile("VAR,N/A,B,AUTO,INT,\"5\",") + longField + "\r\n", "<62750>"},
        {"not UTF-8", fnFile("VAR,N/A,A,AUTO,INT,\"1\",caf\xe9\r\n"), "<62749>"},
        {"NUL", fnFile("VAR,N/A,A,AUTO,INT,\"1\",x\r\n") + QByteArray("VAR,N/A,B\0,AUTO", 16), "<62748>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pGlobals->fnDeleteAll();
        const stVarReadResult r = fnImportCsv(c.bytes, *m_pGlobals, nullptr);
        EXPECT_EQ(r.strError, QString::fromLatin1(c.error));
        // A read with a stop line wraps its reason in a message and a report of their own ids;
        // without a stop line the message is the reason itself.
        EXPECT_EQ(r.fnMessage(), r.nStopLine > 0 ? QStringLiteral("<62747>") : QString::fromLatin1(c.error));
        if (r.nStopLine > 0) {
            EXPECT_EQ(r.fnReport(), QStringLiteral("<60202>"));
        }
    }
    m_pGlobals->fnDeleteAll();
    // Text with no caret is no clipboard line at all.
    EXPECT_EQ(fnPasteLines(QStringLiteral("no carets"), *m_pGlobals, nullptr).strError,
              QStringLiteral("<62757>"));
    QTemporaryDir dir;
    EXPECT_EQ(fnImportCsvFile(dir.filePath(QStringLiteral("none.csv")), *m_pGlobals, nullptr).strError,
              QStringLiteral("<62754>"));
}

namespace {

// Comments that a user can type or paste into the variable dialog, each of which the CSV file and
// the clipboard line must carry through whole: line breaks of every kind, quotes, separators.
const QStringList kHardComments{
    QStringLiteral("first line\nsecond line"),
    QStringLiteral("Windows\r\nbreak"),
    QStringLiteral("ends with a break\n"),
    QStringLiteral("\nstarts with one"),
    QStringLiteral("blank\n\nline between"),
    QStringLiteral("say \"hi\", then go"),
    QStringLiteral("\"quoted\""),
    QStringLiteral("\"open"),
    QStringLiteral("caret ^ and comma ,"),
    QStringLiteral("端子\n左, \"右\""),
    QStringLiteral("tab\there"),
    QString(),
    QStringLiteral("plain"),
};

} // namespace

// Every variable comes back from an export, with its comment as it was, whatever its comment
// holds; the same through the clipboard.
TEST_F(VarCodecTest, CommentsWithLineBreaksAndQuotesComeBackWholeFromTheFileAndTheClipboard) {
    QList<const Var*> records;
    // V0 to V12, one per hard comment, each with its index as initial value, then an array whose
    // comment holds a break.
    for (int i = 0; i < kHardComments.size(); ++i)
        records.append(fnAdd(QStringLiteral("V%1").arg(i), QStringLiteral("INT"), QString(),
                             QString::number(i), false, kHardComments[i]));
    records.append(fnAdd(QStringLiteral("Arr"), QStringLiteral("ARRAY [3] OF INT"), QStringLiteral("DV20"),
                         QStringLiteral("1,2,3"), false, QStringLiteral("last\nrow")));
    const QByteArray file = fnExportCsv(records);
    QString clip;
    for (const Var* r : records)
        clip += fnMakeClipLine(*r);
    // What must come back (the records go with the table).
    struct stExpected {
        QString name, comment, init, type;
    };
    std::vector<stExpected> expected;
    for (const Var* r : records)
        expected.push_back({r->fnGetName(), r->strComment, r->strInitValue, r->strType});
    // The prefix is empty in both reads because the table is emptied first, so no name needs a
    // copy name.
    const auto expectAllBack = [&](const stVarReadResult& r, const QString& prefix) {
        ASSERT_TRUE(r.fnIsComplete()) << r.fnMessage().toStdString();
        ASSERT_EQ(r.added.size(), static_cast<qsizetype>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].name.toStdString());
            const Var* got = r.added[static_cast<qsizetype>(i)];
            EXPECT_EQ(got->fnGetName(), prefix + expected[i].name);
            EXPECT_EQ(got->strComment, expected[i].comment);
            EXPECT_EQ(got->strInitValue, expected[i].init);
            EXPECT_EQ(got->strType, expected[i].type);
        }
    };
    const CVarChecker checker = fnChecker();
    m_pGlobals->fnDeleteAll();
    expectAllBack(fnImportCsv(file, *m_pGlobals, &checker), QString());
    m_pGlobals->fnDeleteAll();
    expectAllBack(fnPasteLines(clip, *m_pGlobals, &checker), QString());
    // A quoted field keeps its line breaks; every other line of the file is one variable.
    EXPECT_TRUE(file.contains("\"first line\nsecond line\""));
    // Inner quotes are doubled inside the quoted comment.
    EXPECT_TRUE(file.contains("\"say \"\"hi\"\", then go\""));
    // The clipboard as another program gives it back, with CR LF line ends.
    QString crlf = clip;
    // First every CR LF becomes LF, then every LF becomes CR LF, so a comment's own CR LF does not
    // turn into CR CR LF.
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    m_pGlobals->fnDeleteAll();
    const stVarReadResult r = fnPasteLines(crlf, *m_pGlobals, &checker);
    ASSERT_EQ(r.added.size(), static_cast<qsizetype>(expected.size()));
    // The pasted comment keeps the break as it came: the LF of V0's comment comes back as CR LF.
    EXPECT_EQ(r.added[0]->strComment, QStringLiteral("first line\r\nsecond line"));
}

// Files and lines of old (comments unquoted, the rest of the line) read as before, also when a
// comment begins with a quote that never closes: it takes no line after it.
TEST_F(VarCodecTest, LinesOfOldWithStrayQuotesKeepEveryRowAfterThem) {
    const CVarChecker checker = fnChecker();
    // Va's comment opens a quote and never closes it, Vb's has quotes mid-text, Vc's closes its
    // quote before more text, and Vd's is fully quoted.
    const stVarReadResult r = fnImportCsv(fnFile("VAR,N/A,Va,AUTO,INT,\"1\",\"open comment\r\n"
                                                 "VAR,N/A,Vb,AUTO,INT,\"2\",5\" pipe, \"x\"\r\n"
                                                 "VAR,N/A,Vc,AUTO,INT,\"3\",\"closed\" and more\r\n"
                                                 "VAR,N/A,Vd,AUTO,INT,\"4\",\"end\"\r\n"),
                                          *m_pGlobals, &checker);
    ASSERT_TRUE(r.fnIsComplete()) << r.fnMessage().toStdString();
    ASSERT_EQ(r.added.size(), 4);
    // Only a comment quoted from its first to its last character loses its quotes; every other
    // comment keeps them as written.
    EXPECT_EQ(r.added[0]->strComment, QStringLiteral("\"open comment"));
    EXPECT_EQ(r.added[1]->strComment, QStringLiteral("5\" pipe, \"x\""));
    EXPECT_EQ(r.added[2]->strComment, QStringLiteral("\"closed\" and more"));
    EXPECT_EQ(r.added[3]->strComment, QStringLiteral("end"));
    m_pGlobals->fnDeleteAll();
    // The clipboard's old form: a stray quote, and a caret inside the comment.
    const stVarReadResult p = fnPasteLines(QStringLiteral("USER^VAR^N/A^Va^AUTO^INT^1^\"open\n"
                                                          "USER^VAR^N/A^Vb^AUTO^INT^2^a^b\n"),
                                           *m_pGlobals, &checker);
    ASSERT_EQ(p.added.size(), 2);
    EXPECT_EQ(p.added[0]->strComment, QStringLiteral("\"open"));
    EXPECT_EQ(p.added[1]->strComment, QStringLiteral("a^b"));
}

// A comment the forms cannot hold is refused where it would enter: by the dialog's check, by
// paste and by import, each with the reason.
TEST_F(VarCodecTest, ACommentTheFormsCannotHoldIsRefusedWithTheReason) {
    // One character beyond kMaxFieldLength; the case of exactly kMaxFieldLength characters is
    // held.
    const QString tooLong(CCsvReader::kMaxFieldLength + 1, u'x');
    const struct {
        QString comment;
        QString reason; // empty: held
    } cases[] = {
        {QStringLiteral("two\nlines\r\nand\ttab"), QString()},
        {QString(CCsvReader::kMaxFieldLength, u'x'), QString()},
        {QStringLiteral("😀 emoji"), QString()},
        {tooLong,
         QStringLiteral("The comment is longer than 1023 characters: the variable files cannot hold it.")},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral("here"), QStringLiteral("U+0000")},
        {QStringLiteral("bell\a"), QStringLiteral("U+0007")},
        {QStringLiteral("del\x7f"), QStringLiteral("U+007F")},
        {QStringLiteral("half ") + QChar(0xD83D), QStringLiteral("U+D83D")},
        {QChar(0xDE00) + QStringLiteral(" half"), QStringLiteral("U+DE00")},
    };
    const CVarChecker checker = fnChecker();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        // An empty answer means held; otherwise the reason names the limit or the offending
        // character as U+ and four hex digits.
        const QString why = fnCheckComment(c.comment);
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
            continue;
        }
        EXPECT_TRUE(why.contains(c.reason)) << why.toStdString();
        Var pasted;
        pasted.fnSetName(QStringLiteral("Pasted"));
        pasted.bAutoAddr = true;
        pasted.strType = QStringLiteral("INT");
        pasted.strInitValue = QStringLiteral("0");
        pasted.strComment = c.comment;
        // The same comment goes through a clip line: paste refuses it before it enters, with the
        // record's name in front of the dialog's reason.
        const stVarReadResult r = fnPasteLines(fnMakeClipLine(pasted), *m_pGlobals, &checker);
        EXPECT_TRUE(r.added.isEmpty());
        EXPECT_EQ(r.strError, QStringLiteral("Pasted: ") + why);
    }
    // No case added anything; held comments were only checked, never pasted.
    EXPECT_EQ(m_pGlobals->fnGetCount(), 0);
}

// Only a regular file is read: a device that never ends and a FIFO that nobody writes are
// refused at once, with the reason, instead of being read on or waited for.
TEST_F(VarCodecTest, ImportReadsOnlyRegularFiles) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A device with no end, a FIFO with no writer, and a folder.
    for (const QString& path : {QStringLiteral("/dev/zero"), fifo, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        int nProgress = 0;
        // Any read would report progress and end after 100 reports; zero reports shows that
        // nothing was read.
        const stVarCsvRows rows = fnReadCsvRowsFile(path, [&](qint64, qint64) { return ++nProgress < 100; });
        EXPECT_FALSE(rows.bCancelled);
        EXPECT_EQ(nProgress, 0) << "nothing was read";
        EXPECT_TRUE(rows.rows.empty());
        EXPECT_EQ(
            rows.strError,
            QStringLiteral("%1 is not a file that can be read (a folder, a device or a pipe).").arg(path));
        const stVarReadResult r = fnImportCsvFile(path, *m_pGlobals, nullptr);
        EXPECT_FALSE(r.fnIsComplete());
    }
    EXPECT_EQ(m_pGlobals->fnGetCount(), 0);
}

// Cancel is heard after every piece read, also inside one line that never ends.
TEST_F(VarCodecTest, CancelIsHeardInsideALineWithoutEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one-line.csv"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Eight pieces of 1 MiB of x with no line break make one line of 8 MiB.
        const QByteArray piece(1024 * 1024, 'x');
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(f.write(piece), piece.size());
    }
    std::vector<qint64> seen;
    const stVarCsvRows rows = fnReadCsvRowsFile(path, [&](qint64 done, qint64) {
        seen.push_back(done);
        return seen.size() < 2;
    });
    EXPECT_TRUE(rows.bCancelled);
    // The false answer to the second report ends the read at 2 MiB of the 8.
    EXPECT_EQ(seen, (std::vector<qint64>{1024 * 1024, 2 * 1024 * 1024}));
}

// One import or paste takes at most kMaxReadVariables variables; a file or a text with more adds
// nothing at all and says why, so the user's thread never adds and draws without end.
TEST_F(VarCodecTest, MoreVariablesThanTheLimitAddNothing) {
    QByteArray file = QByteArray(kCsvHeader) + "\r\n";
    QString clip;
    // Exactly kMaxReadVariables rows in each form; the case with one more row adds Last.
    for (int i = 0; i < kMaxReadVariables; ++i) {
        file += "VAR,N/A,V" + QByteArray::number(i) + ",AUTO,INT,\"1\",\r\n";
        clip += QStringLiteral("USER^VAR^N/A^V%1^AUTO^INT^1^\n").arg(i);
    }
    const QString tooMany =
        QStringLiteral("There are more than %1 variables: none of them was taken.").arg(kMaxReadVariables);
    for (const bool bOneMore : {true, false}) {
        SCOPED_TRACE(bOneMore);
        const QByteArray f = bOneMore ? file + "VAR,N/A,Last,AUTO,INT,\"1\",\r\n" : file;
        const QString c = bOneMore ? clip + QStringLiteral("USER^VAR^N/A^Last^AUTO^INT^1^\n") : clip;
        m_pGlobals->fnDeleteAll();
        const stVarReadResult r = fnImportCsv(f, *m_pGlobals, nullptr);
        EXPECT_EQ(r.strError, bOneMore ? tooMany : QString());
        // One over the limit leaves the table empty; exactly the limit adds every row.
        EXPECT_EQ(m_pGlobals->fnGetCount(), bOneMore ? 0 : kMaxReadVariables);
        m_pGlobals->fnDeleteAll();
        const stVarReadResult p = fnPasteLines(c, *m_pGlobals, nullptr);
        EXPECT_EQ(p.strError, bOneMore ? tooMany : QString());
        EXPECT_EQ(m_pGlobals->fnGetCount(), bOneMore ? 0 : kMaxReadVariables);
    }
}
