/*
 * Builds a modal commissioning panel whose widgets mirror a CIoTestModel, and keeps the two in
 * step. The constructor builds the widgets, registering each stateful one under an integer id, and
 * wires their signals to the model. Clicks either run at once through _fnAfter or are queued on
 * the model's worker through _fnCommand. Poll messages, timer ticks and command completions all
 * return to the UI thread, where fnSync copies the model's state onto the widgets. The flags
 * m_bBusy, m_bCloseWanted and m_bClosed decide which of these still get through, and closing
 * always goes through _fnTryClose.
 */
#include "online/DlgIO_Test.h"
#include "foundation/UiText.h"
#include "foundation/UiServices.h"

#include "ui/FrameWindow.h"
#include "project/DeviceBase.h"
#include "ui/core/UiThread.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

using namespace IoTest;

namespace {

// Turns the model's packed colour into QColor's "#rrggbb" name so it can be written into a style
// sheet.
QString fnColorName(PanelRgb c) {
    return QColor::fromRgb(static_cast<QRgb>(c)).name();
}

// Draws a 16x16 lamp on a transparent background: green when on, grey when off. No image file is
// needed.
QPixmap fnLampPixmap(bool bOn) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(bOn ? QColor(40, 220, 40) : QColor(90, 90, 90));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return pm;
}

// The label has no parent yet; it takes its parent when a layout places it in the dialog.
QLabel* fnLabel(int textId, const char* text) {
    return new QLabel(fnUiString(textId, text));
}

} // namespace

// ---- CIOButton --------------------------------------------------------------------------------

CIOButton::CIOButton(int id, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), m_nId(id) {
    // Push buttons in a QDialog are auto-default. Without this, Enter could fire an output or jog
    // button.
    setAutoDefault(false);
}

// The base handler runs first so the button looks pressed. Only a left press on an enabled button
// counts, and m_bHeld records that one was reported.
void CIOButton::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled()) {
        m_bHeld = true;
        emit bitPressed(m_nId);
    }
}

// A release is reported only after a reported press, so every bitReleased is paired with one
// earlier bitPressed of the same id.
void CIOButton::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_bHeld) {
        m_bHeld = false;
        emit bitReleased(m_nId);
    }
}

// ---- the dialog -------------------------------------------------------------------------------

CDlgIO_Test::CDlgIO_Test(ICmdImpl* pProvider, IIoTestHost* pHost, QWidget* parent)
    : QDialog(parent), m_pHost(pHost) {
    // The dialog carries its id as its object name, the same way its controls do.
    setObjectName(QStringLiteral("460"));
    setWindowTitle(fnUiString(61242, "調試"));
    // The model gets the dialog as its host, not pHost, so drive work started by the model passes
    // through fnRunDriveWork here and sets m_bBusy.
    m_pModel.reset(new CIoTestModel(pProvider, static_cast<IIoTestHost*>(this)));
    // The poller's messages reach the panel on its own thread.
    m_pModel->fnSetPoster([this](int msg, std::intptr_t w, std::intptr_t l) {
        // Posted also from this thread: the model posts in the middle of its own work.
        fnRunOnUiThread(
            this,
            [this, msg, w, l] {
                // A message posted before the panel closed can arrive afterwards; it is dropped.
                if (m_bClosed)
                    return;
                // While drive work has the model, only the parking is done; the refreshes come
                // again with the next cycle.
                if (m_bBusy && msg != WM_IO_PARK)
                    return;
                // The model applies the message first, then the widgets show the result.
                m_pModel->fnOnMessage(msg, w, l);
                fnSync();
            },
            EUiCall::kPost);
    });
    // The end of each drive command comes back to the panel's thread.
    m_pModel->fnSetCommandDone([this] {
        // The callback may run on the worker thread; posting it makes _fnCommandDone run later on
        // the dialog's thread.
        fnRunOnUiThread(
            this, [this] { _fnCommandDone(); }, EUiCall::kPost);
    });
    // _fnBuild must fill m_controls first, because _fnConnect finds every widget by its id.
    _fnBuild();
    _fnConnect();
    // The timer is owned by the dialog. It stays stopped until fnInitialise succeeds, so a drive
    // that failed to open is never polled.
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(CIoTestModel::kTimerMs);
    connect(m_pTimer, &QTimer::timeout, this, [this] {
        // A tick during host drive work is skipped rather than queued, so the model is not used
        // while that work runs.
        if (m_bBusy)
            return;
        m_pModel->fnOnTick();
        fnSync();
    });
    // The widgets show the model's starting state before the dialog is first shown.
    fnSync();
}

