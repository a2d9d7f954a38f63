/*
 * Shows a comparison of two libraries as a tree. fnBuildCompareTree turns the CAPI_CompareMgr
 * singleton's state into CAPI_Compare_Item records owned by m_pRoot, and each QTreeWidgetItem
 * holds a raw pointer to its record under kRecordRole. Menu commands and double clicks read the
 * record back through fnRecordOf, then act on the manager or on the library the record points at.
 * A command that reopens libraries first clears the widget tree and drops the records, then
 * compares and rebuilds, so no item outlives its record. File choice, password and Yes/No/Cancel
 * questions go through replaceable static hooks, with Qt dialogs and the library pane as the
 * fallback.
 */
#include "explorer/library/DockAPICompare.h"
#include "foundation/UiText.h"

#include "ui/FrameWindow.h"
#include "explorer/library/DockAPI.h"
#include "ui/AppHost.h"
#include "foundation/UiServices.h"
#include "pou/ApiLib.h"
#include "pou/PouBase.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The three hooks are function-local statics, so a hook set before any pane exists already
// applies. An empty function means the built-in dialog is used.
CDockAPI_Compare::FilePicker& fnPicker() {
    static CDockAPI_Compare::FilePicker p;
    return p;
}
CDockAPI_Compare::Question& fnQuestion() {
    static CDockAPI_Compare::Question q;
    return q;
}

// Yes, No or Cancel (IApiLibUi's answers): through the library pane's question where it stands,
// else a plain Yes/No one.
int fnAskWithCancel(const QString& text) {
    // A set question hook wins. Next comes an existing library pane's question with Cancel. Last
    // comes a two-button question, and that branch can only answer Yes or No.
    if (fnQuestion())
        return fnQuestion()(text);
    if (CDockAPI* pApi = CDockAPI::stFnInstance())
        return pApi->fnAsk(text, true);
    return fnGetUiServices()->fnAskYesNo(text, true) ? IApiLibUi::ANSWER_YES : IApiLibUi::ANSWER_NO;
}

CDockAPI_Compare::PasswordPrompt& fnPrompt() {
    static CDockAPI_Compare::PasswordPrompt p;
    return p;
}

// The pane's images by their numbers: libraries and groups, folders closed and open, APIs in
// use and in edit mode.
QIcon fnImage(int n) {
    // Numbers without a case of their own, 0 among them, get the drive icon of the default branch.
    QStyle* s = QApplication::style();
    switch (n) {
    case 2:
        return s->standardIcon(QStyle::SP_DirClosedIcon);
    case 10:
        return s->standardIcon(QStyle::SP_DirOpenIcon);
    case 7:
        return s->standardIcon(QStyle::SP_FileIcon);
    case 21:
        return s->standardIcon(QStyle::SP_FileDialogContentsView);
    case 20:
        return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    default:
        return s->standardIcon(QStyle::SP_DriveHDIcon);
    }
}

// The record pointer is stored as void* and the item does not own it. The records live in m_pRoot,
// so the widget tree must be cleared whenever m_pRoot is replaced or reset. The image number is
// kept beside the icon so it can be read back.
constexpr int kRecordRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

// Sets the icon and its number together, so the stored number always matches the picture shown.
void fnSetImage(QTreeWidgetItem* item, int n) {
    item->setIcon(0, fnImage(n));
    item->setData(0, kImageRole, n);
}

bool fnIsLibKind(int kind) {
    return kind == E_ITEM_LIB_A || kind == E_ITEM_LIB_B;
}
} // namespace

void CDockAPI_Compare::stFnSetFilePicker(FilePicker picker) {
    fnPicker() = std::move(picker);
}

void CDockAPI_Compare::stFnSetQuestion(Question question) {
    fnQuestion() = std::move(question);
}

void CDockAPI_Compare::stFnSetPasswordPrompt(PasswordPrompt prompt) {
    fnPrompt() = std::move(prompt);
}

CDockAPI_Compare::CDockAPI_Compare(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("386"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_pTree = new QTreeWidget(this);
    m_pTree->setObjectName(QStringLiteral("385"));
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(true);
    // Names are never edited in place and nothing is dragged. The menu is built per node when it
    // is requested.
    m_pTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTree->setDragEnabled(false);
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_pTree);

    // A right click first makes the node current and focused, so the menu's commands and
    // fnOnCommand's fallback to the current item agree. The menu deletes itself once closed, and a
    // node without a menu gets nothing.
    connect(m_pTree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QTreeWidgetItem* item = m_pTree->itemAt(pos);
        if (!item)
            return;
        m_pTree->setCurrentItem(item);
        m_pTree->setFocus();
        QMenu* menu = fnMakeContextMenu(item, this);
        if (!menu)
            return;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_pTree->viewport()->mapToGlobal(pos));
    });
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { fnOnDoubleClick(item); });
    // Only folder records of either library swap between the closed (2) and open (10) folder
    // images as they expand and collapse. Every other node keeps its image.
    auto folderImage = [](QTreeWidgetItem* item, bool bOpen) {
        const CAPI_Compare_Item* r = fnRecordOf(item);
        if (r && (r->nKind == E_ITEM_FOLDER_A || r->nKind == E_ITEM_FOLDER_B))
            fnSetImage(item, bOpen ? 10 : 2);
    };
    connect(m_pTree, &QTreeWidget::itemExpanded, this,
            [folderImage](QTreeWidgetItem* i) { folderImage(i, true); });
    connect(m_pTree, &QTreeWidget::itemCollapsed, this,
            [folderImage](QTreeWidgetItem* i) { folderImage(i, false); });
}

