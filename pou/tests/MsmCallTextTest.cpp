/*
 * Checks the helpers that rewrite MSM program text. They qualify labels and operands with a POU
 * name, count the argument words of calls, expand library calls inside a stack frame, and map code
 * lines to POUs in a bounded table. fnExpandBlockCalls passes each CALL_API line to the expander
 * installed by fnSetCallApiExpander and splices in its output. It then wraps the block in STK_GET
 * and STK_FREE, stores the frame size on the POU and records line indices in the process-wide list
 * from fnGetInsertedLines. The fixture resets the core context around each test, and each
 * expanding test sets that list before it starts.
 */
#include "foundation/CoreContext.h"
#include "pou/MsmBuildText.h"
#include "pou/MsmCallText.h"
#include "pou/PouBase.h"
#include "foundation/tests/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

#include <memory>

namespace {

class MsmCallTextTest : public ::testing::Test {
protected:
    void SetUp() override { fnResetCoreContext(); }
    void TearDown() override { fnResetCoreContext(); }

    std::unique_ptr<CPOU_BASE> fnMakePou(const QString& name) {
        return std::make_unique<CPOU_BASE>(nullptr, CPOU_BASE::KIND_PROGRAM, name, nullptr,
                                           CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr);
    }
};

TEST_F(MsmCallTextTest, LabelsOfAPouAreQualified) {
    QStringList lines{QStringLiteral("LOOP: LD MV0.0"),   QStringLiteral(" JMP $LOOP"),
                      QStringLiteral(" JMP $Other:X"),    QStringLiteral("    LAUNCH $T1_BEGIN_,S1_T1"),
                      QStringLiteral("Main:DONE:"),       QStringLiteral(" ; comment $X"),
                      QStringLiteral(" JMP $END ; to: x")};
    // Labels that are defined, or named after $, get the prefix Main:, even inside a comment and
    // before a trailing comment. The already qualified names and the LAUNCH operand stay as they
    // are.
    fnQualifyLabels(lines, QStringLiteral("Main"));
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("Main:LOOP: LD MV0.0"), QStringLiteral(" JMP $Main:LOOP"),
                           QStringLiteral(" JMP $Other:X"), QStringLiteral("    LAUNCH $T1_BEGIN_,S1_T1"),
                           QStringLiteral("Main:DONE:"), QStringLiteral(" ; comment $Main:X"),
                           QStringLiteral(" JMP $Main:END ; to: x")}));
}

TEST_F(MsmCallTextTest, LocalsAreQualifiedInEveryForm) {
    QStringList lines{QStringLiteral(" MOVW Cnt,D0"), QStringLiteral(" INC @Cnt"),
                      QStringLiteral(" MOVW #Cnt,D1"), QStringLiteral(" CALL_API LIB:FN(Cnt, X,,Cnt) ; call"),
                      QStringLiteral(" MOVW Cnt2,D0")};
    // Only whole operands named Cnt change, whether bare, after @ or #, or inside a call's
    // argument list; Cnt2 stays as it is.
    fnQualifyOperands(lines, QStringLiteral("Cnt"), QStringLiteral("Main"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral(" MOVW Main:Cnt,D0"), QStringLiteral(" INC @Main:Cnt"),
                                  QStringLiteral(" MOVW #Main:Cnt,D1"),
                                  QStringLiteral(" CALL_API LIB:FN(Main:Cnt, X,,Main:Cnt) ; call"),
                                  QStringLiteral(" MOVW Cnt2,D0")}));
}

TEST_F(MsmCallTextTest, ArgumentWordsOfTheLargestCall) {
    EXPECT_EQ(fnMaxCallArgWords({QStringLiteral(" ARG_INW a"), QStringLiteral(" ARG_INF b"),
                                 QStringLiteral(" CALL $X"), QStringLiteral(" ARG_OUL c"),
                                 QStringLiteral(" LD MV0.0")}),
              6);
    // The arguments of a call that has its own frame do not count.
    EXPECT_EQ(fnMaxCallArgWords({QStringLiteral(" ARG_INW a"), QStringLiteral(" LD MV0.0"),
                                 QStringLiteral(" STK_GET 20"), QStringLiteral(" ARG_INF x"),
                                 QStringLiteral(" ARG_INF y"), QStringLiteral(" STK_FREE 20"),
                                 QStringLiteral(" ARG_INL z")}),
              2);
    // The arguments between STK_GET and STK_FREE are left out, and an empty list gives 0.
    EXPECT_EQ(fnMaxCallArgWords({}), 0);
}