CDlgIO_Test::~CDlgIO_Test() {
    // A panel that goes without being closed (its frame or the application went) still switches
    // off the servo it switched on and leaves the commissioning mode; it cannot stay open.
    if (!m_bClosed && m_pModel) {
        // The timer stops before fnClose so that no tick runs against a closing model.
        m_pTimer->stop();
        m_pModel->fnClose(false);
    }
    // A command that finishes from here on no longer posts into a dialog that is being torn down.
    m_pModel->fnSetCommandDone({});
    // The worker ends before the widgets it reports to.
    m_bClosed = true;
    m_pModel.reset();
}

// With no host the panel counts as offline.
bool CDlgIO_Test::fnIsOnline() {
    return m_pHost && m_pHost->fnIsOnline();
}

void CDlgIO_Test::fnSwitchOnline() {
    if (m_pHost)
        m_pHost->fnSwitchOnline();
}

// m_bBusy stays set for the whole call. While it is set, poll messages other than WM_IO_PARK are
// dropped, ticks and clicks are ignored, and _fnTryClose refuses. Without a host, the work runs
// inline.
bool CDlgIO_Test::fnRunDriveWork(const QString& title, const std::function<bool()>& work) {
    m_bBusy = true;
    const bool bOk = m_pHost ? m_pHost->fnRunDriveWork(title, work) : work();
    m_bBusy = false;
    return bOk;
}

// The id becomes the object name and the hash key. A second widget with the same id would replace
// the first in m_controls. w is returned so the call can sit inside addWidget.
QWidget* CDlgIO_Test::_fnAdd(QWidget* w, int id) {
    w->setObjectName(QString::number(id));
    m_controls.insert(id, w);
    return w;
}

