// The gain-tuning area of the commissioning panel: settings, calculation, the drive's values and
// the write into the drive with its read-back check.
#include "online/core/IoTestModel.h"

#include "foundation/Clock.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "link/DriveCmdSet.h"

using namespace IoTest;

namespace {

// The two colours alternate on each showing of the calculated column; m_bCalcColor picks between
// them, so a repeated result still looks new.
constexpr PanelRgb kCalcColors[2] = {fnPanelRgb(205, 50, 200), fnPanelRgb(10, 125, 10)};
// The two colours alternate on each showing of the drive column, chosen by m_bDriveColor in
// _fnShowDriveValues.
constexpr PanelRgb kDriveColors[2] = {fnPanelRgb(255, 0, 0), fnPanelRgb(0, 0, 255)};
// The two colours alternate on the bandwidth and inertia fields each time fnTuneTakeInertia fills
// them.
constexpr PanelRgb kInertiaColors[2] = {fnPanelRgb(254, 33, 0), fnPanelRgb(70, 80, 56)};
// The seven calculated fields, position for position against kDriveIds: fnTuneCopyDrive copies the
// first five pairs by index.
constexpr int kCalcIds[] = {ID_CALC_P1_37, ID_CALC_P2_00, ID_CALC_P2_02, ID_CALC_P2_04,
                            ID_CALC_P2_06, ID_CALC_P2_25, ID_CALC_P2_26};
// There are eight boxes, one more than kCalcIds; the eighth is for the P2-49 combo.
// fnTuneInitFields and fnCheckAllGains set them all together.
constexpr int kGainChecks[] = {ID_CHECK_P1_37, ID_CHECK_P2_00, ID_CHECK_P2_02, ID_CHECK_P2_04,
                               ID_CHECK_P2_06, ID_CHECK_P2_25, ID_CHECK_P2_26, ID_CHECK_P2_49};
// Entry k is where fnTuneWrite shows the read-back of gains[k] for k from 1 to 6; entry 0 is
// written separately in tenths.
constexpr int kDriveIds[] = {ID_DRIVE_P1_37, ID_DRIVE_P2_00, ID_DRIVE_P2_02, ID_DRIVE_P2_04,
                             ID_DRIVE_P2_06, ID_DRIVE_P2_25, ID_DRIVE_P2_26};

// The notch parameters in the order of their fields 1013..1018, 1019..1024 and boxes 1311..1316.
struct stNotch {
    // The parameter number within group 2, used both for writing and for the name in range and
    // verify messages.
    int index;
    // min and max are an inclusive range, checked by fnTuneWrite for all six fields before
    // anything is asked or written.
    int min;
    int max;
    // A member pointer into stAxisTune, so one loop can copy notch k into or out of the axis
    // table.
    std::int16_t stAxisTune::*tune;
};
// Even entries take 50..1000 or 50..2000 and start at "1000"; odd entries take 0..32 and start at
// "0". Entries 2 to 5 are the ones fnP2_47Changed locks when P2-47 is not 0.
constexpr stNotch kNotches[6] = {{23, 50, 1000, &stAxisTune::P2_23}, {24, 0, 32, &stAxisTune::P2_24},
                                 {43, 50, 2000, &stAxisTune::P2_43}, {44, 0, 32, &stAxisTune::P2_44},
                                 {45, 50, 2000, &stAxisTune::P2_45}, {46, 0, 32, &stAxisTune::P2_46}};

// The group is not padded but the index is padded to two digits, so (2, 6) gives "P2-06" and (1,
// 37) gives "P1-37".
QString fnParaName(int group, int index) {
    return QStringLiteral("P%1-%2").arg(group).arg(index, 2, 10, QLatin1Char('0'));
}

// Shows a value kept in tenths with one decimal, for example 40 gives "4.0" and -5 gives "-0.5".
QString fnTenths(int tenths) {
    return QString::asprintf("%0.1f", tenths / 10.0);
}

// Returns a reference, so stores through it change the shared axis table itself.
stAxisTune& fnTune(int axis) {
    return fnGetAxisTuneTable()[static_cast<std::size_t>(axis)];
}

} // namespace

