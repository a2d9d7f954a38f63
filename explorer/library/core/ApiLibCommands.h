#pragma once

#include "explorer/core/ProjectTreeCommands.h"
#include "explorer/library/core/ApiTreeModel.h"

#include <QString>

#include <functional>
#include <vector>

class CTaskMgrBase;

// What the library commands ask of the window: questions, the small dialogs, the shell and the
// help viewer. Plain messages go through the UI services.
class IApiLibUi {
public:
    // Runs on OK of a dialog: an empty result closes it with OK; any other text is shown and the
    // dialog stays with its name field selected.
    using Validator = std::function<QString(const QString& name, const QString& text2)>;
    enum E_DIALOG {
        DLG_LIB_NAME = 414,
        DLG_FOLDER_NAME = 409,
        DLG_API_NAME = 410,
        DLG_SAVE_LIB = 411,
        DLG_RENAME = 412,
        DLG_UNLOCK = 391,
    };
    enum E_ANSWER { ANSWER_YES = 0, ANSWER_NO = 1, ANSWER_CANCEL = 2 };

    virtual ~IApiLibUi() = default;
    // A question with Yes and No (and Cancel when asked); OK and Cancel count as Yes and Cancel.
    virtual int fnAsk(const QString& text, bool bWithCancel) = 0;
    // A dialog of two texts: a name (or password) and a second text (comment, description or
    // confirmation); the second field is disabled unless bText2Enabled. True when closed with OK.
    virtual bool fnNameDialog(int dialog, const QString& name, const QString& text2, bool bText2Enabled,
                              const Validator& validator) = 0;
    // A message that closes by itself shortly after a save.
    virtual void fnShowDone(const QString& text) = 0;
    virtual bool fnChooseFolder(QString& folder) = 0;
    virtual bool fnChooseFile(QString& path) = 0;
    // Opens a folder or a page with the desktop's program for it.
    virtual void fnOpenInShell(const QString& path) = 0;
    // The help viewer of the output pane.
    virtual void fnShowHelp(bool bObject, const QString& first, const QString& second) = 0;
    // The library path dialog; true when the user chose (the setting is then already written).
    virtual bool fnLibPathDialog(const CDevInfo* pInfo) = 0;
    // The language views of the open POU windows (an API's read-only state changed).
    virtual void fnRepaintPouViews() {}
    // An API offered to the open POU editors (double click in use mode).
    virtual void fnInsertApiIntoViews(const QString& library, CPOU_BASE* pApi) {
        (void)library;
        (void)pApi;
    }
};

// The commands of the API library pane on the nodes of its tree: edit mode, new libraries,
// folders and APIs, rename, delete, save, copy and paste, flags, moves by drop, the library
// path, file exchange and help pages. Library files and folders are handled through the file
// system only, and only below the model's library folder.
class CApiLibCommands {
public:
    enum E_ID {
        ID_EDIT_MODE = 33509,
        ID_NEW_LIB = 33498,
        ID_NEW_FOLDER = 33490,
        ID_NEW_MSM = 33495,
        ID_NEW_ST = 33868,
        ID_RENAME_LIB = 33526,
        ID_RENAME_FOLDER = 33497,
        ID_RENAME_API = 33514,
        ID_DELETE_LIB = 33500,
        ID_DELETE_FOLDER = 33491,
        ID_DELETE_API = 33515,
        ID_SAVE = 33504,
        ID_SAVE_ALL = 33524,
        ID_REFRESH = 33503,
        ID_COPY = 33591,
        ID_PASTE = 33599,
        ID_READABLE = 33770,
        ID_SHOW_DATES = 33980,
        ID_LAUNCH = 33756,
        ID_MACRO = 33623,
        ID_HELP = 33982,
        ID_LIB_PATH = 33680,
        ID_IMPORT_LIB = 33506,
        ID_OPEN_LIB_FOLDER = 33573,
        ID_OPEN_HELP_FOLDER = 33571,
        ID_EXPORT_LIB = 33612,
        ID_HELP_DOC = 33614,
        // The library-name replacement of project references: 1825 + index of the list-0 library.
        ID_REPLACE_LIB_FIRST = 1825,
        ID_REPLACE_LIB_LAST = 1925,
        // Check-group and project commands.
        ID_REMOVE_MARKS = 33717,
        ID_IMPORT_CONFLICT = 33537,
        ID_IMPORT_NEW_GROUP = 33530,
        ID_IMPORT_NEW_LIB = 33528,
        ID_IMPORT_PROJECT = 33585,
        // The entry the library names take the place of.
        ID_LIB_NAMES_PLACE = 33533,
    };
    // The menu entries of the project tree's commands serve here too.
    using stMenuItem = CProjectTreeCommands::stMenuItem;

