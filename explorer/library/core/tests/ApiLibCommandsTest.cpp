// The API library pane without a window: labels and icons, the library, folder and API commands
// with their dialogs answered by a script, names that must stay names, passwords, the copy
// names, the library files that must never be damaged, and the build pieces of the libraries.

#include "explorer/library/core/ApiLibCommands.h"
#include "explorer/library/core/ApiTreeModel.h"

#include "assembler/ZqMPServices.h"
#include "foundation/CoreContext.h"
#include "foundation/FileContainer.h"
#include "foundation/FileIO.h"
#include "foundation/HResult.h"
#include "foundation/Profile.h"
#include "foundation/SafeFile.h"
#include "foundation/Storage.h"
#include "foundation/tests/RecordingUi.h"
#include "foundation/UiServices.h"
#include "model/VariableTable.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"
#include "foundation/tests/QtPrinters.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <ostream>

namespace {

using K = CAPI_Item;
using C = CApiLibCommands;

// Answers the dialogs from a script: each entry is typed into the next dialog; an entry with
// bOk false cancels it. A dialog the script has no entry for is cancelled.
struct stTyped {
    // Typed into the dialog's first field.
    QString name;
    // Typed into the second field; a null value keeps the second text the dialog was opened with
    // (see fnNameDialog).
    QString text2;
    // False cancels the dialog at this entry, and later entries stay queued.
    bool bOk = true;
};

// Stands in for both the general UI services and the library pane's dialogs. It records each
// message, question, dialog, opened path and help request, so a test can compare what the user
// would have seen.
class CScriptUi : public IUiServices, public IApiLibUi {
public:
    // IUiServices.
    void fnMessageBox(const QString& text) override { messages << text; }
    // Always takes the offered default.
    bool fnAskYesNo(const QString&, bool bDefault) override { return bDefault; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    // Gives either "<id>" or one of four fixed English texts; any other id gives an empty string.
    QString fnLoadString(int id) override {
        if (numbered)
            return QStringLiteral("<%1>").arg(id);
        static const QHash<int, QString> kTexts{{193, QStringLiteral("Done")},
                                                {194, QStringLiteral("Not in edit mode")},
                                                {196, QStringLiteral("Name already used")},
                                                {241, QStringLiteral("The passwords do not match")}};
        return kTexts.value(id);
    }
    // Numbered: every id answers "<id>", so a test sees which texts came from the tables.
    bool numbered = false;
    // IApiLibUi.
    int fnAsk(const QString& text, bool) override {
        questions << text;
        if (answers.empty())
            return ANSWER_YES;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    // Records the dialog id and its second text, then feeds scripted entries through the
    // validator. The first entry the validator accepts closes the dialog with true, and an entry
    // with bOk false closes it with false. A refused entry's error is recorded and the next entry
    // is tried, as if the dialog stayed open. For example, {"Motion"}, {""}, {cancel} records two
    // errors and returns false.
    bool fnNameDialog(int dialog, const QString&, const QString& text2, bool, const Validator& v) override {
        dialogs << dialog;
        shownText2 << text2;
        while (!typed.empty()) {
            const stTyped t = typed.front();
            typed.pop_front();
            if (!t.bOk)
                return false;
            const QString error = v(t.name, t.text2.isNull() ? text2 : t.text2);
            if (error.isEmpty())
                return true;
            messages << error;
        }
        return false;
    }
    void fnShowDone(const QString& text) override { messages << text; }
    // An empty `chosen` acts as a cancelled chooser.
    bool fnChooseFolder(QString& folder) override {
        folder = chosen;
        return !chosen.isEmpty();
    }
    bool fnChooseFile(QString& path) override {
        path = chosen;
        return !chosen.isEmpty();
    }
    void fnOpenInShell(const QString& path) override { opened << path; }
    void fnShowHelp(bool bObject, const QString& a, const QString& b) override {
        help << QStringLiteral("%1|%2|%3").arg(bObject).arg(a, b);
    }
    bool fnLibPathDialog(const CDevInfo*) override { return false; }

    QStringList messages, questions, opened, help, shownText2;
    QList<int> dialogs;
    std::deque<stTyped> typed;
    std::deque<int> answers;
    QString chosen;
};

// Keeps the lines of the assembler output so they do not go anywhere else.
class CKeptOutput : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool) override { lines << text; }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    QStringList lines;
};

// Every file below a folder with the digest of its bytes.
QMap<QString, QByteArray> fnSnapshot(const QString& root) {
    QMap<QString, QByteArray> m;
    // Hidden entries and subfolders are included, so a stray file anywhere below the root changes
    // the map.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        // An entry that does not open for reading, such as a folder, is recorded as "dir". Files
        // are compared by the SHA-1 of their bytes.
        m[p] = f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                           : "dir";
    }
    return m;
}

// Each test gets temporary folders for its libraries and its settings, the scripted UI and output
// installed as services, a project with one device, and the tree built for that device.
class ApiLibCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(m_profile.isValid());
        // Native-format user settings go into the temporary profile folder for the whole test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_profile.path());
        fnSetUiServices(&m_ui);
        fnSetZqMPOutput(&m_out);
        fnInstallTaskMgrFactory();
        m_libDir = m_root.path() + QStringLiteral("/lib/folder");
        ASSERT_TRUE(QDir().mkpath(m_libDir));
        m_pProject = std::make_unique<CProject>(0, QStringLiteral("Line1"), QString());
        m_pDev = m_pProject->fnGetCurDevice();
        // Points the setting for the device model's library path at m_libDir before the tree is
        // built. Libraries created by the commands therefore get their files there.
        CProfile().setValue(QStringLiteral("API/%1/Path").arg(m_pDev->fnGetModelName()), m_libDir);
        m_model.fnBuildTree(m_pDev);
        // Anything shown while setting up is dropped, so each test's message checks start from
        // empty.
        m_ui.messages.clear();
    }
    void TearDown() override {
        // The project is destroyed while the UI and output services are still installed, and only
        // then are they removed.
        m_pProject.reset();
        fnSetUiServices(nullptr);
        fnSetZqMPOutput(nullptr);
        fnResetCoreContext();
    }
    CAPI_Mgr* fnMgr() { return CAPI_Mgr::stFnGetInstance(); }
    CTaskMgrBase* fnTaskMgr() { return dynamic_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr()); }
    // A new library through the command, in edit mode, with one folder and one MSM API.
    CAPI_Lib* fnMakeLib(const QString& name, const QString& api = QStringLiteral("MOVE1")) {
        m_ui.typed = {{name, QString()}};
        m_cmd.fnRun(C::ID_NEW_LIB, m_model.fnLibrariesNode());
        CAPI_Lib* pLib = fnMgr()->fnFindLib(name, 0);
        // A refused or cancelled name leaves no library, and the steps after it are skipped.
        if (!pLib)
            return nullptr;
        stApiNode* pNode = m_model.fnFindLibNode(pLib);
        m_cmd.fnSwitchEditMode(pNode);
        m_ui.typed = {{QStringLiteral("General"), QString()}};
        m_cmd.fnRun(C::ID_NEW_FOLDER, pNode);
        if (!api.isEmpty()) {
            m_ui.typed = {{api, QStringLiteral("moves a word")}};
            m_cmd.fnRun(C::ID_NEW_MSM,
                        m_model.fnFindFolderNode(pLib->fnFindFolder(QStringLiteral("General"))));
        }
        return pLib;
    }

    QTemporaryDir m_root;
    QTemporaryDir m_profile;
    QString m_libDir;
    CScriptUi m_ui;
    CKeptOutput m_out;
    std::unique_ptr<CProject> m_pProject;
    CDeviceBase* m_pDev = nullptr;
    // m_model and m_ui are declared before m_cmd, so they are constructed before the command
    // object that holds them.
    CApiTreeModel m_model;
    CApiLibCommands m_cmd{m_model, m_ui};
};

} // namespace

