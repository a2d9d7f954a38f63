// Folder and file copies of the library exchange, on real folders: copy names, trees, copies into
// the own parent or a subfolder, the failure texts, and names a shell would have read otherwise.
#include "explorer/library/core/LibraryCopyOps.h"
#include "foundation/SafeFile.h"
#include "foundation/UiServices.h"
#include "foundation/tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

class CAnsweringUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { messages << text; }
    bool fnAskYesNo(const QString& text, bool) override {
        questions << text;
        return answer;
    }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    // Numbered: the string table answers each id with "<id>".
    QString fnLoadString(int id) override { return numbered ? QStringLiteral("<%1>").arg(id) : QString(); }
    QStringList messages;
    QStringList questions;
    bool answer = true;
    bool numbered = false;
};

// Gives each test a fresh temporary folder and installs m_ui as the UI service. TearDown clears
// the service again because m_ui is destroyed with the fixture.
class LibraryCopyOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before its body runs when the temporary folder could
        // not be made.
        ASSERT_TRUE(m_dir.isValid());
        fnSetUiServices(&m_ui);
    }
    void TearDown() override { fnSetUiServices(nullptr); }
    // Joins with '/', so rel may name a file several folders deep, such as "src/A.txt".
    QString fnPath(const QString& rel) const { return m_dir.path() + QLatin1Char('/') + rel; }
    void fnWrite(const QString& rel, const QByteArray& bytes) {
        // Creates the missing parent folders first, so that a first write like
        // "lib/Img/deep/b.png" works in an empty temporary folder.
        QDir().mkpath(QFileInfo(fnPath(rel)).absolutePath());
        QFile f(fnPath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray fnRead(const QString& rel) const {
        QFile f(fnPath(rel));
        // An unreadable or absent file reads as "<missing>" rather than as empty, so a check
        // against "old" or "new" fails with a visible reason.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Lists a tree depth-first, sorted by name inside each folder, with hidden entries and a
    // trailing '/' on folders. Paths are relative to rel. A link to a folder is listed but not
    // entered, so the contents of its target never show up under the link.
    QStringList fnTree(const QString& rel) const {
        QStringList out;
        const QString root = fnPath(rel);
        // A std::function is used because a lambda cannot call itself by name, and walk recurses
        // into each subfolder.
        std::function<void(const QString&)> walk = [&](const QString& d) {
            for (const QFileInfo& e :
                 QDir(d).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
                out << QDir(root).relativeFilePath(e.absoluteFilePath()) +
                           (e.isDir() ? QStringLiteral("/") : QString());
                if (e.isDir() && !e.isSymLink())
                    walk(e.absoluteFilePath());
            }
        };
        walk(root);
        return out;
    }

    QTemporaryDir m_dir;
    CAnsweringUi m_ui;
};

// Each row traces one name through fnMakeCopyFileName. A plain name gets "Copy of ", "Copy of"
// becomes "(1)", and "(n)" becomes "(n+1)", so "(9)" gives "(10)". Only a leading "Copy of" or
// "Copy (number) of" counts, so "Copy (x) of" is treated as an ordinary title.
TEST(CopyFileName, FollowsTheCopyOfSequenceWithoutManglingOtherTitles) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/x/A.txt", "/x/Copy of A.txt"},
        {"/x/Copy of A.txt", "/x/Copy (1) of A.txt"},
        {"/x/Copy (1) of A.txt", "/x/Copy (2) of A.txt"},
        {"/x/Copy (9) of A.txt", "/x/Copy (10) of A.txt"},
        {"/x/noext", "/x/Copy of noext"},
        {"/x/a.b.c", "/x/Copy of a.b.c"},
        // "Copy " elsewhere in a title is part of the title.
        {"/x/My Copy notes.txt", "/x/Copy of My Copy notes.txt"},
        {"/x/Copy paste (old).txt", "/x/Copy of Copy paste (old).txt"},
        {"/x/Copy (x) of A.txt", "/x/Copy of Copy (x) of A.txt"},
        {"/x/Copy of Copy of A.txt", "/x/Copy (1) of Copy of A.txt"},
        {"rel/A & B \"q\".png", "rel/Copy of A & B \"q\".png"},
    };
    // The streamed input names the failing row in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(fnMakeCopyFileName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A trailing separator is ignored when reading the last folder name, and a bare name without any
// separator yields an empty string. Two fnAddBackslash calls still give a single '/', so it
// appends only when the separator is missing.
TEST(CopyPathHelpers, FolderNamesAndSeparators) {
    EXPECT_EQ(fnGetLastFolderName(QStringLiteral("/a/b/Images/")), "Images");
    EXPECT_EQ(fnGetLastFolderName(QStringLiteral("/a/b/Images")), "Images");
    EXPECT_EQ(fnGetLastFolderName(QStringLiteral("Images")), "");
    QString p = QStringLiteral("/a");
    fnAddBackslash(p);
    fnAddBackslash(p);
    EXPECT_EQ(p, "/a/");
}

// Copying the same source three times onto dst, which already holds A.txt, yields "Copy of", then
// "(1)", then "(2)", and the existing A.txt keeps "old". The tree lists "Copy (1)" before "Copy
// of" because '(' sorts before 'o'.
TEST_F(LibraryCopyOpsTest, CopyOntoAnExistingFileNamesTheNextCopies) {
    fnWrite(QStringLiteral("src/A.txt"), "new");
    fnWrite(QStringLiteral("dst/A.txt"), "old");
    CDirOperation op;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(op.fnCopy(fnPath(QStringLiteral("src/A.txt")), fnPath(QStringLiteral("dst"))))
            << op.m_strLastError.toStdString();
    EXPECT_EQ(fnTree(QStringLiteral("dst")),
              QStringList({"A.txt", "Copy (1) of A.txt", "Copy (2) of A.txt", "Copy of A.txt"}));
    EXPECT_EQ(fnRead(QStringLiteral("dst/A.txt")), "old");
    EXPECT_EQ(fnRead(QStringLiteral("dst/Copy (2) of A.txt")), "new");

    // With overwriting on the target is replaced, without a question.
    CDirOperation over;
    // With m_bOverwrite set and a file path as target, the existing file takes the new content,
    // and the check below shows that no question was asked.
    over.m_bOverwrite = true;
    ASSERT_TRUE(over.fnCopy(fnPath(QStringLiteral("src/A.txt")), fnPath(QStringLiteral("dst/A.txt"))));
    EXPECT_EQ(fnRead(QStringLiteral("dst/A.txt")), "new");
    EXPECT_TRUE(m_ui.questions.isEmpty());
    // After a successful copy the last error reads "No error" rather than staying empty.
    EXPECT_EQ(over.m_strLastError, "No error");
}

TEST_F(LibraryCopyOpsTest, FolderArrivesAsSubfolderWithShellCharactersAsNames) {
    // Names a command interpreter would have split, redirected or chained.
    const QString lib = QStringLiteral("A & B \"x\" ; echo $(y) > z");
    fnWrite(lib + QStringLiteral("/pic 1.png"), "p1");
    fnWrite(lib + QStringLiteral("/sub dir/&.bmp"), "p2");
    fnWrite(lib + QStringLiteral("/.hidden"), "h");
    QDir().mkpath(fnPath(QStringLiteral("out")));
    CDirOperation op;
    // A folder copied onto an existing folder arrives as a subfolder of it, here "out/<lib>/",
    // together with its hidden file and its nested "sub dir".
    ASSERT_TRUE(op.fnCopy(fnPath(lib), fnPath(QStringLiteral("out")))) << op.m_strLastError.toStdString();
    EXPECT_EQ(fnTree(QStringLiteral("out")), QStringList({lib + "/", lib + "/.hidden", lib + "/pic 1.png",
                                                          lib + "/sub dir/", lib + "/sub dir/&.bmp"}));
    EXPECT_EQ(fnRead(QStringLiteral("out/") + lib + QStringLiteral("/sub dir/&.bmp")), "p2");
    // A redirection in the name would have made a file "z" in the temporary folder; its absence
    // shows that the name reached the file calls unchanged.
    EXPECT_FALSE(QFileInfo::exists(fnPath(QStringLiteral("z")))) << "nothing was run";
    // Once a copy has ended, the test expects the depth budget to be back at -1.
    EXPECT_EQ(op.m_nDepthBudget, -1);
}

TEST_F(LibraryCopyOpsTest, CopyIntoOwnParentDoesNothingAndIntoOwnSubfolderEnds) {
    fnWrite(QStringLiteral("lib/Img/a.png"), "a");
    fnWrite(QStringLiteral("lib/Img/deep/b.png"), "b");
    // A snapshot of the tree taken before the copy, to show that copying Img into lib, its own
    // parent, changes nothing.
    const QStringList before = fnTree(QStringLiteral("lib"));
    CDirOperation op;
    ASSERT_TRUE(op.fnCopy(fnPath(QStringLiteral("lib/Img")), fnPath(QStringLiteral("lib"))));
    EXPECT_EQ(fnTree(QStringLiteral("lib")), before);

    // Into a folder of its own: the copy stops where the depth between the two runs out.
    ASSERT_TRUE(op.fnCopy(fnPath(QStringLiteral("lib/Img")), fnPath(QStringLiteral("lib/Img/deep"))))
        << op.m_strLastError.toStdString();
    // After copying Img into its own subfolder deep, the first copied level appears as
    // "deep/Img/a.png".
    const QStringList after = fnTree(QStringLiteral("lib/Img"));
    EXPECT_TRUE(after.contains(QStringLiteral("deep/Img/a.png")));
    // At most four '/' in an entry relative to lib/Img, that is, five path parts. This shows that
    // the copy stopped instead of descending into its own growing output.
    for (const QString& e : after)
        EXPECT_LE(e.count(QLatin1Char('/')), 4) << e.toStdString();
    EXPECT_EQ(op.m_nDepthBudget, -1);
}

// Each failure returns false and leaves a text in m_strLastError. The table covers a missing
// source, a missing target, and a folder copied onto a file.
TEST_F(LibraryCopyOpsTest, FailuresAreReportedAsTextAndFalse) {
    fnWrite(QStringLiteral("file.txt"), "f");
    QDir().mkpath(fnPath(QStringLiteral("folder")));
    const struct {
        QString source;
        QString target;
        QString text;
        bool systemCode;
    } cases[] = {
        {fnPath("missing"), fnPath("folder"), fnPath("missing") + " not found", false},
        {fnPath("file.txt"), fnPath("nowhere"), fnPath("nowhere") + " not found", false},
        {fnPath("folder"), fnPath("file.txt"), "Wrong operation", false},
    };
    // A fresh operation for each case, so no error from the previous case remains. None of these
    // three failures carries a system code.
    for (const auto& c : cases) {
        CDirOperation op;
        EXPECT_FALSE(op.fnCopy(c.source, c.target)) << c.text.toStdString();
        EXPECT_EQ(op.m_strLastError, c.text);
        EXPECT_EQ(op.m_nLastErrorCode, 0);
    }
    // The reasons are read from the language tables.
    m_ui.numbered = true;
    // With the numbered table, each failure text is the string id in the form "<id>". Both "not
    // found" cases share one id, and the wrong operation case uses another.
    for (const auto& c : cases) {
        CDirOperation op;
        EXPECT_FALSE(op.fnCopy(c.source, c.target));
        EXPECT_EQ(op.m_strLastError, c.text.endsWith(QLatin1String("found")) ? "<62758>" : "<62759>");
    }
    m_ui.numbered = false;
    // A disk that fills up during the copy: the system's reason and code, never a success, and
    // the file that was there stays as it was.
    fnWrite(QStringLiteral("src/x.bin"), QByteArray(4096, 'x'));
    fnWrite(QStringLiteral("dst/x.bin"), "old");
    CDirOperation op;
    op.m_bOverwrite = true;
    fnSetWriteFault(EWriteFaultAt::Write, ENOSPC, 100);
    const bool ok = op.fnCopy(fnPath(QStringLiteral("src/x.bin")), fnPath(QStringLiteral("dst")));
    // The fault is cleared before any check, so it never outlives this copy even if a check fails.
    fnClearWriteFault();
    EXPECT_FALSE(ok);
    // A failure coming from the system keeps a non-zero code, and its text contains the system's
    // wording for ENOSPC.
    EXPECT_NE(op.m_nLastErrorCode, 0);
    EXPECT_TRUE(op.m_strLastError.contains(QStringLiteral("No space left on device")))
        << op.m_strLastError.toStdString();
    // The target still reads "old", so a failed copy never leaves a partly written file in place
    // of the old one.
    EXPECT_EQ(fnRead(QStringLiteral("dst/x.bin")), "old");
}

// A move of src into dst where keep.txt is read-only, src/link is a link to the folder outside,
// and the user refuses the deletion.
TEST_F(LibraryCopyOpsTest, MoveAsksBeforeDeletingReadOnlyFilesAndLeavesLinksTargets) {
    fnWrite(QStringLiteral("src/keep.txt"), "k");
    fnWrite(QStringLiteral("src/plain.txt"), "p");
    fnWrite(QStringLiteral("outside/precious.txt"), "precious");
    // The link points outside the tree being moved, so following it during the delete would remove
    // precious.txt.
    QFile::link(fnPath(QStringLiteral("outside")), fnPath(QStringLiteral("src/link")));
    // Owner-read only, with no write bit: this is what makes the move ask before deleting
    // keep.txt.
    QFile::setPermissions(fnPath(QStringLiteral("src/keep.txt")), QFileDevice::ReadOwner);
    QDir().mkpath(fnPath(QStringLiteral("dst")));

    m_ui.answer = false;
    CDirOperation op;
    op.fnCopyOrMove(fnPath(QStringLiteral("src")), fnPath(QStringLiteral("dst")), true);
    // Exactly one question, about keep.txt. plain.txt and the link are deleted without asking. The
    // expected text is kept as the code produces it.
    ASSERT_EQ(m_ui.questions, QStringList({"keep.txt is read olny. Do you want delete it?"}));
    // m_bSkipped records that at least one file was kept back.
    EXPECT_TRUE(op.m_bSkipped);
    // Only the refused file is left in src, so the folder stays because it is not empty.
    EXPECT_EQ(fnTree(QStringLiteral("src")), QStringList({"keep.txt"}))
        << "the refused file and its folder stay; a link moves as a link, its target is never followed";
    EXPECT_TRUE(QFileInfo(fnPath(QStringLiteral("dst/src/link"))).isSymLink());
    EXPECT_EQ(fnRead(QStringLiteral("dst/src/plain.txt")), "p");
    EXPECT_EQ(fnRead(QStringLiteral("outside/precious.txt")), "precious")
        << "a link is removed, not followed";

    // Asking off: the read-only mark is cleared and the file goes.
    CDirOperation quiet;
    // With asking off, fnDelete removes the read-only file without a question, and the whole src
    // folder goes.
    quiet.m_bAskReadOnly = false;
    m_ui.questions.clear();
    quiet.fnDelete(fnPath(QStringLiteral("src")));
    EXPECT_TRUE(m_ui.questions.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fnPath(QStringLiteral("src"))));
    EXPECT_EQ(fnRead(QStringLiteral("outside/precious.txt")), "precious");
}

