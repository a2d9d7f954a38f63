// The range slider's constraints and geometry, and the memory partition page's rules.

#include "app/core/CfgSessionModel.h"
#include "app/core/SliderBothModel.h"
#include "model/RelayOper.h"

#include <gtest/gtest.h>

namespace {

// The range is 0 to 200 in steps of 10. A width of 228 leaves 200 pixels after the 28 pixels of
// margin, so the scale is (228 - 28) / 200 = 1.0.
CSliderBothModel fnSlider(int minLower, int minTop, int minGap, int lower, int upper) {
    CSliderBothModel m;
    m.m_nMin = 0;
    m.m_nMax = 200;
    m.m_nStep = 10;
    m.m_nMinLower = minLower;
    m.m_nMinTopDistance = minTop;
    m.m_nMinGap = minGap;
    m.m_nInitLower = lower;
    m.m_nInitUpper = upper;
    m.fnSetWidth(228); // one pixel a unit
    return m;
}

} // namespace

// Worked: before fnInitialise the values stay at the range ends, 0 and 200, and the values from
// fnSetValues are not applied. Initialising from the init values raises 10 to the minimum lower of
// 20 and brings 190 down to 200 - 30 = 170.
TEST(SliderBoth, ValuesWaitForTheFirstPaintAndTakeTheConstraints) {
    CSliderBothModel m = fnSlider(20, 30, 40, 10, 190);
    m.fnSetValues(50, 60, true, true);
    EXPECT_EQ(m.fnLower(), 0) << "nothing moves before the control initialised itself";
    EXPECT_EQ(m.fnUpper(), 200);
    m.fnInitialise();
    EXPECT_EQ(m.fnLower(), 20) << "raised to the minimum lower value";
    EXPECT_EQ(m.fnUpper(), 170) << "kept the minimum distance from the top";
}

TEST(SliderBoth, DragsStopAtTheGapAndTheTop) {
    CSliderBothModel m = fnSlider(0, 30, 40, 50, 120);
    m.fnInitialise();
    EXPECT_DOUBLE_EQ(m.fnScale(), 1.0);
    // The lower thumb's right edge sits 15 pixels past its value and the upper thumb's left edge
    // 14 past its value.
    EXPECT_EQ(m.fnLowerThumbRight(), 15 + 50);
    EXPECT_EQ(m.fnUpperThumbLeft(), 14 + 120);
    // Worked: the lower thumb stops at upper - gap = 120 - 40 = 80. The upper thumb then stops at
    // 200 - 30 = 170, and dragging it back down stops at 80 + 40 = 120.
    m.fnDragStep(500, true); // the lower thumb toward the upper one
    EXPECT_EQ(m.fnLower(), 80);
    EXPECT_EQ(m.fnUpper(), 120);
    m.fnDragStep(500, false); // the upper thumb toward the top
    EXPECT_EQ(m.fnUpper(), 170);
    m.fnDragStep(-500, false); // and down onto the lower thumb
    EXPECT_EQ(m.fnUpper(), 120);
    m.fnDragStep(-500, true);
    EXPECT_EQ(m.fnLower(), 0);
    // The first end reports true because the values moved; a second end with no movement since
    // reports false.
    EXPECT_TRUE(m.fnDragEnd());
    EXPECT_FALSE(m.fnDragEnd()) << "a drag that ends where the last one did reports nothing";
}

// At two pixels a unit, 3 pixels make 1.5 units, which truncates to 1; -3 returns to 100, and 1
// pixel on the upper thumb is 0.5 units, which truncates to 0.
TEST(SliderBoth, PixelsBecomeUnitsTruncatedTowardZero) {
    CSliderBothModel m = fnSlider(0, 0, 0, 100, 150);
    m.fnSetWidth(28 + 400); // two pixels a unit
    m.fnInitialise();
    m.fnDragStep(3, true);
    EXPECT_EQ(m.fnLower(), 101);
    m.fnDragStep(-3, true);
    EXPECT_EQ(m.fnLower(), 100);
    m.fnDragStep(1, false);
    EXPECT_EQ(m.fnUpper(), 150);
}

