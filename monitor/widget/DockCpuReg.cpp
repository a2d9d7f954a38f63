/*
 * Builds the CPU register pane and installs it, with the monitor pane, into the main frame.
 * Register values come from the monitor block kept in the shared CToolbarStatus; CCpuRegModel
 * turns them into texts, and the tree shows them with m_bFilling set so that filling is not taken
 * for an edit. An edited value goes to fnWriteRegister, which writes it through the drive's
 * command set and then asks for a new read; CTaskDebug reports a finished read back through
 * fnRegistersRead. Button states are recomputed from the shared status by fnUpdateCommands, which
 * a 300 ms timer created in fnInstallDebugPanes calls. fnInstallDebugPanes also sets static frame
 * hooks and clears them when the frame is destroyed.
 */
#include "monitor/widget/DockCpuReg.h"
#include "foundation/UiText.h"

#include "monitor/widget/DockMonitor.h"

#include "ui/AppHost.h"
#include "ui/FrameCommands.h"
#include "ui/FrameWindow.h"
#include "ui/core/LangMgr.h"
#include "foundation/MsgException.h"
#include "foundation/OpenProject.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "link/DriveCmdSet.h"
#include "monitor/WatchCycle.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int IDS_TASK = 149;
constexpr int IDS_TASK_BACKGROUND = 159;

// The low byte is red and the third byte is blue: 0x316621 gives red 0x21, green 0x66, blue 0x31.
QColor fnColour(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

bool fnHasProject() {
    return fnGetOpenProject() != nullptr;
}

} // namespace

