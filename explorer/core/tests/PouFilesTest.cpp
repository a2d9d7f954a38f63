// POU files and POU list files, the POU properties and unlock prompts, and the function table
// and PR settings dialogs' rules.
#include "explorer/core/ExplorerDialogModels.h"
#include "explorer/core/FunTableModels.h"
#include "explorer/core/PouFiles.h"
#include "explorer/core/PouProperties.h"
#include "explorer/core/ProjectNodeKinds.h"
#include "explorer/core/ProjectTreeCommands.h"
#include "explorer/core/TreeTableCommands.h"
#include "link/TwxNetMgr.h"
#include "foundation/FileContainer.h"
#include "foundation/FileIO.h"
#include "foundation/PasswordHash.h"
#include "foundation/Profile.h"
#include "foundation/SafeFile.h"
#include "pou/PouList.h"
#include "project/FunTable.h"

#include "ExplorerTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <numeric>

using namespace explorertest;

namespace {

// A file that cannot be opened reads as an empty array, so comparisons against a missing file see
// no bytes.
QByteArray fnReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERTs end only this helper on failure; the calling test goes on.
void fnWriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Names in list order, for comparing lists with one expectation.
QStringList fnNames(const CPouList& list) {
    QStringList out;
    for (CPOU_BASE* p : list)
        out << p->fnGetName();
    return out;
}

// Fixture with two programs in the device: "Main" in MSM with two lines, and the ladder "Lad".
// Flags and messages are reset so each test sees only its own changes.
class PouFiles : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_pMain = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main"), CPOU_BASE::LANG_MSM);
        m_pMain->fnSetMsmText({QStringLiteral("LD M0"), QStringLiteral("OUT Y0")});
        m_pLad = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Lad"), CPOU_BASE::LANG_LD);
        m_pProject->fnSetModified(false);
        m_pProject->fnSetNeedCompile(false);
        m_ui.m_shown.clear(); // what the device said of its databases
    }
    QString fnPath(const QString& name) const { return m_dir.filePath(name); }
    // A second project to import into.
    std::unique_ptr<CProject> fnOtherProject(CTaskMgrBase*& tm) {
        // A fresh project holds none of the fixture's names, so imports into it keep their names.
        // Messages from its creation are cleared.
        auto p = std::make_unique<CProject>(0, QStringLiteral("Line2"), QString());
        tm = dynamic_cast<CTaskMgrBase*>(p->fnGetCurDevice()->fnGetTaskMgr());
        m_ui.m_shown.clear();
        return p;
    }
    QTemporaryDir m_dir;
    CPOU_BASE* m_pMain = nullptr;
    CPOU_BASE* m_pLad = nullptr;
};

} // namespace

// The list file's layout: container block of kind 1 in front of a scrambled compound file that
// holds "Version", "PouProp" and one storage per POU; it reads back whole.
TEST_F(PouFiles, AListFileIsWrappedAndReadsBackWithItsHeaderAndPous) {
    // Exports both programs with the password "abcd" and a comment, then takes the file apart
    // layer by layer.
    const QString path = fnPath(QStringLiteral("two.mlb"));
    ASSERT_EQ(
        poufile::fnExportPouList(path, {m_pMain, m_pLad}, QStringLiteral("abcd"), QStringLiteral("注解")),
        CR_OK);
    const QByteArray file = fnReadAll(path);
    int type = 0, kind = 0;
    // The container header must report type 2 and kind 1.
    ASSERT_EQ(fnCheckHeader(file, type, kind, false), CR_OK);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(kind, 1);
    // The bytes after the first 16 are not a bare compound file, so the storage lies on disk only
    // in scrambled form.
    EXPECT_FALSE(CStorage::fnIsCompoundFile(file.mid(16))); // scrambled, never bare
    QByteArray compound;
    ASSERT_EQ(fnDecodeContainer(FK_POU, file, compound), CR_OK);
    CStoragePtr root;
    ASSERT_EQ(CStorage::fnOpenMemory(compound, root), S_OK);
    QStringList names;
    for (const CStorageChild& c : root->fnListChildren())
        names << c.strName + (c.bStorage ? QStringLiteral("/") : QString());
    names.sort();
    // Storages carry a trailing slash after sorting; one storage per POU, numbered from 000 in
    // list order.
    EXPECT_EQ(names, (QStringList{"M_Pou_000/", "M_Pou_001/", "PouProp", "Version"}));
    int v[4] = {};
    EXPECT_EQ(fnReadVersionRecord(root.get(), v[0], v[1], v[2], v[3]), S_OK);

    poufile::stListHeader h;
    ASSERT_EQ(poufile::fnReadListHeader(path, h), CR_OK);
    EXPECT_EQ(h.count, 2);
    EXPECT_EQ(h.comment, QStringLiteral("注解"));
    // The password goes through the salted hash, never in the clear.
    EXPECT_TRUE(fnIsPasswordHash(h.password));
    EXPECT_TRUE(fnCheckStoredPassword(h.password, QStringLiteral("abcd")));
    EXPECT_FALSE(fnCheckStoredPassword(h.password, QStringLiteral("ABCD")));
    QStringList text;
    ASSERT_EQ(poufile::fnListTextPous(path, text), CR_OK);
    // Only the MSM program counts as textual; the ladder program is left out.
    EXPECT_EQ(text, QStringList{"Main"});

    CTaskMgrBase* tm = nullptr;
    auto other = fnOtherProject(tm);
    QStringList asked;
    // The callback receives the stored password and the file path, and is called once for a
    // protected file.
    ASSERT_TRUE(poufile::fnImportPouListFile(path, *tm, [&](const QString& stored, const QString& p) {
        asked << p;
        return fnCheckStoredPassword(stored, QStringLiteral("abcd"));
    }));
    EXPECT_EQ(asked, QStringList{path});
    EXPECT_EQ(fnNames(tm->fnGetProgramList()), (QStringList{"Main", "Lad"}));
    CPOU_BASE* main = tm->fnGetProgramList().fnGetHead();
    EXPECT_EQ(main->fnGetKind(), CPOU_BASE::KIND_PROGRAM);
    EXPECT_EQ(main->fnGetMsmLines(), (QStringList{"LD M0", "OUT Y0"}));
    EXPECT_TRUE(tm->fnGetProgramList().fnGetTail()->fnIsLadder());
}

