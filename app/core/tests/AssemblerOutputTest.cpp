#include "app/core/OutputList.h"

#include "assembler/ZqMP.h"
#include "pou/PouBase.h"

#include <gtest/gtest.h>

namespace {

// A project POU as the assembler sees it.
class CAsmProjectPou : public CPOU_BASE {
public:
    // Only the name and kind vary; every other base argument is fixed.
    CAsmProjectPou(const QString& name, int kind)
        : CPOU_BASE(nullptr, kind, name, nullptr, LANG_MSM, LANG_MSM, false, nullptr) {}
};

// Records the target of the last jump; nLine -1 means no jump has arrived. Every other member
// returns an empty result.
class FirstErrorHost : public IOutputJumpHost {
public:
    int fnGetCodeLineCount() override { return 0; }
    void fnGetCodeLine(int, CPOU_BASE*& pPou, int&) override { pPou = nullptr; }
    CPOU_BASE* fnGetWorkPou(bool) override { return nullptr; }
    bool fnMayEnterApiItem(CPOU_BASE*, bool) override { return false; }
    bool fnGotoPouLine(CPOU_BASE* p, int line, bool) override {
        pPou = p;
        nLine = line;
        return true;
    }
    CPOU_BASE* pPou = nullptr;
    int nLine = -1;
};

class FrameHost : public IPouEditorHost, public IPouFrame {
public:
    // Every frame request gets this object back, and prompts for a password always pass.
    IPouFrame* fnCreatePouFrame(CPOU_BASE*, int) override { return this; }
    bool fnAskPouPassword(CPOU_BASE*) override { return true; }
    void fnActivate() override {}
    void fnSetTitle(const QString&) override {}
    void fnSetText(const QString&) override {}
    QStringList fnGetLines() override { return {}; }
    void fnShowMarks(const std::vector<_MarkLineInfo>&) override {}
    void fnDetachAndClose() override {}
};

} // namespace

TEST(AssemblerOutput, CompileLinesArriveLinkedAndTheFirstErrorJumps) {
    COutputList list;
    // The previous output is kept so it can be restored at the end.
    IZqMPOutput* prev = fnSetZqMPOutput(&list);
    FrameHost frames;
    CPOU_BASE::stFnSetEditorHost(&frames);
    FirstErrorHost host;
    list.fnSetJumpHost(&host);

    CZqMP assembler;
    // ASSERT stops the test when the database fails to load, because the compile would mean
    // nothing without it.
    ASSERT_TRUE(assembler.fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
    CAsmProjectPou pou(QStringLiteral("Main"), CPOU_BASE::KIND_PROGRAM);
    pou.fnSetMsmText({QStringLiteral("; start"), QStringLiteral(" NOSUCH")});
    EXPECT_FALSE(assembler.fnCompile(&pou));
    ASSERT_GT(list.rowCount(), 1);
    EXPECT_EQ(list.fnGetLine(0), QStringLiteral("Compiling...Main"));
    int linked = -1;
    // The loop stops at the first row with an item; rows without one leave linked at -1.
    for (int row = 0; row < list.rowCount() && linked < 0; ++row)
        linked = list.fnGetItem(row) ? row : -1;
    ASSERT_GE(linked, 0);
    EXPECT_EQ(list.fnGetItem(linked)->pPou, &pou);
    EXPECT_EQ(list.fnGetItem(linked)->nLine, 1);
    EXPECT_TRUE(list.fnGotoFirstError());
    EXPECT_EQ(host.pPou, &pou);
    EXPECT_EQ(host.nLine, 1);

    // Errors of the generated program link to the program line, not to its work POU.
    list.fnClear();
    CAsmProjectPou program(CPOU_BASE::stFnDebugPouName(), CPOU_BASE::KIND_DEBUG);
    program.fnSetMsmText({QStringLiteral(" NOSUCH")});
    EXPECT_FALSE(assembler.fnCompile(&program));
    bool found = false;
    for (int row = 0; row < list.rowCount(); ++row) {
        if (const COutputListItem* item = list.fnGetItem(row)) {
            EXPECT_EQ(item->pPou, nullptr);
            EXPECT_EQ(item->nLine, 0);
            found = true;
        }
    }
    EXPECT_TRUE(found);

    // Both hosts are reset before the local objects they point to go away.
    CPOU_BASE::stFnSetEditorHost(nullptr);
    fnSetZqMPOutput(prev);
}