// A library label shows its version in "(* *)" and shows the name alone without a version. An API
// comment follows two blanks, and the date is appended only when the flag is true.
TEST(ApiTreeLabels, LabelsOfLibrariesApisAndClassMembers) {
    struct {
        QString got, want;
    } const kCases[] = {
        {CApiTreeModel::stFnLibLabel(QStringLiteral("NAME"), QStringLiteral("V1.0.0.1")),
         QStringLiteral("NAME (*V1.0.0.1*)")},
        {CApiTreeModel::stFnLibLabel(QStringLiteral("NAME"), QString()), QStringLiteral("NAME")},
        {CApiTreeModel::stFnApiLabel(QStringLiteral("MOVE"), QString(), false, QStringLiteral("2026/01/02")),
         QStringLiteral("MOVE")},
        {CApiTreeModel::stFnApiLabel(QStringLiteral("MOVE"), QString(), true,
                                     QStringLiteral("2026/01/02 10:11:12")),
         QStringLiteral("MOVE 2026/01/02 10:11:12")},
        {CApiTreeModel::stFnApiLabel(QStringLiteral("MOVE"), QStringLiteral("copy"), false, QString()),
         QStringLiteral("MOVE  (*copy*)")},
        {CApiTreeModel::stFnApiLabel(QStringLiteral("MOVE"), QStringLiteral("copy"), true,
                                     QStringLiteral("D")),
         QStringLiteral("MOVE  (*copy*) D")},
        {CApiTreeModel::stFnFunLabel(QStringLiteral("Start"), QStringLiteral("runs")),
         QStringLiteral("Start  (*runs*)")},
        {CApiTreeModel::stFnFunLabel(QStringLiteral("Start"), QString()), QStringLiteral("Start")},
        {CApiTreeModel::stFnAttrLabel(QStringLiteral("Pos"), QStringLiteral("DINT"), QStringLiteral("where")),
         QStringLiteral("Pos [DINT]  (*where*)")},
        {CApiTreeModel::stFnAttrLabel(QStringLiteral("Pos"), QStringLiteral("DINT"), QString()),
         QStringLiteral("Pos [DINT]")},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.got, c.want);
}

// All eight combinations of edit mode, launch flag and ST language, with the icon number each
// gives.
TEST(ApiTreeLabels, ApiIconByEditModeLaunchFlagAndLanguage) {
    struct {
        bool bEdit, bLaunch, bSt;
        int icon;
    } const kCases[] = {
        {false, false, false, 7}, {true, false, false, 21}, {false, true, false, 30}, {true, true, false, 31},
        {false, false, true, 32}, {true, false, true, 35},  {false, true, true, 33},  {true, true, true, 34},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CApiTreeModel::stFnApiIcon(c.bEdit, c.bLaunch, c.bSt), c.icon)
            << c.bEdit << c.bLaunch << c.bSt;
}

// stFnGroupOf maps each node kind to its list number, or -1 for object kinds.
TEST(ApiTreeLabels, NodeKindsGroupsAndHelpTargets) {
    EXPECT_EQ(K::stFnGroupOf(K::SYSTEM_LIB), 0);
    EXPECT_EQ(K::stFnGroupOf(K::CONFLICT_API), 3);
    EXPECT_EQ(K::stFnGroupOf(K::NEW_FOLDER), 4);
    EXPECT_EQ(K::stFnGroupOf(K::OBJECT_CLASS), -1);
    EXPECT_TRUE(K::stFnIsLib(K::NEW_LIB));
    EXPECT_TRUE(K::stFnIsFolder(K::USER_FOLDER));
    EXPECT_TRUE(K::stFnIsApi(K::CONFLICT_API));
    EXPECT_FALSE(K::stFnIsApi(K::OBJECT_FUN));
    bool bObject = true;
    QString a = QStringLiteral("x"), b = QStringLiteral("y");
    // A null node gives false and clears both names.
    EXPECT_FALSE(C::stFnGetHelpItem(nullptr, bObject, a, b));
    EXPECT_TRUE(a.isEmpty() && b.isEmpty());
}

// A name typed in small letters is stored in capitals. The library gets its file and a "_HELP"
// folder in the library path.
TEST_F(ApiLibCommandsTest, NewLibraryInCapitalsWithTheDefaultCommentAndItsFileAndHelpFolder) {
    m_ui.typed = {{QStringLiteral("motion"), QString()}};
    m_cmd.fnRun(C::ID_NEW_LIB, m_model.fnLibrariesNode());
    EXPECT_EQ(m_ui.shownText2.value(0), QStringLiteral("V1.0.0.1"));
    CAPI_Lib* pLib = fnMgr()->fnFindLib(QStringLiteral("MOTION"), 0);
    ASSERT_NE(pLib, nullptr);
    EXPECT_TRUE(QFileInfo(m_libDir + QStringLiteral("/MOTION")).isFile());
    EXPECT_TRUE(QFileInfo(m_libDir + QStringLiteral("/MOTION_HELP")).isDir());
    stApiNode* pNode = m_model.fnFindLibNode(pLib);
    ASSERT_NE(pNode, nullptr);
    EXPECT_EQ(pNode->label, QStringLiteral("MOTION (*V1.0.0.1*)"));
    EXPECT_EQ(pNode->icon, apiimg::kLibUse);
    // The same name again, in any case, is refused and the dialog stays.
    m_ui.typed = {
        {QStringLiteral("Motion"), QString()}, {QString(), QString()}, {QString(), QString(), false}};
    // The script gives "Motion" (a duplicate of MOTION), then an empty name, then cancels. That
    // yields exactly the two refusals in order.
    m_cmd.fnRun(C::ID_NEW_LIB, m_model.fnLibrariesNode());
    EXPECT_EQ(m_ui.messages,
              (QStringList{QStringLiteral("Name already used"), QStringLiteral("Library Name is empty")}));
}

// Names that hold a path step, a separator, a blank, a quote or "&" are refused for a new library
// and for an imported file, and no file under the temporary root changes.
TEST_F(ApiLibCommandsTest, LibraryNamesThatAreNoPlainNamesAreRefusedAndNothingOutsideTheFolderChanges) {
    // Files beside and above the library folder that a path in a name could reach.
    ASSERT_TRUE(QDir().mkpath(m_root.path() + QStringLiteral("/lib/a")));
    QFile bait(m_root.path() + QStringLiteral("/lib/b"));
    ASSERT_TRUE(bait.open(QIODevice::WriteOnly));
    bait.write("keep me");
    bait.close();
    // The state of the whole root, including "a" and "b" beside the library folder, before any
    // attempt.
    const auto before = fnSnapshot(m_root.path());
    // Each name must draw exactly one refusal before the script cancels. List 0 must stay empty
    // after every attempt.
    for (const QString& name :
         {QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("../b"), QStringLiteral("a&b"),
          QStringLiteral("a b"), QStringLiteral("a\"b"), QStringLiteral("a\\b"), QStringLiteral(".")}) {
        m_ui.messages.clear();
        m_ui.typed = {{name, QString()}, {QString(), QString(), false}};
        m_cmd.fnRun(C::ID_NEW_LIB, m_model.fnLibrariesNode());
        EXPECT_EQ(m_ui.messages.size(), 1) << name.toStdString();
        EXPECT_TRUE(fnMgr()->fnGetLibList(0).fnGetCount() == 0) << name.toStdString();
    }
    // Nothing under the root was created, changed or removed by the eight attempts.
    EXPECT_EQ(fnSnapshot(m_root.path()), before);

    // A library file of such a name is not imported either.
    QTemporaryDir other;
    const QString odd = other.path() + QStringLiteral("/a&b");
    {
        // Writes a valid library file named "a&b" in another temporary folder, using the same
        // container kind the library files use.
        CStoragePtr root = CStorage::fnCreateRoot();
        CAPI_Lib lib(CDevInfo(), other.path(), QStringLiteral("AB"));
        ASSERT_EQ(lib.fnSave(root.get()), S_OK);
        HRESULT hr = S_OK;
        ASSERT_EQ(fnSaveStorageFile(odd, FK_API_LIBRARY, *root, &hr), CR_OK);
    }
    m_ui.messages.clear();
    m_ui.chosen = odd;
    // Importing it gives one message naming the file, no "Finished!" and no change under the root.
    m_cmd.fnRun(C::ID_IMPORT_LIB, m_model.fnLibrariesNode());
    ASSERT_EQ(m_ui.messages.size(), 1);
    EXPECT_TRUE(m_ui.messages[0].contains(QStringLiteral("a&b")));
    EXPECT_FALSE(m_ui.messages.contains(QStringLiteral("Finished!")));
    EXPECT_EQ(fnSnapshot(m_root.path()), before);
}