// Imports into a device whose names are taken: each POU gets the first free "_CopyOf_n"; a wrong
// or refused password files nothing; an empty password asks nothing.
TEST_F(PouFiles, ListImportMakesNamesFreeAndHonoursThePassword) {
    const QString open = fnPath(QStringLiteral("open.mlb"));
    const QString locked = fnPath(QStringLiteral("locked.mlb"));
    ASSERT_EQ(poufile::fnExportPouList(open, {m_pMain, m_pLad}, QString(), QString()), CR_OK);
    ASSERT_EQ(poufile::fnExportPouList(locked, {m_pMain}, QStringLiteral("12345678"), QString()), CR_OK);
    // With "Main_CopyOf_1" already taken, an imported Main becomes "Main_CopyOf_2", while Lad
    // takes the first free "Lad_CopyOf_1".
    fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main_CopyOf_1"), CPOU_BASE::LANG_MSM);
    m_pProject->fnSetModified(false);
    m_pProject->fnSetNeedCompile(false);

    int asks = 0;
    auto refuse = [&](const QString&, const QString&) {
        ++asks;
        return false;
    };
    // The refusing callback is asked once, nothing is filed and the project stays unmodified.
    EXPECT_FALSE(poufile::fnImportPouListFile(locked, *m_pTm, refuse));
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(fnNames(m_pTm->fnGetProgramList()), (QStringList{"Main", "Lad", "Main_CopyOf_1"}));
    EXPECT_FALSE(m_pProject->fnIsModified());

    // A file without a password never calls the callback, so the count stays 1. Both POUs are
    // filed and the project is marked modified and needing compile.
    ASSERT_TRUE(poufile::fnImportPouListFile(open, *m_pTm, refuse));
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(fnNames(m_pTm->fnGetProgramList()),
              (QStringList{"Main", "Lad", "Main_CopyOf_1", "Main_CopyOf_2", "Lad_CopyOf_1"}));
    EXPECT_TRUE(m_pProject->fnIsModified());
    EXPECT_TRUE(m_pProject->fnNeedsCompile());
}

// Files of earlier versions hold the password as plain text; they still open with it.
TEST_F(PouFiles, AListWithAPlainPasswordOfAnEarlierVersionStillOpens) {
    // Builds a list file by hand the way earlier versions did: the password "old1" goes in as
    // plain text through fnSetTexts.
    CStoragePtr root = CStorage::fnCreateRoot();
    CPouList list(false);
    list.fnSetTexts(QStringLiteral("old1"), QStringLiteral("legacy"));
    list.fnAddTail(m_pMain);
    ASSERT_EQ(fnWriteVersionRecord(root.get()), S_OK);
    ASSERT_EQ(list.fnSave(root.get()), S_OK);
    // The list is emptied after saving; only the file keeps the POU.
    list.fnRemoveAll();
    const QString path = fnPath(QStringLiteral("legacy.mlb"));
    ASSERT_EQ(fnSaveStorageFile(path, FK_POU, *root), CR_OK);

    CTaskMgrBase* tm = nullptr;
    auto other = fnOtherProject(tm);
    CUnlockPwdModel wrong(QString(), path);
    // A plain stored password is compared exactly: "OLD1" fails and shows the mismatch message,
    // while "old1" opens.
    EXPECT_FALSE(poufile::fnImportPouListFile(path, *tm, [](const QString& stored, const QString& p) {
        return CUnlockPwdModel(stored, p).fnCheck(QStringLiteral("OLD1"));
    }));
    EXPECT_EQ(m_ui.m_shown.last(), QStringLiteral("Password is not match!"));
    EXPECT_TRUE(poufile::fnImportPouListFile(path, *tm, [](const QString& stored, const QString& p) {
        return CUnlockPwdModel(stored, p).fnCheck(QStringLiteral("old1"));
    }));
    EXPECT_EQ(fnNames(tm->fnGetProgramList()), QStringList{"Main"});
}

