// Saves that fail part-way: a disk that fills up during the data, at the flush or at the rename,
// a real file size limit, a missing folder. Every kind of save must leave the old file byte for
// byte, leave no temporary file behind and say why it failed.
#include "foundation/CompoundReader.h"
#include "foundation/FileContainer.h"
#include "foundation/SafeFile.h"
#include "foundation/Storage.h"
#include "foundation/UiServices.h"
#include "foundation/tests/WaitFor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QByteArray fnReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void fnWriteRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray fnNoise(int n, quint32 seed) {
    QByteArray b(n, '\0');
    for (char& c : b) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return b;
}

// A storage tree whose streams make a file of tens of kilobytes.
CStoragePtr fnTree(quint32 seed) {
    CStoragePtr root = CStorage::fnCreateRoot();
    CStoragePtr sub;
    EXPECT_EQ(root->fnCreateStorage(QStringLiteral("000"), STGM_CREATE_RW, sub), S_OK);
    EXPECT_EQ(sub->fnWriteStream(QStringLiteral("Big"), fnNoise(30000, seed)), S_OK);
    EXPECT_EQ(root->fnWriteStream(QStringLiteral("Small"), fnNoise(300, seed + 1)), S_OK);
    return root;
}

// One kind of save: writes the target from the given generation of content; true on success,
// with hr set to the failure's code otherwise.
struct SaveKind {
    const char* name;
    std::function<bool(const QString& dir, const QString& target, int generation, HRESULT& hr)> save;
};

// The source file of the container operations, written directly (it is not what is saved).
QString fnSource(const QString& dir, const QByteArray& bytes) {
    const QString path = dir + QStringLiteral("/source.bin");
    fnWriteRaw(path, bytes);
    return path;
}

const std::vector<SaveKind>& fnKinds() {
    static const std::vector<SaveKind> kinds = {
        {"project file",
         [](const QString&, const QString& target, int g, HRESULT& hr) {
             return fnSaveStorageFile(target, FK_PROJECT, *fnTree(g), &hr) == CR_OK;
         }},
        {"POU file", [](const QString&, const QString& target, int g,
                        HRESULT& hr) { return fnSaveStorageFile(target, FK_POU, *fnTree(g), &hr) == CR_OK; }},
        {"parameter file",
         [](const QString&, const QString& target, int g, HRESULT& hr) {
             return fnSaveStorageFile(target, FK_PARAMETER, *fnTree(g), &hr) == CR_OK;
         }},
        {"compound file",
         [](const QString&, const QString& target, int g, HRESULT& hr) {
             hr = fnTree(g)->fnSaveToFile(target);
             return hr == S_OK;
         }},
        {"AppendHeader",
         [](const QString& dir, const QString& target, int g, HRESULT& hr) {
             return AppendHeader(fnSource(dir, fnNoise(20000, g)), target, FK_IMAGE, false, &hr) == CR_OK;
         }},
        {"RemoveHeader",
         [](const QString& dir, const QString& target, int g, HRESULT& hr) {
             QByteArray data = fnNoise(20000, g);
             fnAppendHeader(data, FK_IMAGE, false);
             return RemoveHeader(fnSource(dir, data), target, false, &hr) == CR_OK;
         }},
        {"XORFile",
         [](const QString& dir, const QString& target, int g, HRESULT& hr) {
             return XORFile(fnSource(dir, fnNoise(20000, g)), target, &hr) == CR_OK;
         }},
        {"XOREncode",
         [](const QString& dir, const QString& target, int g, HRESULT& hr) {
             return XOREncode(true, fnSource(dir, fnNoise(20000, g)), target, &hr) > 0;
         }},
        {"XORDecode",
         [](const QString& dir, const QString& target, int g, HRESULT& hr) {
             QByteArray packed;
             EXPECT_TRUE(fnGzipCompress(fnNoise(20000, g), packed));
             return XORDecode(fnSource(dir, packed), target, true, &hr) == 1;
         }},
    };
    return kinds;
}

struct Fault {
    EWriteFaultAt at;
    int nErrno;
    qint64 nFreeBytes;
    HRESULT expected;
};