// The combos and all boxes are filled, the calculated fields are zeroed and notches get their
// starting values. Bandwidth and inertia always come from axis 0's table entry, whatever m_nAxis
// is.
void CIoTestModel::fnTuneInitFields() {
    CPanelControls& c = m_controls;
    c.fnSetItems(ID_STIFFNESS,
                 {QStringLiteral("0.5"), QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2"),
                  QStringLiteral("2.5"), QStringLiteral("3"), QStringLiteral("3.5"), QStringLiteral("4")});
    // The selection and the text are set together; fnTuneStoreSettings reads the text.
    c.fnSetSel(ID_STIFFNESS, 1);
    c.fnSetText(ID_STIFFNESS, QStringLiteral("1"));
    // The calculated and drive P2-49 combos share one item list, so a selection index means the
    // same setting in both.
    for (int id : {int(ID_CALC_P2_49), int(ID_DRIVE_P2_49)}) {
        c.fnSetItems(id, fnP2_49Items());
        c.fnSetSel(id, 0);
    }
    c.fnSetItems(ID_P2_47, {fnUiString(201, "P2-47=0: 自動共振抑制模式-固定"),
                            fnUiString(202, "P2-47=1: 自動共振抑制模式-抑振後自動固定"),
                            fnUiString(203, "P2-47=2: 自動共振抑制模式-持續自動抑振")});
    c.fnSetSel(ID_P2_47, 0);
    // Every gain, mode and notch box starts checked, so a first download sends all of them.
    c.fnSetCheck(ID_CHECK_GAINS, true);
    c.fnSetCheck(ID_CHECK_P2_47, true);
    for (int id : kGainChecks)
        c.fnSetCheck(id, true);
    for (int k = 0; k < 6; ++k)
        c.fnSetCheck(ID_CHECK_NOTCH + k, true);
    // P1-37 is shown in tenths, so its zero is "0.0" while the other fields get "0".
    c.fnSetText(ID_CALC_P1_37, QStringLiteral("0.0"));
    for (int id : kCalcIds)
        if (id != ID_CALC_P1_37)
            c.fnSetText(id, QStringLiteral("0"));
    // The starting values lie inside kNotches' ranges: 1000 is at most each frequency maximum, and
    // 0 is within 0..32.
    for (int k = 0; k < 6; ++k)
        c.fnSetText(ID_CALC_NOTCH + k, k % 2 ? QStringLiteral("0") : QStringLiteral("1000"));
    const stAxisTune& t = fnTune(0);
    c.fnSetText(ID_BANDWIDTH, QString::number(t.nBandwidth));
    c.fnSetText(ID_INERTIA, QString::asprintf("%0.1f", t.dInertia));
}

// Validates and stores the settings into the current axis's table entry in a fixed order. P2-47 is
// stored first, and inertia is stored before stiffness is checked. A bandwidth refusal therefore
// leaves bandwidth, inertia and stiffness unchanged, while a stiffness refusal keeps the new
// bandwidth and inertia.
bool CIoTestModel::fnTuneStoreSettings() {
    stAxisTune& t = fnTune(m_nAxis);
    t.P2_47 = static_cast<std::int16_t>(m_controls.fnSel(ID_P2_47));
    const QString bwText = m_controls.fnText(ID_BANDWIDTH).trimmed();
    // Text that is not a whole number, such as "12.5" or an empty field, becomes 0 and is refused
    // as less than 1.
    bool bWhole = false;
    int bw = bwText.toInt(&bWhole);
    if (!bWhole)
        bw = 0;
    // Bandwidth must be 1..1023 inclusive, so 1023 passes and 1024 is refused.
    if (bw < 1 || bw > 1023) {
        _fnMessage(bw < 1 ? fnUiString(62710, "Data Can't be less than %1").arg(1)
                          : fnUiString(62711, "Data Can't be Greater than %1").arg(1023));
        // Only records the focus request; the window takes it later through fnTakeFocus.
        m_controls.fnFocus(ID_BANDWIDTH);
        return false;
    }
    t.nBandwidth = bw;
    t.dInertia = fnTextToDouble(m_controls.fnText(ID_INERTIA));
    const double s = fnTextToDouble(m_controls.fnText(ID_STIFFNESS));
    // Stiffness must be 0..20 inclusive, so 20.5 and -0.5 are refused and leave the table's
    // stiffness unchanged.
    if (s < 0 || s > 20) {
        _fnMessage(s < 0 ? fnUiString(62710, "Data Can't be less than %1").arg(0)
                         : fnUiString(62711, "Data Can't be Greater than %1").arg(20));
        m_controls.fnFocus(ID_STIFFNESS);
        return false;
    }
    t.dStiffness = s;
    return true;
}