// One POU per file, always wrapped like a list; filed by the node it goes under.
TEST_F(PouFiles, ASinglePouFileIsWrappedAndFiledByTheNodeKind) {
    const QString msm = fnPath(QStringLiteral("main.pou"));
    ASSERT_EQ(poufile::fnExportPou(msm, *m_pMain), CR_OK);
    const QByteArray file = fnReadAll(msm);
    EXPECT_EQ(fnCheckHeaderID(file, FK_POU), CR_ID_MATCH);
    // A single-POU file carries the POU container ID and is scrambled like a list.
    EXPECT_FALSE(CStorage::fnIsCompoundFile(file.mid(16)));

    // Each case maps a node kind to the POU kind given to the import and the list that receives
    // it. bAlsoProgram marks task nodes, whose POUs also land in the program list.
    struct Case {
        int node;
        int kind;
        CPouList* (*list)(CTaskMgrBase&);
        bool bAlsoProgram;
    };
    const Case cases[] = {
        {NODE_START_ROOT, CPOU_BASE::KIND_INIT, [](CTaskMgrBase& t) { return &t.fnGetInitList(); }, true},
        {NODE_TASK_0, 1, [](CTaskMgrBase& t) { return &t.fnGetTask(0).m_pouList; }, true},
        {NODE_TASK_1, 2, [](CTaskMgrBase& t) { return &t.fnGetTask(1).m_pouList; }, true},
        {NODE_TASK2, 3, [](CTaskMgrBase& t) { return &t.fnGetTask(2).m_pouList; }, true},
        {NODE_TASK_3, 4, [](CTaskMgrBase& t) { return &t.fnGetTask(3).m_pouList; }, true},
        {NODE_TASK4, 5, [](CTaskMgrBase& t) { return &t.fnGetTask(4).m_pouList; }, true},
        {NODE_PRG, CPOU_BASE::KIND_PROGRAM, [](CTaskMgrBase& t) { return &t.fnGetProgramList(); }, false},
        {NODE_MACRO, CPOU_BASE::KIND_MACRO, [](CTaskMgrBase& t) { return &t.fnGetMacroList(); }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        CPOU_BASE* p = poufile::fnImportPouFile(msm, *m_pTm, c.node);
        ASSERT_NE(p, nullptr);
        // Main exists every time, so each import takes the next copy number: _CopyOf_1 to
        // _CopyOf_8.
        EXPECT_EQ(p->fnGetName(), QStringLiteral("Main_CopyOf_%1").arg(++n));
        EXPECT_EQ(p->fnGetKind(), c.kind);
        EXPECT_EQ(c.list(*m_pTm)->fnGetTail(), p);
        EXPECT_EQ(m_pTm->fnGetProgramList().fnFind(p) != nullptr,
                  c.bAlsoProgram || c.kind == CPOU_BASE::KIND_PROGRAM);
    }
    // A node kind that files no POU returns null without any message.
    EXPECT_EQ(poufile::fnImportPouFile(msm, *m_pTm, DEV_VAR), nullptr);
    EXPECT_TRUE(m_ui.m_shown.isEmpty());
}

// A name read from a file passes the rule of typed names; a refused one refuses the whole
// import with the name and the reason, and nothing is filed.
TEST_F(PouFiles, NamesFromFilesPassTheRuleOfTypedNames) {
    // Names the typed-name rule refuses: an embedded line break, a space and semicolon, empty,
    // 5000 characters, a relative path and a lone surrogate.
    const QString bad[] = {
        QStringLiteral("Q1\nLD M0"),     QStringLiteral("X Y;Z"),      QString(),
        QString(5000, QLatin1Char('A')), QStringLiteral("../../evil"), QStringLiteral("Q") + QChar(0xD800),
    };
    for (const QString& name : bad) {
        SCOPED_TRACE(name.left(20).toStdString());
        m_pMain->fnSetName(name);
        const QString one = fnPath(QStringLiteral("one.pou"));
        const QString list = fnPath(QStringLiteral("list.mlb"));
        ASSERT_EQ(poufile::fnExportPou(one, *m_pMain), CR_OK);
        ASSERT_EQ(poufile::fnExportPouList(list, {m_pLad, m_pMain}, QString(), QString()), CR_OK);
        CTaskMgrBase* tm = nullptr;
        // Each round imports into a fresh project, so only the name decides the outcome.
        auto other = fnOtherProject(tm);
        const QStringList before = fnNames(tm->fnGetProgramList());
        EXPECT_EQ(poufile::fnImportPouFile(one, *tm, NODE_PRG), nullptr);
        EXPECT_FALSE(poufile::fnImportPouListFile(list, *tm, nullptr));
        EXPECT_EQ(fnNames(tm->fnGetProgramList()), before);
        // One message from the single import and one from the list import. Each contains the
        // rule's reason, keeps the name on one line and stays under 400 characters.
        ASSERT_EQ(m_ui.m_shown.size(), 2);
        for (const QString& shown : m_ui.m_shown) {
            EXPECT_TRUE(shown.contains(explorerdlg::fnCheckPouName(name))) << shown.toStdString();
            // The name is shown on one line and cut short.
            EXPECT_FALSE(shown.contains(QStringLiteral("Q1\nLD")));
            EXPECT_LT(shown.size(), 400);
        }
        QStringList text;
        ASSERT_EQ(poufile::fnListTextPous(list, text), CR_OK);
        // The refused name is not listed among the textual POUs either.
        EXPECT_FALSE(text.contains(name));
        m_ui.m_shown.clear();
    }
}

// A ladder file under the initial task node is refused with the MSM-only message, leaving the
// initial list empty.
TEST_F(PouFiles, TheInitialTaskTakesOnlyMsmAndMismatchedFilesAreRefused) {
    const QString lad = fnPath(QStringLiteral("lad.pou"));
    const QString list = fnPath(QStringLiteral("list.mlb"));
    ASSERT_EQ(poufile::fnExportPou(lad, *m_pLad), CR_OK);
    ASSERT_EQ(poufile::fnExportPouList(list, {m_pMain}, QString(), QString()), CR_OK);
    const QStringList before = fnNames(m_pTm->fnGetProgramList());

    EXPECT_EQ(poufile::fnImportPouFile(lad, *m_pTm, NODE_START_ROOT), nullptr);
    EXPECT_EQ(m_ui.m_shown, QStringList{"Init Task just only supports MSM type!"});
    EXPECT_TRUE(m_pTm->fnGetInitList().fnIsEmpty());
    // A list file read as one POU, and a POU file read as a list: neither is taken.
    EXPECT_EQ(poufile::fnImportPouFile(list, *m_pTm, NODE_PRG), nullptr);
    poufile::stListHeader h;
    // A POU file is refused when read as a list, both for its header and for import.
    EXPECT_EQ(poufile::fnReadListHeader(lad, h), CR_FAIL);
    EXPECT_FALSE(poufile::fnImportPouListFile(lad, *m_pTm, nullptr));
    // A file of another kind, a broken CRC and a cut file say what the container found.
    const QString other = fnPath(QStringLiteral("other.mlb"));
    QByteArray compound;
    ASSERT_EQ(fnDecodeContainer(FK_POU, fnReadAll(list), compound), CR_OK);
    // Same compound data in a container of the image kind, so only the container ID differs.
    ASSERT_EQ(fnWriteContainerFile(other, FK_IMAGE, compound), CR_OK);
    QByteArray crc = fnReadAll(list);
    // Flips one bit in byte 5 of an otherwise valid list file.
    crc[5] = static_cast<char>(crc[5] ^ 0x40);
    const QString bad = fnPath(QStringLiteral("crc.mlb"));
    fnWriteAll(bad, crc);
    const QString cut = fnPath(QStringLiteral("cut.mlb"));
    // Keeps only the first 700 bytes.
    fnWriteAll(cut, fnReadAll(list).left(700));
    m_ui.m_shown.clear();
    EXPECT_FALSE(poufile::fnImportPouListFile(other, *m_pTm, nullptr));
    EXPECT_FALSE(poufile::fnImportPouListFile(bad, *m_pTm, nullptr));
    EXPECT_FALSE(poufile::fnImportPouListFile(cut, *m_pTm, nullptr));
    // Only two messages: the ID mismatch and the CRC error. The cut file is refused without a
    // message of its own.
    EXPECT_EQ(m_ui.m_shown, (QStringList{fnGetContainerResultText(CR_ID_NOT_MATCH),
                                         fnGetContainerResultText(CR_CRC_ERROR)}));
    EXPECT_EQ(fnNames(m_pTm->fnGetProgramList()), before);
    EXPECT_FALSE(m_pProject->fnIsModified());
}

// Reading and importing never leaves a copy of a file in the temporary folder.
TEST_F(PouFiles, ReadersLeaveNothingInTheTemporaryFolder) {
    // TMPDIR points Qt's temporary path at an empty folder, so any copy left by a reader would
    // show up there. It is restored at the end.
    QTemporaryDir temp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    const QString list = fnPath(QStringLiteral("p.mlb"));
    const QString pou = fnPath(QStringLiteral("p.pou"));
    ASSERT_EQ(poufile::fnExportPouList(list, {m_pMain}, QStringLiteral("abcd"), QString()), CR_OK);
    ASSERT_EQ(poufile::fnExportPou(pou, *m_pMain), CR_OK);
    poufile::stListHeader h;
    QStringList names;
    EXPECT_EQ(poufile::fnReadListHeader(list, h), CR_OK);
    EXPECT_EQ(poufile::fnListTextPous(list, names), CR_OK);
    EXPECT_TRUE(
        poufile::fnImportPouListFile(list, *m_pTm, [](const QString&, const QString&) { return true; }));
    EXPECT_NE(poufile::fnImportPouFile(pou, *m_pTm, NODE_PRG), nullptr);
    EXPECT_TRUE(
        QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    qputenv("TMPDIR", oldTmp);
}

// The export dialog's OK: its checks in order, the proposed names, and a full disk.
TEST_F(PouFiles, TheExportDialogChecksItsFieldsInOrderAndProposesFreeNames) {
    const QString folder = m_dir.path();
    // The first free proposal in an empty folder is ExpFileName0.mlb; once that file exists, the
    // next is ExpFileName1.mlb.
    EXPECT_EQ(poufile::fnProposeExportName(folder), QStringLiteral("ExpFileName0.mlb"));
    poufile::stExportInput in;
    in.name = poufile::fnProposeExportName(folder);
    in.folder = folder + QStringLiteral("/");
    in.pous = {m_pMain};
    poufile::E_EXPORT_FIELD focus = poufile::FIELD_NONE;
    ASSERT_TRUE(poufile::fnRunListExport(in, focus));
    // A written file is reported with text 193 from the string table.
    EXPECT_EQ(m_ui.m_shown, QStringList{"S193"});
    EXPECT_EQ(poufile::fnProposeExportName(folder), QStringLiteral("ExpFileName1.mlb"));

    struct Case {
        QString name, folder, password, confirm;
        bool bSelected;
        QString message;
        poufile::E_EXPORT_FIELD field;
    };
    // Cases in check order: name, folder, confirmation, password length 4 to 8, then a selected
    // POU. A mismatched confirmation is reported before the length, and an empty password passes.
    const Case cases[] = {
        {"", folder, "", "", true, "File name is empty!", poufile::FIELD_NAME},
        {"x", "", "", "", true, "Path is empty!", poufile::FIELD_FOLDER},
        {"x", folder, "abcd", "abce", true, "Password not match!", poufile::FIELD_CONFIRM},
        {"x", folder, "abc", "abc", true, "Password length must between 4~8!", poufile::FIELD_PASSWORD},
        {"x", folder, "abcdefghi", "abcdefghi", true, "Password length must between 4~8!",
         poufile::FIELD_PASSWORD},
        {"x", folder, "abcd", "abcd", false, "No Pou is selected!", poufile::FIELD_LIST},
        {"x", folder, "abcd", "abcd", true, "S193", poufile::FIELD_NONE},
        {"y", folder, "abcdefgh", "abcdefgh", true, "S193", poufile::FIELD_NONE},
        {"z", folder, "", "", true, "S193", poufile::FIELD_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + "/" + c.password).toStdString());
        m_ui.m_shown.clear();
        in = {c.name, c.folder, c.password, c.confirm, QString(), {}};
        if (c.bSelected)
            in.pous = {m_pMain};
        EXPECT_EQ(poufile::fnRunListExport(in, focus), c.field == poufile::FIELD_NONE);
        EXPECT_EQ(m_ui.m_shown, QStringList{c.message});
        EXPECT_EQ(focus, c.field);
    }
    // A name without a dot takes ".mlb"; an existing file asks before it is replaced.
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("x.mlb"))));
    const QByteArray before = fnReadAll(m_dir.filePath(QStringLiteral("x.mlb")));
    m_ui.m_shown.clear();
    // Answering no to the overwrite question leaves the earlier file byte for byte.
    m_ui.m_answers = {false};
    in = {"x", folder, "", "", QString(), {m_pLad}};
    EXPECT_FALSE(poufile::fnRunListExport(in, focus));
    EXPECT_EQ(m_ui.m_shown, QStringList{"File is exist.Overwrite?"});
    EXPECT_EQ(fnReadAll(m_dir.filePath(QStringLiteral("x.mlb"))), before);

    // A full disk says why and leaves the file from before.
    m_ui.m_shown.clear();
    m_ui.m_answers = {true};
    // Every write reports ENOSPC while the fault is set, for the list export and the single-POU
    // export alike.
    fnSetWriteFault(EWriteFaultAt::Write, ENOSPC, 64);
    const bool written = poufile::fnRunListExport(in, focus);
    HRESULT hr = S_OK;
    const int single = poufile::fnExportPou(m_dir.filePath(QStringLiteral("x.mlb")), *m_pLad, &hr);
    fnClearWriteFault();
    EXPECT_FALSE(written);
    EXPECT_EQ(m_ui.m_shown,
              (QStringList{"File is exist.Overwrite?", "Export Fail!\nNo space left on device"}));
    EXPECT_EQ(single, CR_OPEN_FILE_ERROR);
    // The single export reports the open-file error with STG_E_MEDIUMFULL in hr, and the file from
    // before is still intact.
    EXPECT_EQ(hr, STG_E_MEDIUMFULL);
    EXPECT_EQ(fnReadAll(m_dir.filePath(QStringLiteral("x.mlb"))), before);
}

