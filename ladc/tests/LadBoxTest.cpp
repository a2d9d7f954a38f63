// MACRO, API, TRIGGER and JUMP boxes: what the converter takes from the services and hands on.

#include "ladc/LadCompile.h"
#include "ladc/LadToIL.h"
#include "ladc/tests/LadText.h"

#include "foundation/tests/RecordingUi.h"

#include <gtest/gtest.h>

namespace {

class FakeServices : public ILadcServices {
public:
    bool macroOk = true;
    int apiResult = API_OK;
    // Area 9 answers 23 and every other area 19. The counter test reads these as T holding 23 and
    // CU holding 19, and its expected indices depend on both numbers.
    int fnGetAreaSize(int area) override { return area == 9 ? 23 : 19; }
    // The expansion writes the instance number and the name into a single line, so the test can
    // see which instance the converter passed. With macroOk cleared it returns false with an error
    // text, and the converter must hand that text on as strReason.
    bool fnExpandMacro(const CLadder&, const QString& name, int instance, QStringList& lines, CPOU_BASE*&,
                       QString& error) override {
        if (!macroOk) {
            error = QStringLiteral("macro %1 refused").arg(name);
            return false;
        }
        lines << QStringLiteral(" MOV DV0,%1 ;%2").arg(instance).arg(name);
        return true;
    }
    // The local data size and call line are filled even when a failure code is returned. The
    // success test traces the 12 through to the record's stack size and to ctx.nApiDataSize.
    int fnPrepareApiCall(const CLadder&, int, const QString&, const QString&, stLadApiCall& call) override {
        call.nLocalDataSize = 12;
        call.callLines << QStringLiteral(" CALL $X");
        return apiResult;
    }
    // Only entry 4 is in use, and it answers task 2, POU Homing and mode 3. Any other index
    // reports a free entry, which the converter refuses.
    bool fnGetTrigger(const CLadder&, int index, int& task, QString& pou, int& mode) override {
        if (index != 4)
            return false;
        task = 2;
        pou = QStringLiteral("Homing");
        mode = 3;
        return true;
    }
};

// Bundles the three outputs of fnLadNetworkToIL. A test can then read ctx.strReason and
// ctx.outputLines even when lines is null.
struct Converted {
    std::unique_ptr<std::vector<ILInf>> lines;
    bool failed = false;
    stLadConvertContext ctx;
};

// Extracts the network with CLadCompile and hands its work grid to the converter. The row limit is
// one more than the work rows, and pLabel and iLabel are both -1. The context only points at svc,
// so svc has to outlive the call.
Converted fnConvert(CLadder& lad, FakeServices& svc) {
    Converted out;
    CLadCompile comp(&lad);
    comp.fnExtractNetwork();
    out.ctx.pServices = &svc;
    out.lines = fnLadNetworkToIL(lad, comp.fnGetWorkGrid(), comp.fnGetWorkRows() + 1, comp.fnGetRowWidth(),
                                 comp.fnGetFirstRow(), -1, -1, out.failed, out.ctx);
    return out;
}

TEST(LadBoxes, MacroTakesAnInstanceNumberAndItsLines) {
    // The counters are process-wide statics, so the test resets them and then sets nMacro to 5.
    // The box takes the current value as its instance (5) and leaves the counter one higher (6).
    CLadCounters::fnReset();
    auto lad = fnMakeLadder(QStringLiteral("X0.0 [MACRO:1"));
    // Enters "Mix" in the ladder's string map, where the box's name operand finds the macro name.
    lad->fnGetStringMap()->fnAddString(QStringLiteral("Mix"), 0, 1, 0, false);
    FakeServices svc;
    CLadCounters::nMacro = 5;
    Converted c = fnConvert(*lad, svc);
    ASSERT_TRUE(c.lines) << c.ctx.strReason.toStdString();
    EXPECT_FALSE(c.failed);
    const ILInf& box = c.lines->back();
    EXPECT_EQ(box.strText, QStringLiteral("MACRO"));
    EXPECT_EQ(box.strName, QStringLiteral("Mix"));
    EXPECT_EQ(box.nMacroInstance, 5);
    EXPECT_EQ(box.macroLines, QStringList{QStringLiteral(" MOV DV0,5 ;Mix")});
    EXPECT_EQ(CLadCounters::nMacro, 6);
    // Puts the shared counters back to zero so later tests do not inherit 6.
    CLadCounters::fnReset();
}

// A refused expansion stops the conversion. The result is null, failed is set, and the service's
// error text is the reason.
TEST(LadBoxes, MacroThatFailsEndsTheConversionAtOnce) {
    auto lad = fnMakeLadder(QStringLiteral("X0.0 [MACRO:1"));
    lad->fnGetStringMap()->fnAddString(QStringLiteral("Mix"), 0, 1, 0, false);
    FakeServices svc;
    svc.macroOk = false;
    Converted c = fnConvert(*lad, svc);
    EXPECT_FALSE(c.lines);
    EXPECT_TRUE(c.failed);
    EXPECT_EQ(c.ctx.strReason, QStringLiteral("macro Mix refused"));
}

// API_MISSING and API_BAD_ARGS do not stop the conversion. The lines are still returned, failed is
// set, and one output line appears per call. In this ladder the API map gives no library or API
// name, so both names are empty in the text.
TEST(LadBoxes, MissingOrMiscalledApiFinishesWithTheFailedFlag) {
    struct Case {
        int result;
        const char* line;
    } const cases[] = {
        {ILadcServices::API_MISSING, "API:: is not existed!\n"},
        {ILadcServices::API_BAD_ARGS, "Ladder呼叫API:: 參數個數不正確!\n"},
    };
    for (const Case& k : cases) {
        auto lad = fnMakeLadder(QStringLiteral("X0.0 [API:1"));
        FakeServices svc;
        svc.apiResult = k.result;
        Converted c = fnConvert(*lad, svc);
        ASSERT_TRUE(c.lines);
        EXPECT_TRUE(c.failed);
        EXPECT_EQ(c.ctx.outputLines, QStringList{QString::fromUtf8(k.line)});
    }
}

// With CNumberedUi installed, the same two lines come out as table ids in angle brackets. This
// shows the wording is looked up and not built in. The previous UI services are put back at the
// end.
TEST(LadBoxes, TheMissingOrMiscalledApiLineIsTheLanguageTablesText) {
    CNumberedUi ui;
    IUiServices* prev = fnSetUiServices(&ui);
    for (int result : {int(ILadcServices::API_MISSING), int(ILadcServices::API_BAD_ARGS)}) {
        auto lad = fnMakeLadder(QStringLiteral("X0.0 [API:1"));
        FakeServices svc;
        svc.apiResult = result;
        Converted c = fnConvert(*lad, svc);
        ASSERT_TRUE(c.lines);
        EXPECT_EQ(c.ctx.outputLines,
                  QStringList{result == ILadcServices::API_MISSING ? QStringLiteral("<62083>\n")
                                                                   : QStringLiteral("<62079>\n")});
    }
    fnSetUiServices(prev);
}

// On success the record's stack size is the local data size plus 17, or 29. The call lines become
// macroLines, and the context keeps 12 as the largest local data size seen.
TEST(LadBoxes, ApiCallCarriesItsLinesAndStackSize) {
    auto lad = fnMakeLadder(QStringLiteral("X0.0 [API:1"));
    FakeServices svc;
    Converted c = fnConvert(*lad, svc);
    ASSERT_TRUE(c.lines);
    EXPECT_FALSE(c.failed);
    EXPECT_EQ(c.lines->back().nStackSize, 12 + 17);
    EXPECT_EQ(c.lines->back().macroLines, QStringList{QStringLiteral(" CALL $X")});
    EXPECT_EQ(c.ctx.nApiDataSize, 12);
}

// The trigger record copies the service's task, POU and mode. nParam holds the box's own entry
// index, 4.
TEST(LadBoxes, TriggerTakesItsTableEntry) {
    auto lad = fnMakeLadder(QStringLiteral("X0.0 [TRIGGER:4"));
    FakeServices svc;
    Converted c = fnConvert(*lad, svc);
    ASSERT_TRUE(c.lines) << c.ctx.strReason.toStdString();
    const ILInf& t = c.lines->back();
    EXPECT_EQ(t.strText, QStringLiteral("TRIGGER"));
    EXPECT_EQ(t.strTrigger, QStringLiteral("Homing"));
    EXPECT_EQ(t.nTriggerTask, 2);
    EXPECT_EQ(t.nMode, 3);
    EXPECT_EQ(t.nParam, 4);

    // A box whose entry is free cannot be converted.
    auto lad2 = fnMakeLadder(QStringLiteral("X0.0 [TRIGGER:5"));
    Converted c2 = fnConvert(*lad2, svc);
    EXPECT_FALSE(c2.lines);
}

// The compared text holds indices computed from the fake's area sizes. Changing 23 or 19 in
// fnGetAreaSize changes P_LDTC, P_ANDTC and the counter's index here.
TEST(LadBoxes, CounterIndexFollowsTheDeviceAreaSizes) {
    auto lad = fnMakeLadder(QStringLiteral("CU2 CD1 [P_CNTD @CD3 @K9"));
    FakeServices svc; // T has 23, CU 19
    Converted c = fnConvert(*lad, svc);
    ASSERT_TRUE(c.lines) << c.ctx.strReason.toStdString();
    EXPECT_EQ(fnIlText(*c.lines), QStringLiteral("P_LDTC 26\nP_ANDTC 45\nP_CNTD 9,47"));
}

} // namespace
