#pragma once

#include "explorer/core/PouFiles.h"
#include "explorer/core/ProjectTreeModel.h"

#include <QString>

#include <atomic>

class CFunTable;
class CPrTable;

// The project tree's commands on function POUs, function tables, PR tables and POU files, after
// their dialogs, without a window. Questions and messages go through the UI services.
class CTreeTableCommands {
public:
    explicit CTreeTableCommands(CProjectTreeModel& model) : m_model(model) {}

    // After a dialog created or edited a table: the folders refilled, the node selected, the
    // table's variable brought up to date, the project marked.
    void fnAfterNewFunTable(CFunTable* pTable);
    void fnAfterFunTableEdit(CFunTable* pTable);
    void fnAfterPrSetting(CPrTable* pTable);
    // Deletes the function table of the node with its variable, after the question.
    bool fnDeleteFunTable(CProjectTreeModel::stNode* pNode);
    // Renames: false when another function POU (without regard to case) or function table has
    // the name, so the dialog is shown again.
    bool fnRenameFunPou(CProjectTreeModel::stNode* pNode, const QString& name, const QString& description);
    bool fnRenameFunTable(CProjectTreeModel::stNode* pNode, const QString& name);
    void fnSetParaDefinition(CProjectTreeModel::stNode* pNode, const QString& text);

    // A POU file imported under the node, a list file into the node's device; the tree is
    // rebuilt afterwards.
    CPOU_BASE* fnImportPou(CProjectTreeModel::stNode* pNode, const QString& path);
    bool fnImportPouList(CDeviceBase* pDevice, const QString& path, const poufile::FnAskPassword& fnAsk);

    // The node text and image of a POU after its properties changed.
    void fnAfterPouProperties(CProjectTreeModel::stNode* pNode);

    // The library folder node below a device node (the new-device command adds it), filled and
    // expanded; it becomes the model's library folder node.
    CProjectTreeModel::stNode* fnAddLibraryNode(CProjectTreeModel::stNode* pDeviceNode);
    // Refills it from the profile's library folder ("LIB/APIs"): a node per entry of the folder,
    // below each a node per textual POU of the POU list files in that sub-folder.
    void fnFillLibraryFolder(CProjectTreeModel::stNode* pNode);

    // The station nodes of the motion network from the registry's last scan.
    void fnFillStations();
    // The re-save after a scan that found another network than the project's: the follow-up of
    // a scan, run with the drive work (off the user-interface thread). False when a request
    // failed or the scan was cancelled (the flag is looked at between two exchanges).
    static bool stFnScanFollowUp(CDeviceBase& device, const std::atomic<bool>* pCancel = nullptr);

private:
    void _fnMark();
    CProjectTreeModel::stNode* _fnSelectChild(CProjectTreeModel::stNode* pParent, const void* pObject);
    CProjectTreeModel& m_model;
};