CDockCpuReg::CDockCpuReg(QWidget* parent) : QWidget(parent), m_debug(this) {
    setObjectName(QStringLiteral("dockCpuRegPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new QHBoxLayout;
    m_pTasks = new QComboBox(this);
    m_pTasks->setObjectName(QStringLiteral("380"));
    // Five empty entries, one per task index; fnLabelTasks names them here and again on a language
    // change.
    for (int t = 0; t < 5; ++t)
        m_pTasks->addItem(QString());
    fnLabelTasks();
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("368"));
    m_pToolBar->setIconSize(QSize(16, 16));
    strip->addWidget(m_pTasks, 1);
    strip->addWidget(m_pToolBar, 3);
    layout->addLayout(strip);
    auto add = [this](int id, const char* icon, auto slot) {
        QAction* a = m_pToolBar->addAction(QIcon::fromTheme(QLatin1String(icon)), fnLoadString(id));
        a->setObjectName(QString::number(id));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Refresh reads the drive (true); the constructor's own call at the end only reformats the
    // block already held.
    add(ID_REFRESH, "view-refresh", [this] { fnRefreshRegisters(true); });
    add(ID_CONTINUOUS, "media-playlist-repeat", [this] {
        CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
        // The flag lives in the shared status, so fnUpdateCommands derives the check mark and the
        // blinking from it rather than from the action.
        s->m_bRegisterRefresh = !s->m_bRegisterRefresh;
        fnUpdateCommands();
    })->setCheckable(true);
    m_pToolBar->addSeparator();
    add(ID_STEP, "go-next", [this] { m_debug.fnStepInto(true); });
    add(ID_STEP_OVER, "go-jump", [this] { m_debug.fnStepOver(); });
    add(ID_ALL_HEX, "format-text-direction-ltr", [this] { fnSetAllDisplayFlags(false); });
    add(ID_ALL_DEC, "format-text-direction-rtl", [this] { fnSetAllDisplayFlags(true); });
    m_pToolBar->addSeparator();
    // The hold buttons follow the poller's per-task state: enabled while the task runs, pressed
    // while it is held.
    for (int t = 0; t < CToolbarStatus::kTaskCount; ++t)
        add(stFnHoldId(t), "media-playback-pause", [this, t] {
            // fnUpdateCommands runs right away so the pressed state follows the hold just toggled.
            m_debug.fnToggleHold(t);
            fnUpdateCommands();
        })->setCheckable(true);

    m_pGrid = new QTreeWidget(this);
    m_pGrid->setObjectName(QStringLiteral("379"));
    m_pGrid->setColumnCount(2);
    m_pGrid->setHeaderLabels({fnUiString(61088, "Property"), fnUiString(171, "Value")});
    m_pGrid->setRootIsDecorated(true);
    m_pGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    QPalette pal = m_pGrid->palette();
    pal.setColor(QPalette::Base, fnColour(0xE6EEF0));
    pal.setColor(QPalette::Text, Qt::black);
    m_pGrid->setPalette(pal);
    auto* group = new QTreeWidgetItem(m_pGrid, {fnUiString(62792, "CPU Register")});
    group->setBackground(0, fnColour(0xD1ECC8));
    group->setBackground(1, fnColour(0xD1ECC8));
    group->setForeground(0, fnColour(0x316621));
    for (int r = 0; r < CPU_COUNT; ++r) {
        auto* item = new QTreeWidgetItem(group, {QString::fromLatin1(fnCpuRegDef(r).name), QString()});
        item->setData(0, Qt::UserRole, r);
        item->setToolTip(0, QString::fromLatin1(fnCpuRegDef(r).name));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        item->setForeground(0, fnColour(0x873600));
        m_items[r] = item;
    }
    m_pGrid->expandAll();
    m_pGrid->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(m_pGrid);
    connect(m_pGrid, &QTreeWidget::itemChanged, this, &CDockCpuReg::fnOnItemChanged);
    // A click on a value switches that register's display form.
    connect(m_pGrid, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        const QVariant r = item->data(0, Qt::UserRole);
        // Only register rows carry a register number in UserRole; the group row has none, so its
        // data is invalid and is skipped.
        if (column != 1 || !r.isValid())
            return;
        m_model.fnFlipDisplayFlag(r.toInt(), fnBlock());
        fnShowTexts();
    });
    connect(m_pTasks, &QComboBox::activated, this, [this](int task) {
        // activated fires only on a user's choice, not on setCurrentIndex, so fnSelectTask moving
        // the list does not come back here.
        CToolbarStatus::stFnGetInstance()->m_nRegSel = task;
        if (fnHasProject() && CToolbarStatus::stFnGetInstance()->fnIsMonitoring())
            m_debug.fnShowPcLine(false);
    });
    // Timer 373: the continuous refresh button blinks while the register refresh is on.
    m_pBlink = new QTimer(this);
    m_pBlink->setInterval(400);
    connect(m_pBlink, &QTimer::timeout, this, [this] {
        m_bBlink = !m_bBlink;
        if (QAction* a = m_pToolBar->findChild<QAction*>(QString::number(ID_CONTINUOUS)))
            a->setIcon(QIcon::fromTheme(m_bBlink ? QStringLiteral("media-playlist-repeat")
                                                 : QStringLiteral("media-playback-start")));
    });
    fnRefreshRegisters(false);
}

void CDockCpuReg::fnLabelTasks() {
    // Task t is shown as the loaded task text, an underscore and t; entry 4 gets its own string.
    for (int t = 0; t < 4; ++t)
        m_pTasks->setItemText(t, QStringLiteral("%1_%2").arg(fnLoadString(IDS_TASK)).arg(t));
    m_pTasks->setItemText(4, fnLoadString(IDS_TASK_BACKGROUND));
}

void CDockCpuReg::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The task names and the flags' texts are made of the strings of the language now chosen.
    if (event->type() == QEvent::LanguageChange) {
        fnLabelTasks();
        m_pGrid->setHeaderLabels({fnUiString(61088, "Property"), fnUiString(171, "Value")});
        if (QTreeWidgetItem* group = m_pGrid->topLevelItem(0))
            group->setText(0, fnUiString(62792, "CPU Register"));
        m_model.fnRenewTexts(fnBlock());
        // fnShowTexts dereferences every row item, so it runs only once the rows exist.
        if (m_items[0])
            fnShowTexts();
    }
}

CDockCpuReg::~CDockCpuReg() = default;

CpuRegBlock CDockCpuReg::fnBlock() const {
    // A local copy of the shared block, element by element up to the block's size, so the model
    // works on a snapshot.
    CpuRegBlock b{};
    const CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = s->m_monitorBlock[i];
    return b;
}

void CDockCpuReg::fnShowTexts() {
    // setText emits itemChanged; with the flag set, fnOnItemChanged returns at once instead of
    // writing the shown text to the drive.
    m_bFilling = true;
    for (int r = 0; r < CPU_COUNT; ++r) {
        m_items[r]->setText(1, m_model.fnText(r));
        // Changed since the previous refresh: dark red.
        m_items[r]->setForeground(1, m_model.fnIsUnchanged(r) ? QColor(Qt::black) : QColor(195, 0, 0));
    }
    m_bFilling = false;
}

void CDockCpuReg::fnRefreshRegisters(bool bRead) {
    if (bRead) {
        // A read that succeeded comes back through fnRegistersRead, which shows the registers.
        QString error;
        // No display happens here on success; only a failed request is reported, with the error
        // text filled in by fnReadRegisters.
        if (!m_debug.fnReadRegisters(&error))
            fnMessage(fnUiString(61089, "Read Regs Err: ") + error);
        return;
    }
    m_model.fnReformat(fnBlock());
    fnShowTexts();
}

void CDockCpuReg::fnRegistersRead() {
    fnRefreshRegisters(false);
}