class SafeFileTest : public ::testing::Test {
protected:
    void TearDown() override { fnClearWriteFault(); }
};
} // namespace

TEST_F(SafeFileTest, EveryKindOfSaveKeepsTheOldFileWhenTheDiskFails) {
    const Fault faults[] = {
        {EWriteFaultAt::Write, ENOSPC, 0, STG_E_MEDIUMFULL},    // full before the first byte
        {EWriteFaultAt::Write, ENOSPC, 4096, STG_E_MEDIUMFULL}, // fills up part-way
        {EWriteFaultAt::Write, EDQUOT, 100, STG_E_MEDIUMFULL},  // the user's quota
        {EWriteFaultAt::Write, ENOSPC, -1, STG_E_MEDIUMFULL},   // one byte short of the file
        {EWriteFaultAt::Sync, ENOSPC, 0, STG_E_MEDIUMFULL},     // delayed allocation
        {EWriteFaultAt::Sync, EIO, 0, STG_E_WRITEFAULT},        // a failing disk
        {EWriteFaultAt::Rename, EROFS, 0, STG_E_DISKISWRITEPROTECTED},
        {EWriteFaultAt::Create, EROFS, 0, STG_E_DISKISWRITEPROTECTED}, // read-only media
        {EWriteFaultAt::Create, EACCES, 0, E_ACCESSDENIED},            // a folder the user may not write
    };
    for (const SaveKind& kind : fnKinds()) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(kind.name) + ", fault at stage " + std::to_string(int(fault.at)) +
                         " with " + std::to_string(fault.nFreeBytes) + " bytes free");
            QTemporaryDir dir;
            const QString target = dir.filePath(QStringLiteral("target.file"));
            HRESULT hr = S_OK;
            ASSERT_TRUE(kind.save(dir.path(), target, 1, hr));
            const QByteArray before = fnReadFile(target);
            ASSERT_FALSE(before.isEmpty());
            const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

            fnSetWriteFault(fault.at, fault.nErrno, fault.nFreeBytes);
            hr = S_OK;
            EXPECT_FALSE(kind.save(dir.path(), target, 2, hr));
            fnClearWriteFault();
            EXPECT_EQ(hr, fault.expected);
            EXPECT_TRUE(fnReadFile(target) == before) << "the old file was changed";
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore)
                << "a temporary file was left behind";

            // With room again the same save goes through.
            EXPECT_TRUE(kind.save(dir.path(), target, 2, hr));
            EXPECT_FALSE(fnReadFile(target) == before);
        }
    }
}

TEST_F(SafeFileTest, ReasonsNameTheCause) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("p.prj"));
    QString reason;
    fnSetWriteFault(EWriteFaultAt::Write, ENOSPC, 10);
    EXPECT_EQ(fnWriteFileSafely(target, QByteArray(100, 'x'), &reason), STG_E_MEDIUMFULL);
    EXPECT_EQ(reason, QStringLiteral("Cannot save \"%1\": No space left on device").arg(target));
    EXPECT_EQ(fnGetStorageErrorText(STG_E_MEDIUMFULL), QStringLiteral("No space left on device"));
    EXPECT_FALSE(QFileInfo::exists(target));
    fnClearWriteFault();

    // A save into a folder that does not exist says so, not that something is read-only.
    const QString missing = dir.filePath(QStringLiteral("gone/deeper/p.prj"));
    CStoragePtr root = fnTree(1);
    EXPECT_EQ(root->fnSaveToFile(missing, &reason), STG_E_PATHNOTFOUND);
    EXPECT_TRUE(reason.contains(QStringLiteral("does not exist"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(dir.filePath(QStringLiteral("gone/deeper")))) << reason.toStdString();
    EXPECT_EQ(fnGetStorageErrorText(STG_E_PATHNOTFOUND), QStringLiteral("The folder does not exist"));
    HRESULT hr = S_OK;
    EXPECT_EQ(fnSaveStorageFile(missing, FK_PROJECT, *root, &hr), CR_OPEN_FILE_ERROR);
    EXPECT_EQ(hr, STG_E_PATHNOTFOUND);

    // A folder where the file should be.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_EQ(fnWriteFileSafely(dir.filePath(QStringLiteral("sub")), QByteArray("x"), &reason),
              STG_E_WRITEFAULT);
    EXPECT_TRUE(reason.endsWith(QStringLiteral("Is a directory"))) << reason.toStdString();
}

