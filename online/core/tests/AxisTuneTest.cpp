// The gain formulas, the filter choice, the ramp texts and the settings' checks, without a drive.
#include "online/core/AxisTune.h"
#include "online/core/tests/IoTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct stGainCase {
    int bandwidth;
    double inertia;
    double stiffness;
    int p1_37, p2_00, p2_02, p2_04, p2_25, p2_26, p2_06, p2_49, bwOfP2_04;
};

TEST(AxisTune, GainsFromBandwidthInertiaAndStiffness) {
    const stGainCase cases[] = {
        {100, 4.0, 0.5, 40, 157, 50, 628, 16, 50, 50, 15, 100},
        // 300 x 0.5: no limit; 7 x 300 = 2100, the first setting below it is 2000 at index 3.
        {300, 4.0, 0.5, 40, 471, 50, 1884, 5, 150, 150, 2, 300},
        // x = 20460 > 511: both scaled to the limit; 10000 / 6138 = 1 becomes 0.
        {1023, 4.0, 20, 40, 1606, 50, 6424, 0, 511, 511, 0, 1023},
        // x = 511 exactly is not above the limit.
        {511, 2.5, 1, 25, 802, 50, 3209, 0, 511, 511, 0, 511},
        // 10000 / 600 = 16, then 10000 / 2400 = 4 stays, 10000 / 3000 = 3 becomes 0.
        {400, 0.0, 0.5, 0, 628, 50, 2512, 4, 200, 200, 0, 400},
        {500, 3.33, 0.5, 33, 785, 50, 3140, 0, 250, 250, 0, 500},
        // A low bandwidth: no setting below 7 Hz, so the index is the last one clipped to 15.
        {1, 1.0, 0.5, 10, 1, 50, 6, 1666, 0, 0, 15, 1},
    };
    for (const stGainCase& c : cases) {
        SCOPED_TRACE(c.bandwidth);
        stAxisTune t;
        t.nBandwidth = c.bandwidth;
        t.dInertia = c.inertia;
        t.dStiffness = c.stiffness;
        ASSERT_TRUE(fnCalcAxisGains(t));
        EXPECT_EQ(t.P1_37, c.p1_37);
        EXPECT_EQ(t.P2_00, c.p2_00);
        EXPECT_EQ(t.P2_02, c.p2_02);
        EXPECT_EQ(t.P2_04, c.p2_04);
        EXPECT_EQ(t.P2_25, c.p2_25);
        EXPECT_EQ(t.P2_26, c.p2_26);
        EXPECT_EQ(t.P2_06, c.p2_06);
        EXPECT_EQ(t.dGainLimit, 511.0);
        EXPECT_EQ(fnChooseP2_49(c.bandwidth), c.p2_49);
        EXPECT_EQ(fnBandwidthOfP2_04(t.P2_04), c.bwOfP2_04);
    }
    EXPECT_EQ(fnP2_49Items().size(), 32);
    EXPECT_EQ(fnP2_49Items()[15], "[0F]: 800");
    EXPECT_EQ(fnP2_49Items()[0], "[00]:2500");
    EXPECT_EQ(fnP2_49Items()[31], "[1F]: 100");
}

TEST(AxisTune, TableStartsWithTheDefaultsOfEveryAxis) {
    fnInitAxisTuneDefaults();
    for (const stAxisTune& t : fnGetAxisTuneTable()) {
        EXPECT_EQ(t.nBandwidth, 100);
        EXPECT_EQ(t.dInertia, 4.0);
        EXPECT_EQ(t.dStiffness, 0.5);
        EXPECT_EQ(t.P2_23, 1000);
        EXPECT_EQ(t.P2_43, 1000);
        EXPECT_EQ(t.P2_45, 1000);
        EXPECT_EQ(t.P2_00, 0);
        EXPECT_EQ(t.dGainLimit, 0);
    }
}

