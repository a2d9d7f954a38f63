// The project pane's commands on POU files, POU properties, function and PR tables, devices and
// the motion network.
#include "explorer/DockLib.h"
#include "foundation/UiText.h"
#include "explorer/DockProject.h"
#include "explorer/ExplorerDialogs.h"
#include "explorer/FunTableDialogs.h"
#include "explorer/PouDialogs.h"
#include "explorer/core/PouFiles.h"

#include "explorer/devviews/DevViews.h"
#include "ui/DlgPrjPwd.h"
#include "ui/FrameCommands.h"
#include "ui/FrameWindow.h"
#include "editors/variables/GVarFrame.h"
#include "foundation/OpenProject.h"
#include "foundation/Profile.h"
#include "foundation/Storage.h"
#include "foundation/UiServices.h"
#include "link/DriveCmdSet.h"
#include "link/TwxNetMgr.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/FunTable.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMdiArea>
#include <QUrl>

using stNode = CProjectTreeModel::stNode;

namespace {

// The file dialogs of the POU files, in the user POU folder.
QString fnAskFile(QWidget* parent, bool bSave, const QString& title, const QString& filter,
                  const char* name) {
    // Opens in poufile::fnLibraryFolder(1) and always uses Qt's own widget dialog rather than the
    // platform's native one.
    QFileDialog dlg(parent, title, poufile::fnLibraryFolder(1), filter);
    dlg.setObjectName(QString::fromLatin1(name));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // In save mode, a name typed without a suffix gets .pou appended; in open mode, only one
    // existing file can be picked.
    if (bSave) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("pou"));
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
    }
    // A cancel and an empty selection both return an empty string, which each caller tests before
    // using the path.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

// Does nothing when no library pane instance exists.
void fnRefreshLibPane() {
    if (CDockLib* lib = CDockLib::stFnGetInstance())
        lib->fnFill();
}

// A protected POU asks for its password before its properties open.
bool fnPassPouPassword(CPOU_BASE& pou, QWidget* parent) {
    // A POU without a password passes at once; otherwise the result is whether CDlgPrjPWD_OLD,
    // given the stored password, was accepted.
    if (!pou.fnHasPassword())
        return true;
    CDlgPrjPWD_OLD dlg(pou.fnGetPassword(), parent);
    return dlg.exec() == QDialog::Accepted;
}

} // namespace