// A failed save or read tells its reason in the user's language: every part of it is the language
// tables' text. The table here answers "<id:%1|%2>", so the reason shows which ids it was built from.
TEST_F(SafeFileTest, ReasonsComeFromTheLanguageTables) {
    class CIdTable : public IUiServices {
    public:
        void fnMessageBox(const QString&) override {}
        bool fnAskYesNo(const QString&, bool bDefault) override { return bDefault; }
        bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
        QString fnLoadString(int id) override {
            return QStringLiteral("<%1:").arg(id) + QStringLiteral("%1|%2>");
        }
    } table;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("p.prj"));
    const struct {
        const char* name;
        EWriteFaultAt at;
        int nErrno;
        QString path;
        const char* outer;
        const char* inner;
    } cases[] = {
        {"full disk", EWriteFaultAt::Write, ENOSPC, target, "<63563:", "<63565:"},
        {"file size limit", EWriteFaultAt::Write, EFBIG, target, "<63563:", "<63566:"},
        {"no permission", EWriteFaultAt::Create, EACCES, target, "<63563:", "<63568:"},
        {"read-only media", EWriteFaultAt::Create, EROFS, target, "<63563:", "<63569:"},
        {"missing folder", EWriteFaultAt::Write, 0, dir.filePath(QStringLiteral("gone/p.prj")),
         "<63563:", "<63560:"},
        {"no file name", EWriteFaultAt::Write, 0, QString(), "<63564:", "<63564:"},
    };
    IUiServices* prev = fnSetUiServices(&table);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.nErrno)
            fnSetWriteFault(c.at, c.nErrno, 0);
        QString reason;
        EXPECT_TRUE(fnFailed(fnWriteFileSafely(c.path, QByteArray(100, 'x'), &reason)));
        fnClearWriteFault();
        EXPECT_TRUE(reason.startsWith(QLatin1String(c.outer))) << reason.toStdString();
        EXPECT_TRUE(reason.contains(QLatin1String(c.inner))) << reason.toStdString();
    }
    EXPECT_TRUE(fnGetFileErrorText(STG_E_WRITEFAULT).startsWith(QStringLiteral("<63570:")));
    QByteArray compound;
    QString reason;
    EXPECT_EQ(fnReadContainerFile(dir.filePath(QStringLiteral("missing")), 0, compound, &reason),
              CR_OPEN_FILE_ERROR);
    EXPECT_TRUE(reason.startsWith(QStringLiteral("<63571:"))) << reason.toStdString();

    const struct {
        HRESULT hr;
        const char* text;
    } storageTexts[] = {
        {S_OK, "<63573:"},
        {E_FAIL, "<63574:"},
        {E_OUTOFMEMORY, "<63575:"},
        {STG_E_INSUFFICIENTMEMORY, "<63575:"},
        {STG_E_INVALIDFUNCTION, "<63576:"},
        {STG_E_FILENOTFOUND, "<63577:"},
        {STG_E_ACCESSDENIED, "<63578:"},
        {STG_E_READFAULT, "<63579:"},
        {STG_E_FILEALREADYEXISTS, "<63580:"},
        {STG_E_INVALIDHEADER, "<63581:"},
        {STG_E_INVALIDNAME, "<63582:"},
        {STG_E_INVALIDFLAG, "<63583:"},
        {STG_E_DOCFILECORRUPT, "<63584:"},
        {static_cast<HRESULT>(0x80031234), "<63585:"},
    };
    for (const auto& c : storageTexts)
        EXPECT_TRUE(fnGetStorageErrorText(c.hr).startsWith(QLatin1String(c.text)))
            << fnGetStorageErrorText(c.hr).toStdString();

    // A damaged or cut-off compressed file.
    QByteArray out;
    EXPECT_FALSE(fnGzipDecompress(QByteArray::fromHex("1f8b08000000000000ff"), out, &reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("<6358"))) << reason.toStdString();
    EXPECT_FALSE(fnGzipDecompress(QByteArray(64, 'x'), out, &reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("<63586:"))) << reason.toStdString();

    // A file that is not a compound file.
    storage_detail::StorageNode root;
    EXPECT_EQ(fnReadCompoundFile(QByteArray(4096, 'x'), root, reason), STG_E_INVALIDHEADER);
    EXPECT_TRUE(reason.startsWith(QStringLiteral("<63616:"))) << reason.toStdString();
    fnSetUiServices(prev);
}