TEST_F(MsmCallTextTest, OneCallGetsItsFrameAndItsLinesAreMarkedInserted) {
    // The expander installed here checks that it gets call number 0, the line without its trailing
    // comment, and the POU name as the prefix.
    fnSetCallApiExpander(
        [](int nCall, const QString& line, QStringList& out, const QString& prefix, int& words, CPOU_BASE*) {
            EXPECT_EQ(nCall, 0);
            EXPECT_EQ(line, QStringLiteral(" CALL_API LIB:FN(A,B)"));
            EXPECT_EQ(prefix, QStringLiteral("Main"));
            out = {QStringLiteral(" P_MACRO $Main:API:FN_0_,ALWS"), QStringLiteral(" ARG_INL A"),
                   QStringLiteral(" ARG_INL B"), QStringLiteral(" CALL $API:LIB:FN"),
                   QStringLiteral("Main:API:FN_0_:")};
            words = 2;
            return true;
        });
    auto pou = fnMakePou(QStringLiteral("Main"));
    QStringList lines{QStringLiteral(" LD MV0.0"), QStringLiteral(" CALL_API LIB:FN(A,B) ; c"),
                      QStringLiteral(" OUT MV0.1")};
    // Empties the shared list, so only the indices from this expansion appear.
    fnGetInsertedLines().clear();
    fnExpandBlockCalls(lines, pou.get(), -1);
    // 4 argument words (two ARG_INL) + 17 + the 2 the call reported.
    EXPECT_EQ(lines, (QStringList{QStringLiteral(" STK_GET 23"), QStringLiteral(" LD MV0.0"),
                                  QStringLiteral(" P_MACRO $Main:API:FN_0_,ALWS"),
                                  QStringLiteral(" ARG_INL A"), QStringLiteral(" ARG_INL B"),
                                  QStringLiteral(" CALL $API:LIB:FN"), QStringLiteral("Main:API:FN_0_:"),
                                  QStringLiteral(" OUT MV0.1"), QStringLiteral(" STK_FREE 23")}));
    // The frame size is also stored on the POU as its call reserve.
    EXPECT_EQ(pou->fnGetCallReserve(), 23);
    // The indices point into the final lines: the expansion's lines after its first sit at 3 to 6,
    // then come the frame lines at 0 and 8.
    EXPECT_EQ(fnGetInsertedLines(), (std::vector<int>{3, 4, 5, 6, 0, 8}));
}

TEST_F(MsmCallTextTest, TwoCallsAndLinesInFrontOfTheBlock) {
    fnSetCallApiExpander(
        [](int nCall, const QString&, QStringList& out, const QString&, int& words, CPOU_BASE*) {
            // Each call expands to three lines and reports no words of its own.
            out = {QStringLiteral(" ARG_INW %1").arg(nCall), QStringLiteral(" CALL $X%1").arg(nCall),
                   QStringLiteral("L%1:").arg(nCall)};
            words = 0;
            return true;
        });
    auto pou = fnMakePou(QStringLiteral("P"));
    // Two lines the caller put in front (indices 0 and 1), then a call at 2 and at 4.
    QStringList lines{QStringLiteral(" MOVW *SP[17],1"), QStringLiteral(" MOVW *SP[18],2"),
                      QStringLiteral(" CALL_API L:A()"), QStringLiteral(" LD MV0.0"),
                      QStringLiteral(" CALL_API L:B()")};
    fnGetInsertedLines() = {0, 1};
    fnExpandBlockCalls(lines, pou.get(), 1);
    // 5 lines, with each of the two call lines replaced by three and two frame lines added: 5 − 2
    // + 6 + 2 = 11.
    ASSERT_EQ(lines.size(), 11);
    // 18 = 1 argument word of the largest call + 17 + 0 reported words.
    EXPECT_EQ(lines[0], QStringLiteral(" STK_GET 18"));
    EXPECT_EQ(lines[1], QStringLiteral(" MOVW *SP[17],1"));
    EXPECT_EQ(lines[3], QStringLiteral(" ARG_INW 0"));
    // The second call sits at its own index plus the first expansion's growth.
    EXPECT_EQ(lines[7], QStringLiteral(" ARG_INW 1"));
    EXPECT_EQ(lines[10], QStringLiteral(" STK_FREE 18"));
    // The front lines moved behind the frame line; each call's lines after its first are listed.
    EXPECT_EQ(fnGetInsertedLines(), (std::vector<int>{1, 2, 4, 5, 8, 9, 0, 10}));
}

TEST_F(MsmCallTextTest, ABlockWithoutLibraryCallsGetsNoFrame) {
    auto pou = fnMakePou(QStringLiteral("P"));
    // A reserve set beforehand drops to 0 when the block has no CALL_API line. The lines and the
    // inserted list stay as they were.
    pou->fnSetCallReserve(40);
    QStringList lines{QStringLiteral(" LD MV0.0"), QStringLiteral(" OUT MV0.1")};
    const QStringList before = lines;
    fnGetInsertedLines().clear();
    fnExpandBlockCalls(lines, pou.get(), -1);
    EXPECT_EQ(lines, before);
    EXPECT_EQ(pou->fnGetCallReserve(), 0);
    EXPECT_TRUE(fnGetInsertedLines().empty());
}

TEST_F(MsmCallTextTest, CodeLineMapIsBounded) {
    CCodeLineMap& map = fnGetCodeLineMap();
    auto pou = fnMakePou(QStringLiteral("P"));
    // Slots run from 0 to kCapacity − 1. Setting outside that range fails, and reading outside it
    // gives an entry with a null POU. fnReset empties the slots that were set.
    EXPECT_TRUE(map.fnSet(0, pou.get(), 7));
    EXPECT_FALSE(map.fnSet(CCodeLineMap::kCapacity, pou.get(), 1));
    EXPECT_FALSE(map.fnSet(-1, pou.get(), 1));
    EXPECT_EQ(map.fnGet(0).pPou, pou.get());
    EXPECT_EQ(map.fnGet(0).nLine, 7);
    EXPECT_EQ(map.fnGet(CCodeLineMap::kCapacity).pPou, nullptr);
    map.fnReset();
    EXPECT_EQ(map.fnGet(0).pPou, nullptr);
}

} // namespace
