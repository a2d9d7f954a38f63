/*
 * Tests COutputList, the output pane's line model, through fakes that record every jump request.
 * Lines are added, and each can be linked to a POU and a line. A jump resolves a link to a POU
 * either directly or, when the link has no POU, through the jump host's code-line map and the two
 * work POUs. Opening a POU goes through the global editor host, which the fixture installs, so
 * frames and password prompts can be counted. Super-user mode is cleared before and after each
 * test because it changes both which lines are kept and how the map is searched.
 */
#include "app/core/OutputList.h"

#include "pou/PouBase.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Every method does nothing; the fake only lets a POU count as opened, so that fnGetFrame returns
// non-null.
class FakeFrame : public IPouFrame {
public:
    void fnActivate() override {}
    void fnSetTitle(const QString&) override {}
    void fnSetText(const QString&) override {}
    QStringList fnGetLines() override { return {}; }
    void fnShowMarks(const std::vector<_MarkLineInfo>&) override {}
    void fnDetachAndClose() override {}
};

// Opens frames for POUs and answers the password prompt with a fixed text.
class FakeEditorHost : public IPouEditorHost {
public:
    // Each call makes a new frame owned by the vector. The editor member is declared before the
    // list and the work POUs, so it is destroyed after them and its frames outlive the POUs that
    // point to them.
    IPouFrame* fnCreatePouFrame(CPOU_BASE*, int) override {
        frames.push_back(std::make_unique<FakeFrame>());
        return frames.back().get();
    }
    // The prompt is counted before the check, so refused answers count too; the result is whatever
    // the POU's own password check gives for the set answer.
    bool fnAskPouPassword(CPOU_BASE* pPou) override {
        ++prompts;
        return pPou->fnCheckPassword(answer);
    }
    QString answer;
    int prompts = 0;
    std::vector<std::unique_ptr<FakeFrame>> frames;
};

// One fnGotoPouLine request as the list made it.
struct stJump {
    CPOU_BASE* pPou;
    int nLine;
    bool bFocus;
};

class FakeJumpHost : public IOutputJumpHost {
public:
    // The default count is matched by the 20480 case in GeneratedProgramLinesWalkTheCodeLineMap.
    int fnGetCodeLineCount() override { return count; }
    void fnGetCodeLine(int line, CPOU_BASE*& pPou, int& pouLine) override {
        ++mapReads;
        auto it = map.find(line);
        pPou = it == map.end() ? nullptr : it->second.first;
        pouLine = it == map.end() ? 0 : it->second.second;
    }
    // A true argument selects programWork; false selects secondWork. Either can be set to nullptr
    // by a test.
    CPOU_BASE* fnGetWorkPou(bool bProgram) override { return bProgram ? programWork : secondWork; }
    // With bAlsoSecondFlag set, either flag allows entry; without it, only edit mode does, which
    // is the rule the table in ApiItemsNeedTheirLibraryInEditMode checks.
    bool fnMayEnterApiItem(CPOU_BASE*, bool bAlsoSecondFlag) override {
        return bAlsoSecondFlag ? libEditMode || libSecondFlag : libEditMode;
    }
    // Every request succeeds, so a false result from the list comes from its own checks before it
    // calls the host.
    bool fnGotoPouLine(CPOU_BASE* pPou, int line, bool bFocus) override {
        jumps.push_back({pPou, line, bFocus});
        return true;
    }

    int count = 20480;
    std::map<int, std::pair<CPOU_BASE*, int>> map;
    int mapReads = 0;
    CPOU_BASE* programWork = nullptr;
    CPOU_BASE* secondWork = nullptr;
    bool libEditMode = false;
    bool libSecondFlag = false;
    std::vector<stJump> jumps;
};