TEST_F(SafeFileTest, PermissionsAndLinksOfTheOldFileStay) {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.prj"));
    const QString link = dir.filePath(QStringLiteral("link.prj"));
    fnWriteRaw(real, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_EQ(fnWriteFileSafely(link, QByteArray("new")), S_OK);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fnReadFile(real), QByteArray("new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A folder the user may not write into (the check means nothing to the superuser).
    if (::geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("locked"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        fnWriteRaw(locked + QStringLiteral("/f"), "old");
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
        EXPECT_EQ(fnWriteFileSafely(locked + QStringLiteral("/f"), QByteArray("new")), E_ACCESSDENIED);
        EXPECT_EQ(fnReadFile(locked + QStringLiteral("/f")), QByteArray("old"));
        ::chmod(QFile::encodeName(locked).constData(), 0755);
    }
}

// The real system in a child process whose file size limit (ulimit -f) is below the new file:
// the kernel refuses the write, not a hook.
TEST_F(SafeFileTest, TheSystemsFileSizeLimitKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("p.prj"));
    const QByteArray old = fnNoise(3000, 7);
    fnWriteRaw(target, old);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const HRESULT hr = fnWriteFileSafely(target, fnNoise(100000, 8));
        ::_exit(hr == STG_E_FILETOOLARGE ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write over the limit was not reported as too large";
    EXPECT_TRUE(fnReadFile(target) == old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.prj")});
}

TEST_F(SafeFileTest, AChainOfLinksLeadsToTheRealFile) {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.prj"));
    fnWriteRaw(real, "old");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // Two and three links, one of them relative and in another folder.
    const QString first = dir.filePath(QStringLiteral("first.prj"));
    const QString middle = dir.filePath(QStringLiteral("sub/middle.prj"));
    const QString outer = dir.filePath(QStringLiteral("outer.prj"));
    ASSERT_EQ(::symlink("../real.prj", QFile::encodeName(middle).constData()), 0);
    ASSERT_TRUE(QFile::link(middle, first));
    ASSERT_TRUE(QFile::link(first, outer));
    for (const QString& link : {first, outer}) {
        SCOPED_TRACE(link.toStdString());
        const QByteArray content = ("new through " + QFileInfo(link).fileName()).toUtf8();
        ASSERT_EQ(fnWriteFileSafely(link, content), S_OK);
        EXPECT_EQ(fnReadFile(real), content);
        for (const QString& l : {first, middle, outer})
            EXPECT_TRUE(QFileInfo(l).isSymLink()) << l.toStdString();
    }

    // A chain whose last link points nowhere yet: the file it names is written.
    const QString planned = dir.filePath(QStringLiteral("sub/planned.prj"));
    const QString dangling = dir.filePath(QStringLiteral("sub/dangling.prj"));
    const QString toDangling = dir.filePath(QStringLiteral("to-dangling.prj"));
    ASSERT_EQ(::symlink("planned.prj", QFile::encodeName(dangling).constData()), 0);
    ASSERT_TRUE(QFile::link(dangling, toDangling));
    ASSERT_EQ(fnWriteFileSafely(toDangling, QByteArray("first")), S_OK);
    EXPECT_EQ(fnReadFile(planned), QByteArray("first"));
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_TRUE(QFileInfo(toDangling).isSymLink());

    // A circle of links is no file: refused, nothing written.
    const QString a = dir.filePath(QStringLiteral("a.prj"));
    const QString b = dir.filePath(QStringLiteral("b.prj"));
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    QString why;
    EXPECT_TRUE(fnFailed(fnWriteFileSafely(a, QByteArray("x"), &why)));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(QFileInfo(a).isSymLink());
    EXPECT_TRUE(QFileInfo(b).isSymLink());
}

TEST_F(SafeFileTest, EveryNameTheFileSystemAcceptsCanBeSaved) {
    QTemporaryDir dir;
    // Up to the 255 bytes of a name; two-byte characters so that a cut could split one.
    for (const int bytes : {200, 241, 242, 250, 254, 255}) {
        SCOPED_TRACE(bytes);
        QString name = QString(bytes / 2 - 2, QChar(0x00E9)) + QStringLiteral(".prj");
        while (QFile::encodeName(name).size() < bytes)
            name.prepend(QLatin1Char('x'));
        ASSERT_EQ(QFile::encodeName(name).size(), bytes);
        const QString path = dir.filePath(name);
        QString why;
        ASSERT_EQ(fnWriteFileSafely(path, QByteArray("one"), &why), S_OK) << why.toStdString();
        ASSERT_EQ(fnWriteFileSafely(path, QByteArray("two"), &why), S_OK) << why.toStdString();
        EXPECT_EQ(fnReadFile(path), QByteArray("two"));
        ASSERT_TRUE(QFile::remove(path));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(SafeFileTest, LeftoversOfKilledSavesGoWithTheNextSaveIntoTheFolder) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("p.prj"));
    fnWriteRaw(target, "old");
    // A save killed while it writes: the child's simulated disk takes 1000 bytes and then keeps
    // the write waiting (an interrupted call, tried again and again) until the kill.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        fnSetWriteFault(EWriteFaultAt::Write, EINTR, 1000);
        (void)fnWriteFileSafely(target, fnNoise(5000, 1));
        ::_exit(0);
    }
    QStringList killed;
    (void)fnWaitUntil([&] {
        killed = QDir(dir.path()).entryList({QStringLiteral(".p.prj.*")}, QDir::Files | QDir::Hidden);
        return !killed.isEmpty();
    });
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_EQ(killed.size(), 1);
    EXPECT_EQ(fnReadFile(target), QByteArray("old"));
    // What such saves leave (their temporary files, untouched for two hours), beside files that
    // are not this program's, and one that a save is writing right now.
    const QStringList leftovers = {killed.first(), QStringLiteral(".other.prj.89abcdef.movik.tmp")};
    const QStringList foreign = {QStringLiteral(".p.prj.0123abcd.tmp"), QStringLiteral("notes.movik.tmp"),
                                 QStringLiteral(".p.prj.0123ABCD.movik.tmp"), QStringLiteral("keep.prj")};
    const QString fresh = QStringLiteral(".q.prj.00000001.movik.tmp");
    const QDateTime old = QDateTime::currentDateTime().addSecs(-2 * 3600);
    for (const QString& n : leftovers + foreign + QStringList{fresh}) {
        if (n != killed.first())
            fnWriteRaw(dir.filePath(n), fnNoise(4000, 3));
        if (n != fresh) {
            QFile f(dir.filePath(n));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
    }
    // A link with the pattern is left alone too.
    const QString linkName = QStringLiteral(".l.prj.0000abcd.movik.tmp");
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("keep.prj")), dir.filePath(linkName)));

    ASSERT_EQ(fnWriteFileSafely(target, QByteArray("new")), S_OK);
    QStringList expected = foreign + QStringList{fresh, linkName, QStringLiteral("p.prj")};
    expected.sort();
    QStringList present = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    present.sort();
    EXPECT_EQ(present, expected);
    EXPECT_EQ(fnReadFile(target), QByteArray("new"));
}

TEST_F(SafeFileTest, AKilledSavesLeftoverGoesWithTheNextSaveOfThatFileButNotASaveInProgress) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("p.prj"));
    const QString other = dir.filePath(QStringLiteral("q.prj"));
    fnWriteRaw(target, "old");
    fnWriteRaw(other, "other");
    // Saves that hang in their writes (the simulated disk takes 1000 bytes, then the write is
    // interrupted again and again); the first one is killed, the second goes on.
    auto startSave = [](const QString& path) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            fnSetWriteFault(EWriteFaultAt::Write, EINTR, 1000);
            (void)fnWriteFileSafely(path, fnNoise(5000, 1));
            ::_exit(0);
        }
        return pid;
    };
    auto waitForTemp = [&dir](const QString& pattern) {
        QStringList found;
        (void)fnWaitUntil([&] {
            found = QDir(dir.path()).entryList({pattern}, QDir::Files | QDir::Hidden);
            return !found.isEmpty();
        });
        return found;
    };
    const pid_t killed = startSave(target);
    ASSERT_GT(killed, 0);
    const QStringList leftover = waitForTemp(QStringLiteral(".p.prj.*"));
    ::kill(killed, SIGKILL);
    int status = 0;
    ::waitpid(killed, &status, 0);
    ASSERT_EQ(leftover.size(), 1);
    const pid_t running = startSave(other);
    ASSERT_GT(running, 0);
    const QStringList inProgress = waitForTemp(QStringLiteral(".q.prj.*"));
    ASSERT_EQ(inProgress.size(), 1);

    // The next save of the same file, at once: the killed save's file is gone.
    ASSERT_EQ(fnWriteFileSafely(target, QByteArray("new")), S_OK);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(leftover.first())));
    EXPECT_EQ(fnReadFile(target), QByteArray("new"));
    // A killed save of the other file, found at start-up; the one still writing stays.
    const pid_t killed2 = startSave(target);
    ASSERT_GT(killed2, 0);
    const QStringList leftover2 = waitForTemp(QStringLiteral(".p.prj.*"));
    ::kill(killed2, SIGKILL);
    ::waitpid(killed2, &status, 0);
    ASSERT_EQ(leftover2.size(), 1);
    fnRemoveLeftoverTemps(dir.path());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(leftover2.first())));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(inProgress.first())));
    // A save of the same file as one still writing leaves that one's file alone too.
    ASSERT_EQ(fnWriteFileSafely(other, QByteArray("other 2")), S_OK);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(inProgress.first())));
    ::kill(running, SIGKILL);
    ::waitpid(running, &status, 0);
    fnRemoveLeftoverTemps(dir.path());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(inProgress.first())));
    EXPECT_EQ(fnReadFile(other), QByteArray("other 2"));
    EXPECT_EQ(fnReadFile(target), QByteArray("new"));
}