// Nothing is calculated or shown unless the settings pass, so a refusal leaves the calculated
// column as it was.
void CIoTestModel::fnTuneCalculate() {
    if (!fnTuneStoreSettings())
        return;
    fnCalcAxisGains(m_nAxis);
    fnTuneShowCalculated();
}

// Fills the calculated column from the table entry. P2-49 is chosen from the bandwidth (100 gives
// index 15), and the bandwidth field under it is derived from P2-04 (628 gives 100).
void CIoTestModel::fnTuneShowCalculated() {
    const stAxisTune& t = fnTune(m_nAxis);
    CPanelControls& c = m_controls;
    c.fnSetSel(ID_CALC_P2_49, fnChooseP2_49(t.nBandwidth));
    c.fnSetText(ID_STIFFNESS, QString::asprintf("%0.1f", t.dStiffness));
    c.fnSetText(ID_BANDWIDTH, QString::number(t.nBandwidth));
    c.fnSetText(ID_INERTIA, QString::asprintf("%0.1f", t.dInertia));
    // The gain limit is truncated to an int, so 511.0 shows as "max=511)".
    c.fnSetText(ID_GAIN_MAX, fnUiString(62724, "max=%1)").arg(static_cast<int>(t.dGainLimit)));
    c.fnSetText(ID_CALC_P1_37, fnTenths(t.P1_37));
    c.fnSetText(ID_CALC_P2_00, QString::number(t.P2_00));
    c.fnSetText(ID_CALC_P2_02, QString::number(t.P2_02));
    c.fnSetText(ID_CALC_P2_04, QString::number(t.P2_04));
    c.fnSetText(ID_CALC_P2_06, QString::number(t.P2_06));
    c.fnSetText(ID_CALC_P2_25, QString::number(t.P2_25));
    c.fnSetText(ID_CALC_P2_26, QString::number(t.P2_26));
    c.fnSetText(ID_CALC_BW, QString::number(fnBandwidthOfP2_04(t.P2_04)));
    // The colour changes on every showing, so that an equal result still shows as new.
    m_bCalcColor = !m_bCalcColor;
    for (int id : kCalcIds)
        c.fnSetTextColor(id, kCalcColors[m_bCalcColor ? 0 : 1]);
}

// The reverse of the showing: it parses the calculated column, the six notches and the P2-47 mode
// into the given axis's table entry. The P2-49 combo is not stored.
void CIoTestModel::fnTuneStoreFields(int axis) {
    stAxisTune& t = fnTune(axis);
    const CPanelControls& c = m_controls;
    // The field holds tenths as a decimal, so "4.0" is stored as 40.
    t.P1_37 = static_cast<std::int16_t>(fnTextToDouble(c.fnText(ID_CALC_P1_37)) * 10.0);
    t.P2_00 = static_cast<std::int16_t>(fnTextToInt(c.fnText(ID_CALC_P2_00)));
    t.P2_02 = static_cast<std::int16_t>(fnTextToInt(c.fnText(ID_CALC_P2_02)));
    t.P2_04 = static_cast<std::int16_t>(fnTextToInt(c.fnText(ID_CALC_P2_04)));
    t.P2_06 = static_cast<std::int16_t>(fnTextToInt(c.fnText(ID_CALC_P2_06)));
    t.P2_25 = static_cast<std::int16_t>(fnTextToInt(c.fnText(ID_CALC_P2_25)));
    t.P2_26 = static_cast<std::int16_t>(fnTextToInt(c.fnText(ID_CALC_P2_26)));
    for (int k = 0; k < 6; ++k)
        t.*kNotches[k].tune = static_cast<std::int16_t>(fnTextToInt(c.fnText(ID_CALC_NOTCH + k)));
    t.P2_47 = static_cast<std::int16_t>(c.fnSel(ID_P2_47));
}