// A folder keeps the case it was typed in, while an API name is stored in capitals.
TEST_F(ApiLibCommandsTest, FoldersKeepTheirCaseApisGoInCapitalsAndTheRuleOfNames) {
    CAPI_Lib* pLib = fnMakeLib(QStringLiteral("LIBA"), QString());
    ASSERT_NE(pLib, nullptr);
    ASSERT_NE(pLib->fnFindFolder(QStringLiteral("General")), nullptr);
    EXPECT_EQ(pLib->fnGetFolders().fnGetHead()->fnGetName(), QStringLiteral("General"));
    stApiNode* pFolder = m_model.fnFindFolderNode(pLib->fnGetFolders().fnGetHead());
    ASSERT_NE(pFolder, nullptr);
    // Creating the folder also selects its node.
    EXPECT_EQ(m_model.fnSelected(), pFolder);
    m_ui.messages.clear();
    // The script offers an empty name, then "1abc", then "move_it" with comment "d". The first two
    // are refused with one message each, and the third becomes MOVE_IT.
    m_ui.typed = {{QString(), QString()},
                  {QStringLiteral("1abc"), QString()},
                  {QStringLiteral("move_it"), QStringLiteral("d")}};
    CPOU_BASE* pApi = m_cmd.fnNewApi(pFolder, CPOU_BASE::LANG_MSM);
    ASSERT_NE(pApi, nullptr);
    EXPECT_EQ(pApi->fnGetName(), QStringLiteral("MOVE_IT"));
    ASSERT_EQ(m_ui.messages.size(), 2);
    EXPECT_EQ(m_ui.messages[0], QStringLiteral("API Name is empty"));
    stApiNode* pApiNode = m_model.fnFindApiNode(pApi);
    ASSERT_NE(pApiNode, nullptr);
    EXPECT_EQ(pApiNode->label, QStringLiteral("MOVE_IT  (*d*)"));
    // 21 is stFnApiIcon(true, false, false): edit mode, no launch flag, not ST.
    EXPECT_EQ(pApiNode->icon, 21);
    // In use mode the API shows its use-mode icon.
    m_ui.answers = {IApiLibUi::ANSWER_NO};
    m_cmd.fnSwitchEditMode(m_model.fnFindLibNode(pLib));
    EXPECT_FALSE(pLib->fnIsEditMode());
    EXPECT_EQ(m_model.fnFindApiNode(pApi)->icon, 7);
    // Renaming an API is disabled in use mode, while showing dates on the library stays enabled.
    EXPECT_FALSE(m_cmd.fnIsEnabled(C::ID_RENAME_API, m_model.fnFindApiNode(pApi)));
    EXPECT_TRUE(m_cmd.fnIsEnabled(C::ID_SHOW_DATES, m_model.fnFindLibNode(pLib)));
}

// A refused rename leaves the name, the file and the POU text as they were. An accepted rename
// moves the file and the images folder and rewrites the references.
TEST_F(ApiLibCommandsTest, ARenameConflictStopsTheRenameAndReferencesFollowOnlyARenameThatHappened) {
    CAPI_Lib* pA = fnMakeLib(QStringLiteral("LIBA"));
    CAPI_Lib* pB = fnMakeLib(QStringLiteral("LIBB"));
    ASSERT_TRUE(pA && pB);
    // A task POU whose MSM text calls MOVE1 of LIBA, which the rename must rewrite.
    CPOU_BASE* pPou =
        fnTaskMgr()->fnNewPou(CPOU_BASE::KIND_TASK0 + 4, QStringLiteral("Main"), CPOU_BASE::LANG_MSM,
                              CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    ASSERT_NE(pPou, nullptr);
    pPou->fnSetMsmText({QStringLiteral(" CALL_API LIBA:MOVE1()")});
    // LIBA's bytes are read before any rename, to show later that the rename moved the file
    // without rewriting it.
    const QByteArray fileA = [&] {
        QFile f(m_libDir + QStringLiteral("/LIBA"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // LIBA to LIBB: refused; the dialog comes again and is cancelled.
    m_ui.messages.clear();
    // "libb" clashes with LIBB once set in capitals. The script then cancels the dialog shown
    // again.
    m_ui.typed = {{QStringLiteral("libb"), QString()}, {QString(), QString(), false}};
    m_cmd.fnRun(C::ID_RENAME_LIB, m_model.fnFindLibNode(pA));
    EXPECT_EQ(m_ui.messages, QStringList{QStringLiteral("Name already used")});
    EXPECT_EQ(pA->fnGetName(), QStringLiteral("LIBA"));
    EXPECT_TRUE(QFileInfo::exists(m_libDir + QStringLiteral("/LIBA")));
    EXPECT_EQ(pPou->fnGetMsmLines().value(0), QStringLiteral(" CALL_API LIBA:MOVE1()"));
    // A name with a blank is no identifier: refused too.
    m_ui.messages.clear();
    m_ui.typed = {{QStringLiteral("LIB C"), QString()}, {QString(), QString(), false}};
    m_cmd.fnRun(C::ID_RENAME_LIB, m_model.fnFindLibNode(pA));
    EXPECT_EQ(m_ui.messages.size(), 1);
    EXPECT_EQ(pPou->fnGetMsmLines().value(0), QStringLiteral(" CALL_API LIBA:MOVE1()"));

    // LIBA to LIBC with its images folder: file, images and references follow.
    ASSERT_TRUE(QDir().mkpath(m_libDir + QStringLiteral("/LIBA_IMG")));
    // Second field "V2" becomes the version shown in the label.
    m_ui.typed = {{QStringLiteral("libc"), QStringLiteral("V2")}};
    m_cmd.fnRun(C::ID_RENAME_LIB, m_model.fnFindLibNode(pA));
    EXPECT_EQ(pA->fnGetName(), QStringLiteral("LIBC"));
    EXPECT_FALSE(QFileInfo::exists(m_libDir + QStringLiteral("/LIBA")));
    QFile moved(m_libDir + QStringLiteral("/LIBC"));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), fileA);
    EXPECT_TRUE(QFileInfo(m_libDir + QStringLiteral("/LIBC_IMG")).isDir());
    // Prints the line on failure, since only the "LIBC:MOVE1" part is checked.
    EXPECT_TRUE(pPou->fnGetMsmLines().value(0).contains(QStringLiteral("LIBC:MOVE1")))
        << pPou->fnGetMsmLines().value(0).toStdString();
    EXPECT_EQ(m_model.fnFindLibNode(pA)->label, QStringLiteral("LIBC (*V2*)"));
}

// A password protects the switch to edit mode, an import over the library and its deletion.
TEST_F(ApiLibCommandsTest, AProtectedLibraryIsNeitherOpenedNorDeletedWithoutItsPassword) {
    CAPI_Lib* pLib = fnMakeLib(QStringLiteral("SAFE"));
    ASSERT_NE(pLib, nullptr);
    // Saved with a password, then back to use mode.
    m_ui.typed = {{QStringLiteral("abcd"), QStringLiteral("abce")},
                  {QStringLiteral("abcd"), QStringLiteral("abcd")}};
    m_ui.messages.clear();
    ASSERT_TRUE(m_cmd.fnSaveLib(m_model.fnFindLibNode(pLib), true));
    EXPECT_EQ(m_ui.messages,
              (QStringList{QStringLiteral("The passwords do not match"), QStringLiteral("Done")}));
    EXPECT_TRUE(pLib->fnHasPassword());
    // Back to use mode, so the next switch to edit mode asks for the password.
    m_ui.answers = {IApiLibUi::ANSWER_NO};
    m_cmd.fnSwitchEditMode(m_model.fnFindLibNode(pLib));
    ASSERT_FALSE(pLib->fnIsEditMode());

    // Edit mode: a wrong password, then cancel.
    m_ui.messages.clear();
    // A wrong password then a cancel: the library stays in use mode with one refusal.
    m_ui.typed = {{QStringLiteral("wrong"), QString()}, {QString(), QString(), false}};
    m_cmd.fnSwitchEditMode(m_model.fnFindLibNode(pLib));
    EXPECT_FALSE(pLib->fnIsEditMode());
    EXPECT_EQ(m_ui.messages, QStringList{QStringLiteral("Password is not match!")});

    // A library file imported over it is a change too: refused without the password.
    const QString file = m_libDir + QStringLiteral("/SAFE");
    QTemporaryDir out;
    // Exports SAFE into a temporary folder, then imports that file back over the loaded library.
    m_ui.chosen = out.path();
    m_cmd.fnRun(C::ID_EXPORT_LIB, m_model.fnFindLibNode(pLib));
    m_ui.chosen = out.path() + QStringLiteral("/SAFE");
    m_ui.messages.clear();
    m_ui.typed = {{QStringLiteral("nope"), QString()}, {QString(), QString(), false}};
    m_cmd.fnRun(C::ID_IMPORT_LIB, m_model.fnLibrariesNode());
    EXPECT_EQ(m_ui.messages, QStringList{QStringLiteral("Password is not match!")});
    // The refused import leaves the same library object in list 0.
    EXPECT_EQ(fnMgr()->fnFindLib(QStringLiteral("SAFE"), 0), pLib);

    // Delete: confirmed, but the password is wrong: the file stays.
    m_ui.typed = {{QStringLiteral("nope"), QString()}, {QString(), QString(), false}};
    m_cmd.fnRun(C::ID_DELETE_LIB, m_model.fnFindLibNode(pLib));
    EXPECT_TRUE(QFileInfo::exists(file));
    ASSERT_EQ(fnMgr()->fnFindLib(QStringLiteral("SAFE"), 0), pLib);
    // With the password the library, its file and images go; the help folder stays.
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("_IMG/sub")));
    m_ui.typed = {{QStringLiteral("abcd"), QString()}};
    m_cmd.fnRun(C::ID_DELETE_LIB, m_model.fnFindLibNode(pLib));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("_IMG")));
    EXPECT_TRUE(QFileInfo(file + QStringLiteral("_HELP")).isDir());
    EXPECT_EQ(fnMgr()->fnFindLib(QStringLiteral("SAFE"), 0), nullptr);
}