namespace {
// A save of the file in a child process that hangs in its write (the simulated disk takes 1000
// bytes, then the write is interrupted again and again) until it is killed.
pid_t fnStartHangingSave(const QString& path) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        fnSetWriteFault(EWriteFaultAt::Write, EINTR, 1000);
        (void)fnWriteFileSafely(path, fnNoise(5000, 1));
        ::_exit(0);
    }
    return pid;
}

// The temporary file of a hanging save, once it is there.
QString fnWaitForTemp(const QString& folder, const QString& pattern) {
    QStringList found;
    (void)fnWaitUntil([&] {
        found = QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden);
        return !found.isEmpty();
    });
    return found.size() == 1 ? found.first() : QString();
}

void fnKill(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}
} // namespace

// A save killed in its write leaves its file; once its writer is gone, the next save of any file
// in the folder removes it at once, and so does the clean-up at the open of a project there. A
// save that still writes keeps its file, and so does one whose writer cannot be told gone: a
// writer of this machine that still runs (a process id that came back), one of another machine
// (whose lock this machine may not see) and a name without a writer, until they are an hour old.
TEST_F(SafeFileTest, ALeftoverGoesAsSoonAsItsWriterIsKnownToBeGone) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("p.prj"));
    const QString other = dir.filePath(QStringLiteral("q.prj"));
    fnWriteRaw(target, "old");
    fnWriteRaw(other, "other");
    const pid_t killed = fnStartHangingSave(target);
    ASSERT_GT(killed, 0);
    const QString leftover = fnWaitForTemp(dir.path(), QStringLiteral(".p.prj.*"));
    fnKill(killed);
    ASSERT_FALSE(leftover.isEmpty());
    // The name tells the writer: its process id and its machine.
    const QRegularExpressionMatch writer =
        QRegularExpression(
            QStringLiteral("^\\.p\\.prj\\.[0-9a-f]{8}\\.([0-9]+)@([0-9a-f]{8})\\.movik\\.tmp$"))
            .match(leftover);
    ASSERT_TRUE(writer.hasMatch()) << leftover.toStdString();
    EXPECT_EQ(writer.captured(1), QString::number(killed));
    const QString machine = writer.captured(2);
    const pid_t running = fnStartHangingSave(dir.filePath(QStringLiteral("r.prj")));
    ASSERT_GT(running, 0);
    const QString inProgress = fnWaitForTemp(dir.path(), QStringLiteral(".r.prj.*"));
    ASSERT_FALSE(inProgress.isEmpty());

    // Left by writers that are gone: the killed one's process id on this machine.
    const QString dead = QStringLiteral(".t.prj.0000abcd.%1@%2.movik.tmp").arg(killed).arg(machine);
    // Not known to be gone.
    const QString otherMachine =
        machine == QStringLiteral("00000000") ? QStringLiteral("00000001") : QStringLiteral("00000000");
    const QStringList kept = {
        QStringLiteral(".s.prj.0000abcd.%1@%2.movik.tmp").arg(::getpid()).arg(machine),
        QStringLiteral(".s.prj.0000abce.%1@%2.movik.tmp").arg(killed).arg(otherMachine),
        QStringLiteral(".s.prj.0000abcf.movik.tmp"),
    };
    for (const QString& n : kept + QStringList{dead})
        fnWriteRaw(dir.filePath(n), fnNoise(4000, 3));

    ASSERT_EQ(fnWriteFileSafely(other, QByteArray("other 2")), S_OK);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(leftover))) << "the killed save's file stayed";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(dead)));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(inProgress)));
    for (const QString& n : kept)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(n))) << n.toStdString();
    EXPECT_EQ(fnReadFile(target), QByteArray("old"));

    // The open's clean-up: another killed save goes, the running one stays until it is killed.
    const pid_t killed2 = fnStartHangingSave(target);
    ASSERT_GT(killed2, 0);
    const QString leftover2 = fnWaitForTemp(dir.path(), QStringLiteral(".p.prj.*"));
    fnKill(killed2);
    ASSERT_FALSE(leftover2.isEmpty());
    fnRemoveTempsOfEndedSaves(dir.path());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(leftover2)));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(inProgress)));
    fnKill(running);
    fnRemoveTempsOfEndedSaves(dir.path());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(inProgress)));
    for (const QString& n : kept)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(n))) << n.toStdString();
}

