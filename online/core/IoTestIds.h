#pragma once

// Control ids of the commissioning panel (dialog 460) and the messages of its poller.

namespace IoTest {

enum E_ID : int {
    // Input lamps: on-lamps of axis a, input n at ID_LAMP_ON + 6a + n; off-lamps in
    // fnOffLamp(a, n); the background.
    ID_LAMP_ON = 1346,
    ID_LAMP_BG = 1364,
    ID_AXIS_COMBO = 1397,
    ID_FORCE_DO = 1497,
    ID_RAMP_CHECK = 1502,
    ID_ONLINE = 1474,
    ID_POSITION = 1434,
    ID_TEACH_1 = 1419,
    ID_TEACH_2 = 1420,
    ID_POINT_1 = 1431,
    ID_POINT_2 = 1432,
    ID_DWELL = 1421,
    ID_START = 1422,
    ID_ACCEL = 1181,
    ID_DECEL = 1415,
    ID_SCURVE = 1416,
    ID_JOG_SPEED = 1417,
    ID_ACTUAL_ACCEL = 1173,
    ID_ACTUAL_DECEL = 1435,
    ID_LIMIT_ACCEL = 1436,
    ID_LIMIT_DECEL = 1437,
    ID_SIGN_ACCEL = 1438,
    ID_SIGN_DECEL = 1439,
    ID_JOG_DOWNLOAD = 1051,
    ID_INERTIA_EST = 1433,
    ID_JOG_BACK_SEL = 1036,
    ID_JOG_FORE_SEL = 1399,
    // Output buttons DO1..DO3 of axis a at ID_OUTPUT + 3a + n.
    ID_OUTPUT = 1038,

    // Gain tuning: calculated column, drive column, write check boxes.
    ID_CALC_P1_37 = 1007,
    ID_CALC_P2_00 = 1008,
    ID_CALC_P2_02 = 1009,
    ID_CALC_P2_04 = 1010,
    ID_CALC_P2_06 = 1011,
    ID_CALC_P2_25 = 1012,
    ID_CALC_P2_26 = 1025,
    ID_CALC_NOTCH = 1013,  // P2-23, P2-24, P2-43, P2-44, P2-45, P2-46 at 1013..1018
    ID_DRIVE_NOTCH = 1019, // the same at 1019..1024
    ID_DRIVE_P1_37 = 1207,
    ID_DRIVE_P2_00 = 1208,
    ID_DRIVE_P2_02 = 1209,
    ID_DRIVE_P2_04 = 1210,
    ID_DRIVE_P2_06 = 1211,
    ID_DRIVE_P2_25 = 1212,
    ID_DRIVE_P2_26 = 1213,
    ID_CHECK_P1_37 = 1303,
    ID_CHECK_P2_00 = 1304,
    ID_CHECK_P2_02 = 1305,
    ID_CHECK_P2_04 = 1306,
    ID_CHECK_P2_06 = 1330,
    ID_CHECK_P2_25 = 1307,
    ID_CHECK_P2_26 = 1308,
    ID_CHECK_P2_49 = 1309,
    ID_CHECK_P2_47 = 1310, // also checks or unchecks 1311..1316
    ID_CHECK_NOTCH = 1311, // 1311..1316
    ID_CHECK_GAINS = 1300, // checks or unchecks 1303..1309 and 1330
    ID_CALC_P2_49 = 1425,
    ID_DRIVE_P2_49 = 1444,
    ID_P2_47 = 1430,
    ID_BANDWIDTH = 1408,
    ID_STIFFNESS = 1411,
    ID_INERTIA = 1412,
    ID_GAIN_MAX = 1426,
    ID_CALC_BW = 1427,
    ID_DRIVE_BW = 1445,
    ID_CALCULATE = 1239,
    ID_READ_PARAS = 1413,
    ID_WRITE_PARAS = 1429,
    ID_COPY_PARAS = 1428,
    ID_TAKE_INERTIA = 1424,

    // The panel's line beside the Online button: says when the panel stopped reading the drive.
    ID_POLL_NOTICE = 1510,
};

// Jog speed edits, servo buttons, reverse boxes, alarm resets and texts, jog buttons by axis.
constexpr int kSpeedEdit[3] = {1390, 1391, 1392};
constexpr int kServoButton[3] = {1398, 1301, 1302};
constexpr int kReverseBox[3] = {1384, 1385, 1386};
constexpr int kAlarmReset[3] = {1400, 1401, 1402};
constexpr int kAlarmText[3] = {1403, 1404, 1405};
constexpr int kJogBack[3] = {1033, 1034, 1035};
constexpr int kJogFore[3] = {1393, 1394, 1395};

constexpr int fnOnLamp(int axis, int input) {
    return ID_LAMP_ON + 6 * axis + input;
}
// Off-lamps 1365..1381 and 1383, in the order of the on-lamps.
constexpr int fnOffLamp(int axis, int input) {
    const int k = 6 * axis + input;
    return k < 17 ? 1365 + k : 1383;
}
constexpr int fnOutputButton(int axis, int output) {
    return ID_OUTPUT + 3 * axis + output;
}

// The poller's messages.
enum E_MSG : int {
    WM_IO_INPUTS = 1475,
    WM_IO_PARK = 1476,
    WM_IO_ALARM = 1477,
    WM_IO_CYCLE = 1478,
};

} // namespace IoTest