// Handles one tree command for the node. It returns true for every id it lists, even when it stops
// early on a missing POU, table, device or frame, and false only in the default case for ids it
// does not handle.
bool CDockProject::_fnOnFileCommand(int id, stNode* pNode) {
    CFrameWindow* frame = _fnFrame();
    CDeviceBase* pDevice = pNode->info.pDevice;
    CProject* pProject = m_app.fnGetProject();
    // Handed to fnImportPouList. Given a stored password and a file path, it returns whether the
    // user got through CDlgUnlockPWD.
    auto unlock = [this](const QString& stored, const QString& path) {
        CDlgUnlockPWD dlg(stored, path, this);
        return dlg.exec() == QDialog::Accepted;
    };
    switch (id) {
    // --- POU files ---
    case CProjectTreeCommands::ID_EXPORT_POU: {
        CPOU_BASE* pPou = pNode->info.pObject;
        if (!pPou)
            return true;
        const QString path = fnAskFile(this, true, fnUiString(62772, "Export Pou"),
                                       QStringLiteral("POU (*.pou)"), "exportPouFile");
        if (!path.isEmpty()) {
            HRESULT hr = S_OK;
            // fnExportPou reports success only by returning 1; any other result shows the storage
            // error text for the HRESULT it filled in.
            if (poufile::fnExportPou(path, *pPou, &hr) != 1)
                fnGetUiServices()->fnMessageBox(fnUiString(61293, "Export Fail!") + QLatin1Char('\n') +
                                                fnGetStorageErrorText(hr));
        }
        // The library pane is refilled even after a cancelled or failed export.
        fnRefreshLibPane();
        return true;
    }
    case CProjectTreeCommands::ID_IMPORT_POU: {
        const QString path = fnAskFile(this, false, fnUiString(62773, "Import Pou"),
                                       QStringLiteral("POU (*.pou);;*.* (*)"), "importPouFile");
        if (!path.isEmpty())
            m_tableCmd.fnImportPou(pNode, path);
        return true;
    }
    case CProjectTreeCommands::ID_EXPORT_POUS: {
        if (!pDevice)
            return true;
        CDockLib* lib = CDockLib::stFnGetInstance();
        // The export dialog starts in the library pane's current folder, or in the user POU folder
        // when no pane exists.
        CDlgExportPOU dlg(*pDevice, lib ? lib->fnGetCurrentFolder() : poufile::fnLibraryFolder(1), this);
        dlg.exec();
        fnRefreshLibPane();
        return true;
    }
    case CProjectTreeCommands::ID_IMPORT_POUS: {
        const QString path =
            fnAskFile(this, false, fnUiString(62773, "Import Pou"),
                      fnUiString(62774, "POU List (*.mlb)") + QStringLiteral(";;*.* (*)"), "importPouList");
        // A cancelled list import still rebuilds the whole tree from the project.
        if (path.isEmpty())
            m_model.fnRebuildTree(pProject);
        else
            m_tableCmd.fnImportPouList(pDevice, path, unlock);
        return true;
    }
    // --- POU properties ---
    case CProjectTreeCommands::ID_PROPERTIES:
    // Both property commands pass the password gate first, and a refused or cancelled password
    // leaves the POU untouched.
    case CProjectTreeCommands::ID_MACRO_PROPERTIES: {
        CPOU_BASE* pPou = pNode->info.pObject;
        if (!pPou || !fnPassPouPassword(*pPou, this))
            return true;
        CDlgPouComment dlg(*pPou, false, this);
        const bool bOk = dlg.exec() == QDialog::Accepted;
        // For ladder macros, the macro folder is refilled only after OK. A macro folder under the
        // program root then refreshes every task node, while any other refreshes the program node.
        // The project is marked modified even on Cancel. Every other POU kind goes to
        // fnAfterPouProperties whatever the dialog returned.
        if (pNode->info.kind == LAD_MACRO) {
            if (bOk && pNode->parent) {
                stNode* folder = pNode->parent;
                m_model.fnFillLadMacros(folder);
                if (folder->parent && folder->parent->info.kind == PRG_ROOT) {
                    for (stNode* t : m_model.m_hTask)
                        m_model.fnRefreshNode(t);
                } else {
                    m_model.fnRefreshNode(m_model.m_hPrg);
                }
            }
            m_cmd.fnMarkProject();
        } else {
            m_tableCmd.fnAfterPouProperties(pNode);
        }
        return true;
    }
    // --- function tables, PR tables and function POUs ---
    case CProjectTreeCommands::ID_NEW_FUN_TABLE: {
        // The table commands need the node's device; a node without one is ignored but still
        // counts as handled.
        if (!pDevice)
            return true;
        CDlgEnterFunTableName dlg(*pDevice, this);
        if (dlg.exec() == QDialog::Accepted) {
            // Only on OK is the created table passed on and the device's global-variable view
            // refreshed.
            m_tableCmd.fnAfterNewFunTable(dlg.fnGetCreated());
            fnRefreshGlobalVarView(pDevice);
        }
        return true;
    }
    case CProjectTreeCommands::ID_EDIT_FUN_TABLE:
        _fnOnTableDoubleClick(pNode);
        return true;
    case CProjectTreeCommands::ID_NEW_PR_TABLE: {
        if (!pDevice)
            return true;
        // A new PR table opens with empty table and PR names, 6 as prCountPlusOne and 4 as
        // paraCountPlusOne, and the name field editable.
        CDlgFunPrSetting dlg(*pDevice, QString(), QString(), 6, 4, false, this);
        if (dlg.exec() == QDialog::Accepted) {
            m_tableCmd.fnAfterPrSetting(dlg.fnGetCreated());
            fnRefreshGlobalVarView(pDevice);
        }
        return true;
    }
    case CProjectTreeCommands::ID_DELETE_FUN_TABLE:
        // The global-variable view is refreshed only when fnDeleteFunTable reports success.
        if (m_tableCmd.fnDeleteFunTable(pNode))
            fnRefreshGlobalVarView(pDevice);
        return true;
    case CProjectTreeCommands::ID_RENAME_FUN_POU: {
        CPOU_BASE* pPou = pNode->info.pObject;
        if (!pPou)
            return true;
        QString name = pPou->fnGetName();
        QString description = pPou->fnGetDescription();
        // The dialog reopens with the last typed name and description until fnRenameFunPou accepts
        // them or the user cancels. A refused name is therefore offered again as typed rather than
        // reset, and a cancel returns before the tree gets focus back.
        for (;;) {
            CDlgRename dlg(name, true, this);
            dlg.m_strDescription = description;
            if (dlg.exec() != QDialog::Accepted)
                return true;
            name = dlg.m_strName;
            description = dlg.m_strDescription;
            if (m_tableCmd.fnRenameFunPou(pNode, name, description))
                break;
        }
        m_pTree->setFocus();
        return true;
    }
    case CProjectTreeCommands::ID_RENAME_FUN_TABLE: {
        CFunTable* pTable = pNode->info.pFunTable;
        if (!pTable)
            return true;
        QString name = pTable->fnGetName();
        for (;;) {
            // Same loop for tables, with the description field disabled because only the name is
            // passed to fnRenameFunTable.
            CDlgRename dlg(name, true, this);
            dlg.m_bDescriptionEnabled = false;
            if (dlg.exec() != QDialog::Accepted)
                return true;
            name = dlg.m_strName;
            if (m_tableCmd.fnRenameFunTable(pNode, name))
                break;
        }
        fnRefreshGlobalVarView(pDevice);
        m_pTree->setFocus();
        return true;
    }
    case CProjectTreeCommands::ID_PR_PARA_NAMES: {
        CPOU_BASE* pPou = pNode->info.pObject;
        if (!pPou)
            return true;
        // The text starts from the POU's fnGetPrVar() and is handed back unparsed on OK.
        CDlgPrFunParaDef dlg(pPou->fnGetPrVar(), this);
        if (dlg.exec() == QDialog::Accepted)
            m_tableCmd.fnSetParaDefinition(pNode, dlg.fnText());
        return true;
    }
    // --- project and devices ---
    case CProjectTreeCommands::ID_NEW_DEVICE: {
        // Devices are added only from the project root node.
        if (!pProject || pNode->info.kind != PRJ_ROOT)
            return true;
        CDlgSelDevice dlg(this);
        if (dlg.exec() != QDialog::Accepted)
            return true;
        // After a successful add, the tree is rebuilt first, then the library node goes under
        // m_hDevice, which is expanded and selected only when it is non-null.
        if (pProject->fnAddDevice(dlg.m_nModel, dlg.m_strDeviceName)) {
            m_model.fnRebuildTree(pProject);
            m_tableCmd.fnAddLibraryNode(m_model.m_hDevice);
            if (m_model.m_hDevice) {
                m_model.fnSetExpanded(m_model.m_hDevice, true, true);
                emit m_model.selectRequested(m_model.fnIndexOf(m_model.m_hDevice));
            }
        }
        return true;
    }
    case CProjectTreeCommands::ID_DELETE_DEVICE: {
        // An online device cannot be deleted, and the confirmation question defaults to No.
        if (!pProject || !pDevice || pDevice->fnIsOnline() ||
            !fnGetUiServices()->fnAskYesNo(fnUiString(61298, "Ok to delete the item and all its content?"),
                                           false))
            return true;
        // No window may keep the device: its editors close before it goes.
        if (frame && frame->fnGetMdiArea())
            frame->fnGetMdiArea()->closeAllSubWindows();
        // Its comment and memory-map windows and its companion tools are kept by device.
        fnCloseDeviceViews(pDevice);
        m_app.fnForgetCompanionDevice(pDevice);
        CDeviceList& list = pProject->fnGetDeviceList();
        // When the deleted device is current, the first other device in list order becomes
        // current, or none if it was the only one; this switch happens before fnDelete removes it.
        if (pProject->fnGetCurDevice() == pDevice) {
            CDeviceBase* next = nullptr;
            for (CDeviceBase* d : list)
                if (d != pDevice) {
                    next = d;
                    break;
                }
            pProject->fnSetCurDevice(next);
        }
        // The modified flag and tree rebuild follow the removal so that the rebuilt tree no longer
        // lists the device.
        list.fnDelete(pDevice);
        pProject->fnSetModified(true);
        m_model.fnRebuildTree(pProject);
        return true;
    }
    case ID_PROJECT_PASSWORD:
        // The password command runs only while the project has a current device.
        if (pProject && pProject->fnGetCurDevice())
            fnRunProjectPasswordCommand(pProject, this);
        return true;
    case CProjectTreeCommands::ID_OPEN_PROJECT_FOLDER:
        // A project with an empty folder path opens nothing.
        if (pProject && !pProject->fnGetFolder().isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(pProject->fnGetFolder()));
        return true;
    case ID_WRITE_IMAGE:
        if (frame && pDevice)
            frame->fnWriteDownloadImage(*pDevice);
        return true;
    case ID_MACHINE_KEY:
        if (frame && pDevice)
            frame->fnRunMachineKey(*pDevice);
        return true;
    // --- the library folder node ---
    case CProjectTreeCommands::ID_LIB_PATH: {
        QString path;
        // Browsing starts from the folder stored under LIB/APIs; a cancel leaves both the profile
        // and the API folder node unchanged.
        if (!fnGetUiServices()->fnBrowseFolder(fnUiString(61126, "Please choose a folder."),
                                               CProfile().value(QStringLiteral("LIB/APIs")).toString(), path))
            return true;
        CProfile().setValue(QStringLiteral("LIB/APIs"), path);
        m_tableCmd.fnFillLibraryFolder(m_model.m_hApis);
        return true;
    }
    // Re-reads the stored API folder into its node without asking for a path.
    case CProjectTreeCommands::ID_LIB_REFRESH:
        m_tableCmd.fnFillLibraryFolder(m_model.m_hApis);
        return true;
    case CProjectTreeCommands::ID_LIB_SHOW_PATH:
        fnGetUiServices()->fnMessageBox(pNode->info.folder);
        return true;
    // --- motion network ---
    case ID_TWXNET_STATION:
        // The frame's menu handler runs the station command first, and the station list is
        // refilled even when there is no frame.
        if (frame)
            frame->fnOnMenuCommand(ID_TWXNET_STATION);
        m_tableCmd.fnFillStations();
        return true;
    case CProjectTreeCommands::ID_TWXNET_START: {
        CTWXNET_MGR& net = CTWXNET_MGR::stFnGetInstance();
        // A command set is taken only from an online device; with none, nothing is sent.
        CDriveCmdSet* pCmd = pDevice && pDevice->fnIsOnline() ? pDevice->fnGetCmdSet() : nullptr;
        if (!frame || !pCmd)
            return true;
        // bStop is read from m_bNetRunning before the drive work runs, so the branch below follows
        // the command that was sent. After a stop only the station list is refilled; after a start
        // a scan follows.
        const bool bStop = net.m_bNetRunning;
        frame->fnRunDriveWork(QStringLiteral("TWXNET"), [pCmd, bStop, &net] {
            // Sends 1 to stop a running network and 0 to start one.
            return pCmd->fnTwxNetCommand(bStop ? 1 : 0, net.m_bScanComplete, net.m_bNetRunning);
        });
        if (bStop)
            m_tableCmd.fnFillStations();
        else
            _fnScanTwxNet(false);
        return true;
    }
    case CProjectTreeCommands::ID_TWXNET_RESCAN:
        _fnScanTwxNet(false);
        return true;
    case CProjectTreeCommands::ID_TWXNET_RESAVE:
        _fnScanTwxNet(true);
        return true;
    default:
        return false;
    }
}