namespace {
// One version of a file saved by several writers: a tag naming the writer and the save, repeated
// a number of times that the tag gives, so a reader can tell a whole version from any mix.
QByteArray fnVersion(int writer, int save) {
    const int count = 50 + (writer * 131 + save * 37) % 900;
    const QByteArray tag =
        QStringLiteral("%1:%2:%3;").arg(writer).arg(save).arg(count).toLatin1().leftJustified(16, '.');
    return tag.repeated(count);
}

bool fnIsWholeVersion(const QByteArray& bytes) {
    if (bytes.size() < 16 || bytes.size() % 16 != 0)
        return false;
    const QByteArray tag = bytes.left(16);
    const QList<QByteArray> fields = tag.split(':');
    if (fields.size() != 3 || bytes.size() / 16 != fields[2].split(';').first().toInt())
        return false;
    for (qsizetype i = 16; i < bytes.size(); i += 16)
        if (std::memcmp(bytes.constData() + i, tag.constData(), 16) != 0)
            return false;
    return true;
}
} // namespace

// Several programs saving one file at once (three exports to one name): every save replaces the
// file whole. A save holds its temporary file against the others' clean-up until the rename has
// put it in place, so no save takes another's file for a killed save's leftover, and a reader
// finds one whole version at every moment.
TEST_F(SafeFileTest, SavesOfOneFileFromSeveralProcessesAtOnceAllGoThrough) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("export.csv"));
    fnWriteRaw(target, fnVersion(0, 0));
    constexpr int kWriters = 3;
    constexpr int kSaves = 300;
    struct stWriter {
        pid_t pid = -1;
        int fd = -1; // what the writer reports: its failures and the first reason
        bool bDone = false;
        QByteArray report;
    };
    stWriter writers[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            int failed = 0;
            QString first;
            for (int s = 1; s <= kSaves; ++s) {
                QString why;
                if (fnWriteFileSafely(target, fnVersion(w + 1, s), &why) != S_OK && failed++ == 0)
                    first = why;
            }
            const QByteArray report = QByteArray::number(failed) + ' ' + first.toUtf8();
            (void)!::write(fds[1], report.constData(), static_cast<size_t>(report.size()));
            ::_exit(0);
        }
        ::close(fds[1]);
        writers[w] = {pid, fds[0], false, {}};
    }
    int reads = 0;
    QByteArray broken;
    const bool bAllDone = fnWaitUntil([&] {
        const QByteArray now = fnReadFile(target);
        ++reads;
        if (!fnIsWholeVersion(now) && broken.isEmpty())
            broken = now.isEmpty() ? QByteArray("(nothing)") : now.left(64);
        bool bAll = true;
        for (stWriter& w : writers) {
            int status = 0;
            if (!w.bDone && ::waitpid(w.pid, &status, WNOHANG) == w.pid)
                w.bDone = true;
            bAll = bAll && w.bDone;
        }
        return bAll;
    });
    for (stWriter& w : writers) {
        if (!w.bDone)
            fnKill(w.pid);
        char buf[4096];
        ssize_t n = 0;
        while ((n = ::read(w.fd, buf, sizeof buf)) > 0)
            w.report.append(buf, n);
        ::close(w.fd);
    }
    ASSERT_TRUE(bAllDone) << "the writers did not end";
    for (int w = 0; w < kWriters; ++w)
        EXPECT_TRUE(writers[w].report.startsWith("0 "))
            << "writer " << w + 1 << ": failed saves of " << kSaves
            << ", the first one's reason: " << writers[w].report.toStdString();
    EXPECT_TRUE(broken.isEmpty()) << "a reader found no whole version after " << reads
                                  << " reads: " << broken.toStdString();
    EXPECT_TRUE(fnIsWholeVersion(fnReadFile(target)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("export.csv")});
}