TEST(AxisTune, RampTimesAndTheirLimit) {
    struct {
        const char *t, *s, *v, *actual, *limit;
        bool within;
    } cases[] = {
        {"100", "20", "200", "26.67", "40.00", true},
        {"3000", "0", "200", "200.00", "40.00", false},
        // The product is taken in integers before the division.
        {"100000", "5", "3000", "100005.00", "600.00", false},
        {"0", "40", "200", "40.00", "40.00", true},
        {"", "", "", "0.00", "0.00", true},
        {" 12abc", "-3", "300", "-1.80", "60.00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const stRampTexts r = fnCalcRamp(c.t, c.s, c.v);
        EXPECT_EQ(r.strActual, c.actual);
        EXPECT_EQ(r.strLimit, c.limit);
        EXPECT_EQ(fnRampWithin(r.strActual, r.strLimit), c.within);
    }
}

// Settings are checked before anything is calculated; a refusal names the limit and leaves the
// table alone from the failing field on.
TEST(AxisTune, SettingsRefusedBeforeTheCalculation) {
    fnInitAxisTuneDefaults();
    CRecordingUi ui;
    CFlagHost host;
    CIoTestModel panel(nullptr, &host);
    panel.fnTuneInitFields();
    CPanelControls& c = panel.fnControls();
    struct {
        const char *bandwidth, *stiffness, *message;
        int focus;
    } cases[] = {
        {"0", "1", "Data Can't be less than 1", IoTest::ID_BANDWIDTH},
        {"1024", "1", "Data Can't be Greater than 1023", IoTest::ID_BANDWIDTH},
        {"12.5", "1", "Data Can't be less than 1", IoTest::ID_BANDWIDTH},
        {"200", "20.5", "Data Can't be Greater than 20", IoTest::ID_STIFFNESS},
        {"200", "-0.5", "Data Can't be less than 0", IoTest::ID_STIFFNESS},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.message);
        ui.messages.clear();
        c.fnSetText(IoTest::ID_BANDWIDTH, k.bandwidth);
        c.fnSetText(IoTest::ID_STIFFNESS, k.stiffness);
        c.fnSetText(IoTest::ID_CALC_P2_00, "0");
        panel.fnTuneCalculate();
        EXPECT_EQ(ui.messages, QStringList{k.message});
        EXPECT_EQ(c.m_nFocusId, k.focus);
        EXPECT_EQ(c.fnText(IoTest::ID_CALC_P2_00), "0");
        EXPECT_EQ(fnGetAxisTuneTable()[0].dStiffness, 0.5);
        EXPECT_EQ(fnGetAxisTuneTable()[0].P2_00, 0);
    }
    // Accepted: the calculated column with the filter choice and the bandwidth of P2-04.
    ui.messages.clear();
    c.fnSetText(IoTest::ID_BANDWIDTH, "100");
    c.fnSetText(IoTest::ID_INERTIA, "4.0");
    c.fnSetText(IoTest::ID_STIFFNESS, "0.5");
    panel.fnTuneCalculate();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(c.fnText(IoTest::ID_CALC_P1_37), "4.0");
    EXPECT_EQ(c.fnText(IoTest::ID_CALC_P2_00), "157");
    EXPECT_EQ(c.fnText(IoTest::ID_CALC_P2_02), "50");
    EXPECT_EQ(c.fnText(IoTest::ID_CALC_P2_04), "628");
    EXPECT_EQ(c.fnText(IoTest::ID_CALC_P2_06), "50");
    EXPECT_EQ(c.fnText(IoTest::ID_CALC_P2_25), "16");
    EXPECT_EQ(c.fnText(IoTest::ID_CALC_P2_26), "50");
    EXPECT_EQ(c.fnSel(IoTest::ID_CALC_P2_49), 15);
    EXPECT_EQ(c.fnText(IoTest::ID_CALC_BW), "100");
    EXPECT_EQ(c.fnText(IoTest::ID_GAIN_MAX), "max=511)");
    EXPECT_EQ(c.fnText(IoTest::ID_STIFFNESS), "0.5");
    // The colour changes with every showing, even for the same numbers.
    const PanelRgb first = c.fnTextColor(IoTest::ID_CALC_P2_00);
    panel.fnTuneCalculate();
    EXPECT_NE(c.fnTextColor(IoTest::ID_CALC_P2_00), first);
    fnInitAxisTuneDefaults();
}

TEST(AxisTune, AlarmTexts) {
    EXPECT_EQ(CIoTestModel::stFnAlarmText(0), "No Alarm");
    EXPECT_EQ(CIoTestModel::stFnAlarmText(0x2A), "AL02A");
    EXPECT_EQ(CIoTestModel::stFnAlarmText(0x123), "AL123");
}

} // namespace