// Public entry to the same scan as the rescan command, without the resave flag.
void CDockProject::fnStartTwxNetScan() {
    _fnScanTwxNet(false);
}

void CDockProject::_fnScanTwxNet(bool bResave) {
    CFrameWindow* frame = _fnFrame();
    CDeviceBase* pDevice = _fnDevice();
    if (!frame || !pDevice || !m_app.fnGetProject())
        return;
    // A resave differs from a rescan only by setting m_bChangePending on the shared network
    // manager before scanning.
    if (bResave)
        CTWXNET_MGR::stFnGetInstance().m_bChangePending = true;
    // The scan talks to the drive for seconds: it runs as drive work behind the progress dialog,
    // never on the user-interface thread, and its Cancel stops it between two stations.
    std::atomic<bool> cancel{false};
    // cancel is a local captured by reference, so the drive work must be finished when
    // fnRunDriveWork returns; the station list is refilled afterwards.
    frame->fnRunDriveWork(
        QStringLiteral("TWXNET"),
        [pDevice, &cancel] { return CTreeTableCommands::stFnScanFollowUp(*pDevice, &cancel); }, &cancel);
    m_tableCmd.fnFillStations();
}

// Opens the editor for a function-table or PR-table node and returns true. Any other node, or a
// node without a device or table, returns false.
bool CDockProject::_fnOnTableDoubleClick(stNode* pNode) {
    CDeviceBase* pDevice = pNode->info.pDevice;
    if (!pDevice)
        return false;
    if (pNode->info.kind == FUN_TABLE_ITEM && pNode->info.pFunTable) {
        CFunTable* pTable = pNode->info.pFunTable;
        CDlgFunTable dlg(*pTable, *pDevice, this);
        // The global-variable view is refreshed after the table editor whether it was accepted or
        // cancelled, unlike in the PR case below.
        if (dlg.exec() == QDialog::Accepted)
            m_tableCmd.fnAfterFunTableEdit(pTable);
        fnRefreshGlobalVarView(pDevice);
        return true;
    }
    if (pNode->info.kind == ITEM_PR_ITEM && pNode->info.pPrTable) {
        CPrTable* pr = pNode->info.pPrTable;
        // An existing PR table reopens with its own function-table name, name and both sizes, and
        // with the name locked.
        CDlgFunPrSetting dlg(*pDevice, pr->fnGetFunTableName(), pr->fnGetName(), pr->fnGetSize1(),
                             pr->fnGetSize2(), true, this);
        if (dlg.exec() == QDialog::Accepted) {
            m_tableCmd.fnAfterPrSetting(dlg.fnGetCreated());
            fnRefreshGlobalVarView(pDevice);
        }
        return true;
    }
    return false;
}