CDockAPI_Compare::~CDockAPI_Compare() = default;

// A null item gives null. Otherwise the result is the pointer set by fnBuildTree or
// _fnAddChildren, which is valid only while m_pRoot still holds that tree.
CAPI_Compare_Item* CDockAPI_Compare::fnRecordOf(const QTreeWidgetItem* pNode) {
    return pNode ? static_cast<CAPI_Compare_Item*>(pNode->data(0, kRecordRole).value<void*>()) : nullptr;
}

// Works depth-first: each child record gets an item carrying its text, record pointer, image and
// bold flag, followed by its own children. The widget tree therefore mirrors the record tree one
// to one.
void CDockAPI_Compare::_fnAddChildren(QTreeWidgetItem* pParent, CAPI_Compare_Item& record) {
    for (auto& child : record.children) {
        auto* item = new QTreeWidgetItem(pParent, QStringList(child->strText));
        item->setData(0, kRecordRole, QVariant::fromValue(static_cast<void*>(child.get())));
        fnSetImage(item, child->nImage);
        QFont f = item->font(0);
        f.setBold(child->bBold);
        item->setFont(0, f);
        _fnAddChildren(item, *child);
    }
}

void CDockAPI_Compare::fnBuildTree() {
    // The nodes go before the records they point at.
    m_pTree->clear();
    m_pRoot = fnBuildCompareTree(CAPI_CompareMgr::stFnGetInstance());
    auto* root = new QTreeWidgetItem(m_pTree, QStringList(m_pRoot->strText));
    root->setData(0, kRecordRole, QVariant::fromValue(static_cast<void*>(m_pRoot.get())));
    fnSetImage(root, m_pRoot->nImage);
    // Only the root is forced bold; children take bBold from their records.
    QFont f = root->font(0);
    f.setBold(true);
    root->setFont(0, f);
    _fnAddChildren(root, *m_pRoot);
    // Only the root is opened; the levels below keep their default collapsed state.
    root->setExpanded(true);
}

void CDockAPI_Compare::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The captions are made of the strings of the language now chosen: the tree is built again
    // with the same nodes open.
    if (event->type() != QEvent::LanguageChange || !m_pRoot)
        return;
    // Open nodes are remembered by index path from the top, not by caption, because every caption
    // changes with the language. For example, "0/2/1" is the second child of the third child of
    // the first top item.
    QSet<QString> open;
    std::function<void(QTreeWidgetItem*, const QString&)> note = [&](QTreeWidgetItem* item,
                                                                     const QString& path) {
        if (item->isExpanded())
            open.insert(path);
        for (int i = 0; i < item->childCount(); ++i)
            note(item->child(i), path + u'/' + QString::number(i));
    };
    std::function<void(QTreeWidgetItem*, const QString&)> reopen = [&](QTreeWidgetItem* item,
                                                                       const QString& path) {
        // Every node is set explicitly, so any path not noted is closed, including the root that
        // fnBuildTree has just opened.
        item->setExpanded(open.contains(path));
        for (int i = 0; i < item->childCount(); ++i)
            reopen(item->child(i), path + u'/' + QString::number(i));
    };
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        note(m_pTree->topLevelItem(i), QString::number(i));
    fnBuildTree();
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        reopen(m_pTree->topLevelItem(i), QString::number(i));
}