// 512 / 8 gives 64 intervals and so 65 ticks, spread over the 640 pixels that follow the 14-pixel
// left offset. Ticks 0, 32 and 64 reach 11; the others reach 8.
TEST(SliderBoth, TicksAreLongAtTheEndsAndTheMiddle) {
    CSliderBothModel m = fnSlider(0, 0, 0, 0, 0);
    m.m_nMax = 512;
    m.m_nStep = 8;
    m.fnSetWidth(28 + 640);
    const auto ticks = m.fnTicks();
    ASSERT_EQ(ticks.size(), 65u);
    EXPECT_EQ(ticks.front().x, 14);
    EXPECT_EQ(ticks.back().x, 14 + 640);
    EXPECT_EQ(ticks[0].yEnd, 11);
    EXPECT_EQ(ticks[32].yEnd, 11);
    EXPECT_EQ(ticks[64].yEnd, 11);
    EXPECT_EQ(ticks[1].yEnd, 8);
    m.m_nStep = 512; // one interval: every tick long
    for (const auto& t : m.fnTicks())
        EXPECT_EQ(t.yEnd, 11);
    m.m_nMax = 0; // an empty range: no scale, no division by zero
    EXPECT_TRUE(m.fnTicks().empty());
    EXPECT_EQ(m.fnScale(), 0.0);
}

namespace {

// A device's areas with the default partition.
void fnDefaultAreas(CRelayOperImple& relay, int dvStart = 2048, int dhStart = 2048) {
    // Each (kind, size) pair becomes one bound from 0 to size - 1. The two start arguments become
    // the automatic allocation starts of kinds 7 and 6.
    const std::pair<int, int> sizes[] = {{7, 4096}, {0, 13708}, {6, 4096}, {2, 512}, {4, 256},
                                         {5, 256},  {9, 256},   {12, 128}, {13, 128}};
    for (const auto& [kind, size] : sizes)
        relay.fnGetRelayInfo(kind)->fnAddBound(0, 0, size - 1);
    relay.fnGetRelayInfo(7)->m_nAutoAllocStart = dvStart;
    relay.fnGetRelayInfo(6)->m_nAutoAllocStart = dhStart;
}

using F = CCfgSessionModel::E_FIELD;

// Collects every field before F_DV_AUTO in enum order, which gives the nine sizes the tests
// compare.
std::vector<int> fnSizes(const CCfgSessionModel& m) {
    std::vector<int> v;
    for (int f = 0; f < CCfgSessionModel::F_DV_AUTO; ++f)
        v.push_back(m.fnValue(static_cast<F>(f)));
    return v;
}

} // namespace

// Worked: 4096 + 13708 + 4096 = 21900 is the data slider's maximum. The minimum DV is start + 1 =
// 3001, and a DH start of 2500 gives a minimum of 2502. The bit group holds 512 + 256 + 256 =
// 1024.
TEST(PartitionPage, OpensWithTheDevicesSizesAndMinimums) {
    CRelayOperImple relay;
    fnDefaultAreas(relay, 3000, 2500);
    CCfgSessionModel m;
    m.fnOpen(relay);
    EXPECT_EQ(fnSizes(m), (std::vector<int>{4096, 13708, 4096, 512, 256, 256, 256, 128, 128}));
    EXPECT_EQ(m.fnMinDv(), 3001);
    EXPECT_EQ(m.fnMinDh(), 2502) << "the smallest even number above the start";
    const auto data = m.fnSliderSetup(CCfgSessionModel::G_DATA);
    EXPECT_EQ(data.nMax, 21900);
    EXPECT_EQ(data.nStep, 100);
    EXPECT_EQ(data.nLower, 4096);
    EXPECT_EQ(data.nUpper, 4096 + 13708);
    EXPECT_EQ(data.nMinLower, 3001);
    EXPECT_EQ(data.nMinTopDistance, 2502);
    EXPECT_EQ(data.nMinGap, 1024);
    const auto bits = m.fnSliderSetup(CCfgSessionModel::G_BITS);
    EXPECT_EQ(bits.nMinLower, 100);
    EXPECT_EQ(bits.nMinTopDistance, 70);
    EXPECT_EQ(bits.nMinGap, 70);
}

