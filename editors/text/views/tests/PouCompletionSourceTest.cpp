/*
 * Checks the completion source against an instruction database loaded from a drive model's data
 * directory: the names it lists, its register names, and how an IL view fed with simulated typing
 * fills its list from it. SetUp resets the shared core context and then loads the database into
 * the CZqMP singleton. TearDown resets the context again, so the loaded state does not carry into
 * other tests.
 */
#include "assembler/ZqMP.h"
#include "editors/text/views/PouCompletionSource.h"
#include "editors/text/views/PouViewILModel.h"
#include "editors/text/views/tests/ViewTestSupport.h"
#include "foundation/CoreContext.h"

#include <gtest/gtest.h>

// The completion over the instruction databases of a real drive model.
class PouCompletionSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        // A failed load stops the test here, because every expectation below depends on the loaded
        // database.
        ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_Q7")));
    }
    void TearDown() override { fnResetCoreContext(); }
    CPOU_BASE pou{nullptr,
                  CPOU_BASE::KIND_PROGRAM,
                  QStringLiteral("Main"),
                  nullptr,
                  CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM,
                  false,
                  nullptr};
    CPouCompletionSource source{&pou};
};

TEST_F(PouCompletionSourceTest, InstructionsRegistersAndGroupsOfTheModel) {
    const QStringList names = source.fnInstructionNames();
    ASSERT_GT(names.size(), 20);
    EXPECT_TRUE(names.contains(QStringLiteral("P_LD")));
    EXPECT_TRUE(names.contains(QStringLiteral("LACCW")));
    EXPECT_TRUE(names.contains(QStringLiteral("CALL_API")));
    EXPECT_FALSE(names.contains(QStringLiteral("CALL_OBJ_FUN")));
    const QStringList regs = source.fnRegisterNames(false);
    EXPECT_TRUE(regs.contains(QStringLiteral("SP")));
    for (const QString& r : source.fnRegisterNames(true))
        EXPECT_TRUE(CZqMP::stFnGetInstance()->fnFindReg(r, true)) << r.toStdString();

    CColorEditModel editor;
    CIntelliListModel list;
    CRecordingHost host;
    CPouViewILModel view(editor, list, &pou, &source, &host);
    fnType(editor, QStringLiteral(" L"));
    ASSERT_TRUE(view.fnIsListVisible());
    // The alphabetically first instruction that starts with L.
    EXPECT_EQ(list.m_strChoice, "LACCB");
    fnType(editor, QStringLiteral("ACCW @"));
    EXPECT_GT(list.fnGetItemCount(), 0);
    // After the @, SP is not among the offered items, even though it is among the plain register
    // names.
    EXPECT_FALSE(fnItems(list).contains(QStringLiteral("@SP")));
}