QMenu* CDockAPI_Compare::fnMakeContextMenu(QTreeWidgetItem* pNode, QWidget* parent) {
    const CAPI_Compare_Item* r = fnRecordOf(pNode);
    if (!r)
        return nullptr;
    auto add = [this, pNode](QMenu* m, int id, const QString& text, bool bEnabled) {
        QAction* a = m->addAction(text);
        a->setObjectName(QString::number(id));
        a->setEnabled(bEnabled);
        connect(a, &QAction::triggered, this, [this, id, pNode] { fnOnCommand(id, pNode); });
    };
    // The comparison root offers only Compare. Library nodes of A or B get path, mode switch and
    // save. Every other kind gets no menu.
    if (r->nKind == E_ITEM_COMPARE_ROOT) {
        auto* menu = new QMenu(parent);
        add(menu, ID_COMPARE, fnUiString(ID_COMPARE, "Compare libraries A and B"), true);
        return menu;
    }
    if (!fnIsLibKind(r->nKind))
        return nullptr;
    auto* menu = new QMenu(parent);
    // The mode switch needs an opened library, and Save needs one in edit mode. The mode item's
    // caption names the mode it switches to.
    const bool bOpen = r->pLib != nullptr;
    const bool bEdit = bOpen && r->pLib->fnIsEditMode();
    add(menu, ID_SET_PATH, fnUiString(ID_SET_PATH, "Specify path"), true);
    add(menu, ID_SWITCH_MODE,
        bEdit ? fnUiString(131, "Switch to use mode") : fnUiString(129, "Switch to edit mode"), bOpen);
    add(menu, ID_SAVE, fnUiString(ID_SAVE, "Save"), bEdit);
    return menu;
}

void CDockAPI_Compare::fnOnCommand(int id, QTreeWidgetItem* pNode) {
    // Called without a node, for example by a shortcut, the command works on the current item.
    // Each private handler still checks the record itself.
    if (!pNode)
        pNode = m_pTree->currentItem();
    switch (id) {
    case ID_COMPARE: {
        CAPI_CompareMgr& mgr = CAPI_CompareMgr::stFnGetInstance();
        // The tree's records point into the libraries that the opening replaces.
        m_pTree->clear();
        m_pRoot.reset();
        // The manager's order is open, then compare; the tree is rebuilt from that result.
        mgr.fnOpenLibs();
        mgr.fnCompareLibs();
        fnBuildTree();
        return;
    }
    case ID_SET_PATH:
        _fnSetPath(pNode);
        return;
    case ID_SWITCH_MODE:
        _fnSwitchMode(pNode);
        return;
    case ID_SAVE:
        _fnSave(pNode);
        return;
    default:
        return;
    }
}

void CDockAPI_Compare::_fnSetPath(QTreeWidgetItem* pNode) {
    const CAPI_Compare_Item* r = fnRecordOf(pNode);
    if (!r || !fnIsLibKind(r->nKind))
        return;
    CAPI_CompareMgr& mgr = CAPI_CompareMgr::stFnGetInstance();
    // The start path joins the remembered folder and file. For example, folder "C:/libs" and file
    // "A.LIB" give "C:/libs/A.LIB".
    const bool bA = r->nKind == E_ITEM_LIB_A;
    const QString title = bA ? fnUiString(61313, "Open Library A:") : fnUiString(61314, "Open Library B:");
    const QString start = (bA ? mgr.fnGetFolderA() : mgr.fnGetFolderB()) + QLatin1Char('/') +
                          (bA ? mgr.fnGetFileA() : mgr.fnGetFileB());
    const QString path = fnPicker() ? fnPicker()(this, title, start)
                                    : QFileDialog::getOpenFileName(this, title, start, QStringLiteral("*.*"));
    if (path.isEmpty())
        return;
    // Splits on the last '/'. For example, "C:/libs/B.LIB" gives folder "C:/libs" and file
    // "B.LIB", and a path without '/' gives an empty folder with the whole path as the file.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : path.left(slash);
    const QString file = path.mid(slash + 1);
    // Items and records are dropped before fnSetLibA/B and fnOpenLibs change the libraries the
    // records point into.
    m_pTree->clear();
    m_pRoot.reset();
    if (bA)
        mgr.fnSetLibA(folder, file);
    else
        mgr.fnSetLibB(folder, file);
    mgr.fnOpenLibs();
    mgr.fnCompareLibs();
    fnBuildTree();
}

// Walks exactly two levels below the library node, the folders and then their children. Only the
// grandchildren's images change; the folder images stay as they are.
void CDockAPI_Compare::_fnSetApiImages(QTreeWidgetItem* pLibNode, int image) {
    for (int i = 0; i < pLibNode->childCount(); ++i) {
        QTreeWidgetItem* folder = pLibNode->child(i);
        for (int j = 0; j < folder->childCount(); ++j)
            fnSetImage(folder->child(j), image);
    }
}