void CDockCpuReg::fnSelectTask(int task) {
    if (task >= 0 && task < m_pTasks->count())
        m_pTasks->setCurrentIndex(task);
}

void CDockCpuReg::fnSelectTask(int task, bool bRpc) {
    // The poller's word of a task at its hold waits for a request of the pane still waiting for
    // the drive: the task that request acts on stays the selected one.
    if (m_debug.fnIsWaiting()) {
        // Retries every 50 ms until the pending request ends, so the selection and PC line are not
        // changed under it.
        QTimer::singleShot(50, this, [this, task, bRpc] { fnSelectTask(task, bRpc); });
        return;
    }
    CToolbarStatus::stFnGetInstance()->m_nRegSel = task;
    fnSelectTask(task);
    m_debug.fnShowPcLine(bRpc);
    fnUpdateCommands();
}

void CDockCpuReg::fnSetAllDisplayFlags(bool bValue) {
    m_model.fnSetAllDisplayFlags(bValue, fnBlock());
    fnShowTexts();
}

void CDockCpuReg::fnWriteRegister(int reg, const QString& text) {
    CDriveCmdSet* pCmd = CTaskDebug::stFnCmdSet();
    if (!pCmd)
        return;
    // The write targets the task chosen in the list, not necessarily the one that stopped.
    const int task = CToolbarStatus::stFnGetInstance()->m_nRegSel;
    const stCpuRegDef& d = fnCpuRegDef(reg);
    try {
        // The accumulator has its own check and its own message prefix; a rejected value returns
        // without restoring the cell.
        if (reg == CPU_ACC) {
            try {
                if (QString why; !CCpuRegModel::stFnCheckAccText(text, why))
                    throw CMsgException(why);
                const bool bReal = (fnBlock()[27] & 0x10) != 0;
                m_debug.fnAwait([pCmd, task, text, bReal] { pCmd->fnWriteCpuRegText(task, text, bReal); });
            } catch (const CMsgException& e) {
                fnMessage(fnUiString(62793, "ACC New Value Error : ") + e.fnText());
                return;
            }
        } else {
            std::uint32_t value = 0;
            QString error;
            // The text is parsed for the register's word count; a parse failure reaches the outer
            // handler below.
            if (!CCpuRegModel::stFnParseValue(text, d.nWords, value, error))
                throw CMsgException(error);
            m_debug.fnAwait([pCmd, task, &d, value] { pCmd->fnWriteCpuReg(task, d.nWord, d.nWords, value); });
        }
        // Reached only after a write that threw nothing; the new read shows what the drive holds.
        fnRefreshRegisters(true);
    } catch (const CMsgException& e) {
        fnMessage(fnUiString(61090, "New Value Error: ") + QString::fromLatin1(d.name) + e.fnText());
        // The model is unchanged after a failed write, so this puts the previous value back over
        // the rejected text.
        fnShowTexts();
    }
}

void CDockCpuReg::fnOnItemChanged(QTreeWidgetItem* item, int column) {
    const QVariant r = item->data(0, Qt::UserRole);
    if (m_bFilling || column != 1 || !r.isValid())
        return;
    // Edits are trimmed and uppercased before parsing, so " 1a " is written as "1A".
    fnWriteRegister(r.toInt(), item->text(1).trimmed().toUpper());
}

bool CDockCpuReg::fnIsCommandEnabled(int id) const {
    const CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    const bool bBase = fnHasProject() && s->fnIsMonitoring();
    const auto t =
        static_cast<std::size_t>(std::clamp(s->m_nRegSel.load(), 0, CToolbarStatus::kTaskCount - 1));
    switch (id) {
    case ID_REFRESH:
    case ID_CONTINUOUS:
        return bBase;
    case ID_STEP:
        return bBase && s->m_taskRunning[t] && s->m_taskHeld[t] && s->fnIsProgramMatched();
    case ID_STEP_OVER:
        return bBase && s->m_taskRunning[t] && s->m_taskHeld[t];
    case ID_ALL_HEX:
    case ID_ALL_DEC:
        return true;
    default:
        // Hold ids map back to tasks through stFnHoldId: 33152 is task 2, and 33170 is task 4.
        for (int task = 0; task < CToolbarStatus::kTaskCount; ++task)
            if (id == stFnHoldId(task))
                return bBase && s->m_taskRunning[static_cast<std::size_t>(task)];
        return false;
    }
}