// Creates the layout: a top row with the IO, Jog and Alarm boxes, then a framed grid below it. The
// frame holds a head row, gain tuning on the left and the jog profile and positioning test on the
// right. Plain captions are not registered, so fnSync never touches them.
void CDlgIO_Test::_fnBuild() {
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    // "IO": the lamps of six inputs and the three outputs of each axis.
    auto* io = new QGroupBox(QStringLiteral("IO"));
    auto* ioGrid = new QGridLayout(io);
    auto* lampBg = new QFrame;
    _fnAdd(lampBg, ID_LAMP_BG);
    lampBg->setFixedSize(220, 70);
    // The selector matches the frame's object name, so the dark background does not spread to the
    // lamp labels inside it.
    lampBg->setStyleSheet(
        QStringLiteral("QFrame#%1 { background-color: #2b2f33; border-radius: 4px; }").arg(ID_LAMP_BG));
    auto* lampGrid = new QGridLayout(lampBg);
    lampGrid->setContentsMargins(8, 4, 8, 4);
    lampGrid->setSpacing(4);
    // Both pixmaps are drawn once and shared by all 36 lamp labels.
    const QPixmap on = fnLampPixmap(true), off = fnLampPixmap(false);
    for (int a = 0; a < 3; ++a) {
        // For a = 0, 1 and 2 this gives "X:", "Y:" and "Z:".
        auto* axis = new QLabel(QStringLiteral("%1:").arg(QChar(u'X' + a)));
        axis->setStyleSheet(QStringLiteral("color: white;"));
        lampGrid->addWidget(axis, a, 0);
        for (int n = 0; n < 6; ++n) {
            auto* lOn = new QLabel;
            lOn->setPixmap(on);
            auto* lOff = new QLabel;
            lOff->setPixmap(off);
            // The on lamp and off lamp share one grid cell; fnSync shows the one the model marks
            // visible.
            lampGrid->addWidget(_fnAdd(lOn, fnOnLamp(a, n)), a, 1 + n);
            lampGrid->addWidget(_fnAdd(lOff, fnOffLamp(a, n)), a, 1 + n);
        }
    }
    // The lamp frame spans rows 0 to 2. Each axis's DO1 to DO3 buttons sit in its row, in columns
    // 1 to 3.
    ioGrid->addWidget(lampBg, 0, 0, 3, 1);
    for (int a = 0; a < 3; ++a)
        for (int n = 0; n < 3; ++n) {
            auto* b = new CIOButton(fnOutputButton(a, n), QStringLiteral("DO%1").arg(n + 1), this);
            ioGrid->addWidget(_fnAdd(b, fnOutputButton(a, n)), a, 1 + n);
        }
    // Spans all four columns, below the three axis rows.
    ioGrid->addWidget(_fnAdd(new QCheckBox(fnUiString(61243, "啟動DO通訊控制")), ID_FORCE_DO), 3, 0, 1, 4);
    top->addWidget(io);

    // "Jog": servo, reverse, speed and the two jog buttons of each axis.
    auto* jog = new QGroupBox(fnUiString(61253, "Jog"));
    auto* jogGrid = new QGridLayout(jog);
    jogGrid->addWidget(fnLabel(61213, "反轉:"), 0, 2);
    jogGrid->addWidget(fnLabel(61214, "速度:"), 0, 3);
    for (int a = 0; a < 3; ++a) {
        jogGrid->addWidget(new QLabel(QStringLiteral("%1:").arg(QChar(u'X' + a))), a + 1, 0);
        // The servo button has no caption here; fnSync sets the caption the model gives.
        jogGrid->addWidget(_fnAdd(new QPushButton, kServoButton[a]), a + 1, 1);
        jogGrid->addWidget(_fnAdd(new QCheckBox, kReverseBox[a]), a + 1, 2);
        auto* speed = new QLineEdit;
        speed->setMaximumWidth(60);
        jogGrid->addWidget(_fnAdd(speed, kSpeedEdit[a]), a + 1, 3);
        // The jog buttons are CIOButtons so that _fnConnect can drive jogging from their press and
        // release signals.
        jogGrid->addWidget(_fnAdd(new CIOButton(kJogBack[a], QStringLiteral("<="), this), kJogBack[a]), a + 1,
                           4);
        jogGrid->addWidget(_fnAdd(new CIOButton(kJogFore[a], QStringLiteral("=>"), this), kJogFore[a]), a + 1,
                           5);
    }
    top->addWidget(jog);

    auto* alarm = new QGroupBox(fnUiString(61254, "Alarm"));
    auto* alarmGrid = new QGridLayout(alarm);
    for (int a = 0; a < 3; ++a) {
        alarmGrid->addWidget(_fnAdd(new QLabel, kAlarmText[a]), a, 0);
        alarmGrid->addWidget(_fnAdd(new QPushButton(fnUiString(61244, "重置")), kAlarmReset[a]), a, 1);
    }
    top->addWidget(alarm);

    // The large frame: axis and online, the gain tuning on the left, the jog profile and the
    // positioning test on the right.
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QGridLayout(frame);
    root->addWidget(frame);
    auto* head = new QHBoxLayout;
    head->addWidget(_fnAdd(new QComboBox, ID_AXIS_COMBO));
    head->addWidget(_fnAdd(new QPushButton, IoTest::ID_ONLINE));
    // Beside the Online button: says when the panel stopped reading the drive.
    head->addWidget(_fnAdd(new QLabel, ID_POLL_NOTICE), 1);
    frameLayout->addLayout(head, 0, 0, 1, 2);

    auto* tune = new QGroupBox(fnUiString(61245, "增益計算"));
    auto* t = new QGridLayout(tune);
    int row = 0;
    t->addWidget(fnLabel(61215, "頻寬:"), row, 0);
    t->addWidget(_fnAdd(new QLineEdit, ID_BANDWIDTH), row, 1);
    t->addWidget(new QLabel(QStringLiteral("Hz")), row, 2);
    t->addWidget(_fnAdd(new QLabel, ID_GAIN_MAX), row, 3);
    ++row;
    t->addWidget(fnLabel(61216, "低頻剛性:"), row, 0);
    auto* stiff = new QComboBox;
    stiff->setEditable(true);
    t->addWidget(_fnAdd(stiff, ID_STIFFNESS), row, 1);
    t->addWidget(_fnAdd(new QPushButton(fnUiString(61246, "計算增益")), ID_CALCULATE), row, 3);
    ++row;
    t->addWidget(fnLabel(61217, "慣量比:"), row, 0);
    t->addWidget(_fnAdd(new QLineEdit, ID_INERTIA), row, 1);
    t->addWidget(_fnAdd(new QPushButton(fnUiString(61247, "讀取參數")), ID_READ_PARAS), row, 3);
    ++row;
    t->addWidget(_fnAdd(new QCheckBox, ID_CHECK_GAINS), row, 0);
    t->addWidget(_fnAdd(new QPushButton(QStringLiteral("==>>")), ID_WRITE_PARAS), row, 2);
    t->addWidget(_fnAdd(new QPushButton(QStringLiteral("<<==")), ID_COPY_PARAS), row, 3);
    ++row;
    // One gain parameter's row: the text id and label, then the ids of its editable calculated
    // value, its read-only drive value and its check box.
    struct stRow {
        int textId;
        const char* label;
        int calc, drive, check;
    };
    const stRow gains[] = {
        {61218, "P1-37 負載/馬達慣量比 :", ID_CALC_P1_37, ID_DRIVE_P1_37, ID_CHECK_P1_37},
        {61219, "P2-00 位置迴路比例增益 :", ID_CALC_P2_00, ID_DRIVE_P2_00, ID_CHECK_P2_00},
        {61220, "P2-02 位置迴路前饋增益 :", ID_CALC_P2_02, ID_DRIVE_P2_02, ID_CHECK_P2_02},
        {61221, "P2-04 速度迴路比例增益 :", ID_CALC_P2_04, ID_DRIVE_P2_04, ID_CHECK_P2_04},
        {61222, "P2-06 速度迴路積分增益 :", ID_CALC_P2_06, ID_DRIVE_P2_06, ID_CHECK_P2_06},
        {61223, "P2-25 共振抑制低通濾波 :   0.1times", ID_CALC_P2_25, ID_DRIVE_P2_25, ID_CHECK_P2_25},
        {61224, "P2-26 外部干擾抵抗增益 :", ID_CALC_P2_26, ID_DRIVE_P2_26, ID_CHECK_P2_26},
    };
    // Each row places the label, the calculated edit, the check box and the read-only drive edit
    // in columns 0 to 3.
    for (const stRow& r : gains) {
        t->addWidget(fnLabel(r.textId, r.label), row, 0);
        t->addWidget(_fnAdd(new QLineEdit, r.calc), row, 1);
        t->addWidget(_fnAdd(new QCheckBox, r.check), row, 2);
        auto* drive = new QLineEdit;
        drive->setReadOnly(true);
        t->addWidget(_fnAdd(drive, r.drive), row, 3);
        ++row;
    }
    // P2-49 has the same four columns, but its values are combo boxes.
    t->addWidget(fnLabel(61225, "P2-49 速度檢測濾波及微振抑制 :"), row, 0);
    t->addWidget(_fnAdd(new QComboBox, ID_CALC_P2_49), row, 1);
    t->addWidget(_fnAdd(new QCheckBox, ID_CHECK_P2_49), row, 2);
    t->addWidget(_fnAdd(new QComboBox, ID_DRIVE_P2_49), row, 3);
    ++row;
    t->addWidget(_fnAdd(new QLabel, ID_CALC_BW), row, 1);
    t->addWidget(_fnAdd(new QLabel, ID_DRIVE_BW), row, 3);
    ++row;
    t->addWidget(_fnAdd(new QCheckBox, ID_CHECK_P2_47), row, 0);
    t->addWidget(_fnAdd(new QComboBox, ID_P2_47), row, 1, 1, 3);
    ++row;
    const std::pair<int, const char*> notchLabels[6] = {
        {61226, "P2-23 共振抑制濾波頻率(1) :Hz(50~1000)"},
        {61227, "P2-24 共振抑制Notch filter衰減率(1) :dB(0~32)"},
        {61228, "P2-43 共振抑制濾波頻率(2) :Hz(50~2000)"},
        {61229, "P2-44 共振抑制Notch filter衰減率(2) :dB(0~32)"},
        {61230, "P2-45 共振抑制濾波頻率(3) :Hz(50~2000)"},
        {61231, "P2-46 共振抑制Notch filter衰減率(3) :dB(0~32)"}};
    // The notch ids count up from their base ids. For example, k = 3 is the P2-44 row and uses
    // ID_CALC_NOTCH + 3, ID_CHECK_NOTCH + 3 and ID_DRIVE_NOTCH + 3.
    for (int k = 0; k < 6; ++k) {
        t->addWidget(fnLabel(notchLabels[k].first, notchLabels[k].second), row, 0);
        t->addWidget(_fnAdd(new QLineEdit, ID_CALC_NOTCH + k), row, 1);
        t->addWidget(_fnAdd(new QCheckBox, ID_CHECK_NOTCH + k), row, 2);
        auto* drive = new QLineEdit;
        drive->setReadOnly(true);
        t->addWidget(_fnAdd(drive, ID_DRIVE_NOTCH + k), row, 3);
        ++row;
    }
    frameLayout->addWidget(tune, 1, 0);

    auto* right = new QGridLayout;
    row = 0;
    const std::tuple<int, const char*, int> profile[] = {{61232, "加速到3000rpm時間(ms) :", ID_ACCEL},
                                                         {61233, "3000 rpm減速到0時間(ms) :", ID_DECEL},
                                                         {61234, "S形加減速平滑常數(ms) :", ID_SCURVE},
                                                         {61235, "吋動速度(rpm)(6~3000) :", ID_JOG_SPEED}};
    for (const auto& [textId, label, id] : profile) {
        right->addWidget(fnLabel(textId, label), row, 0);
        right->addWidget(_fnAdd(new QLineEdit, id), row, 1, 1, 3);
        ++row;
    }
    right->addWidget(fnLabel(61236, "實際加速時間(ms) :"), row, 0);
    right->addWidget(_fnAdd(new QLabel, ID_ACTUAL_ACCEL), row, 1);
    right->addWidget(_fnAdd(new QLabel, ID_SIGN_ACCEL), row, 2);
    right->addWidget(_fnAdd(new QLabel, ID_LIMIT_ACCEL), row, 3);
    ++row;
    right->addWidget(fnLabel(61237, "實際減速時間(ms) :"), row, 0);
    right->addWidget(_fnAdd(new QLabel, ID_ACTUAL_DECEL), row, 1);
    right->addWidget(_fnAdd(new QLabel, ID_SIGN_DECEL), row, 2);
    right->addWidget(_fnAdd(new QLabel, ID_LIMIT_DECEL), row, 3);
    ++row;
    right->addWidget(_fnAdd(new QCheckBox(fnUiString(61248, "輸入範圍檢查")), ID_RAMP_CHECK), row, 0);
    right->addWidget(_fnAdd(new QPushButton(fnUiString(61249, "下載")), ID_JOG_DOWNLOAD), row, 1, 1, 3);
    ++row;
    right->addWidget(fnLabel(62725, "JOG:"), row, 0);
    // These two jog buttons act on the axis chosen in the head's combo, not on a fixed axis.
    right->addWidget(_fnAdd(new CIOButton(ID_JOG_BACK_SEL, QStringLiteral("<="), this), ID_JOG_BACK_SEL), row,
                     1);
    right->addWidget(_fnAdd(new CIOButton(ID_JOG_FORE_SEL, QStringLiteral("=>"), this), ID_JOG_FORE_SEL), row,
                     2, 1, 2);
    ++row;
    right->addWidget(fnLabel(61238, "目前位置:"), row, 0);
    right->addWidget(_fnAdd(new QPushButton, ID_POSITION), row, 1, 1, 3);
    ++row;
    right->addWidget(fnLabel(61239, "馬達迴授位置[user unit]"), row, 0, 1, 4);
    ++row;
    right->addWidget(_fnAdd(new QPushButton(fnUiString(61250, "定位1")), ID_TEACH_1), row, 0);
    right->addWidget(_fnAdd(new QLabel, ID_POINT_1), row, 1, 1, 3);
    ++row;
    right->addWidget(_fnAdd(new QPushButton(fnUiString(61251, "定位2")), ID_TEACH_2), row, 0);
    right->addWidget(_fnAdd(new QLabel, ID_POINT_2), row, 1, 1, 3);
    ++row;
    right->addWidget(fnLabel(61240, "時間間隔:"), row, 0);
    right->addWidget(_fnAdd(new QLineEdit, ID_DWELL), row, 1);
    right->addWidget(new QLabel(QStringLiteral("ms")), row, 2);
    right->addWidget(_fnAdd(new QPushButton, ID_START), row, 3);
    ++row;
    right->addWidget(fnLabel(61241, "負載慣量比 :"), row, 0);
    right->addWidget(_fnAdd(new QLabel, ID_INERTIA_EST), row, 1);
    right->addWidget(_fnAdd(new QPushButton(fnUiString(61252, "寫入")), ID_TAKE_INERTIA), row, 2, 1, 2);
    // The stretch below the last row keeps the right column packed at the top.
    right->setRowStretch(row + 1, 1);
    frameLayout->addLayout(right, 1, 1);
}