// A save whose temporary file is taken away while it writes (by another program, or with its
// folder) fails and says what happened: a temporary file removed is not a folder that does not
// exist. The old file stays.
TEST_F(SafeFileTest, ASaveWhoseTemporaryFileIsTakenAwaySaysWhatHappened) {
    const struct {
        const char* name;
        bool bFolderToo;
        HRESULT expected;
        const char* reason;
    } cases[] = {
        {"the temporary file removed", false, STG_E_WRITEFAULT, "was removed before it replaced the file"},
        {"the folder removed", true, STG_E_PATHNOTFOUND, "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("sub"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/p.prj");
        fnWriteRaw(target, "old");
        // The save waits in its write (the simulated disk takes 1000 bytes, then interrupts the
        // write again and again) until the fault is cleared.
        fnSetWriteFault(EWriteFaultAt::Write, EINTR, 1000);
        HRESULT hr = S_OK;
        QString why;
        std::thread save([&] { hr = fnWriteFileSafely(target, fnNoise(5000, 1), &why); });
        const QString temp = fnWaitForTemp(folder, QStringLiteral(".p.prj.*"));
        EXPECT_FALSE(temp.isEmpty());
        if (!temp.isEmpty()) {
            EXPECT_TRUE(QFile::remove(folder + QLatin1Char('/') + temp));
        }
        if (c.bFolderToo) {
            EXPECT_TRUE(QFile::remove(target));
            EXPECT_TRUE(QDir().rmdir(folder));
        }
        fnClearWriteFault();
        save.join();
        EXPECT_EQ(hr, c.expected);
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
        EXPECT_EQ(fnReadFile(target), c.bFolderToo ? QByteArray() : QByteArray("old"));
    }
}