// An assembler-side POU that is not a project POU.
class FakeAsmPou : public IZqMPPou {
public:
    // The kind is the only thing a test chooses; the name, language and empty lines and variables
    // are fixed.
    explicit FakeAsmPou(int kind) : m_nKind(kind) {}
    QString fnZqmpName() const override { return QStringLiteral("P"); }
    int fnZqmpKind() const override { return m_nKind; }
    int fnZqmpLanguage() const override { return kLangTextual; }
    QStringList fnZqmpLines() const override { return {}; }
    QList<stZqMPVar> fnZqmpLocalVars() const override { return {}; }
    IZqMPSymbols* fnZqmpSymbols() const override { return nullptr; }
    int m_nKind;
};

class OutputListTest : public ::testing::Test {
protected:
    // The editor host is global to CPOU_BASE, so it is installed before any POU is opened, and
    // TearDown removes it so no later test reaches this fixture's editor.
    void SetUp() override {
        fnSetSuperUserMode(false);
        CPOU_BASE::stFnSetEditorHost(&editor);
        list.fnSetJumpHost(&host);
        host.programWork = &programWork;
        host.secondWork = &secondWork;
    }
    void TearDown() override {
        fnSetSuperUserMode(false);
        CPOU_BASE::stFnSetEditorHost(nullptr);
    }
    // Builds a standalone MSM POU with no parent or owner; it is a program unless another kind is
    // given.
    static std::unique_ptr<CPOU_BASE> fnPou(const QString& name, int kind = CPOU_BASE::KIND_PROGRAM) {
        return std::make_unique<CPOU_BASE>(nullptr, kind, name, nullptr, CPOU_BASE::LANG_MSM,
                                           CPOU_BASE::LANG_MSM, false, nullptr);
    }
    // Each call adds one row, so rows are numbered in the order of the calls.
    void fnAddLinked(CPOU_BASE* pPou, int line) {
        list.fnAddLine(QStringLiteral("line"), false);
        list.fnLinkLastLine(pPou, line);
    }

    FakeEditorHost editor;
    FakeJumpHost host;
    COutputList list;
    // Both work POUs are debug-kind MSM POUs. A jump that falls back to one of them is told apart
    // by its address, not by its name.
    CPOU_BASE programWork{nullptr,
                          CPOU_BASE::KIND_DEBUG,
                          QStringLiteral("DebugPou"),
                          nullptr,
                          CPOU_BASE::LANG_MSM,
                          CPOU_BASE::LANG_MSM,
                          false,
                          nullptr};
    CPOU_BASE secondWork{nullptr,
                         CPOU_BASE::KIND_DEBUG,
                         QStringLiteral("DebugPou"),
                         nullptr,
                         CPOU_BASE::LANG_MSM,
                         CPOU_BASE::LANG_MSM,
                         false,
                         nullptr};
};

} // namespace

TEST_F(OutputListTest, LinesLinksAndClear) {
    // The spy shows that every fnAddLine, the empty one included, adds one row.
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    list.fnAddLine(QStringLiteral("Compiling...Main"), false);
    list.fnAddLine(QString(), false);
    list.fnAddLine(QStringLiteral("編譯失敗"), false);
    EXPECT_EQ(inserted.count(), 3);
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.data(list.index(2)).toString(), QStringLiteral("編譯失敗"));
    EXPECT_FALSE(list.data(list.index(2), COutputList::LinkedRole).toBool());

    auto pou = fnPou(QStringLiteral("Main"));
    list.fnLinkLastLine(pou.get(), 7);
    ASSERT_NE(list.fnGetItem(2), nullptr);
    EXPECT_EQ(list.fnGetItem(2)->pPou, pou.get());
    EXPECT_EQ(list.fnGetItem(2)->nLine, 7);
    EXPECT_TRUE(list.data(list.index(2), COutputList::LinkedRole).toBool());
    // Row 0 was never linked, so it has no item.
    EXPECT_EQ(list.fnGetItem(0), nullptr);

    // Copy skips empty lines and ends each line with CR LF.
    EXPECT_EQ(list.fnCopyText(), QStringLiteral("Compiling...Main\r\n編譯失敗\r\n"));

    // The context menu's Clear empties the lines only; fnClear drops the links too.
    list.fnClearLines();
    // fnClearLines leaves the links in place but removes every row, and the copy then gives an
    // empty string.
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.fnCopyText(), QString());
    list.fnAddLine(QStringLiteral("x"), false);
    list.fnClear();
    EXPECT_EQ(list.rowCount(), 0);
    // After fnClear nothing is linked, so there is no first error to go to.
    EXPECT_FALSE(list.fnGotoFirstError());

    // A link without any line is kept nowhere visible and harms nothing.
    list.fnLinkLastLine(pou.get(), 1);
    EXPECT_EQ(list.rowCount(), 0);
}

