#pragma once

#include "monitor/CpuRegs.h"
#include "monitor/TaskDebug.h"

#include <QWidget>

class QComboBox;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The CPU register pane: the 18 registers of the selected task, refreshed once or continuously,
// written when a value is edited, and the task debugging commands (single step, step over, the
// hold buttons of the five tasks). The texts are CCpuRegModel's, the debugging is CTaskDebug's.
class CDockCpuReg : public QWidget, public ITaskDebugHost {
    Q_OBJECT
public:
    static constexpr int ID_REFRESH = 33174;
    static constexpr int ID_CONTINUOUS = 33175;
    static constexpr int ID_STEP = 33177;
    static constexpr int ID_STEP_OVER = 33600;
    static constexpr int ID_ALL_HEX = 33647;
    static constexpr int ID_ALL_DEC = 33648;
    // Hold buttons of tasks 0 to 3, and of task 4.
    static constexpr int ID_HOLD_FIRST = 33150;
    static constexpr int ID_HOLD_TASK4 = 33170;
    static int stFnHoldId(int task) { return task < 4 ? ID_HOLD_FIRST + task : ID_HOLD_TASK4; }

    explicit CDockCpuReg(QWidget* parent = nullptr);
    ~CDockCpuReg() override;

    QTreeWidget* fnGetGrid() const { return m_pGrid; }
    QComboBox* fnGetTaskList() const { return m_pTasks; }
    QToolBar* fnGetToolBar() const { return m_pToolBar; }
    CTaskDebug& fnGetDebug() { return m_debug; }
    const CCpuRegModel& fnGetModel() const { return m_model; }

    // Reads the selected task's record when asked, then shows every register.
    void fnRefreshRegisters(bool bRead);
    // The poller stopped a task: it becomes the pane's task and its PC line is shown.
    void fnSelectTask(int task, bool bRpc);
    void fnSetAllDisplayFlags(bool bValue);
    // Writes an edited register; failures are shown.
    void fnWriteRegister(int reg, const QString& text);
    void fnUpdateCommands();
    // Whether a command of the pane may run now.
    bool fnIsCommandEnabled(int id) const;

    // ITaskDebugHost
    void fnRegistersRead() override;
    void fnSelectTask(int task) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void fnLabelTasks();
    CpuRegBlock fnBlock() const;
    void fnShowTexts();
    void fnOnItemChanged(QTreeWidgetItem* item, int column);

    QToolBar* m_pToolBar;
    QComboBox* m_pTasks;
    QTreeWidget* m_pGrid;
    QTimer* m_pBlink;
    bool m_bBlink = false;
    bool m_bFilling = false;
    CCpuRegModel m_model;
    CTaskDebug m_debug;
    QTreeWidgetItem* m_items[CPU_COUNT] = {};
};

class IAppHost;
// Puts the monitor pane and the CPU register pane into the frame's docks, hooks the poller's
// watch cycle, the register and stop messages and the frame's debugging commands to them.
void fnInstallDebugPanes(IAppHost& app);