// --- POU properties and the unlock prompt ------------------------------------------------------

TEST_F(PouFiles, PropertiesRenameWithTheErrorCatchAndCheckThePasswordLength) {
    // One model is reused, so each case starts from what the previous one left. A new program
    // starts with an error-catch entry.
    CPOU_BASE* prog = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Prog"), CPOU_BASE::LANG_MSM);
    ASSERT_NE(prog->fnGetErrCatchList()->fnGetHead(), nullptr);
    CPouCommentModel model(*prog, false);
    CPouCommentModel::E_FIELD focus = CPouCommentModel::FIELD_NONE;

    struct Case {
        QString name, password, confirm, message;
        CPouCommentModel::E_FIELD field;
        bool bProtected;
    };
    // A mismatched confirmation, an invalid name, a taken name and a bad length each keep the
    // dialog open on their field. A valid password protects the POU, and an empty one removes the
    // protection again.
    const Case cases[] = {
        {"Prog", "abcd", "abce", "S241", CPouCommentModel::FIELD_PASSWORD, false},
        {"9bad", "", "", "Invalid character", CPouCommentModel::FIELD_NAME, false},
        {"Main", "", "", "Name already used", CPouCommentModel::FIELD_NAME, false},
        {"Renamed", "abc", "abc", "Password length must between 4~8!", CPouCommentModel::FIELD_PASSWORD,
         false},
        {"Renamed", "abcdefghi", "abcdefghi", "Password length must between 4~8!",
         CPouCommentModel::FIELD_PASSWORD, false},
        {"Renamed", "abcd", "abcd", "", CPouCommentModel::FIELD_NONE, true},
        {"Renamed", "abcdefgh", "abcdefgh", "", CPouCommentModel::FIELD_NONE, true},
        {"Renamed", "", "", "", CPouCommentModel::FIELD_NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + "/" + c.password).toStdString());
        m_ui.m_shown.clear();
        EXPECT_EQ(model.fnApply(c.name, QStringLiteral("d"), c.password, c.confirm, focus),
                  c.field == CPouCommentModel::FIELD_NONE);
        EXPECT_EQ(m_ui.m_shown, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(focus, c.field);
        EXPECT_EQ(prog->fnHasPassword(), c.bProtected);
    }
    EXPECT_EQ(prog->fnGetName(), QStringLiteral("Renamed"));
    // The rename carried the error-catch entry along as name plus "_ERR_".
    EXPECT_EQ(prog->fnGetErrCatchList()->fnGetHead()->fnGetName(), QStringLiteral("Renamed_ERR_"));
    EXPECT_EQ(prog->fnGetDescription(), QStringLiteral("d"));

    // The password field opens with the stored (hashed) field; left as it is it keeps the
    // password. The ladder editor's locked use changes neither name nor password.
    prog->fnSetPassword(QStringLiteral("secret1"));
    CPouCommentModel again(*prog, false);
    EXPECT_TRUE(again.fnApply(QStringLiteral("Renamed"), QStringLiteral("d"), again.fnPassword(),
                              again.fnPassword(), focus));
    EXPECT_TRUE(prog->fnCheckPassword(QStringLiteral("secret1")));
    // A model opened for the ladder editor's locked use ignores the password arguments and changes
    // only the description.
    CPouCommentModel locked(*prog, true);
    EXPECT_TRUE(locked.fnApply(QStringLiteral("Renamed"), QStringLiteral("e"), QString(), QStringLiteral("x"),
                               focus));
    EXPECT_TRUE(prog->fnCheckPassword(QStringLiteral("secret1")));
    EXPECT_FALSE(prog->fnCheckPassword(QString()));
    EXPECT_EQ(prog->fnGetDescription(), QStringLiteral("e"));
}