// Each case opens a fresh model. Worked: DV 5000 leaves P = 21900 - 5000 - 4096 = 12804. MV 884
// would leave X at 1024 - 884 - 256 = -116, so MV is clipped to 698 with X at 70. Y 854 clips to
// 1024 - 512 - 70 = 442. T 300 leaves CU = 512 - 300 - 128 = 84.
TEST(PartitionPage, TypedSizesFollowTheTable) {
    struct Case {
        const char* name;
        F field;
        const char* text;
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {"DV below 1024 is ignored", F::F_DV, "1000", {4096, 13708, 4096, 512, 256, 256, 256, 128, 128}},
        {"DV not a number reads 0", F::F_DV, "abc", {4096, 13708, 4096, 512, 256, 256, 256, 128, 128}},
        {"DV taken, P follows", F::F_DV, "5000", {5000, 12804, 4096, 512, 256, 256, 256, 128, 128}},
        {"P at 1024, DH follows", F::F_P, "1024", {4096, 1024, 16780, 512, 256, 256, 256, 128, 128}},
        {"odd DH rounds down", F::F_DH, "4097", {4096, 13708, 4096, 512, 256, 256, 256, 128, 128}},
        {"even DH taken", F::F_DH, "6000", {4096, 11804, 6000, 512, 256, 256, 256, 128, 128}},
        {"MV 900 is ignored", F::F_MV, "900", {4096, 13708, 4096, 512, 256, 256, 256, 128, 128}},
        {"MV 600 takes from X", F::F_MV, "600", {4096, 13708, 4096, 600, 168, 256, 256, 128, 128}},
        {"MV past Y's room clips, X 70", F::F_MV, "884", {4096, 13708, 4096, 698, 70, 256, 256, 128, 128}},
        {"Y clips against MV", F::F_Y, "854", {4096, 13708, 4096, 512, 70, 442, 256, 128, 128}},
        {"T takes from CU", F::F_T, "300", {4096, 13708, 4096, 512, 256, 256, 300, 84, 128}},
        {"CD past the rest clips, CU 0", F::F_CD, "400", {4096, 13708, 4096, 512, 256, 256, 256, 0, 256}},
        {"CU refused above 512, CD recomputed",
         F::F_CU,
         "513",
         {4096, 13708, 4096, 512, 256, 256, 256, 128, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRelayOperImple relay;
        fnDefaultAreas(relay);
        CCfgSessionModel m;
        m.fnOpen(relay);
        m.fnEditFinished(c.field, QString::fromLatin1(c.text));
        EXPECT_EQ(fnSizes(m), c.sizes);
    }
}

// With Y lowered to 70 first, 884 + 70 + 70 = 1024 fits, so MV is taken whole.
TEST(PartitionPage, MvAt884WithYAt70LeavesXAt70) {
    CRelayOperImple relay;
    fnDefaultAreas(relay);
    CCfgSessionModel m;
    m.fnOpen(relay);
    m.fnEditFinished(F::F_Y, QStringLiteral("70"));
    m.fnEditFinished(F::F_MV, QStringLiteral("884"));
    EXPECT_EQ(m.fnValue(F::F_MV), 884);
    EXPECT_EQ(m.fnValue(F::F_X), 70);
    EXPECT_EQ(m.fnValue(F::F_Y), 70);
}

// Worked: 21900 - 17001 = 4899 is odd, so DH becomes 4898 and P takes the spare unit: 17001 + 1 -
// 5000 = 12002. For the timers, lower 100 and upper 300 give T = 100, CU = 200 and CD = 512 - 300
// = 212.
TEST(PartitionPage, SliderMovesKeepDhEven) {
    CRelayOperImple relay;
    fnDefaultAreas(relay);
    CCfgSessionModel m;
    m.fnOpen(relay);
    m.fnSliderMoved(CCfgSessionModel::G_DATA, 5000, 17001); // 21900 - 17001 is odd
    EXPECT_EQ(m.fnValue(F::F_DV), 5000);
    EXPECT_EQ(m.fnValue(F::F_P), 12002);
    EXPECT_EQ(m.fnValue(F::F_DH), 4898);
    m.fnSliderMoved(CCfgSessionModel::G_TIMERS, 100, 300);
    EXPECT_EQ(m.fnValue(F::F_T), 100);
    EXPECT_EQ(m.fnValue(F::F_CU), 200);
    EXPECT_EQ(m.fnValue(F::F_CD), 212);
}

// The automatic start is clamped to between 0 and the area's size - 1, so 9999 becomes 4095 and
// the minimum DV becomes 4096. An edit of 3000 moves the minimum DH and the data slider's top
// distance to 3002 together.
TEST(PartitionPage, AutomaticStartsBoundAndMoveTheMinimums) {
    CRelayOperImple relay;
    fnDefaultAreas(relay);
    CCfgSessionModel m;
    m.fnOpen(relay);
    m.fnEditFinished(F::F_DV_AUTO, QStringLiteral("9999"));
    EXPECT_EQ(m.fnValue(F::F_DV_AUTO), 4095) << "at most the area's size - 1";
    EXPECT_EQ(m.fnMinDv(), 4096);
    m.fnEditFinished(F::F_DH_AUTO, QStringLiteral("-5"));
    EXPECT_EQ(m.fnValue(F::F_DH_AUTO), 0);
    EXPECT_EQ(m.fnMinDh(), 2048);
    m.fnEditFinished(F::F_DH_AUTO, QStringLiteral("3000"));
    EXPECT_EQ(m.fnMinDh(), 3002);
    EXPECT_EQ(m.fnSliderSetup(CCfgSessionModel::G_DATA).nMinTopDistance, 3002);
}

// Restoring the defaults keeps each group's total. Storing writes the edited sizes and an
// automatic start of 2048 rather than the 1500 the model opened with, and a second model opened
// from the stored areas reads the same nine sizes.
TEST(PartitionPage, RestoreAddsUpAndStoringReopensTheSame) {
    CRelayOperImple relay;
    fnDefaultAreas(relay, 1500, 2100);
    CCfgSessionModel m;
    m.fnOpen(relay);
    m.fnEditFinished(F::F_DV, QStringLiteral("6000"));
    m.fnRestoreDefaults();
    const auto s = fnSizes(m);
    EXPECT_EQ(s[0] + s[1] + s[2], 21900);
    EXPECT_EQ(s[3] + s[4] + s[5], 1024);
    EXPECT_EQ(s[6] + s[7] + s[8], 512);
    EXPECT_EQ(m.fnMinDv(), 1501) << "the minimums wait for the next start edit";
    m.fnEditFinished(F::F_MV, QStringLiteral("300"));
    m.fnStore(relay);
    EXPECT_EQ(relay.fnGetRelayInfo(2)->fnGetSize(), 300);
    EXPECT_EQ(relay.fnGetRelayInfo(2)->fnFindBound(0)->nStart, 0);
    EXPECT_EQ(relay.fnGetRelayInfo(7)->m_nAutoAllocStart, 2048);
    CCfgSessionModel again;
    again.fnOpen(relay);
    EXPECT_EQ(fnSizes(again), fnSizes(m));
}