// Reads the drive first, then shows the table. _fnShowDriveValues sets the P2-47 combo from the
// drive, but the table value set next wins, and fnP2_47Changed reapplies the notch locks for it.
void CIoTestModel::fnTuneReload() {
    fnTuneReadDrive();
    fnTuneShowCalculated();
    const stAxisTune& t = fnTune(m_nAxis);
    m_controls.fnSetSel(ID_P2_47, t.P2_47);
    fnP2_47Changed();
    for (int k = 0; k < 6; ++k)
        m_controls.fnSetText(ID_CALC_NOTCH + k, QString::number(t.*kNotches[k].tune));
    std::uint16_t w = 0;
    // A one-word read of P1-37 replaces the inertia that fnTuneShowCalculated wrote from the
    // table. If the read fails, the table's value stays.
    if (CDriveCmdSet* pCmd = _fnCmd(); pCmd && pCmd->fnReadParas(1, 37, 1, &w, m_nAxis))
        m_controls.fnSetText(ID_INERTIA, fnTenths(static_cast<std::int16_t>(w)));
    m_controls.fnSetText(ID_BANDWIDTH, QString::number(t.nBandwidth));
}

// Returns false when there is no command set or the read fails; words are only meaningful on true.
bool CIoTestModel::_fnReadPara(int group, int index, int count, std::uint16_t* words) {
    CDriveCmdSet* pCmd = _fnCmd();
    return pCmd && pCmd->fnReadParas(group, index, count, words, m_nAxis);
}

// Each parameter takes two words in a block read, so parameter n sits at word offset 2 × (n −
// first). Reads stop at the first failure, before m_drive or any field is changed. Only the low
// word of each value is kept.
bool CIoTestModel::fnTuneReadDrive() {
    return _fnWork(fnUiString(61247, "Read parameters"), [&] {
        std::uint16_t p1_37[2] = {}, p2_00[10] = {}, p2_06[2] = {}, p2_23[8] = {}, p2_43[8] = {},
                      p2_49[2] = {}, p2_47[2] = {};
        if (!_fnReadPara(1, 37, 2, p1_37) || !_fnReadPara(2, 0, 10, p2_00) || !_fnReadPara(2, 6, 2, p2_06) ||
            !_fnReadPara(2, 23, 8, p2_23) || !_fnReadPara(2, 43, 8, p2_43) || !_fnReadPara(2, 49, 2, p2_49) ||
            !_fnReadPara(2, 47, 2, p2_47))
            return false;
        // Reinterprets the low word as signed, so 0xFFFF becomes -1.
        auto s = [](std::uint16_t w) { return static_cast<std::int16_t>(w); };
        m_drive.P1_37 = s(p1_37[0]);
        m_drive.P2_00 = s(p2_00[0]);
        // Offset 4 in the block that starts at P2-00 is P2-02, two parameters on at two words
        // each.
        m_drive.P2_02 = s(p2_00[4]);
        m_drive.P2_04 = s(p2_00[8]);
        m_drive.P2_06 = s(p2_06[0]);
        // The block from P2-23 holds P2-23..P2-26 at offsets 0, 2, 4 and 6.
        m_drive.P2_23 = s(p2_23[0]);
        m_drive.P2_24 = s(p2_23[2]);
        m_drive.P2_25 = s(p2_23[4]);
        m_drive.P2_26 = s(p2_23[6]);
        m_drive.P2_43 = s(p2_43[0]);
        m_drive.P2_44 = s(p2_43[2]);
        m_drive.P2_45 = s(p2_43[4]);
        m_drive.P2_46 = s(p2_43[6]);
        m_drive.P2_49 = s(p2_49[0]);
        m_drive.P2_47 = s(p2_47[0]);
        _fnShowDriveValues();
        return true;
    });
}