TEST_F(PouFiles, TheUnlockPromptShowsTheFileNameAndComparesExactly) {
    const QString stored = fnHashPassword(QStringLiteral("Pass"));
    // The target text is the file name for both slash and backslash paths; a bare POU name stays
    // as it is.
    EXPECT_EQ(CUnlockPwdModel(stored, QStringLiteral("/home/u/Lib/UserPou/a.mlb")).fnTargetText(),
              QStringLiteral("a.mlb"));
    EXPECT_EQ(CUnlockPwdModel(stored, QStringLiteral("C:\\Lib\\b.mlb")).fnTargetText(),
              QStringLiteral("b.mlb"));
    EXPECT_EQ(CUnlockPwdModel(stored, QStringLiteral("Main")).fnTargetText(), QStringLiteral("Main"));
    const CUnlockPwdModel m(stored, QStringLiteral("Main"));
    // Comparison is case-sensitive, and only the failed check shows a message.
    EXPECT_FALSE(m.fnCheck(QStringLiteral("pass")));
    EXPECT_TRUE(m.fnCheck(QStringLiteral("Pass")));
    EXPECT_EQ(m_ui.m_shown, QStringList{"Password is not match!"});
}

// --- function tables and PR settings ------------------------------------------------------------

TEST_F(PouFiles, FunctionTableRowsInsertDeleteResizeAndCancel) {
    CPOU_BASE* f1 = fnNew(CPOU_BASE::KIND_FUN_TABLE, QStringLiteral("F1"), CPOU_BASE::LANG_MSM);
    CPOU_BASE* f2 = fnNew(CPOU_BASE::KIND_FUN_TABLE, QStringLiteral("F2"), CPOU_BASE::LANG_MSM);
    int focus = -1;
    // A size of "0" fails with focus 0 and no message. A blank name fails with focus 1 and the
    // empty-name message.
    EXPECT_EQ(funtable::fnCreateTable(*m_pDev, QStringLiteral("T"), QStringLiteral("0"), focus), nullptr);
    EXPECT_EQ(focus, 0);
    EXPECT_EQ(funtable::fnCreateTable(*m_pDev, QStringLiteral("  "), QStringLiteral("10"), focus), nullptr);
    EXPECT_EQ(focus, 1);
    // The name is trimmed, and "TBL" is then refused as used, so the check ignores case.
    CFunTable* table = funtable::fnCreateTable(*m_pDev, QStringLiteral(" Tbl "), QStringLiteral("10"), focus);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(funtable::fnCreateTable(*m_pDev, QStringLiteral("TBL"), QStringLiteral("10"), focus), nullptr);
    EXPECT_EQ(m_ui.m_shown, (QStringList{"Table Name is empty!", "Name already used"}));

    CFunTableEditModel model(*table, *m_pDev);
    QStringList labels;
    for (int i = 0; i < model.fnRows().size(); ++i)
        labels << funtable::fnRowLabel(i);
    EXPECT_EQ(labels.first(), QStringLiteral("(000)"));
    EXPECT_EQ(labels.last(), QStringLiteral("(009)"));
    EXPECT_EQ(model.fnRows(), QStringList(10, QStringLiteral("NULL")));
    // The choices are "NULL" followed by the device's function-table POUs.
    EXPECT_EQ(model.fnChoices(), (QStringList{"NULL", "F1", "F2"}));

    model.fnSetRowText(0, QStringLiteral("f1"));
    model.fnSetRowText(9, QStringLiteral("F2"));
    model.fnInsertRow(0);
    // No row is lost: the last one moves down into a new row.
    ASSERT_EQ(model.fnRows().size(), 11);
    EXPECT_EQ(model.fnRows().at(0), QStringLiteral("NULL"));
    EXPECT_EQ(model.fnRows().at(1), QStringLiteral("f1"));
    EXPECT_EQ(model.fnRows().at(10), QStringLiteral("F2"));
    model.fnSetRowText(2, QStringLiteral("NoSuchPou"));
    // Write-back resolves "f1" to F1 regardless of case; an unknown name becomes a null entry.
    model.fnWriteBack();
    ASSERT_EQ(table->fnGetEntries().fnGetCount(), 11);
    EXPECT_EQ(table->fnGetEntries().fnGetAt(1), f1);
    EXPECT_EQ(table->fnGetEntries().fnGetAt(2), nullptr);
    EXPECT_EQ(table->fnGetEntries().fnGetAt(10), f2);

    // Deleting rows shifts the rest up and refills the end with "NULL", keeping 11 rows: F2 moves
    // from row 10 to row 8.
    model.fnDeleteRows({0, 1});
    EXPECT_EQ(model.fnRows().size(), 11);
    EXPECT_EQ(model.fnRows().at(8), QStringLiteral("F2"));
    EXPECT_EQ(model.fnRows().mid(9), QStringList(2, QStringLiteral("NULL")));
    std::vector<int> all(11);
    std::iota(all.begin(), all.end(), 0);
    model.fnDeleteRows(all);
    EXPECT_EQ(model.fnRows(), QStringList(11, QStringLiteral("NULL")));

    model.fnSetRowText(0, QStringLiteral("F2"));
    // Resizing writes through to the table at once, keeping the first rows.
    model.fnApplySize(3);
    EXPECT_EQ(model.fnRows(), (QStringList{"F2", "NULL", "NULL"}));
    EXPECT_EQ(table->fnGetEntries().fnGetCount(), 3);
    // Cancel restores the entries from when the dialog opened.
    model.fnRestore();
    EXPECT_EQ(table->fnGetEntries().fnGetCount(), 10);
    EXPECT_EQ(table->fnGetEntries().fnGetAt(0), nullptr);
    model.fnApplySize(-1);
    EXPECT_TRUE(model.fnRows().isEmpty());
}