// Runs op on this thread and then syncs. The op is dropped while drive work runs, a close is
// pending or queued commands are in flight, so this work never overlaps the worker's.
void CDlgIO_Test::_fnAfter(const std::function<void()>& op) {
    if (m_bBusy || m_bCloseWanted || m_pModel->fnCommandsBusy())
        return;
    op();
    fnSync();
}

// Queued commands run in the order they were clicked. Only a kMustSend command gets past a panel
// that is closing or busy.
void CDlgIO_Test::_fnCommand(std::function<void()> op, CIoTestModel::ECommand kind) {
    // A panel on its way out sends only what stops an axis.
    if ((m_bClosed || m_bCloseWanted || m_bBusy) && kind != CIoTestModel::ECommand::kMustSend)
        return;
    m_pModel->fnQueue(std::move(op), kind);
}

void CDlgIO_Test::_fnCommandDone() {
    // A completion posted before the panel closed is ignored.
    if (m_bClosed)
        return;
    // The model takes in the command's results before the widgets are refreshed.
    m_pModel->fnTakeResults();
    fnSync();
    // A close asked for while a command was under way goes on once the commands have ended.
    if (m_bCloseWanted && !m_pModel->fnCommandsBusy()) {
        m_bCloseWanted = false;
        // This calls _fnTryClose again, which now finds no command running and asks the model to
        // close.
        reject();
    }
}

