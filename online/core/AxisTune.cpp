/*
 * Holds the tuning settings of three axes in one process-wide table and derives drive gain values
 * from them. fnCalcAxisGains fills the gain fields of a stAxisTune from its bandwidth, inertia
 * ratio and stiffness. fnChooseP2_49 and fnBandwidthOfP2_04 map between a bandwidth and drive
 * settings, and fnCalcRamp and fnRampWithin give the jog ramp texts and compare them. Every
 * text-to-number step goes through one locale-independent leading-number reader.
 */
#include "online/core/AxisTune.h"

#include "model/SetValue.h"

#include <charconv>

namespace {
const AxisTuneTable& fnDefaults() {
    static const AxisTuneTable table{};
    return table;
}

// Copied from a default-built table during static initialisation; fnInitAxisTuneDefaults copies
// the same defaults back.
AxisTuneTable g_stAxisTune = fnDefaults();

constexpr int kP2_49Hz[32] = {2500, 2250, 2100, 2000, 1800, 1600, 1500, 1400, 1300, 1200, 1100,
                              1000, 950,  900,  850,  800,  750,  700,  650,  600,  550,  500,
                              450,  400,  350,  300,  250,  200,  175,  150,  125,  100};

// The C library's reading of a leading number (spaces, sign, digits, and for a double its
// fraction and exponent; the rest of the text is ignored), whatever the process's locale.
template <class T> T fnLeadingNumber(const QString& text) {
    const QByteArray b = text.toLatin1();
    const char* p = b.constData();
    const char* end = p + b.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    // std::from_chars takes a minus but not a plus, so one plus is skipped here; with no digits,
    // or a value out of range, the result stays 0.
    if (p < end && *p == '+')
        ++p;
    T value{};
    std::from_chars(p, end, value);
    return value;
}
} // namespace

AxisTuneTable& fnGetAxisTuneTable() {
    return g_stAxisTune;
}

void fnInitAxisTuneDefaults() {
    g_stAxisTune = fnDefaults();
}

bool fnCalcAxisGains(stAxisTune& t) {
    const double B = t.nBandwidth;
    // With the defaults (bandwidth 100, inertia 4, stiffness 0.5): P1_37 is 40, P2_00 157, P2_04
    // 628, P2_25 10000/600 = 16, and the product is 50, so P2_26 and P2_06 are both 50.
    t.P1_37 = static_cast<std::int16_t>(t.dInertia * 10.0);
    t.P2_00 = static_cast<std::int16_t>(B * 1.57);
    t.P2_02 = 50;
    t.P2_04 = static_cast<std::int16_t>(B * 6.28);
    // Integer division; a result of 3 or less, reached from bandwidth 417 up, becomes 0.
    const int lowPass = t.nBandwidth > 0 ? 10000 / (6 * t.nBandwidth) : 0;
    t.P2_25 = static_cast<std::int16_t>(lowPass <= 3 ? 0 : lowPass);
    const double x = B * t.dStiffness;
    t.dProduct = x;
    t.dGainLimit = 511.0;
    if (x <= 511.0) {
        t.P2_26 = static_cast<std::int16_t>(x);
        t.P2_06 = static_cast<std::int16_t>(B * t.dStiffness);
    } else {
        // Above 511 the product is scaled down to 511: bandwidth 1200 with stiffness 0.5 gives
        // 600, so P2_26 is 511 and P2_06 is 600 x 511 / 600 = 511.
        t.P2_26 = 511;
        t.P2_06 = static_cast<std::int16_t>(B * t.dStiffness * 511.0 / x);
    }
    return true;
}

bool fnCalcAxisGains(int axis) {
    if (axis < 0 || axis >= kAxisCount)
        return false;
    return fnCalcAxisGains(g_stAxisTune[static_cast<std::size_t>(axis)]);
}

const QStringList& fnP2_49Items() {
    static const QStringList items = [] {
        QStringList l;
        for (int i = 0; i < 32; ++i)
            l << QString::asprintf("[%02X]:%4d", i, kP2_49Hz[i]);
        return l;
    }();
    return items;
}

int fnChooseP2_49(int bandwidth) {
    int i = 0;
    // Bandwidth 300 gives 2100; the first entry below that is index 3 (2000), so the result is 2.
    // Bandwidth 100 gives 700, the first entry below is index 18, and 17 is clamped to 15;
    // bandwidth 0 finds none and also gives 15.
    while (i < 32 && !(kP2_49Hz[i] < 7 * bandwidth))
        ++i;
    int v = i - 1;
    if (v < 0)
        v = 0;
    if (v > 15)
        v = 15;
    return v;
}

int fnBandwidthOfP2_04(double p2_04) {
    return static_cast<int>(p2_04 / 6.28 + 0.5);
}

int fnTextToInt(const QString& text) {
    return fnLeadingNumber<int>(text);
}

double fnTextToDouble(const QString& text) {
    return fnLeadingNumber<double>(text);
}

namespace {
// A field of the jog profile as the download sends it (a typed INT or DINT, hexadecimal as the
// type's pattern); any other text as the C library reads it.
int fnProfileNumber(const QString& text, bool bDint) {
    stSetValue v;
    if (fnParseSetValue(bDint ? QStringLiteral("DINT") : QStringLiteral("INT"), text, v))
        return bDint ? v.fnDint() : static_cast<std::int16_t>(v.w[0]);
    return fnTextToInt(text);
}
} // namespace

stRampTexts fnCalcRamp(const QString& time, const QString& sCurve, const QString& speed) {
    const int T = fnProfileNumber(time, true);
    const int S = fnProfileNumber(sCurve, false);
    const int v = fnProfileNumber(speed, false);
    const double actual = S + static_cast<double>(static_cast<long long>(T) * v) / 3000.0;
    return {QString::asprintf("%.2f", actual), QString::asprintf("%.2f", v / 5.0)};
}

bool fnRampWithin(const QString& actual, const QString& limit) {
    return fnTextToDouble(actual) <= fnTextToDouble(limit);
}