TEST_F(PouFiles, PrSettingsDeriveTheirTextsAndCreateTheTable) {
    // A count of 3 gives the range text from [1] to [3]; an empty name gives no text.
    EXPECT_EQ(funtable::fnParaRowText(QStringLiteral("pr"), 3), QStringLiteral("pr[1]~pr[3]"));
    EXPECT_EQ(funtable::fnParaRowText(QString(), 3), QString());
    EXPECT_EQ(CFunPrSettingModel::stFnObjText(QStringLiteral("pr")), QStringLiteral("pr_obj"));
    EXPECT_EQ(CFunPrSettingModel::stFnIdxText(QStringLiteral("pr")), QStringLiteral("pr_idx"));
    EXPECT_EQ(CFunPrSettingModel::stFnPrText(QStringLiteral("pr")), QStringLiteral("pr_pr"));
    EXPECT_EQ(CFunPrSettingModel::stFnFunTableText(QStringLiteral("pr")), QStringLiteral("pr_tbl"));

    int focus = 0;
    ASSERT_NE(funtable::fnCreateTable(*m_pDev, QStringLiteral("pr_tbl"), QStringLiteral("4"), focus),
              nullptr);
    // With sizes 6 and 4, the model offers 5 PR rows and 3 parameters.
    CFunPrSettingModel model(*m_pDev, QString(), QString(), 6, 4, false);
    EXPECT_EQ(model.fnPrCount(), 5);
    EXPECT_EQ(model.fnParaCount(), 3);
    EXPECT_EQ(model.fnFunTableNames(), QStringList{"pr_tbl"});
    CFunPrSettingModel::E_FIELD f = CFunPrSettingModel::FIELD_NONE;
    struct Case {
        QString table, name, para, pr;
        CFunPrSettingModel::E_FIELD field;
    };
    // Each case breaks one field and expects the focus on it: a blank table, a blank name, a
    // non-number, a PR count of 0.
    const Case cases[] = {
        {" ", "pr", "3", "5", CFunPrSettingModel::FIELD_FUN_TABLE},
        {"pr_tbl", " ", "3", "5", CFunPrSettingModel::FIELD_NAME},
        {"pr_tbl", "pr", "x", "5", CFunPrSettingModel::FIELD_PARA},
        {"pr_tbl", "pr", "3", "0", CFunPrSettingModel::FIELD_PR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.fnApply(c.table, c.name, c.para, c.pr, f), nullptr);
        EXPECT_EQ(f, c.field);
    }
    // Inputs are trimmed. A parameter count of 3 gives a second size of 4, and the table's index
    // variable is created.
    CPrTable* pr = model.fnApply(QStringLiteral(" pr_tbl "), QStringLiteral(" pr "), QStringLiteral("3"),
                                 QStringLiteral("5"), f);
    ASSERT_NE(pr, nullptr);
    EXPECT_EQ(pr->fnGetName(), QStringLiteral("pr"));
    EXPECT_EQ(pr->fnGetFunTableName(), QStringLiteral("pr_tbl"));
    EXPECT_EQ(pr->fnGetSize1(), 6);
    EXPECT_EQ(pr->fnGetSize2(), 4);
    ASSERT_NE(m_pDev->fnGetGlobalVarTable()->fnFindVar(QStringLiteral("pr_idx")), nullptr);
    // Opened again by its node: the name stays whatever is typed.
    CFunPrSettingModel locked(*m_pDev, QStringLiteral("pr_tbl"), QStringLiteral("pr"), 6, 4, true);
    ASSERT_EQ(locked.fnApply(QStringLiteral("pr_tbl"), QStringLiteral("other"), QStringLiteral("2"),
                             QStringLiteral("5"), f),
              pr);
    EXPECT_EQ(pr->fnGetSize2(), 3);
    EXPECT_EQ(m_pDev->fnGetFunTableMgr().fnFindPrTable(QStringLiteral("other")), nullptr);
}