// The lambdas hold the model by reference; it lives in m_pModel until the destructor.
void CDlgIO_Test::_fnConnect() {
    CIoTestModel& m = *m_pModel;
    // The lookup gives null for an id with no widget or with a widget that is not a button.
    auto button = [this](int id) { return qobject_cast<QAbstractButton*>(m_controls.value(id)); };
    auto onClick = [&](int id, std::function<void()> op) {
        connect(button(id), &QAbstractButton::clicked, this, [this, op] { _fnAfter(op); });
    };
    // The clicks that act on the drive go to the panel's worker, in the order they came.
    auto onCommand = [&](int id, std::function<void()> op) {
        connect(button(id), &QAbstractButton::clicked, this, [this, op] { _fnCommand(op); });
    };
    for (int a = 0; a < 3; ++a) {
        for (int n = 0; n < 3; ++n)
            onCommand(fnOutputButton(a, n), [&m, a, n] { m.fnOutputClick(a, n); });
        onCommand(kServoButton[a], [&m, a] { m.fnServoClick(a); });
        // The box's new checked state is captured when it is clicked and sent with the command.
        connect(button(kReverseBox[a]), &QAbstractButton::clicked, this,
                [this, &m, a](bool b) { _fnCommand([&m, a, b] { m.fnReverseClick(a, b); }); });
        onCommand(kAlarmReset[a], [&m, a] { m.fnAlarmReset(a); });
    }
    for (int id : {kJogBack[0], kJogBack[1], kJogBack[2], kJogFore[0], kJogFore[1], kJogFore[2],
                   int(ID_JOG_BACK_SEL), int(ID_JOG_FORE_SEL)}) {
        // static_cast is valid because _fnBuild created each of these ids as a CIOButton.
        auto* b = static_cast<CIOButton*>(m_controls.value(id));
        // A press is droppable. If it is dropped, its release is still queued and sent.
        connect(b, &CIOButton::bitPressed, this,
                [this, &m](int i) { _fnCommand([&m, i] { m.fnJogPress(i); }); });
        // A release always reaches the drive, after its press, even while the panel closes.
        connect(b, &CIOButton::bitReleased, this, [this, &m](int i) {
            _fnCommand([&m, i] { m.fnJogRelease(i); }, CIoTestModel::ECommand::kMustSend);
        });
    }
    connect(button(ID_FORCE_DO), &QAbstractButton::clicked, this,
            [this, &m](bool b) { _fnCommand([&m, b] { m.fnForceOutputs(b); }); });
    connect(button(ID_CHECK_GAINS), &QAbstractButton::clicked, this,
            [this, &m](bool b) { _fnAfter([&m, b] { m.fnCheckAllGains(b); }); });
    connect(button(ID_CHECK_P2_47), &QAbstractButton::clicked, this,
            [this, &m](bool b) { _fnAfter([&m, b] { m.fnCheckAllNotches(b); }); });
    // These check boxes only record their state in the model; nothing is sent and no sync follows.
    for (int id : {int(ID_RAMP_CHECK), int(ID_CHECK_P1_37), int(ID_CHECK_P2_00), int(ID_CHECK_P2_02),
                   int(ID_CHECK_P2_04), int(ID_CHECK_P2_06), int(ID_CHECK_P2_25), int(ID_CHECK_P2_26),
                   int(ID_CHECK_P2_49), int(ID_CHECK_NOTCH), ID_CHECK_NOTCH + 1, ID_CHECK_NOTCH + 2,
                   ID_CHECK_NOTCH + 3, ID_CHECK_NOTCH + 4, ID_CHECK_NOTCH + 5})
        connect(button(id), &QAbstractButton::clicked, this,
                [&m, id](bool b) { m.fnControls().fnSetCheck(id, b); });
    // Going online runs here through _fnAfter, not on the worker.
    onClick(IoTest::ID_ONLINE, [&m] { m.fnOnlineButton(); });
    onCommand(ID_TEACH_1, [&m] { m.fnTeach(1); });
    onCommand(ID_TEACH_2, [&m] { m.fnTeach(2); });
    onCommand(ID_START, [&m] { m.fnStartStopTest(); });
    onClick(ID_JOG_DOWNLOAD, [&m] { m.fnJogDownload(); });
    onClick(ID_CALCULATE, [&m] { m.fnTuneCalculate(); });
    onClick(ID_READ_PARAS, [&m] { m.fnTuneReadDrive(); });
    onClick(ID_WRITE_PARAS, [&m] { m.fnTuneWrite(); });
    onClick(ID_COPY_PARAS, [&m] { m.fnTuneCopyDrive(); });
    onClick(ID_TAKE_INERTIA, [&m] { m.fnTuneTakeInertia(); });

    // Edits: the model holds the text; the jog profile's edits recompute the ramps.
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        const int id = it.key();
        if (auto* e = qobject_cast<QLineEdit*>(it.value()))
            connect(e, &QLineEdit::textEdited, this, [this, &m, id](const QString& text) {
                m.fnControls().fnSetText(id, text);
                // Other edits are only stored. The four jog profile fields also recompute the
                // ramps and refresh the actual-time labels.
                if (id == ID_ACCEL || id == ID_DECEL || id == ID_SCURVE || id == ID_JOG_SPEED) {
                    m.fnRampEdited(id);
                    fnSync();
                }
            });
    }
    auto* stiff = static_cast<QComboBox*>(m_controls.value(ID_STIFFNESS));
    // This fires on programmatic changes too, but fnSync blocks the combo's signals while it
    // writes.
    connect(stiff, &QComboBox::editTextChanged, this,
            [&m](const QString& text) { m.fnControls().fnSetText(ID_STIFFNESS, text); });
    for (int id : {int(ID_CALC_P2_49), int(ID_DRIVE_P2_49)}) {
        auto* combo = static_cast<QComboBox*>(m_controls.value(id));
        // activated reports only the user's own choice.
        connect(combo, &QComboBox::activated, this, [&m, id](int sel) { m.fnControls().fnSetSel(id, sel); });
    }
    connect(static_cast<QComboBox*>(m_controls.value(ID_P2_47)), &QComboBox::activated, this,
            [this, &m](int sel) {
                _fnAfter([&m, sel] {
                    m.fnControls().fnSetSel(ID_P2_47, sel);
                    // The selection is stored before fnP2_47Changed runs, so that call sees the
                    // new value.
                    m.fnP2_47Changed();
                });
            });
    connect(static_cast<QComboBox*>(m_controls.value(ID_AXIS_COMBO)), &QComboBox::activated, this,
            [this, &m](int sel) { _fnAfter([&m, sel] { m.fnAxisChange(sel); }); });
}