// Fills the drive column from m_drive, with the notch fields in kNotches order. Both this column
// and the notch fields get the next alternating colour.
void CIoTestModel::_fnShowDriveValues() {
    CPanelControls& c = m_controls;
    c.fnSetText(ID_DRIVE_P1_37, fnTenths(m_drive.P1_37));
    c.fnSetText(ID_DRIVE_P2_00, QString::number(m_drive.P2_00));
    c.fnSetText(ID_DRIVE_P2_02, QString::number(m_drive.P2_02));
    c.fnSetText(ID_DRIVE_P2_04, QString::number(m_drive.P2_04));
    c.fnSetText(ID_DRIVE_P2_06, QString::number(m_drive.P2_06));
    c.fnSetText(ID_DRIVE_NOTCH + 0, QString::number(m_drive.P2_23));
    c.fnSetText(ID_DRIVE_NOTCH + 1, QString::number(m_drive.P2_24));
    c.fnSetText(ID_DRIVE_P2_25, QString::number(m_drive.P2_25));
    c.fnSetText(ID_DRIVE_P2_26, QString::number(m_drive.P2_26));
    c.fnSetText(ID_DRIVE_NOTCH + 2, QString::number(m_drive.P2_43));
    c.fnSetText(ID_DRIVE_NOTCH + 3, QString::number(m_drive.P2_44));
    c.fnSetText(ID_DRIVE_NOTCH + 4, QString::number(m_drive.P2_45));
    c.fnSetText(ID_DRIVE_NOTCH + 5, QString::number(m_drive.P2_46));
    c.fnSetSel(ID_DRIVE_P2_49, m_drive.P2_49);
    // P2-04's text was set just above, so this holds here. The bandwidth is derived by parsing
    // that text again.
    if (!c.fnText(ID_DRIVE_P2_04).isEmpty())
        c.fnSetText(ID_DRIVE_BW,
                    QString::number(fnBandwidthOfP2_04(fnTextToDouble(c.fnText(ID_DRIVE_P2_04)))));
    // ID_P2_47 is the single mode combo that fnTuneWrite also sends, so showing the drive replaces
    // the user's choice and reapplies the notch locks.
    c.fnSetSel(ID_P2_47, m_drive.P2_47);
    fnP2_47Changed();
    m_bDriveColor = !m_bDriveColor;
    for (int id : kDriveIds)
        c.fnSetTextColor(id, kDriveColors[m_bDriveColor ? 0 : 1]);
    for (int k = 0; k < 6; ++k)
        c.fnSetTextColor(ID_DRIVE_NOTCH + k, kDriveColors[m_bDriveColor ? 0 : 1]);
}

// Only mode 0 leaves notches 2 to 5 editable. Their boxes are set to match, so switching back to 0
// checks them again even if the user had cleared them.
void CIoTestModel::fnP2_47Changed() {
    const bool bFixed = m_controls.fnSel(ID_P2_47) == 0;
    for (int k = 2; k < 6; ++k) {
        m_controls.fnEnable(ID_CALC_NOTCH + k, bFixed);
        m_controls.fnEnable(ID_CHECK_NOTCH + k, bFixed);
        m_controls.fnSetCheck(ID_CHECK_NOTCH + k, bFixed);
    }
}

void CIoTestModel::fnCheckAllGains(bool bChecked) {
    m_controls.fnSetCheck(ID_CHECK_GAINS, bChecked);
    for (int id : kGainChecks)
        m_controls.fnSetCheck(id, bChecked);
}