void CDockCpuReg::fnUpdateCommands() {
    const CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    for (QAction* a : m_pToolBar->actions()) {
        bool ok = false;
        // Separators have no numeric object name, so the parse fails and they are left alone.
        const int id = a->objectName().toInt(&ok);
        if (ok)
            a->setEnabled(fnIsCommandEnabled(id));
    }
    for (int t = 0; t < CToolbarStatus::kTaskCount; ++t)
        if (QAction* a = m_pToolBar->findChild<QAction*>(QString::number(stFnHoldId(t))))
            a->setChecked(s->m_taskHeld[static_cast<std::size_t>(t)]);
    if (QAction* a = m_pToolBar->findChild<QAction*>(QString::number(ID_CONTINUOUS)))
        a->setChecked(s->m_bRegisterRefresh);
    // isActive is checked first because starting a running QTimer restarts it, which would reset
    // the blink phase.
    if (s->m_bRegisterRefresh && !m_pBlink->isActive())
        m_pBlink->start();
    else if (!s->m_bRegisterRefresh && m_pBlink->isActive())
        m_pBlink->stop();
}

// --- the frame ------------------------------------------------------------------------------------

namespace {

template <typename T> T* fnPutIntoDock(CFrameWindow* frame, int pane) {
    QDockWidget* dock = frame->fnGetPane(pane);
    auto* w = new T(dock);
    // The old widget's minimum size is read before it is deleted and then applied to the new pane.
    const QSize minimum = dock->widget() ? dock->widget()->minimumSize() : QSize();
    delete dock->widget();
    w->setMinimumSize(minimum);
    dock->setWidget(w);
    return w;
}

// The breakpoint line in its POU's editor.
bool fnGotoBreakpoint(bool bRun) {
    CPOU_BASE* pPou = CPOU_BASE::stFnGetCurrentDebugPou();
    const int line = CPOU_BASE::stFnGetCurrentDebugLine();
    // With bRun false this only tells whether a breakpoint line is there to go to.
    if (!fnHasProject() || !pPou || line < 0)
        return false;
    if (bRun) {
        pPou->fnOpen(false);
        for (IPouFrame* v : pPou->fnGetViews())
            v->fnGotoLine(line, true);
    }
    return true;
}

} // namespace

void fnInstallDebugPanes(IAppHost& app) {
    CFrameWindow* frame = app.fnGetMainFrame();
    if (!frame)
        return;
    auto* monitor = fnPutIntoDock<CDockMonitor>(frame, CFrameWindow::PANE_MONITOR);
    auto* regs = fnPutIntoDock<CDockCpuReg>(frame, CFrameWindow::PANE_CPU_REG);
    // The debugging hook is static and may outlive the pane; the QPointer turns null once the pane
    // is deleted, and the hook then answers false.
    QPointer<CDockCpuReg> pRegs(regs);
    // Each connection names regs as its context, so Qt drops it when the pane is destroyed.
    QObject::connect(frame, &CFrameWindow::registersChanged, regs,
                     [regs] { regs->fnRefreshRegisters(false); });
    QObject::connect(frame, &CFrameWindow::taskPcRequested, regs,
                     [regs](int task) { regs->fnSelectTask(task, false); });
    QObject::connect(frame, &CFrameWindow::taskTagsChanged, regs, [regs] { regs->fnUpdateCommands(); });
    CFrameWindow::stFnSetWatchCycle([](CDriveCmdSet& cmd) { CWatchCycle::stFnGetInstance().fnRun(cmd); });
    CFrameWindow::stFnSetDebugCommands([pRegs](int id, bool bRun) {
        if (id == ID_GOTO_BREAKPOINT)
            return fnGotoBreakpoint(bRun);
        if (!pRegs)
            return false;
        if (id == ID_CONTINUE_TASK) {
            if (bRun)
                pRegs->fnGetDebug().fnContinueTask();
            return true;
        }
        // Any other command id is handled as step over; only ID_SINGLE_STEP selects step into.
        const int paneId = id == ID_SINGLE_STEP ? CDockCpuReg::ID_STEP : CDockCpuReg::ID_STEP_OVER;
        // bRun false is a query for whether the command is enabled, answered by the pane's own
        // rule.
        if (!bRun)
            return pRegs->fnIsCommandEnabled(paneId);
        if (id == ID_SINGLE_STEP)
            pRegs->fnGetDebug().fnStepInto(true);
        else
            pRegs->fnGetDebug().fnStepOver();
        return true;
    });
    // The panes' own commands follow the frame's state as the frame's do.
    auto* timer = new QTimer(monitor);
    timer->setInterval(300);
    QObject::connect(timer, &QTimer::timeout, regs, [regs] { regs->fnUpdateCommands(); });
    timer->start();
    // The frame goes before its hooks would reach the panes again.
    QObject::connect(frame, &QObject::destroyed, [] {
        CFrameWindow::stFnSetWatchCycle({});
        CFrameWindow::stFnSetDebugCommands({});
    });
}