// Each widget is written only where it differs from the model, which avoids redundant repaints and
// signals.
void CDlgIO_Test::fnSync() {
    CPanelControls& state = m_pModel->fnControls();
    // Works on a copy of the model's map.
    const QMap<int, stPanelControl> all = state.fnAll();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        QWidget* w = m_controls.value(it.key());
        if (!w)
            continue;
        const stPanelControl& c = it.value();
        if (w->isEnabled() != c.bEnabled)
            w->setEnabled(c.bEnabled);
        // isHidden() equal to bVisible means the shown state is wrong and must be changed.
        if (w->isHidden() == c.bVisible)
            w->setVisible(c.bVisible);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (e->text() != c.strText)
                e->setText(c.strText);
            QPalette p = e->palette();
            p.setColor(QPalette::Text, QColor::fromRgb(static_cast<QRgb>(c.textColor)));
            e->setPalette(p);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStringList items;
            for (int k = 0; k < combo->count(); ++k)
                items << combo->itemText(k);
            // The item list is rebuilt only when it differs, with signals blocked so that clear()
            // reports no change to the model.
            if (items != c.items) {
                const QSignalBlocker block(combo);
                combo->clear();
                combo->addItems(c.items);
            }
            // The index is set after any rebuild, because clear() resets it.
            if (combo->currentIndex() != c.nSel) {
                const QSignalBlocker block(combo);
                combo->setCurrentIndex(c.nSel);
            }
            // The editable stiffness combo gets its text back after the index change, which may
            // have replaced it.
            if (combo->isEditable() && combo->currentText() != c.strText) {
                const QSignalBlocker block(combo);
                combo->setEditText(c.strText);
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            if (check->isChecked() != c.bChecked)
                check->setChecked(c.bChecked);
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            // An empty caption the model gives is shown too: a servo button's caption is the state
            // read, and a click on one without it switches off.
            if (c.bTextSet && b->text() != c.strText)
                b->setText(c.strText);
            // kNoColor clears the style sheet back to the default look. Otherwise a back colour of
            // 0xFF0000 gives "background-color: #ff0000; color: …".
            const QString style = c.backColor == stPanelControl::kNoColor
                                      ? QString()
                                      : QStringLiteral("background-color: %1; color: %2;")
                                            .arg(fnColorName(c.backColor), fnColorName(c.textColor));
            if (b->styleSheet() != style)
                b->setStyleSheet(style);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            // Lamps are labels holding a pixmap, and setting text would replace that pixmap.
            if (l->pixmap().isNull() && l->text() != c.strText)
                l->setText(c.strText);
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, QColor::fromRgb(static_cast<QRgb>(c.textColor)));
            l->setPalette(p);
        }
    }
    // A pending focus request from the model is consumed here. An id of 0 means no request.
    if (const auto [id, bSelectAll] = state.fnTakeFocus(); id) {
        if (QWidget* w = m_controls.value(id)) {
            w->setFocus();
            if (auto* e = qobject_cast<QLineEdit*>(w); e && bSelectAll)
                e->selectAll();
        }
    }
}