// The read-only question of a move has three answers: Yes deletes, No keeps the file and goes
// on, Cancel stops the move where it is.
TEST_F(LibraryCopyOpsTest, ReadOnlyQuestionYesNoOrCancelDuringAMove) {
    // Cases by the answer m_fnAsk returns. 0 (Yes) deletes a.txt, so both files arrive and the
    // source ends empty. 1 (No) keeps a.txt in the source and goes on to b.txt. 2 (Cancel) throws
    // right after a.txt was copied, so only a.txt has arrived and both files stay in the source.
    struct {
        int answer;
        bool bStops;
        QStringList leftInSource;
        QStringList arrived;
    } const kCases[] = {
        {0, false, {}, {"a.txt", "b.txt"}},
        {1, false, {"a.txt"}, {"a.txt", "b.txt"}},
        {2, true, {"a.txt", "b.txt"}, {"a.txt"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.answer);
        // Each case starts from freshly made src and dst folders, because a move changes both.
        QDir(fnPath(QStringLiteral("src"))).removeRecursively();
        QDir(fnPath(QStringLiteral("dst"))).removeRecursively();
        fnWrite(QStringLiteral("src/a.txt"), "a");
        fnWrite(QStringLiteral("src/b.txt"), "b");
        QFile::setPermissions(fnPath(QStringLiteral("src/a.txt")), QFileDevice::ReadOwner);
        QDir().mkpath(fnPath(QStringLiteral("dst")));
        QStringList questions;
        CDirOperation op;
        // m_fnAsk takes the place of the UI's yes/no question, which the check on m_ui.questions
        // confirms was never used.
        op.m_fnAsk = [&](const QString& text) {
            questions << text;
            return c.answer;
        };
        bool bStopped = false;
        // Cancel ends the move by throwing a CFExeption whose message is "Cancelled". The other
        // two answers return normally.
        try {
            op.fnCopyOrMove(fnPath(QStringLiteral("src")), fnPath(QStringLiteral("dst")), true);
        } catch (const CFExeption& e) {
            bStopped = true;
            EXPECT_EQ(e.fnGetMessage(), QStringLiteral("Cancelled"));
        }
        EXPECT_EQ(bStopped, c.bStops);
        EXPECT_EQ(questions, QStringList({"a.txt is read olny. Do you want delete it?"}));
        EXPECT_TRUE(m_ui.questions.isEmpty()) << "the three-way question replaces the plain one";
        EXPECT_EQ(fnTree(QStringLiteral("src")), c.leftInSource);
        EXPECT_EQ(fnTree(QStringLiteral("dst/src")), c.arrived);
        // Write permission on a.txt is restored at the end of each case.
        QFile::setPermissions(fnPath(QStringLiteral("src/a.txt")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

} // namespace