// fnForgetPou runs before the POU is destroyed; its two rows stay visible, but only the row linked
// to Kept still resolves.
TEST_F(OutputListTest, DeletedPouLosesItsLinks) {
    auto gone = fnPou(QStringLiteral("Gone"));
    auto kept = fnPou(QStringLiteral("Kept"));
    fnAddLinked(gone.get(), 1);
    fnAddLinked(kept.get(), 2);
    fnAddLinked(gone.get(), 3);
    list.fnForgetPou(gone.get());
    gone.reset();
    EXPECT_EQ(list.fnGetItem(0), nullptr);
    EXPECT_EQ(list.fnGetItem(2), nullptr);
    EXPECT_EQ(list.rowCount(), 3);
    // The first error is now the line of the POU that is still there.
    EXPECT_TRUE(list.fnGotoFirstError());
    ASSERT_EQ(host.jumps.size(), 1u);
    EXPECT_EQ(host.jumps[0].pPou, kept.get());
    // Row 0's link went with the forgotten POU.
    EXPECT_FALSE(list.fnGotoLine(0));
}

// The POU is destroyed while the list still holds its link; neither kind of jump may reach it.
TEST_F(OutputListTest, APouDeletedWithoutBeingForgottenIsNeverReached) {
    auto gone = fnPou(QStringLiteral("Gone"));
    fnAddLinked(gone.get(), 4);
    gone.reset();
    EXPECT_FALSE(list.fnGotoLine(0));
    EXPECT_FALSE(list.fnGotoFirstError());
    EXPECT_TRUE(host.jumps.empty());
}

TEST_F(OutputListTest, SuperUserOnlyLinesAreDroppedUnlessTheModeIsOn) {
    // A true second argument marks the line as super-user only. It is dropped at the moment it is
    // added unless the mode is on, and switching the mode later neither restores it nor removes
    // lines already kept.
    list.fnAddLine(QStringLiteral("0x00000000 : 0x1234"), true);
    EXPECT_EQ(list.rowCount(), 0);
    fnSetSuperUserMode(true);
    list.fnAddLine(QStringLiteral("0x00000000 : 0x1234"), true);
    list.fnAddLine(QStringLiteral("Compile OK , No Errors Found !"), false);
    EXPECT_EQ(list.rowCount(), 2);
    fnSetSuperUserMode(false);
    list.fnAddLine(QStringLiteral(" FCS : 0x0001  0x0002"), true);
    EXPECT_EQ(list.rowCount(), 2);
}