bool CDlgIO_Test::fnInitialise() {
    // A repeat call does not open the drive again; it reports whether polling is running.
    if (m_bInitialised)
        return m_pTimer->isActive();
    m_bInitialised = true;
    // The lamps are drawn by the panel itself, so there is no picture that could fail to load.
    const bool bOk = m_pModel->fnInitDrive() && m_pModel->fnInitFinish();
    fnSync();
    if (bOk)
        m_pTimer->start();
    return bOk;
}

bool CDlgIO_Test::fnIsTimerActive() const {
    return m_pTimer->isActive();
}

void CDlgIO_Test::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_bInitialised)
        QTimer::singleShot(0, this, [this] { fnInitialise(); });
}

// Returns true when the window may close. A false result leaves the panel open, either for good or
// until pending commands end.
bool CDlgIO_Test::_fnTryClose() {
    if (m_bClosed)
        return true;
    // Drive work of the panel is still running behind its progress dialog.
    if (m_bBusy)
        return false;
    // A drive command is under way: what is queued behind it is dropped (a jog release is
    // still sent) and the panel closes when it has ended, the window answering meanwhile.
    if (m_pModel->fnCommandsBusy()) {
        m_bCloseWanted = true;
        m_pModel->fnDropCommands();
        return false;
    }
    // Polling pauses during fnClose and restarts only if it was running, so a refused close leaves
    // the panel as it was.
    const bool bTimer = m_pTimer->isActive();
    m_pTimer->stop();
    if (!m_pModel->fnClose()) {
        if (bTimer)
            m_pTimer->start();
        fnSync();
        return false;
    }
    // Later close requests pass straight through, and the destructor does not call fnClose a
    // second time.
    m_bClosed = true;
    return true;
}