// A file of the library container kind with an empty storage inside is neither loaded nor written
// over.
TEST_F(ApiLibCommandsTest, ALibraryThatDidNotReadIsNeverWrittenOverItsFile) {
    // A file with a library's container and nothing of a library inside.
    const QString path = m_libDir + QStringLiteral("/BROKEN");
    {
        CStoragePtr root = CStorage::fnCreateRoot();
        HRESULT hr = S_OK;
        ASSERT_EQ(fnSaveStorageFile(path, FK_API_LIBRARY, *root, &hr), CR_OK);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    CAPI_Lib lib(CDevInfo(), m_libDir, QStringLiteral("BROKEN"));
    // Loading fails and sets the load-failed flag, and a save after that is refused. The file's
    // bytes are the same afterwards.
    ASSERT_NE(lib.fnLoadFile(), S_OK);
    EXPECT_TRUE(lib.fnIsLoadFailed());
    EXPECT_NE(lib.fnSaveFile(), S_OK);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);

    // Imported, it is reported, dropped, and no "Finished!" follows.
    QTemporaryDir other;
    const QString source = other.path() + QStringLiteral("/DAMAGED");
    // The broken file is moved out of the library folder and then offered for import under the
    // name DAMAGED.
    ASSERT_TRUE(QFile::copy(path, source));
    ASSERT_TRUE(QFile::remove(path));
    m_ui.chosen = source;
    m_ui.messages.clear();
    m_cmd.fnRun(C::ID_IMPORT_LIB, m_model.fnLibrariesNode());
    // Exactly one message, starting with "Import failed!", and no library DAMAGED in list 0.
    ASSERT_EQ(m_ui.messages.size(), 1);
    EXPECT_TRUE(m_ui.messages[0].startsWith(QStringLiteral("Import failed!")))
        << m_ui.messages[0].toStdString();
    EXPECT_EQ(fnMgr()->fnFindLib(QStringLiteral("DAMAGED"), 0), nullptr);
    // A file that is no library at all is refused before anything is copied.
    QFile text(other.path() + QStringLiteral("/notes"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Plain text, long enough that its size alone does not reject it.
    text.write("plain text, long enough to hold a trailer");
    text.close();
    m_ui.chosen = text.fileName();
    m_ui.messages.clear();
    m_cmd.fnRun(C::ID_IMPORT_LIB, m_model.fnLibrariesNode());
    // Refused as unsupported, and nothing is copied into the library folder.
    EXPECT_EQ(m_ui.messages, QStringList{QStringLiteral("Unsupported file!")});
    EXPECT_FALSE(QFileInfo::exists(m_libDir + QStringLiteral("/notes")));
}

// Export writes the library file and its "_IMG" folder side by side, and import reads both back,
// even under a folder name with blanks and quotes.
TEST_F(ApiLibCommandsTest, ExportAndImportCarryTheImagesFolder) {
    CAPI_Lib* pLib = fnMakeLib(QStringLiteral("PICS"));
    ASSERT_NE(pLib, nullptr);
    // The API added since the folder exists only in memory until the library is saved.
    ASSERT_TRUE(m_cmd.fnSaveLib(m_model.fnFindLibNode(pLib), false));
    ASSERT_TRUE(QDir().mkpath(m_libDir + QStringLiteral("/PICS_IMG/icons")));
    QFile img(m_libDir + QStringLiteral("/PICS_IMG/icons/a.bmp"));
    ASSERT_TRUE(img.open(QIODevice::WriteOnly));
    img.write("BM");
    img.close();
    // A folder whose name holds blanks, "&" and quotes is a name like any other.
    QTemporaryDir outRoot;
    QDir(outRoot.path()).mkdir(QStringLiteral("a b & \"c\" 'd'"));
    const QDir out(outRoot.path() + QStringLiteral("/a b & \"c\" 'd'"));
    ASSERT_TRUE(out.exists());
    m_ui.chosen = out.path();
    m_ui.messages.clear();
    m_cmd.fnRun(C::ID_EXPORT_LIB, m_model.fnFindLibNode(pLib));
    EXPECT_EQ(m_ui.messages, QStringList{QStringLiteral("Finished!")});
    EXPECT_TRUE(QFileInfo(out.path() + QStringLiteral("/PICS")).isFile());
    EXPECT_TRUE(QFileInfo(out.path() + QStringLiteral("/PICS_IMG/icons/a.bmp")).isFile());

    // Imported back over the loaded one after the question.
    m_ui.chosen = out.path() + QStringLiteral("/PICS");
    m_ui.messages.clear();
    m_cmd.fnRun(C::ID_IMPORT_LIB, m_model.fnLibrariesNode());
    EXPECT_EQ(m_ui.questions.last(), QStringLiteral("The library is existed,overwrite?"));
    EXPECT_EQ(m_ui.messages, QStringList{QStringLiteral("Finished!")});
    CAPI_Lib* pNew = fnMgr()->fnFindLib(QStringLiteral("PICS"), 0);
    ASSERT_NE(pNew, nullptr);
    EXPECT_NE(pNew->fnFindItem(QStringLiteral("MOVE1")), nullptr);
    EXPECT_NE(m_model.fnFindLibNode(pNew), nullptr);

    // A file named in small letters becomes a library in capitals, file and images alike.
    ASSERT_TRUE(QFile::copy(out.path() + QStringLiteral("/PICS"), out.path() + QStringLiteral("/small")));
    ASSERT_TRUE(
        QDir().rename(out.path() + QStringLiteral("/PICS_IMG"), out.path() + QStringLiteral("/small_IMG")));
    m_ui.chosen = out.path() + QStringLiteral("/small");
    m_ui.messages.clear();
    m_cmd.fnRun(C::ID_IMPORT_LIB, m_model.fnLibrariesNode());
    EXPECT_EQ(m_ui.messages, QStringList{QStringLiteral("Finished!")});
    ASSERT_NE(fnMgr()->fnFindLib(QStringLiteral("SMALL"), 0), nullptr);
    EXPECT_TRUE(QFileInfo(m_libDir + QStringLiteral("/SMALL")).isFile());
    EXPECT_TRUE(QFileInfo(m_libDir + QStringLiteral("/SMALL_IMG/icons/a.bmp")).isFile());
}

// Exporting onto the library's own folder, whether by its path or through a link, leaves the
// folder unchanged. An export that fails for a full disk leaves the earlier export unchanged.
TEST_F(ApiLibCommandsTest, AnExportOntoItsOwnFolderOrOntoAFullDiskKeepsEveryFile) {
    CAPI_Lib* pLib = fnMakeLib(QStringLiteral("KEEP"));
    ASSERT_NE(pLib, nullptr);
    ASSERT_TRUE(m_cmd.fnSaveLib(m_model.fnFindLibNode(pLib), false));
    const QString libFile = m_libDir + QStringLiteral("/KEEP");
    const auto before = fnSnapshot(m_libDir);
    ASSERT_TRUE(before.contains(libFile));

    // Its own folder, by its own path and by another path to it: the library stays.
    const QString link = m_root.path() + QStringLiteral("/again");
    // A symbolic link to the library folder, so a second path leads to the same files.
    ASSERT_TRUE(QFile::link(m_libDir, link));
    // Each attempt says yes to overwriting, yet the library folder must stay unchanged. It must
    // give one message that is not "Finished!".
    for (const QString& folder : {m_libDir, link}) {
        m_ui.chosen = folder;
        m_ui.messages.clear();
        m_ui.answers = {IApiLibUi::ANSWER_YES};
        m_cmd.fnRun(C::ID_EXPORT_LIB, m_model.fnFindLibNode(pLib));
        EXPECT_EQ(fnSnapshot(m_libDir), before);
        ASSERT_EQ(m_ui.messages.size(), 1);
        EXPECT_NE(m_ui.messages.first(), QStringLiteral("Finished!"));
    }
    EXPECT_EQ(fnMgr()->fnFindLib(QStringLiteral("KEEP"), 0), pLib);

    // An earlier export stays as it was when the disk is full, and the message says why.
    QTemporaryDir out;
    m_ui.chosen = out.path();
    m_ui.messages.clear();
    m_cmd.fnRun(C::ID_EXPORT_LIB, m_model.fnFindLibNode(pLib));
    ASSERT_EQ(m_ui.messages, QStringList{QStringLiteral("Finished!")});
    QFile old(out.path() + QStringLiteral("/KEEP"));
    // Overwrites the first export's file, to tell whether the failing export touched it.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("an older export");
    old.close();
    const auto exported = fnSnapshot(out.path());
    m_ui.messages.clear();
    m_ui.answers = {IApiLibUi::ANSWER_YES};
    // Makes the next write fail with ENOSPC until it is cleared. The export must then leave the
    // folder as it was and report the system's text for that error.
    fnSetWriteFault(EWriteFaultAt::Write, ENOSPC);
    m_cmd.fnRun(C::ID_EXPORT_LIB, m_model.fnFindLibNode(pLib));
    fnClearWriteFault();
    EXPECT_EQ(fnSnapshot(out.path()), exported);
    ASSERT_EQ(m_ui.messages.size(), 1);
    EXPECT_TRUE(m_ui.messages.first().contains(QStringLiteral("No space left on device")))
        << m_ui.messages.first().toStdString();
}

// Adding a device reads its model's libraries again: changes still open are offered first, and
// those the user keeps (Cancel, or a save that failed) stay with the device not added.
TEST_F(ApiLibCommandsTest, AddingADeviceNeverDropsLibraryChangesTheUserKept) {
    // Adding a device asks the project UI whether the libraries may be read again while a change
    // is open. A false answer keeps the change and refuses the device.
    CAPI_Lib* pLib = fnMakeLib(QStringLiteral("EDITS"));
    ASSERT_NE(pLib, nullptr);
    ASSERT_TRUE(m_cmd.fnSaveLib(m_model.fnFindLibNode(pLib), false));
    // MOVE2 is added after the save, so the library has a change that is not on disk.
    m_ui.typed = {{QStringLiteral("MOVE2"), QStringLiteral("not saved yet")}};
    m_cmd.fnRun(C::ID_NEW_MSM, m_model.fnFindFolderNode(pLib->fnFindFolder(QStringLiteral("General"))));
    ASSERT_NE(pLib->fnFindItem(QStringLiteral("MOVE2")), nullptr);
    ASSERT_TRUE(fnMgr()->fnIsAnyLibModified());
    // The tree is rebuilt through this hook when the libraries are read again.
    fnGetCoreContext().apiTreeBuild = [this](const CDevInfo* pInfo) { m_model.fnBuildTree(pInfo); };
    // Counts how often it is asked and gives bAnswer.
    struct CKeepUi : IProjectUi {
        bool fnMayReloadLibraries() override {
            ++nAsked;
            return bAnswer;
        }
        int nAsked = 0;
        bool bAnswer = false;
    } ui;
    IProjectUi* pOld = fnSetProjectUi(&ui);
    const int nDevices = m_pProject->fnGetDeviceList().fnGetCount();
    // Refused: no device is returned, the question was asked once, the count and current device
    // are unchanged, and the same library object still holds MOVE2.
    EXPECT_EQ(m_pProject->fnAddDevice(0, QStringLiteral("Device2")), nullptr);
    EXPECT_EQ(ui.nAsked, 1);
    EXPECT_EQ(m_pProject->fnGetDeviceList().fnGetCount(), nDevices);
    EXPECT_EQ(m_pProject->fnGetCurDevice(), m_pDev);
    CAPI_Lib* pKept = fnMgr()->fnFindLib(QStringLiteral("EDITS"), 0);
    ASSERT_EQ(pKept, pLib);
    EXPECT_NE(pKept->fnFindItem(QStringLiteral("MOVE2")), nullptr);
    EXPECT_TRUE(fnMgr()->fnIsAnyLibModified());
    // Settled (saved or given up): the device comes, with the libraries read again.
    ui.bAnswer = true;
    EXPECT_NE(m_pProject->fnAddDevice(0, QStringLiteral("Device2")), nullptr);
    EXPECT_EQ(m_pProject->fnGetDeviceList().fnGetCount(), nDevices + 1);
    fnSetProjectUi(pOld);
}

// fnCopyFolderInto copies a folder into a target folder. Links are copied as links and file modes
// are kept, and a source that is itself a link is refused.
TEST(ApiLibFolders, ImagesCopyLinksAsLinksAndKeepTheSourcesMode) {
    QTemporaryDir dir;
    const QString src = dir.path() + QStringLiteral("/LIB_IMG");
    const QString out = dir.path() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/sub")));
    ASSERT_TRUE(QDir().mkpath(out));
    auto write = [](const QString& path, const QByteArray& bytes, QFileDevice::Permissions perms) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(QFile::setPermissions(path, perms));
    };
    // A file outside the source folder, reachable only through the link below.
    const QString secret = dir.path() + QStringLiteral("/id_key");
    write(secret, "PRIVATE KEY", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    write(src + QStringLiteral("/private.bmp"), "BM0600", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    write(src + QStringLiteral("/sub/plain.bmp"), "BM0644",
          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(QFile::link(secret, src + QStringLiteral("/logo.png")));
    // One absolute link to a file outside and one relative link to the subfolder "sub".
    ASSERT_TRUE(QFile::link(QStringLiteral("sub"), src + QStringLiteral("/again")));
    QString error;
    // The copy is made at out/LIB_IMG, under the source folder's own name.
    ASSERT_TRUE(fnCopyFolderInto(src, out, error)) << error.toStdString();
    const QString to = out + QStringLiteral("/LIB_IMG");
    const QFileInfo logo(to + QStringLiteral("/logo.png"));
    EXPECT_TRUE(logo.isSymLink());
    EXPECT_EQ(logo.symLinkTarget(), secret);
    EXPECT_TRUE(QFileInfo(to + QStringLiteral("/again")).isSymLink());
    EXPECT_EQ(QFile::permissions(to + QStringLiteral("/private.bmp")),
              QFile::permissions(src + QStringLiteral("/private.bmp")));
    EXPECT_EQ(QFile::permissions(to + QStringLiteral("/sub/plain.bmp")),
              QFile::permissions(src + QStringLiteral("/sub/plain.bmp")));
    // Copied again over the first copy: the links are replaced by links, not written through.
    ASSERT_TRUE(fnCopyFolderInto(src, out, error)) << error.toStdString();
    QFile key(secret);
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    EXPECT_EQ(key.readAll(), QByteArray("PRIVATE KEY"));
    EXPECT_TRUE(QFileInfo(to + QStringLiteral("/logo.png")).isSymLink());
    // An images folder that is itself a link to a folder elsewhere is not copied.
    const QString keys = dir.path() + QStringLiteral("/keys");
    ASSERT_TRUE(QDir().mkpath(keys));
    write(keys + QStringLiteral("/id"), "KEY", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // L_IMG is a link to a folder holding "id". Copying it is refused with an error naming the
    // link, and no file of it appears in the target.
    ASSERT_TRUE(QFile::link(keys, dir.path() + QStringLiteral("/L_IMG")));
    EXPECT_FALSE(fnCopyFolderInto(dir.path() + QStringLiteral("/L_IMG"), out, error));
    EXPECT_TRUE(error.contains(QStringLiteral("is a link"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/L_IMG/id")));
}

// Each case runs twice: with the installed UI, and with CNumberedUi, which shows which text-table
// id each error came from.
TEST(ApiLibFolders, CopyFolderIntoReportsMissingPathsAndWrongOperations) {
    QTemporaryDir dir;
    const QString src = dir.path() + QStringLiteral("/X_IMG");
    const QString target = dir.path() + QStringLiteral("/out");
    const QString file = dir.path() + QStringLiteral("/file");
    ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/deep")));
    ASSERT_TRUE(QDir().mkpath(target));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct {
        QString source, target;
        bool bOk;
        QString error;
        const char* numbered; // the error in the language tables' words
    } const kCases[] = {
        {dir.path() + QStringLiteral("/missing"), target, false,
         dir.path() + QStringLiteral("/missing not found"), "<62758>"},
        {src, dir.path() + QStringLiteral("/nowhere"), false,
         dir.path() + QStringLiteral("/nowhere not found"), "<62758>"},
        {src, file, false, QStringLiteral("Wrong operation"), "<62759>"},
        {src, src + QStringLiteral("/deep"), false, QStringLiteral("Wrong operation"), "<62759>"},
        {src, dir.path(), true, QString(), ""},
        {src, target, true, QString(), ""},
    };
    // The previous UI is restored after each numbered run, so the next case's first run uses the
    // default texts again.
    for (const auto& c : kCases) {
        QString error;
        EXPECT_EQ(fnCopyFolderInto(c.source, c.target, error), c.bOk) << c.source.toStdString();
        EXPECT_EQ(error, c.error);
        CNumberedUi numbered;
        IUiServices* prev = fnSetUiServices(&numbered);
        error.clear();
        fnCopyFolderInto(c.source, c.target, error);
        fnSetUiServices(prev);
        EXPECT_EQ(error, QString::fromLatin1(c.numbered));
    }
    // The reasons are read from the language tables.
    CScriptUi numbered;
    numbered.numbered = true;
    IUiServices* pPrev = fnSetUiServices(&numbered);
    for (const auto& c : kCases) {
        QString error;
        if (!c.bOk) {
            EXPECT_FALSE(fnCopyFolderInto(c.source, c.target, error));
            EXPECT_EQ(error, c.error.endsWith(QLatin1String("found")) ? "<62758>" : "<62759>");
        }
    }
    fnSetUiServices(pPrev);
    // The successful cases left a copy of X_IMG with its subfolder under `target`.
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/X_IMG/deep")).isDir());
    // True gives "LOCAL", and false with a folder that does not exist gives "LOCAL". Otherwise the
    // folder is returned as given.
    EXPECT_EQ(fnChooseLibPathSetting(true, dir.path()), QStringLiteral("LOCAL"));
    EXPECT_EQ(fnChooseLibPathSetting(false, dir.path() + QStringLiteral("/none")), QStringLiteral("LOCAL"));
    EXPECT_EQ(fnChooseLibPathSetting(false, dir.path()), dir.path());
}

// Copy then paste into the same folder adds "_COPYOF_<n>" names with the next free n. The copies
// carry the source's text, and deleting the source makes the kept copy invalid.
TEST_F(ApiLibCommandsTest, PasteIntoItsOwnLibraryGivesNumberedCopyNames) {
    CAPI_Lib* pLib = fnMakeLib(QStringLiteral("TOOLS"));
    ASSERT_NE(pLib, nullptr);
    CPOU_BASE* pApi = pLib->fnFindItem(QStringLiteral("MOVE1"));
    ASSERT_NE(pApi, nullptr);
    pApi->fnSetMsmText({QStringLiteral(" LD X0.0")});
    stApiNode* pFolderNode = m_model.fnFindFolderNode(pLib->fnFindFolder(QStringLiteral("General")));
    // Paste is disabled until something has been copied.
    EXPECT_FALSE(m_cmd.fnIsEnabled(C::ID_PASTE, pFolderNode));
    m_cmd.fnRun(C::ID_COPY, m_model.fnFindApiNode(pApi));
    ASSERT_TRUE(m_cmd.fnIsEnabled(C::ID_PASTE, pFolderNode));
    // The first paste gives MOVE1_COPYOF_1 and the second, on a freshly looked-up node,
    // MOVE1_COPYOF_2, both in capitals.
    m_cmd.fnRun(C::ID_PASTE, pFolderNode);
    m_cmd.fnRun(C::ID_PASTE, m_model.fnFindFolderNode(pLib->fnFindFolder(QStringLiteral("General"))));
    QStringList names;
    for (CPOU_BASE* p : pLib->fnFindFolder(QStringLiteral("General"))->fnGetItems())
        names << p->fnGetName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("MOVE1"), QStringLiteral("MOVE1_COPYOF_1"),
                                  QStringLiteral("MOVE1_COPYOF_2")}));
    EXPECT_EQ(pLib->fnFindItem(QStringLiteral("MOVE1_COPYOF_2"))->fnGetMsmLines(),
              QStringList{QStringLiteral(" LD X0.0")});
    EXPECT_TRUE(fnMgr()->fnIsAnyLibModified());
    // Deleting the source drops the copy.
    m_cmd.fnRun(C::ID_DELETE_API, m_model.fnFindApiNode(pApi));
    EXPECT_FALSE(m_cmd.fnIsCopiedApiValid());
}

// The launch and macro commands change the API's attributes and icon, and mark the library as
// modified.
TEST_F(ApiLibCommandsTest, MacroAndLaunchFlagsAndTheModifiedLibraries) {
    CAPI_Lib* pLib = fnMakeLib(QStringLiteral("FLAGS"));
    ASSERT_NE(pLib, nullptr);
    CPOU_BASE* pApi = pLib->fnFindItem(QStringLiteral("MOVE1"));
    stApiNode* pNode = m_model.fnFindApiNode(pApi);
    ASSERT_NE(pNode, nullptr);
    // The library is saved, so no library counts as modified before the commands.
    ASSERT_EQ(pLib->fnSaveFile(), S_OK);
    EXPECT_FALSE(fnMgr()->fnIsAnyLibModified());
    // Launch sets attribute E to 1 and the icon to 31, which is stFnApiIcon(true, true, false).
    m_cmd.fnRun(C::ID_LAUNCH, pNode);
    EXPECT_EQ(pApi->fnGetAttrE(), 1);
    EXPECT_EQ(pNode->icon, 31);
    EXPECT_TRUE(fnMgr()->fnIsAnyLibModified());
    // A local variable INT "Tmp". The macro command then refuses with its message and leaves
    // attribute D at 0.
    pApi->fnGetVarTable()->fnAddVar(false, QStringLiteral("Tmp"), 1, true, QString(), QString(), false,
                                    QStringLiteral("INT"), QString(), QStringLiteral("0"), nullptr, 0, false,
                                    0.0);
    m_ui.messages.clear();
    m_cmd.fnRun(C::ID_MACRO, pNode);
    EXPECT_EQ(pApi->fnGetAttrD(), 0);
    EXPECT_EQ(m_ui.messages, QStringList{QStringLiteral("Macro can't support Local Variable")});
    // With D already set to 1, the macro command clears it, so the command toggles D. Launch is
    // still checked afterwards.
    pApi->fnSetAttrD(1);
    m_cmd.fnRun(C::ID_MACRO, pNode);
    EXPECT_EQ(pApi->fnGetAttrD(), 0);
    EXPECT_TRUE(m_cmd.fnIsChecked(C::ID_LAUNCH, pNode));
    // Show dates refills with the date at the end of the label.
    m_cmd.fnRun(C::ID_SHOW_DATES, m_model.fnFindLibNode(pLib));
    EXPECT_TRUE(m_model.fnFindApiNode(pApi)->label.endsWith(pApi->fnGetTimeStamp()));
}

// An API of a library becomes a used API once its include mark is set and the used APIs are
// refreshed. The lookup matches names in any case.
TEST_F(ApiLibCommandsTest, IncludeMarkedLibraryApisJoinTheUsedApis) {
    CAPI_Lib* pLib = fnMakeLib(QStringLiteral("MARKS"));
    ASSERT_NE(pLib, nullptr);
    CPOU_BASE* pApi = pLib->fnFindItem(QStringLiteral("MOVE1"));
    fnTaskMgr()->fnRefreshUsedApis();
    EXPECT_EQ(fnMgr()->fnFindUsedApi(QStringLiteral("MARKS"), QStringLiteral("MOVE1")), nullptr);
    pApi->fnSetIncludeMark(true);
    fnTaskMgr()->fnRefreshUsedApis();
    EXPECT_NE(fnMgr()->fnFindUsedApi(QStringLiteral("marks"), QStringLiteral("move1")), nullptr);
}

// A library node has a 12-entry menu whose first entry is the edit-mode switch, its text for a
// library in edit mode. The last entry lists the list-0 libraries under ID_REPLACE_LIB_FIRST
// onward; here MENU is the only one.
TEST_F(ApiLibCommandsTest, ContextMenusByKindWithTheEditModeTextAndTheLibraryList) {
    CAPI_Lib* pLib = fnMakeLib(QStringLiteral("MENU"));
    ASSERT_NE(pLib, nullptr);
    const auto items = m_cmd.fnContextMenu(m_model.fnFindLibNode(pLib));
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0].id, C::ID_EDIT_MODE);
    EXPECT_EQ(items[0].text, QString::fromUtf8("切換成使用模式"));
    ASSERT_EQ(items[11].sub.size(), 1u);
    EXPECT_EQ(items[11].sub[0].id, C::ID_REPLACE_LIB_FIRST);
    EXPECT_EQ(items[11].sub[0].text, QStringLiteral("MENU"));
    // Without a handler the commands of the project references are shown disabled.
    EXPECT_TRUE(items[11].sub[0].bDisabled);
    // The conflict and object groups have no menu, and the missing group has one.
    EXPECT_TRUE(m_cmd.fnContextMenu(m_model.fnConflictNode()).empty());
    EXPECT_TRUE(m_cmd.fnContextMenu(m_model.fnObjectsNode()).empty());
    EXPECT_FALSE(m_cmd.fnContextMenu(m_model.fnMissingNode()).empty());
    int handled = 0;
    // With a handler set, fnRun hands ID_REPLACE_LIB_FIRST to it and returns what it returns.
    m_cmd.m_fnOtherCommand = [&](int id, stApiNode*) { return (handled = id) != 0; };
    EXPECT_TRUE(m_cmd.fnRun(C::ID_REPLACE_LIB_FIRST, m_model.fnFindLibNode(pLib)));
    EXPECT_EQ(handled, C::ID_REPLACE_LIB_FIRST);
}

// An API node may be dropped onto a folder of another library in edit mode, while a library node
// may not. Out of edit mode the drop is refused with text 194.
TEST_F(ApiLibCommandsTest, DropsMoveApisAndFoldersOnlyBetweenLibrariesInEditMode) {
    CAPI_Lib* pA = fnMakeLib(QStringLiteral("LA"));
    CAPI_Lib* pB = fnMakeLib(QStringLiteral("LB"), QStringLiteral("OTHER"));
    ASSERT_TRUE(pA && pB);
    CPOU_BASE* pMove = pA->fnFindItem(QStringLiteral("MOVE1"));
    stApiNode* pApiNode = m_model.fnFindApiNode(pMove);
    stApiNode* pTarget = m_model.fnFindFolderNode(pB->fnFindFolder(QStringLiteral("General")));
    EXPECT_TRUE(m_cmd.fnCanDrop(pApiNode, pTarget));
    EXPECT_FALSE(m_cmd.fnCanDrop(m_model.fnFindLibNode(pA), pTarget));
    // The move keeps the same API object, now in LB, and the tree has a node for it.
    ASSERT_TRUE(m_cmd.fnMoveByDrop(pApiNode, pTarget));
    EXPECT_EQ(pA->fnFindItem(QStringLiteral("MOVE1")), nullptr);
    EXPECT_EQ(pB->fnFindItem(QStringLiteral("MOVE1")), pMove);
    EXPECT_NE(m_model.fnFindApiNode(pMove), nullptr);
    // Out of edit mode the drop is refused with its reason.
    m_ui.answers = {IApiLibUi::ANSWER_NO};
    m_cmd.fnSwitchEditMode(m_model.fnFindLibNode(pA));
    m_ui.messages.clear();
    EXPECT_FALSE(m_cmd.fnCanDrop(m_model.fnFindApiNode(pMove),
                                 m_model.fnFindFolderNode(pA->fnFindFolder(QStringLiteral("General")))));
    EXPECT_EQ(m_ui.messages, QStringList{QStringLiteral("Not in edit mode")});
}

// stFnGetHelpItem gives, per node, whether the target is an object and the two names to look up.
TEST_F(ApiLibCommandsTest, HelpTargetsOfLibrariesApisAndObjects) {
    // The model's object classes, read from the program's database.
    ASSERT_TRUE(
        CClassMgr::stFnGetInstance()->fnLoadClassDb(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
    m_model.fnBuildTree(m_pDev);
    CAPI_Lib* pLib = fnMakeLib(QStringLiteral("HELPS"));
    ASSERT_NE(pLib, nullptr);
    // The model's classes come after the libraries are built, so the last child of the objects
    // group is a class.
    stApiNode* pClass = m_model.fnObjectsNode()->fnLastChild();
    ASSERT_NE(pClass, nullptr) << "the model's object classes";
    ASSERT_FALSE(pClass->children.empty());
    stApiNode* pMember = pClass->children.front().get();
    // A library node gives its name, and an API node gives its library and name. A class gives its
    // name with bObject true, and a member gives its class and its function or attribute name. The
    // libraries root gives true with empty names and bObject left true.
    struct {
        const stApiNode* pNode;
        bool bResult;
        bool bObject;
        QString first, second;
    } const kCases[] = {
        {m_model.fnFindLibNode(pLib), true, false, QStringLiteral("HELPS"), QString()},
        {m_model.fnFindApiNode(pLib->fnFindItem(QStringLiteral("MOVE1"))), true, false,
         QStringLiteral("HELPS"), QStringLiteral("MOVE1")},
        {pClass, true, true, pClass->item.pClass->NAME, QString()},
        {pMember, true, true, pClass->item.pClass->NAME,
         pMember->item.pFun ? pMember->item.pFun->NAME : pMember->item.pAttr->NAME},
        {m_model.fnLibrariesNode(), true, true, QString(), QString()},
    };
    for (const auto& c : kCases) {
        bool bObject = true;
        QString first, second;
        ASSERT_NE(c.pNode, nullptr);
        EXPECT_EQ(C::stFnGetHelpItem(c.pNode, bObject, first, second), c.bResult)
            << c.pNode->label.toStdString();
        EXPECT_EQ(bObject, c.bObject) << c.pNode->label.toStdString();
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
    // ID_HELP without a node uses the selected node. Its request is recorded as
    // "bObject|first|second", with false printed as 0.
    m_model.fnSelect(m_model.fnFindApiNode(pLib->fnFindItem(QStringLiteral("MOVE1"))));
    m_cmd.fnRun(C::ID_HELP);
    EXPECT_EQ(m_ui.help, QStringList{QStringLiteral("0|HELPS|MOVE1")});
    // The help document opens only when its page is there.
    m_cmd.fnRun(C::ID_HELP_DOC, m_model.fnFindLibNode(pLib));
    EXPECT_TRUE(m_ui.opened.isEmpty());
    QFile page(m_libDir + QStringLiteral("/HELPS_HELP/HELPS.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    m_cmd.fnRun(C::ID_HELP_DOC, m_model.fnFindLibNode(pLib));
    EXPECT_EQ(m_ui.opened, QStringList{page.fileName()});
}

namespace {
// The library nodes under the two check groups, each with whether its library is still one of
// lists 3 and 4 (a node of a library that is gone must never be there).
QStringList fnCheckGroupLibs(const CApiTreeModel& model) {
    QStringList libs;
    // Walks the conflict group, then the missing group. A node whose library is not in that
    // group's list shows as "<gone>", so any such entry fails the comparison.
    for (const auto& [pGroup, type] :
         {std::pair{model.fnConflictNode(), 3}, std::pair{model.fnMissingNode(), 4}})
        for (const auto& pNode : pGroup->children) {
            bool bListed = false;
            for (const CAPI_Lib* pLib : CAPI_Mgr::stFnGetInstance()->fnGetLibList(type))
                bListed = bListed || pLib == pNode->item.pLib;
            libs << (bListed ? pNode->item.pLib->fnGetName() : QStringLiteral("<gone>"));
        }
    return libs;
}

// A snapshot of the device's APIs as a project file holds it: the first `stored` entries of
// `count` are there, the rest are missing (a damaged file).
CStoragePtr fnSnapshotOf(CPOU_BASE* pApi, const QStringList& libs, int stored) {
    // Writes library and API name pairs to "API_Prop" and each saved API to its own "API<nnn>"
    // storage, only for the first `stored` entries. "API_Counter" still says libs.size(). For
    // example, with stored 1 of 3 there is one pair, one storage "API000" and a counter of 3.
    CStoragePtr root = CStorage::fnCreateRoot();
    CStreamPtr prop, counter;
    EXPECT_EQ(fnCreateStream(root.get(), QStringLiteral("API_Prop"), prop), S_OK);
    EXPECT_EQ(fnCreateStream(root.get(), QStringLiteral("API_Counter"), counter), S_OK);
    for (int i = 0; i < stored; ++i) {
        EXPECT_EQ(fnWriteString(prop.get(), libs[i]), S_OK);
        EXPECT_EQ(fnWriteString(prop.get(), pApi->fnGetName()), S_OK);
        CStoragePtr sub;
        // The number is padded to three digits, so entry 0 is "API000" and entry 12 is "API012".
        EXPECT_EQ(fnCreateStorage(root.get(), QStringLiteral("API%1").arg(i, 3, 10, QLatin1Char('0')), sub),
                  S_OK);
        EXPECT_EQ(pApi->fnSave(sub.get()), S_OK);
    }
    EXPECT_EQ(fnWriteInt(counter.get(), static_cast<std::int32_t>(libs.size())), S_OK);
    return root;
}
} // namespace

// A project whose API snapshot breaks off midway: lists 3 and 4 were emptied and only partly
// refilled; the check groups show what is there and nothing that went.
TEST_F(ApiLibCommandsTest, AMergeThatStopsMidwayLeavesNoCheckGroupNodeOfALibraryThatWent) {
    // A failing merge refreshes the check groups through this hook, so the model shows what the
    // lists then hold.
    fnGetCoreContext().apiCheckGroupsRefresh = [this] { m_model.fnRefreshCheckGroups(); };
    CAPI_Lib* pLib = fnMakeLib(QStringLiteral("LIB"));
    ASSERT_NE(pLib, nullptr);
    CPOU_BASE* pApi = pLib->fnFindItem(QStringLiteral("MOVE1"));
    ASSERT_NE(pApi, nullptr);
    const QStringList libs = {QStringLiteral("GONE1"), QStringLiteral("GONE2"), QStringLiteral("GONE3")};

    // A merge that goes through leaves the refill to the load, as the device's load does.
    CStoragePtr whole = fnSnapshotOf(pApi, libs, 3);
    // Restores the full three-library state before each broken case, so each case starts from the
    // same lists.
    const auto fnMergeWhole = [&] {
        ASSERT_EQ(fnTaskMgr()->fnMergeApiSnapshotToLibraries(whole.get()), S_OK);
        m_model.fnRefreshCheckGroups();
        EXPECT_EQ(fnCheckGroupLibs(m_model), libs);
    };
    fnMergeWhole();

    struct {
        int stored;
        QStringList shown;
    } const kCases[] = {
        // A snapshot whose list does not hold its count is refused before anything changes.
        {0, {QStringLiteral("GONE1"), QStringLiteral("GONE2"), QStringLiteral("GONE3")}},
        {1, {QStringLiteral("GONE1")}},
        {2, {QStringLiteral("GONE1"), QStringLiteral("GONE2")}},
    };
    // Each broken snapshot must make the merge fail. With 0 stored, nothing changes and all three
    // stay. With 1 or 2 stored, only the libraries read before the break are shown, and no
    // "<gone>" node is left.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.stored);
        fnMergeWhole();
        CStoragePtr broken = fnSnapshotOf(pApi, libs, c.stored);
        EXPECT_TRUE(fnFailed(fnTaskMgr()->fnMergeApiSnapshotToLibraries(broken.get())));
        EXPECT_EQ(fnCheckGroupLibs(m_model), c.shown);
    }
}