TEST_F(OutputListTest, AssemblerLinksAndTheWorkPou) {
    // Through the assembler's interface: the generated program (kind 13) and POUs that are not
    // project POUs link to the generated program; project POUs of kind 13 do so too.
    IZqMPOutput& out = list;
    // Each of the three links below, however it was made, is stored with no POU and its own line
    // (12, 13, 14), so a jump goes through the code-line map.
    FakeAsmPou program(IZqMPPou::kKindDeviceProgram);
    out.fnAddLine(QStringLiteral("a"), false);
    out.fnSetLastLineLink(&program, 12);
    out.fnAddLine(QStringLiteral("b"), false);
    out.fnSetLastLineLink(nullptr, 13);
    fnAddLinked(&programWork, 14);
    for (int row = 0; row < 3; ++row) {
        ASSERT_NE(list.fnGetItem(row), nullptr) << row;
        EXPECT_EQ(list.fnGetItem(row)->pPou, nullptr) << row;
        EXPECT_EQ(list.fnGetItem(row)->nLine, 12 + row) << row;
    }

    QSignalSpy shown(&list, &COutputList::showPaneRequested);
    // One call gives exactly one showPaneRequested signal.
    out.fnShowOutputPane();
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(OutputListTest, DirectLinkOpensThePouAtItsLine) {
    auto pou = fnPou(QStringLiteral("Main"));
    list.fnAddLine(QStringLiteral("no link"), false);
    fnAddLinked(pou.get(), 4);
    // Row 0 has no link and row 5 does not exist, so both give false without asking the host.
    EXPECT_FALSE(list.fnGotoLine(0));
    EXPECT_FALSE(list.fnGotoLine(5));
    EXPECT_TRUE(list.fnGotoLine(1));
    ASSERT_EQ(host.jumps.size(), 1u);
    EXPECT_EQ(host.jumps[0].pPou, pou.get());
    EXPECT_EQ(host.jumps[0].nLine, 4);
    EXPECT_TRUE(host.jumps[0].bFocus);
    // The direct jump opened the POU through the editor host, which created a FakeFrame.
    EXPECT_NE(pou->fnGetFrame(), nullptr);

    // The first error is the first linked line; the view does not take the focus.
    EXPECT_TRUE(list.fnGotoFirstError());
    ASSERT_EQ(host.jumps.size(), 2u);
    EXPECT_EQ(host.jumps[1].nLine, 4);
    EXPECT_FALSE(host.jumps[1].bFocus);

    // Without a jump host nothing happens.
    list.fnSetJumpHost(nullptr);
    // Once the jump host is removed, even the row that jumped before gives false.
    EXPECT_FALSE(list.fnGotoLine(1));
}

// A wrong answer stops the jump before any frame or host call, and each kind of jump asks again:
// one prompt for the selected line, a second for the first error. With the right answer the third
// prompt opens it; after that, an existing frame is reused without a prompt.
TEST_F(OutputListTest, ProtectedPouAsksForItsPasswordWhenLinkedDirectly) {
    auto pou = fnPou(QStringLiteral("Secret"));
    pou->fnSetPassword(QStringLiteral("pw"));
    fnAddLinked(pou.get(), 2);
    editor.answer = QStringLiteral("wrong");
    EXPECT_FALSE(list.fnGotoLine(0));
    EXPECT_EQ(editor.prompts, 1);
    EXPECT_EQ(pou->fnGetFrame(), nullptr);
    EXPECT_TRUE(host.jumps.empty());
    EXPECT_FALSE(list.fnGotoFirstError());
    EXPECT_EQ(editor.prompts, 2);

    editor.answer = QStringLiteral("pw");
    EXPECT_TRUE(list.fnGotoLine(0));
    EXPECT_EQ(editor.prompts, 3);
    ASSERT_EQ(host.jumps.size(), 1u);
    EXPECT_EQ(host.jumps[0].nLine, 2);
    // Once open, the frame is only activated again.
    EXPECT_TRUE(list.fnGotoLine(0));
    EXPECT_EQ(editor.prompts, 3);
}

TEST_F(OutputListTest, ApiItemsNeedTheirLibraryInEditMode) {
    // An API-kind POU is let through only when the jump host allows it; the two flags are varied
    // independently.
    auto api = fnPou(QStringLiteral("Api"), CPOU_BASE::KIND_API);
    fnAddLinked(api.get(), 3);
    struct stCase {
        bool bEditMode, bSecondFlag;
        bool bSelJumps, bFirstErrorJumps;
    };
    // The selected line needs edit mode; the first-error jump also takes the second flag.
    const stCase cases[] = {
        {false, false, false, false},
        {true, false, true, true},
        {false, true, false, true},
        {true, true, true, true},
    };
    for (const stCase& c : cases) {
        host.libEditMode = c.bEditMode;
        host.libSecondFlag = c.bSecondFlag;
        EXPECT_EQ(list.fnGotoLine(0), c.bSelJumps) << c.bEditMode << c.bSecondFlag;
        EXPECT_EQ(list.fnGotoFirstError(), c.bFirstErrorJumps) << c.bEditMode << c.bSecondFlag;
    }

    // The same rule holds for a POU found through the code-line map.
    host.map[10] = {api.get(), 1};
    list.fnClear();
    fnAddLinked(nullptr, 12);
    host.libEditMode = false;
    host.libSecondFlag = true;
    host.jumps.clear();
    EXPECT_FALSE(list.fnGotoLine(0));
    EXPECT_TRUE(list.fnGotoFirstError());
    ASSERT_EQ(host.jumps.size(), 1u);
    EXPECT_EQ(host.jumps[0].pPou, api.get());
    EXPECT_EQ(host.jumps[0].nLine, 1);
}

TEST_F(OutputListTest, GeneratedProgramLinesWalkTheCodeLineMap) {
    auto a = fnPou(QStringLiteral("A"));
    auto b = fnPou(QStringLiteral("B"));
    host.map[5] = {a.get(), 0};
    host.map[9] = {b.get(), 3};
    struct stCase {
        int line;
        CPOU_BASE* pExpected;
        int expectedLine;
    };
    // The nearest mapped line at or above the line names the POU; nothing mapped ends in the
    // second work POU at the program line itself; a line outside the map has no entry.
    const stCase cases[] = {
        {9, b.get(), 3},
        {15, b.get(), 3},
        {8, a.get(), 0},
        {5, a.get(), 0},
        {4, &secondWork, 4},
        {0, &secondWork, 0},
        {20480, &secondWork, 20480},
        {-1, &secondWork, -1},
    };
    for (const stCase& c : cases) {
        list.fnClear();
        host.jumps.clear();
        fnAddLinked(nullptr, c.line);
        EXPECT_TRUE(list.fnGotoLine(0)) << c.line;
        ASSERT_EQ(host.jumps.size(), 1u) << c.line;
        EXPECT_EQ(host.jumps[0].pPou, c.pExpected) << c.line;
        EXPECT_EQ(host.jumps[0].nLine, c.expectedLine) << c.line;
    }
}

TEST_F(OutputListTest, SuperUserTriesOnlyTheLinesOwnEntry) {
    auto a = fnPou(QStringLiteral("A"));
    host.map[5] = {a.get(), 2};
    fnSetSuperUserMode(true);
    fnAddLinked(nullptr, 8);
    EXPECT_TRUE(list.fnGotoLine(0));
    EXPECT_EQ(host.mapReads, 1);
    ASSERT_EQ(host.jumps.size(), 1u);
    EXPECT_EQ(host.jumps[0].pPou, &programWork);
    EXPECT_EQ(host.jumps[0].nLine, 8);

    list.fnClear();
    host.jumps.clear();
    // A line that is itself mapped still resolves to its POU in this mode.
    fnAddLinked(nullptr, 5);
    EXPECT_TRUE(list.fnGotoLine(0));
    ASSERT_EQ(host.jumps.size(), 1u);
    EXPECT_EQ(host.jumps[0].pPou, a.get());
    EXPECT_EQ(host.jumps[0].nLine, 2);
}

// Even with the correct answer ready, a protected POU reached through the map is neither prompted
// for nor opened.
TEST_F(OutputListTest, MappedProtectedPouIsNeverOpened) {
    auto secret = fnPou(QStringLiteral("Secret"));
    secret->fnSetPassword(QStringLiteral("pw"));
    editor.answer = QStringLiteral("pw");
    host.map[3] = {secret.get(), 1};
    fnAddLinked(nullptr, 6);
    EXPECT_FALSE(list.fnGotoLine(0));
    EXPECT_FALSE(list.fnGotoFirstError());
    EXPECT_EQ(editor.prompts, 0);
    EXPECT_EQ(secret->fnGetFrame(), nullptr);
    EXPECT_TRUE(host.jumps.empty());

    // No work POU (no current device): nothing to open.
    host.map.clear();
    host.secondWork = nullptr;
    EXPECT_FALSE(list.fnGotoLine(0));
}