    CApiLibCommands(CApiTreeModel& model, IApiLibUi& ui) : m_model(model), m_ui(ui) {}

    // The context menu of a node with its texts, enable and check states; empty for none.
    std::vector<stMenuItem> fnContextMenu(const stApiNode* pNode) const;
    bool fnIsEnabled(int id, const stApiNode* pNode) const;
    bool fnIsChecked(int id, const stApiNode* pNode) const;
    // Runs a command on a node (the selected one when none is given). False when the command is
    // not this pane's own (the check-group and project commands are handed to m_fnOtherCommand).
    bool fnRun(int id, stApiNode* pNode = nullptr);
    // Commands that other parts of the explorer carry out for this pane.
    std::function<bool(int id, stApiNode* pNode)> m_fnOtherCommand;

    // --- the commands ---------------------------------------------------------------------------
    void fnSwitchEditMode(stApiNode* pNode);
    void fnNewLib(stApiNode* pNode);
    void fnNewFolder(stApiNode* pNode);
    // The new API, or null.
    CPOU_BASE* fnNewApi(stApiNode* pNode, int subLang);
    void fnRenameLib(stApiNode* pNode);
    void fnRenameFolder(stApiNode* pNode);
    void fnRenameApi(stApiNode* pNode);
    void fnDelete(stApiNode* pNode);
    // Writes the node's library; with the dialog its password is set first. True when written.
    bool fnSaveLib(stApiNode* pNode, bool bShowDialog);
    void fnSaveAll();
    void fnCopy(stApiNode* pNode);
    void fnPaste(stApiNode* pNode);
    bool fnIsCopiedApiValid();
    void fnToggleReadable(stApiNode* pNode);
    void fnToggleShowDates(stApiNode* pNode);
    void fnToggleLaunch(stApiNode* pNode);
    void fnToggleMacro(stApiNode* pNode);
    // Double click: opens an editable API, or offers it to the POU editors.
    void fnDoubleClick(stApiNode* pNode);

    // --- moves inside the tree --------------------------------------------------------------------
    bool fnCanDrop(const stApiNode* pDragged, const stApiNode* pTarget, bool bQuiet = false) const;
    bool fnMoveByDrop(stApiNode* pDragged, stApiNode* pTarget);

    // --- library folder, files and help -----------------------------------------------------------
    void fnSetLibPath(stApiNode* pNode);
    void fnOpenLibFolder();
    void fnOpenHelpFolder(stApiNode* pNode);
    void fnHelpDoc(stApiNode* pNode);
    void fnHelp();
    // Copies the library file (and its images folder) into a chosen folder.
    void fnExportLib(stApiNode* pNode);
    // Copies a chosen library file (and its images folder) into the library folder and loads it.
    void fnImportLib(stApiNode* pNode);

    // The help target of a node: false when there is none.
    static bool stFnGetHelpItem(const stApiNode* pNode, bool& bObject, QString& first, QString& second);

    // The copied API.
    CAPI_Item m_copied;

private:
    stApiNode* _fnNode(stApiNode* pNode) const { return pNode ? pNode : m_model.fnSelected(); }
    CTaskMgrBase* _fnTaskMgr() const;
    bool _fnUnlock(CAPI_Lib* pLib);
    bool _fnLadderMonitorOn() const;
    void _fnRefillLib(stApiNode* pLibNode);
    void _fnRefillFolder(stApiNode* pFolderNode);
    QString _fnLibFolder() const;

    CApiTreeModel& m_model;
    IApiLibUi& m_ui;
};

// --- library folders and files (no window) ----------------------------------------------------------

// Writes the library path setting of the current device's model ("LOCAL" or a folder).
void fnSetApiLibPathSetting(const QString& setting);
// The setting the path dialog stores: "LOCAL" for the default, else the folder when it exists.
QString fnChooseLibPathSetting(bool bDefault, const QString& folder);
// Whether a path lies inside the folder (after resolving "..", links are not followed out).
bool fnIsInsideFolder(const QString& path, const QString& folder);
// Copies a folder into a target folder, where it arrives under its own name (or the one given),
// replacing files that are there. False with the reason: "<path> not found" for a missing source
// or target, "Wrong operation" when the target is a file or lies inside the source.
bool fnCopyFolderInto(const QString& source, const QString& targetFolder, QString& error,
                      const QString& newName = QString());