void CDockAPI_Compare::_fnSwitchMode(QTreeWidgetItem* pNode) {
    const CAPI_Compare_Item* r = fnRecordOf(pNode);
    if (!r || !fnIsLibKind(r->nKind) || !r->pLib)
        return;
    CAPI_Lib& lib = *r->pLib;
    IUiServices* ui = fnGetUiServices();
    // Leaving edit mode: Cancel keeps everything, and Yes saves and reports the outcome. After Yes
    // or No the library leaves edit mode whatever the save returned.
    if (lib.fnIsEditMode()) {
        const int answer = fnAskWithCancel(fnUiString(61300, "Save API Library?"));
        if (answer == IApiLibUi::ANSWER_CANCEL)
            return;
        if (answer == IApiLibUi::ANSWER_YES) {
            if (lib.fnSaveFile() != S_OK)
                ui->fnMessageBox(fnUiString(61299, "Save failed!") + QLatin1Char('\n') +
                                 lib.fnGetLastError());
            else
                ui->fnMessageBox(fnUiString(193, "Done"));
        }
        lib.fnSetEditMode(false);
        // The library node and its APIs switch images by number here; entering edit mode below
        // sets the other pair.
        fnSetImage(pNode, 19);
        _fnSetApiImages(pNode, 7);
        return;
    }
    // A protected library enters edit mode only after the prompt hook, or the unlock dialog,
    // accepts. The dialog stays open until fnCheckPassword accepts the typed text or the user
    // cancels.
    if (lib.fnHasPassword()) {
        bool bOk = false;
        if (fnPrompt()) {
            bOk = fnPrompt()(this, lib);
        } else {
            // The library pane's password prompt.
            CDlgApiName dlg(
                IApiLibUi::DLG_UNLOCK, QString(), lib.fnGetName(), false,
                [&lib](const QString& typed, const QString&) {
                    return lib.fnCheckPassword(typed) ? QString()
                                                      : fnUiString(61289, "Password is not match!");
                },
                this);
            bOk = dlg.exec() == QDialog::Accepted;
        }
        if (!bOk)
            return;
    }
    lib.fnSetEditMode(true);
    // Entering edit mode also resets the items' modified marks.
    lib.fnClearItemsModified();
    fnSetImage(pNode, 20);
    _fnSetApiImages(pNode, 21);
}

void CDockAPI_Compare::_fnSave(QTreeWidgetItem* pNode) {
    const CAPI_Compare_Item* r = fnRecordOf(pNode);
    if (!r || !fnIsLibKind(r->nKind) || !r->pLib || !r->pLib->fnIsEditMode())
        return;
    CAPI_Lib& lib = *r->pLib;
    // The library save dialog: the password typed twice; fields left empty keep a stored one,
    // which is a hash and cannot be shown.
    QString password;
    // The check runs on OK. Differing fields keep the dialog open; matching fields store the typed
    // password for use after exec returns.
    CDlgApiName dlg(
        IApiLibUi::DLG_SAVE_LIB, QString(), QString(), true,
        [&password](const QString& typed, const QString& confirmation) {
            if (typed != confirmation)
                return fnUiString(241, "Passwords do not match");
            password = typed;
            return QString();
        },
        this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Both fields empty on a protected library leave its password as it is. Both empty on an
    // unprotected library set the empty password. Any typed matching pair replaces the password.
    if (!password.isEmpty() || !lib.fnHasPassword())
        lib.fnSetPassword(password);
    IUiServices* ui = fnGetUiServices();
    if (lib.fnSaveFile() != S_OK)
        ui->fnMessageBox(fnUiString(61299, "Save failed!") + QLatin1Char('\n') + lib.fnGetLastError());
    else
        ui->fnMessageBox(fnUiString(193, "Done"));
}

void CDockAPI_Compare::fnOnDoubleClick(QTreeWidgetItem* pNode) {
    const CAPI_Compare_Item* r = fnRecordOf(pNode);
    // Opens only a record whose kind fnIsCompareApiKind accepts, with its item and library present
    // and the library in edit mode. Double clicks in use mode do nothing here.
    if (!r || !fnIsCompareApiKind(r->nKind) || !r->pItem || !r->pLib || !r->pLib->fnIsEditMode())
        return;
    r->pItem->fnOpen(false);
}

CDockAPI_Compare* fnInstallApiComparePane(IAppHost& app) {
    CFrameWindow* frame = app.fnGetMainFrame();
    if (!frame)
        return nullptr;
    // Without a frame or without the comparison dock no pane is made. The dock's previous widget
    // is deleted before the pane takes its place.
    QDockWidget* dock = frame->fnGetPane(CFrameWindow::PANE_API_COMPARE);
    if (!dock)
        return nullptr;
    auto* pane = new CDockAPI_Compare(dock);
    delete dock->widget();
    dock->setWidget(pane);
    CAPI_CompareMgr& mgr = CAPI_CompareMgr::stFnGetInstance();
    // Only when neither file is set are the profile read and the libraries opened and compared.
    // Otherwise the tree shows the manager's current state.
    if (mgr.fnGetFileA().isEmpty() && mgr.fnGetFileB().isEmpty()) {
        // The last chosen files, opened again.
        mgr.fnReadProfile();
        mgr.fnOpenLibs();
        mgr.fnCompareLibs();
    }
    pane->fnBuildTree();
    return pane;
}