// --- the device's tree commands -------------------------------------------------------------------

// The station nodes follow the registry's last scan: a failed scan says so, a slave shows its
// number, and only the slots in use get a node (the ones without a device found show "Offline").
TEST_F(PouFiles, StationNodesFollowTheLastScan) {
    CProjectTreeModel model;
    model.fnRebuildTree(m_pProject.get());
    CTreeTableCommands cmd(model);
    CTWXNET_MGR& net = CTWXNET_MGR::stFnGetInstance();
    ASSERT_NE(model.m_hSlaveRoot, nullptr);

    // An incomplete scan shows the failure text and no stations.
    net.m_bScanComplete = false;
    cmd.fnFillStations();
    EXPECT_EQ(model.m_hSlaveRoot->caption, QStringLiteral("S239"));
    EXPECT_TRUE(model.m_hSlaveRoot->children.empty());

    net.m_bScanComplete = true;
    net.m_bNetRunning = true;
    // Slot 0 is configured and found, slot 2 only configured, slot 1 unused. That gives two nodes,
    // and the slot-2 node carries "(Offline)" and the other image. Ext value 3 gives the slave
    // caption with 3.
    net.fnGetSlot(0).m_strConfigured = QStringLiteral("VRKA");
    net.fnGetSlot(0).m_strFound = QStringLiteral("VRKA");
    net.fnGetSlot(2).m_strConfigured = QStringLiteral("VRKA");
    m_pDev->fnSetExtPtr(3);
    cmd.fnFillStations();
    EXPECT_EQ(model.m_hSlaveRoot->caption, QStringLiteral("S238 3"));
    ASSERT_EQ(model.m_hSlaveRoot->children.size(), 2u);
    EXPECT_EQ(model.m_hSlaveRoot->children[0]->caption, net.fnGetSlotText(0));
    EXPECT_EQ(model.m_hSlaveRoot->children[1]->caption, net.fnGetSlotText(2));
    EXPECT_EQ(model.m_hSlaveRoot->children[0]->caption, QStringLiteral("[1]VRKA"));
    EXPECT_EQ(model.m_hSlaveRoot->children[0]->image, 25);
    EXPECT_EQ(model.m_hSlaveRoot->children[1]->caption, QStringLiteral("[3]VRKA(Offline)"));
    EXPECT_EQ(model.m_hSlaveRoot->children[1]->image, 27);

    // A cancelled scan says so and shows none of the stations, not even those it had read.
    net.m_bScanComplete = false;
    net.m_bScanCancelled = true;
    cmd.fnFillStations();
    EXPECT_EQ(model.m_hSlaveRoot->caption, QStringLiteral("S34090"));
    EXPECT_TRUE(model.m_hSlaveRoot->children.empty());
    net.m_bScanComplete = true;
    net.m_bScanCancelled = false;

    // With ext value 0 the root shows the master text; with the network not running, no slot gets
    // a node.
    m_pDev->fnSetExtPtr(0);
    net.m_bNetRunning = false;
    cmd.fnFillStations();
    EXPECT_EQ(model.m_hSlaveRoot->caption, QStringLiteral("S458"));
    EXPECT_TRUE(model.m_hSlaveRoot->children.empty());
}

