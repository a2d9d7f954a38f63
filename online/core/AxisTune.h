#pragma once

// The axis gain tuning of the commissioning panel without a window: the process-wide tuning
// table of the three axes, the gain formulas, the choice of the speed detection filter and the
// texts the tuning area shows.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// Settings and calculated values of one axis; they live for the process, so they survive
// closing and reopening the panel.
struct stAxisTune {
    std::int32_t nBandwidth = 100; // Hz
    double dInertia = 4.0;         // load-to-motor inertia ratio
    double dStiffness = 0.5;       // low-frequency stiffness factor
    double dProduct = 0;           // bandwidth x stiffness of the last calculation
    double dGainLimit = 0;         // 511 after the first calculation
    std::int16_t P2_00 = 0;
    std::int16_t P2_02 = 0;
    std::int16_t P2_04 = 0;
    std::int16_t P2_06 = 0;
    std::int16_t P2_23 = 1000;
    std::int16_t P2_24 = 0;
    std::int16_t P2_25 = 0;
    std::int16_t P2_26 = 0;
    std::int16_t P1_37 = 0; // inertia ratio in tenths
    std::int16_t P2_43 = 1000;
    std::int16_t P2_44 = 0;
    std::int16_t P2_45 = 1000;
    std::int16_t P2_46 = 0;
    std::int16_t P2_47 = 0; // automatic resonance suppression mode 0..2
};

constexpr int kAxisCount = 3;
using AxisTuneTable = std::array<stAxisTune, kAxisCount>;

// The process-wide table (filled with the defaults before the program's main code runs).
AxisTuneTable& fnGetAxisTuneTable();
// Puts the defaults back into every axis.
void fnInitAxisTuneDefaults();
// Recalculates the gains of one axis from its bandwidth, inertia ratio and stiffness.
bool fnCalcAxisGains(int axis);
bool fnCalcAxisGains(stAxisTune& tune);

// The 32 settings of P2-49 ("[00]:2500" ... "[1F]: 100"); the item index is the value.
const QStringList& fnP2_49Items();
// The calculated P2-49 for a bandwidth: one below the first setting whose frequency is below
// 7 x bandwidth, within 0..15.
int fnChooseP2_49(int bandwidth);
// The bandwidth a speed loop gain stands for: P2-04 / 6.28 + 0.5, truncated.
int fnBandwidthOfP2_04(double p2_04);

// Leading decimal number of a text as the C library reads it (0 when there is none).
int fnTextToInt(const QString& text);
double fnTextToDouble(const QString& text);

// The jog ramp: actual time S + (T x v) / 3000 and the limit v / 5, both "%.2f".
struct stRampTexts {
    QString strActual;
    QString strLimit;
};
stRampTexts fnCalcRamp(const QString& time, const QString& sCurve, const QString& speed);
// True when the shown actual time is not above the shown limit.
bool fnRampWithin(const QString& actual, const QString& limit);