// Notches 0 and 1 follow bChecked; notches 2 to 5 are checked only when the mode is 0. For
// example, mode 1 with bChecked true checks only the first two.
void CIoTestModel::fnCheckAllNotches(bool bChecked) {
    m_controls.fnSetCheck(ID_CHECK_P2_47, bChecked);
    const bool bFixed = m_controls.fnSel(ID_P2_47) == 0;
    for (int k = 0; k < 6; ++k)
        m_controls.fnSetCheck(ID_CHECK_NOTCH + k, bChecked && (k < 2 || bFixed));
}

// Writes one word, reads two back and keeps the first as signed. It returns false on a missing
// command set or a failed write or read, and readBack is then left untouched.
bool CIoTestModel::_fnWriteReadBack(int group, int index, std::int16_t value, std::int16_t& readBack) {
    CDriveCmdSet* pCmd = _fnCmd();
    std::uint16_t w[2] = {};
    if (!pCmd || !pCmd->fnWritePara(group, index, static_cast<std::uint16_t>(value), m_nAxis) ||
        !pCmd->fnReadParas(group, index, 2, w, m_nAxis))
        return false;
    readBack = static_cast<std::int16_t>(w[0]);
    return true;
}

// All six notch fields are range-checked first, whatever their boxes or the mode, and the first
// bad one gets the focus with its text selected.
void CIoTestModel::fnTuneWrite() {
    CPanelControls& c = m_controls;
    for (int k = 0; k < 6; ++k) {
        const int v = fnTextToInt(c.fnText(ID_CALC_NOTCH + k));
        if (v < kNotches[k].min || v > kNotches[k].max) {
            _fnMessage(fnUiString(62712, "%1 range error!").arg(fnParaName(2, kNotches[k].index)));
            c.fnFocus(ID_CALC_NOTCH + k, true);
            return;
        }
    }
    if (!_fnAsk(fnUiString(62713, "Download to Drive?")))
        return;
    // The mode write and the servo switch use this copy of the axis.
    const int axis = m_nAxis;
    // FAILED ends with "Download Fail!". STOPPED covers a refused question or verify errors, which
    // already showed their own message.
    enum { DONE, STOPPED, FAILED };
    int result = DONE;
    _fnWork(fnUiString(62714, "Download to Drive"), [&] {
        CDriveCmdSet* pCmd = _fnCmd();
        std::uint16_t p2_32[2] = {};
        if (!pCmd || !_fnReadPara(2, 32, 2, p2_32)) {
            result = FAILED;
            return false;
        }
        // Low word first: words {23, 0} give 23, whose last digit is 3, so a mode change is
        // needed.
        const std::uint32_t mode = p2_32[0] | (static_cast<std::uint32_t>(p2_32[1]) << 16);
        if (mode % 10 != 0) {
            if (!_fnAsk(fnUiString(
                    62715, "Turn Servo OFF before change Mode!\nReady to Change to Manual Tuning Mode?"))) {
                result = STOPPED;
                return false;
            }
            if (fnAxisRecord(axis).bServoOn)
                fnServoClick(axis);
            // Clears the last decimal digit, so 23 becomes 20.
            const std::uint32_t manual = mode - mode % 10;
            const std::uint16_t w[2] = {static_cast<std::uint16_t>(manual & 0xFFFF), 0};
            if (!pCmd->fnWriteParas(2, 32, 2, w, axis)) {
                result = FAILED;
                return false;
            }
            // There is a 200 ms pause between the mode write and the first gain write.
            fnGetClock()->fnSleepMs(200);
        }
        // The gains of the checked boxes, written and read back in this order.
        struct stGain {
            int check;
            int index;
            int group;
            std::int16_t value;
            std::int16_t stDriveTune::*drive;
        };
        auto textInt = [&](int id) { return static_cast<std::int16_t>(fnTextToInt(c.fnText(id))); };
        // gains[k] for k from 1 to 6 lines up with kDriveIds[k]. P1-37 is sent in tenths ("4.0"
        // gives 40), and P2-49 is sent as the combo index.
        const stGain gains[8] = {
            {ID_CHECK_P1_37, 37, 1, static_cast<std::int16_t>(fnTextToDouble(c.fnText(ID_CALC_P1_37)) * 10.0),
             &stDriveTune::P1_37},
            {ID_CHECK_P2_00, 0, 2, textInt(ID_CALC_P2_00), &stDriveTune::P2_00},
            {ID_CHECK_P2_02, 2, 2, textInt(ID_CALC_P2_02), &stDriveTune::P2_02},
            {ID_CHECK_P2_04, 4, 2, textInt(ID_CALC_P2_04), &stDriveTune::P2_04},
            {ID_CHECK_P2_06, 6, 2, textInt(ID_CALC_P2_06), &stDriveTune::P2_06},
            {ID_CHECK_P2_25, 25, 2, textInt(ID_CALC_P2_25), &stDriveTune::P2_25},
            {ID_CHECK_P2_26, 26, 2, textInt(ID_CALC_P2_26), &stDriveTune::P2_26},
            {ID_CHECK_P2_49, 49, 2, static_cast<std::int16_t>(c.fnSel(ID_CALC_P2_49)), &stDriveTune::P2_49},
        };
        QString verify;
        for (int k = 0; k < 8; ++k) {
            const stGain& g = gains[k];
            // An unchecked gain is not written, and its drive field keeps its old text.
            if (!c.fnChecked(g.check))
                continue;
            std::int16_t rb = 0;
            if (!_fnWriteReadBack(g.group, g.index, g.value, rb)) {
                result = FAILED;
                return false;
            }
            // m_drive takes the read-back value even when it differs from what was sent.
            m_drive.*g.drive = rb;
            if (k == 0)
                c.fnSetText(ID_DRIVE_P1_37, fnTenths(rb));
            else if (k == 7)
                c.fnSetSel(ID_DRIVE_P2_49, rb);
            else
                c.fnSetText(kDriveIds[k], QString::number(rb));
            // P2-49 (k = 7) is shown but not verified.
            if (k < 7 && rb != g.value)
                verify += fnUiString(62716, "%1 Data Verify Error!").arg(fnParaName(g.group, g.index)) +
                          QLatin1Char('\n');
        }
        // The bandwidth comes from the calculated P2-04 text and is shown in both columns, even if
        // P2-04 was unchecked.
        if (!c.fnText(ID_CALC_P2_04).isEmpty()) {
            const QString bw = QString::number(fnBandwidthOfP2_04(fnTextToDouble(c.fnText(ID_CALC_P2_04))));
            c.fnSetText(ID_CALC_BW, bw);
            c.fnSetText(ID_DRIVE_BW, bw);
        }
        // Verify errors on gains stop the work before the mode and notches are written.
        if (!verify.isEmpty()) {
            _fnMessage(verify);
            result = STOPPED;
            return false;
        }
        // The resonance suppression: the mode first, then the notches it leaves to the user.
        if (c.fnChecked(ID_CHECK_P2_47)) {
            std::int16_t rb = 0;
            if (!_fnWriteReadBack(2, 47, static_cast<std::int16_t>(c.fnSel(ID_P2_47)), rb)) {
                result = FAILED;
                return false;
            }
            m_drive.P2_47 = rb;
            // The combo shows the drive's read-back, and the notch count below follows that value.
            c.fnSetSel(ID_P2_47, rb);
        }
        std::int16_t values[6];
        for (int k = 0; k < 6; ++k)
            values[k] = textInt(ID_CALC_NOTCH + k);
        // A notch that is unchecked or beyond notchCount keeps 0 here.
        std::int16_t readBack[6] = {};
        // Mode 0 writes all six notches; any other mode writes only P2-23 and P2-24.
        const int notchCount = c.fnSel(ID_P2_47) == 0 ? 6 : 2;
        for (int k = 0; k < notchCount; ++k) {
            if (!c.fnChecked(ID_CHECK_NOTCH + k))
                continue;
            if (!_fnWriteReadBack(2, kNotches[k].index, values[k], readBack[k])) {
                result = FAILED;
                return false;
            }
            c.fnSetText(ID_DRIVE_NOTCH + k, QString::number(readBack[k]));
        }
        // Only the first two notch read-backs go into m_drive; notches 2 to 5 appear only in their
        // fields.
        m_drive.P2_23 = readBack[0];
        m_drive.P2_24 = readBack[1];
        // Only the first two notches are compared with what was sent.
        for (int k = 0; k < 2; ++k)
            if (c.fnChecked(ID_CHECK_NOTCH + k) && readBack[k] != values[k])
                verify += fnUiString(62716, "%1 Data Verify Error!").arg(fnParaName(2, kNotches[k].index)) +
                          QLatin1Char('\n');
        if (!verify.isEmpty()) {
            _fnMessage(verify);
            result = STOPPED;
            return false;
        }
        return true;
    });
    if (result == FAILED)
        _fnMessage(fnUiString(62703, "Download Fail!"));
}