void CDlgIO_Test::closeEvent(QCloseEvent* event) {
    // An ignored event keeps the window open.
    if (_fnTryClose())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

// Escape, the close button and a deferred close from _fnCommandDone all go through the same check.
void CDlgIO_Test::reject() {
    if (_fnTryClose())
        QDialog::reject();
}

// ---- the frame's command ----------------------------------------------------------------------

namespace {
// Passes the panel's host calls to the frame window and the device it was opened for.
class CFrameHost : public IIoTestHost {
public:
    CFrameHost(CFrameWindow& frame, CDeviceBase& device) : m_frame(frame), m_device(device) {}
    bool fnIsOnline() override { return m_device.fnIsOnline(); }
    void fnSwitchOnline() override { m_frame.fnSwitchOnline(); }
    bool fnRunDriveWork(const QString& title, const std::function<bool()>& work) override {
        return m_frame.fnRunDriveWork(title, work);
    }

private:
    CFrameWindow& m_frame;
    CDeviceBase& m_device;
};
} // namespace

void CDlgIO_Test::stFnRun(CFrameWindow& frame, CDeviceBase& device) {
    // The host is declared before the dialog, so it is destroyed after it. exec() blocks until the
    // panel closes.
    CFrameHost host(frame, device);
    CDlgIO_Test dialog(&device, &host, &frame);
    dialog.exec();
}

void CDlgIO_Test::stFnInstall() {
    // Registers stFnRun as the function the frame calls for its commissioning command.
    CFrameWindow::stFnSetCommissioningPanel(&CDlgIO_Test::stFnRun);
}
