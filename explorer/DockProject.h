#pragma once

#include "ui/AppHost.h"
#include "explorer/core/ProjectTreeCommands.h"
#include "explorer/core/ProjectTreeModel.h"
#include "explorer/core/TreeTableCommands.h"

#include <QTreeView>
#include <QWidget>

#include <array>

class CFrameWindow;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolBar;

// The tree of the project pane: drags only the nodes the model lets go, never edits a name in
// place, and passes the Delete key on while the mouse is over a node.
class CViewTree : public QTreeView {
    Q_OBJECT
public:
    explicit CViewTree(QWidget* parent = nullptr);

signals:
    void deleteKeyPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The project pane: three rows with the drive's online state (time slots, task buttons, axis
// lamps) above the project tree, its context menus and pointer actions. A thin layer over the
// tree model and its commands (explorer/core).
class CDockProject : public QWidget, public IProjectPane {
    Q_OBJECT
public:
    CDockProject(IAppHost& app, QWidget* parent = nullptr);
    ~CDockProject() override;

    // IProjectPane.
    void fnRebuildTree() override;
    void fnShowProgramSize(int usedWords) override;
    void fnStartTwxNetScan() override;

    // The online rows, from what the poller last read.
    void fnUpdateScanTimes();
    void fnUpdateTaskTags();
    void fnUpdateAxisLamps();
    // The enable and check states of the rows and the task buttons.
    void fnUpdateCommandStates();

    // Runs a command of the context menus on a node (the selected one without).
    void fnOnCommand(int id, CProjectTreeModel::stNode* pNode = nullptr);
    // The node's double click.
    void fnOnDoubleClick(CProjectTreeModel::stNode* pNode);
    // The context menu of a node, as the pane shows it.
    QMenu* fnMakeContextMenu(CProjectTreeModel::stNode* pNode, QWidget* parent);

    CProjectTreeModel& fnGetModel() { return m_model; }
    CProjectTreeCommands& fnGetCommands() { return m_cmd; }
    CViewTree* fnGetTree() const { return m_pTree; }
    CProjectTreeModel::stNode* fnSelectedNode() const;
    void fnSelectNode(CProjectTreeModel::stNode* pNode);
    QLineEdit* fnGetSlotCell(int slot) const { return m_slots.at(static_cast<size_t>(slot)); }
    QPushButton* fnGetLamp(int lamp) const { return m_lamps.at(static_cast<size_t>(lamp)); }
    QAction* fnGetTaskButton(int task) const { return m_taskActions.at(static_cast<size_t>(task)); }
    // The pictures of the tree's image list.
    static QIcon stFnImage(int image);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void _fnLayout();
    // The labels, the task buttons' tips and the servo lamps in the language now chosen.
    void _fnSetTexts();
    void _fnApplyExpansion(const QModelIndex& parent);
    void _fnOnTaskHold(int task);
    void _fnOnLamp(int lamp);
    CFrameWindow* _fnFrame() const;
    CDeviceBase* _fnDevice() const;
    // The commands on POU files, POU properties, function and PR tables, devices and the motion
    // network (DockProjectFiles.cpp); false for ids they do not handle.
    bool _fnOnFileCommand(int id, CProjectTreeModel::stNode* pNode);
    bool _fnOnTableDoubleClick(CProjectTreeModel::stNode* pNode);
    void _fnScanTwxNet(bool bResave);

    IAppHost& m_app;
    CProjectTreeModel m_model;
    CProjectTreeCommands m_cmd{m_model};
    CTreeTableCommands m_tableCmd{m_model};
    CViewTree* m_pTree = nullptr;
    std::array<QLabel*, 3> m_labels{};
    std::array<QLineEdit*, 4> m_slots{};
    QToolBar* m_pTaskBar = nullptr;
    std::array<QAction*, 5> m_taskActions{};
    std::array<QPushButton*, 6> m_lamps{};
    // The servo state each servo lamp shows (off until the first reading).
    std::array<bool, 3> m_servoShown{};
    QTimer* m_pStateTimer = nullptr;
    bool m_bWasMonitoring = false;
};

// Puts the project pane into the main frame's project dock and makes it the application's.
CDockProject* fnInstallProjectPane(IAppHost& app);

// A picture of a tree pane's image list: a coloured tile with a short mark (and a yellow dot).
QIcon fnTreeTileIcon(const QColor& colour, const QString& mark, bool bDot = false);
// A context menu of command items (an action's object name is its id); a chosen entry runs
// onCommand with its id.
QMenu* fnMakeCommandMenu(const std::vector<CProjectTreeCommands::stMenuItem>& items, QWidget* parent,
                         const QString& name, QObject* context, const std::function<void(int)>& onCommand);