// An empty drive P1-37 field means the drive column was never filled. The gains are copied as
// texts only, while the notches are also stored into the axis table.
void CIoTestModel::fnTuneCopyDrive() {
    CPanelControls& c = m_controls;
    if (c.fnText(ID_DRIVE_P1_37).isEmpty()) {
        _fnMessage(fnUiString(62704, "In Drive area is empty!"));
        return;
    }
    // The first five pairs are P1-37 and P2-00..P2-06. Both P1-37 fields hold tenths text, so it
    // copies unchanged.
    for (int k = 0; k < 5; ++k)
        c.fnSetText(kCalcIds[k], c.fnText(kDriveIds[k]));
    if (!c.fnText(ID_CALC_P2_04).isEmpty())
        c.fnSetText(ID_CALC_BW, QString::number(fnBandwidthOfP2_04(fnTextToDouble(c.fnText(ID_CALC_P2_04)))));
    c.fnSetText(ID_CALC_P2_25, c.fnText(ID_DRIVE_P2_25));
    c.fnSetText(ID_CALC_P2_26, c.fnText(ID_DRIVE_P2_26));
    c.fnSetSel(ID_CALC_P2_49, c.fnSel(ID_DRIVE_P2_49));
    stAxisTune& t = fnTune(m_nAxis);
    for (int k = 0; k < 6; ++k) {
        const QString text = c.fnText(ID_DRIVE_NOTCH + k);
        c.fnSetText(ID_CALC_NOTCH + k, text);
        t.*kNotches[k].tune = static_cast<std::int16_t>(fnTextToInt(text));
    }
}

