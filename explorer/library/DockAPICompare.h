#pragma once

#include "explorer/library/core/LibraryCompare.h"

#include <QWidget>

#include <functional>
#include <memory>

class CAPI_Lib;
class IAppHost;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// The library comparison pane: library A, library B and the groups "A+", "B+", "A_Conflict" and
// "B_Conflict" as one tree, with the commands that choose the files, compare, switch a library
// between use and edit mode, save it and open an API of a library in edit mode. A thin layer
// over CAPI_CompareMgr and fnBuildCompareTree.
class CDockAPI_Compare : public QWidget {
    Q_OBJECT
public:
    // Command ids of the pane's menus.
    enum { ID_COMPARE = 33723, ID_SET_PATH = 33720, ID_SWITCH_MODE = 33509, ID_SAVE = 33504 };

    explicit CDockAPI_Compare(QWidget* parent = nullptr);
    ~CDockAPI_Compare() override;

    // Rebuilds the whole tree from the manager.
    void fnBuildTree();
    // Runs a command on a node (the selected one without).
    void fnOnCommand(int id, QTreeWidgetItem* pNode = nullptr);
    void fnOnDoubleClick(QTreeWidgetItem* pNode);
    // The popup of a node's kind, as the pane shows it; null for kinds without one.
    QMenu* fnMakeContextMenu(QTreeWidgetItem* pNode, QWidget* parent);

    QTreeWidget* fnGetTree() const { return m_pTree; }
    // The record of a node.
    static CAPI_Compare_Item* fnRecordOf(const QTreeWidgetItem* pNode);

    // How a library file is chosen (title, start path): the path, or empty when cancelled.
    using FilePicker = std::function<QString(QWidget*, const QString&, const QString&)>;
    static void stFnSetFilePicker(FilePicker picker);
    // How the password of a protected library is asked for before it goes into edit mode.
    using PasswordPrompt = std::function<bool(QWidget*, CAPI_Lib&)>;
    static void stFnSetPasswordPrompt(PasswordPrompt prompt);
    // How a Yes/No/Cancel question is asked (IApiLibUi's answers); by default the library pane's.
    using Question = std::function<int(const QString&)>;
    static void stFnSetQuestion(Question question);

protected:
    void changeEvent(QEvent* event) override;

private:
    void _fnAddChildren(QTreeWidgetItem* pParent, CAPI_Compare_Item& record);
    void _fnSetApiImages(QTreeWidgetItem* pLibNode, int image);
    void _fnSetPath(QTreeWidgetItem* pNode);
    void _fnSwitchMode(QTreeWidgetItem* pNode);
    void _fnSave(QTreeWidgetItem* pNode);

    QTreeWidget* m_pTree = nullptr;
    std::unique_ptr<CAPI_Compare_Item> m_pRoot;
};

// Puts the comparison pane into the main frame's comparison dock and builds its tree.
CDockAPI_Compare* fnInstallApiComparePane(IAppHost& app);