// The variable table entries of the tree transferred nothing and only marked the project: they
// are left out of the menu.
TEST_F(PouFiles, TheTreeOffersNoVariableEntriesThatTransferNothing) {
    CProjectTreeModel model;
    model.fnRebuildTree(m_pProject.get());
    CProjectTreeCommands cmd(model);
    // The device variable node gets an empty context menu, and building it leaves the project
    // unmodified.
    const CProjectTreeModel::stNode* var = model.fnFindKind(DEV_VAR);
    ASSERT_NE(var, nullptr);
    EXPECT_TRUE(cmd.fnContextMenu(var).empty());
    EXPECT_FALSE(m_pProject->fnIsModified());
}

// Deleting a function table asks first; its variable goes with it.
TEST_F(PouFiles, DeletingAFunctionTableAsksFirst) {
    int focus = 0;
    CFunTable* table = funtable::fnCreateTable(*m_pDev, QStringLiteral("Tbl"), QStringLiteral("4"), focus);
    ASSERT_NE(table, nullptr);
    table->fnUpdateGlobalVar();
    ASSERT_NE(m_pDev->fnGetGlobalVarTable()->fnFindVar(QStringLiteral("Tbl")), nullptr);
    CProjectTreeModel model;
    model.fnRebuildTree(m_pProject.get());
    CTreeTableCommands cmd(model);
    ASSERT_FALSE(model.m_hFunTable->children.empty());
    // The first question is answered no (table kept), the second yes (table and its variable gone,
    // folder empty).
    m_ui.m_answers = {false, true};
    EXPECT_FALSE(cmd.fnDeleteFunTable(model.m_hFunTable->children.front().get()));
    EXPECT_NE(m_pDev->fnGetFunTableMgr().fnFindFunTable(QStringLiteral("Tbl")), nullptr);
    EXPECT_TRUE(cmd.fnDeleteFunTable(model.m_hFunTable->children.front().get()));
    EXPECT_EQ(m_ui.m_shown, (QStringList{"Ok to delete the item?", "Ok to delete the item?"}));
    EXPECT_EQ(m_pDev->fnGetFunTableMgr().fnFindFunTable(QStringLiteral("Tbl")), nullptr);
    EXPECT_EQ(m_pDev->fnGetGlobalVarTable()->fnFindVar(QStringLiteral("Tbl")), nullptr);
    EXPECT_TRUE(model.m_hFunTable->children.empty());
}

// The library folder node lists the textual POUs of the list files one folder down.
TEST_F(PouFiles, TheLibraryFolderNodeListsTheTextualPousOfItsFolders) {
    QTemporaryDir root;
    // Sets up a "Motion" folder holding a list file and a single-POU file, plus a loose text file
    // at the top.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Motion")));
    ASSERT_EQ(poufile::fnExportPouList(root.filePath(QStringLiteral("Motion/a.mlb")), {m_pMain, m_pLad},
                                       QString(), QString()),
              CR_OK);
    ASSERT_EQ(poufile::fnExportPou(root.filePath(QStringLiteral("Motion/one.pou")), *m_pMain), CR_OK);
    fnWriteAll(root.filePath(QStringLiteral("loose.txt")), "text");
    CProfile().setValue(QStringLiteral("LIB/APIs"), root.path());
    CProjectTreeModel model;
    model.fnRebuildTree(m_pProject.get());
    CTreeTableCommands cmd(model);
    CProjectTreeModel::stNode* lib = cmd.fnAddLibraryNode(model.m_hDevice);
    ASSERT_EQ(model.m_hApis, lib);
    // Both the folder and the loose file get nodes, in name order. Under Motion only the list's
    // textual program appears, and its folder field holds the list file's path.
    ASSERT_EQ(lib->children.size(), 2u);
    EXPECT_EQ(lib->children[0]->caption, QStringLiteral("Motion"));
    EXPECT_EQ(lib->children[1]->caption, QStringLiteral("loose.txt"));
    ASSERT_EQ(lib->children[0]->children.size(), 1u);
    const CProjectTreeModel::stNode* api = lib->children[0]->children[0].get();
    EXPECT_EQ(api->info.kind, API_ITEM);
    EXPECT_EQ(api->caption, QStringLiteral("Main"));
    EXPECT_EQ(api->info.folder, root.filePath(QStringLiteral("Motion/a.mlb")));
    // The profile key is removed so later tests see no library folder.
    CProfile().remove(QStringLiteral("LIB/APIs"));
}