void CIoTestModel::fnTuneTakeInertia() {
    CPanelControls& c = m_controls;
    const QString estimateText = c.fnText(ID_INERTIA_EST);
    const double estimate = fnTextToDouble(estimateText);
    c.fnSetText(ID_INERTIA, estimateText);
    // Bandwidth is int(300 / (estimate + 1)), so an estimate of 4.0 gives 60 and 2.0 gives 100.
    c.fnSetText(ID_BANDWIDTH, QString::number(static_cast<int>(300.0 / (estimate + 1.0))));
    m_bInertiaColor = !m_bInertiaColor;
    c.fnSetTextColor(ID_BANDWIDTH, kInertiaColors[m_bInertiaColor ? 0 : 1]);
    c.fnSetTextColor(ID_INERTIA, kInertiaColors[m_bInertiaColor ? 0 : 1]);
    // The gains are recalculated only if the settings pass. The download question below comes
    // either way.
    if (fnTuneStoreSettings()) {
        fnCalcAxisGains(m_nAxis);
        fnTuneShowCalculated();
    }
    // The inertia ratio is a gain like the others: it reaches the drive only when the user says so.
    if (!_fnAsk(fnUiString(62713, "Download to Drive?")))
        return;
    CDriveCmdSet* pCmd = _fnCmd();
    // Sends the estimate in tenths (4.0 gives 40). A missing command set or a failed write posts
    // the reason instead.
    if (!pCmd || !pCmd->fnWritePara(
                     1, 37, static_cast<std::uint16_t>(static_cast<std::int16_t>(estimate * 10.0)), m_nAxis))
        _fnPostPark(0, stFnWhyFailed(pCmd));
}
