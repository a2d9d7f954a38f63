/*
 * Shows the API library tree of the current device in a dock pane and carries out the user's
 * actions on it. The tree widget is a copy of a model of stApiNode objects: each item keeps a raw
 * pointer to its node, and fnSync throws all items away and builds them again from the model,
 * restoring expansion and selection. Double clicks, the Delete key, drops and context-menu entries
 * go to the command object m_cmd, followed by a fnSync. A file-wide pointer to the pane lets
 * static entry points, which fnInstallApiPane puts into the core context, rebuild the tree or find
 * help without holding the pane. The pane also provides the window side that the commands call
 * back into: questions, name and path dialogs, file choosers, help display and inserting an API
 * call into the active instruction-list editor.
 */
#include "explorer/library/DockAPI.h"
#include "foundation/UiText.h"
#include "explorer/library/core/ApiDrag.h"
#include "explorer/library/core/LibraryRefCommands.h"

#include "ui/AppHost.h"
#include "ui/FrameWindow.h"
#include "editors/text/frame/PouFrame.h"
#include "explorer/DockProject.h"
#include "editors/text/views/PouViewILModel.h"
#include "editors/text/views/widget/PouTextView.h"
#include "foundation/CoreContext.h"
#include "foundation/UiServices.h"
#include "foundation/UtilFunc.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "project/Project.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Set by every CDockAPI constructor and cleared only when that same pane is destroyed; while it is
// null the static entry points do nothing or return false.
CDockAPI* g_pPane = nullptr;

// Kinds whose nodes may be dragged.
bool fnCanDrag(int kind) {
    // Only node kinds in this list may start a drag; any other kind, including -1, fails the
    // linear scan.
    static const int kKinds[] = {3, 4, 8, 12, 15, 16, 19, 20, 22, 24};
    for (int k : kKinds)
        if (k == kind)
            return true;
    return false;
}

} // namespace

// --- the tree ------------------------------------------------------------------------------------------

CAPI_ViewTree::CAPI_ViewTree(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("337"));
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Drops are accepted but never move items themselves: dragMoveEvent refuses other sources and
    // dropEvent only reports the drop.
    setDragDropMode(QAbstractItemView::InternalMove);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Reads the pointer that _fnFillItem stored as a quintptr in column 0's UserRole; a null item, or
// an item without that data, gives null. The pointer is only as good as the node in the model, and
// fnSync replaces every item.
stApiNode* CAPI_ViewTree::stFnNodeOf(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<stApiNode*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// Delete becomes a signal and is not passed to the base class; the pane deletes the model's
// selected node, not necessarily the item under the cursor.
void CAPI_ViewTree::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        emit deleteKeyPressed();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CAPI_ViewTree::startDrag(Qt::DropActions actions) {
    stApiNode* pNode = stFnNodeOf(currentItem());
    if (!pNode || !fnCanDrag(pNode->item.kind))
        return;
    // Kept for the length of the blocking base startDrag so that dropEvent knows the source node;
    // it is cleared afterwards so a later drop falls back to the current item.
    m_pDragged = pNode;
    // An editor takes a copy: the node stays where it is.
    QTreeWidget::startDrag(actions | Qt::CopyAction);
    m_pDragged = nullptr;
}

QMimeData* CAPI_ViewTree::mimeData(const QList<QTreeWidgetItem*>& items) const {
    QMimeData* data = QTreeWidget::mimeData(items);
    // The API payload is added only for a single item that carries a node; otherwise only Qt's own
    // data is dragged.
    if (data && items.size() == 1)
        if (const stApiNode* pNode = stFnNodeOf(items.first()))
            fnAddApiDragData(pNode->item, *data);
    return data;
}

void CAPI_ViewTree::dragMoveEvent(QDragMoveEvent* event) {
    QTreeWidget::dragMoveEvent(event);
    // The base call first computes the drop indicator, then drags coming from other widgets are
    // refused, so only this tree's own items can be dropped here.
    if (event->source() != this)
        event->ignore();
}

void CAPI_ViewTree::dropEvent(QDropEvent* event) {
    // The model moves the items; the view is refilled from it afterwards.
    event->setDropAction(Qt::IgnoreAction);
    // The drop action is set to IgnoreAction because with a move action QAbstractItemView's
    // startDrag would remove the dragged item from the tree after the drop. Accepting the event
    // stops it from going any further.
    event->accept();
    // A drop on empty space gives a null target and changes nothing.
    stApiNode* pTarget = stFnNodeOf(itemAt(event->position().toPoint()));
    stApiNode* pDragged = m_pDragged ? m_pDragged : stFnNodeOf(currentItem());
    if (!pDragged || !pTarget)
        return;
    // Dropping a node on itself only beeps.
    if (pDragged == pTarget) {
        QApplication::beep();
        return;
    }
    // Emitted while the drag is still running; the pane defers the work.
    emit nodeDropped(pDragged, pTarget);
}

// --- the pane ------------------------------------------------------------------------------------------

CDockAPI::CDockAPI(IAppHost& app, QWidget* parent) : QWidget(parent), m_app(app) {
    setObjectName(QStringLiteral("dockApi"));
    m_pTree = new CAPI_ViewTree(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_pTree);
    // The default opener hands the path to the desktop; commands reach it through fnOpenInShell,
    // which does nothing once this function is emptied.
    m_fnOpenPath = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    // Every model change triggers a complete rebuild of the view.
    m_model.m_fnChanged = [this] { fnSync(); };
    // The command object's fallback hook runs fnRunApiRefCommand with the model and this pane as
    // its window side.
    m_cmd.m_fnOtherCommand = [this](int id, stApiNode* pNode) {
        return fnRunApiRefCommand(id, m_model, pNode, *this);
    };

    connect(m_pTree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* i) { _fnOnItemExpanded(i, true); });
    connect(m_pTree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* i) { _fnOnItemExpanded(i, false); });
    // The m_bSyncing guard matters because fnSync clears and refills the tree, which fires
    // currentItemChanged with null or temporary items. Without the guard, every sync would
    // overwrite the model's selection.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
        if (!m_bSyncing)
            m_model.fnSelect(CAPI_ViewTree::stFnNodeOf(i));
    });
    connect(m_pTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) {
        // A click on a library, an API or an object brings the help tab forward.
        stApiNode* pNode = CAPI_ViewTree::stFnNodeOf(i);
        // A click on empty space or on an item without a node gives kind -1.
        const int k = pNode ? pNode->item.kind : -1;
        if (k == CAPI_Item::SYSTEM_LIB || k == CAPI_Item::SYSTEM_API || k == CAPI_Item::CONFLICT_API ||
            k == CAPI_Item::NEW_API || k >= CAPI_Item::OBJECT_CLASS)
            if (CFrameWindow* frame = m_app.fnGetMainFrame())
                if (IOutputPane* out = frame->fnGetOutputPane())
                    out->fnShowOutputHelpTab();
        m_pTree->setFocus();
    });
    // Runs the command, then rebuilds the view so that any model change shows up.
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) {
        m_cmd.fnDoubleClick(CAPI_ViewTree::stFnNodeOf(i));
        fnSync();
    });
    connect(m_pTree, &CAPI_ViewTree::deleteKeyPressed, this, [this] {
        // The model's selection follows the current item through the currentItemChanged handler,
        // so this is the node the user picked.
        stApiNode* pNode = m_model.fnSelected();
        if (!pNode)
            return;
        m_cmd.fnDelete(pNode);
        fnSync();
    });
    connect(m_pTree, &CAPI_ViewTree::nodeDropped, this, [this](stApiNode* pDragged, stApiNode* pTarget) {
        // The drop is handled once the drag has ended and the view may change.
        QTimer::singleShot(0, this, [this, pDragged, pTarget] {
            m_cmd.fnMoveByDrop(pDragged, pTarget);
            fnSync();
        });
    });
    connect(m_pTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QTreeWidgetItem* item = m_pTree->itemAt(pos);
        stApiNode* pNode = CAPI_ViewTree::stFnNodeOf(item);
        if (!pNode)
            return;
        // The node under the cursor is selected first, so the model's selection and the menu's
        // commands refer to the same node.
        fnSelectNode(pNode);
        m_pTree->setFocus();
        QMenu* menu = fnMakeContextMenu(pNode, this);
        // Items without a node, and nodes for which the commands offer no entries, get no menu.
        if (!menu)
            return;
        // popup does not block, so the menu deletes itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_pTree->viewport()->mapToGlobal(pos));
    });
    g_pPane = this;
}

CDockAPI::~CDockAPI() {
    if (g_pPane == this)
        g_pPane = nullptr;
}

// Returns the pane that was constructed last and is still alive, or null.
CDockAPI* CDockAPI::stFnInstance() {
    return g_pPane;
}

void CDockAPI::stFnBuildTree(const CDevInfo* pInfo) {
    if (g_pPane)
        g_pPane->m_model.fnBuildTree(pInfo);
}

void CDockAPI::stFnRefreshCheckGroups() {
    if (g_pPane)
        g_pPane->m_model.fnRefreshCheckGroups();
}

bool CDockAPI::stFnGetSelectedHelpItem(bool& bObject, QString& first, QString& second) {
    // The outputs are cleared before anything else, so callers see empty strings on a false
    // result; bObject is then left as it was.
    first.clear();
    second.clear();
    if (!g_pPane || !g_pPane->m_model.fnSelected())
        return false;
    return CApiLibCommands::stFnGetHelpItem(g_pPane->m_model.fnSelected(), bObject, first, second);
}

QIcon CDockAPI::stFnImage(int image) {
    // One icon is made per image number and kept for the whole run.
    static QHash<int, QIcon> cache;
    if (const auto it = cache.constFind(image); it != cache.constEnd())
        return *it;
    struct stPic {
        QColor colour;
        const char* text;
    };
    // The pictures are this program's own: a coloured tile with a short mark per image.
    static const QHash<int, stPic> kPics{
        {apiimg::kFolder, {QColor(230, 190, 80), ""}},
        {apiimg::kFolderOpen, {QColor(245, 215, 120), "o"}},
        {apiimg::kLibUse, {QColor(70, 110, 200), "L"}},
        {apiimg::kLibEdit, {QColor(210, 80, 60), "L"}},
        {7, {QColor(40, 150, 70), "M"}},
        {21, {QColor(210, 80, 60), "M"}},
        {30, {QColor(40, 150, 70), "m"}},
        {31, {QColor(210, 80, 60), "m"}},
        {32, {QColor(90, 90, 160), "S"}},
        {35, {QColor(210, 80, 60), "S"}},
        {33, {QColor(90, 90, 160), "s"}},
        {34, {QColor(210, 80, 60), "s"}},
        {apiimg::kClass, {QColor(150, 80, 180), "C"}},
        {apiimg::kFun, {QColor(150, 80, 180), "f"}},
        {apiimg::kAttrInit, {QColor(120, 120, 120), "a"}},
        {apiimg::kAttr, {QColor(170, 170, 170), "a"}},
        {apiimg::kConflictRoot, {QColor(220, 120, 30), "*"}},
        {apiimg::kNewRoot, {QColor(220, 60, 60), "?"}},
        {apiimg::kObjectRoot, {QColor(150, 80, 180), "O"}},
        {apiimg::kLibRoot, {QColor(70, 110, 200), "A"}},
    };
    // Unknown image numbers get a plain grey tile with no mark, and that tile is cached as well.
    const stPic pic = kPics.value(image, {QColor(200, 200, 200), ""});
    return cache[image] = fnTreeTileIcon(pic.colour, QString::fromLatin1(pic.text));
}

// Recurses over the node tree, so each child node gets a child item and the item tree mirrors the
// model exactly.
void CDockAPI::_fnFillItem(QTreeWidgetItem* item, stApiNode* pNode) {
    item->setText(0, pNode->label);
    item->setIcon(0, stFnImage(pNode->icon));
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(pNode)));
    // Starts from the tree's own font so that only the weight differs between nodes.
    QFont f = m_pTree->font();
    f.setBold(pNode->bBold);
    item->setFont(0, f);
    for (const auto& c : pNode->children)
        _fnFillItem(new QTreeWidgetItem(item), c.get());
}

void CDockAPI::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The group nodes' captions come from the strings of the language now chosen.
    if (event->type() == QEvent::LanguageChange) {
        // Item texts are copied at fill time, so the groups are relabelled first and then the view
        // is rebuilt with the new captions.
        m_model.fnLabelGroups();
        fnSync();
    }
}

void CDockAPI::fnSync() {
    // The guard covers the whole refill, including the setExpanded and setCurrentItem calls, so
    // the signals they raise do not write back into the model.
    m_bSyncing = true;
    // This deletes every item; any QTreeWidgetItem pointer held from before is invalid afterwards.
    m_pTree->clear();
    for (const auto& c : m_model.fnRoot()->children)
        _fnFillItem(new QTreeWidgetItem(m_pTree), c.get());
    // Expansion is applied only after all items exist. A flagged child under a collapsed parent is
    // still marked expanded, but it stays hidden until the parent opens.
    std::function<void(QTreeWidgetItem*)> expand = [&](QTreeWidgetItem* item) {
        if (stApiNode* pNode = CAPI_ViewTree::stFnNodeOf(item); pNode && pNode->bExpanded)
            item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i)
            expand(item->child(i));
    };
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        expand(m_pTree->topLevelItem(i));
    // If the selected node has no item, the view is left without a current item.
    if (QTreeWidgetItem* sel = fnItemOf(m_model.fnSelected())) {
        m_pTree->setCurrentItem(sel);
        m_pTree->scrollToItem(sel);
    }
    m_bSyncing = false;
}

QTreeWidgetItem* CDockAPI::fnItemOf(const stApiNode* pNode) const {
    if (!pNode)
        return nullptr;
    // Searches depth first through every item and compares the stored node pointers, so the cost
    // grows with the size of the tree on each call.
    std::function<QTreeWidgetItem*(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
        if (CAPI_ViewTree::stFnNodeOf(item) == pNode)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            if (QTreeWidgetItem* f = find(item->child(i)))
                return f;
        return nullptr;
    };
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* f = find(m_pTree->topLevelItem(i)))
            return f;
    return nullptr;
}

void CDockAPI::fnSelectNode(stApiNode* pNode) {
    // The model is updated first. setCurrentItem then fires currentItemChanged, whose handler
    // selects the same node again.
    m_model.fnSelect(pNode);
    if (QTreeWidgetItem* item = fnItemOf(pNode))
        m_pTree->setCurrentItem(item);
}

void CDockAPI::_fnOnItemExpanded(QTreeWidgetItem* item, bool bExpanded) {
    // Expansion done by fnSync reflects the model's own flags, so it must not be written back.
    if (m_bSyncing)
        return;
    stApiNode* pNode = CAPI_ViewTree::stFnNodeOf(item);
    // The model is told even when the item has no node; the icon is read again afterwards because
    // the model's expansion handling may change it.
    m_model.fnOnExpanded(pNode, bExpanded);
    if (pNode)
        item->setIcon(0, stFnImage(pNode->icon));
}

QMenu* CDockAPI::fnMakeContextMenu(stApiNode* pNode, QWidget* parent) {
    const std::vector<CApiLibCommands::stMenuItem> items = m_cmd.fnContextMenu(pNode);
    // With no entries the caller shows no menu at all.
    if (items.empty())
        return nullptr;
    // The menu may go before the command ends (a dialog takes the focus).
    return fnMakeCommandMenu(items, parent, QStringLiteral("apiLibMenu"), this, [this, pNode](int id) {
        m_cmd.fnRun(id, pNode);
        fnSync();
        m_pTree->setFocus();
    });
}

// --- the commands' window side ----------------------------------------------------------------------------

int CDockAPI::fnAsk(const QString& text, bool bWithCancel) {
    // Yes is the default button. Yes or Ok maps to ANSWER_YES and No to ANSWER_NO; anything else,
    // such as Cancel or closing the box, maps to ANSWER_CANCEL, even when no Cancel button was
    // offered.
    const auto answer = m_app.fnAsk(text,
                                    bWithCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                                : QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::Yes);
    if (answer == QMessageBox::Yes || answer == QMessageBox::Ok)
        return ANSWER_YES;
    if (answer == QMessageBox::No)
        return ANSWER_NO;
    return ANSWER_CANCEL;
}

bool CDockAPI::fnNameDialog(int dialog, const QString& name, const QString& text2, bool bText2Enabled,
                            const Validator& validator) {
    // Runs modally; the validator is checked in CDlgApiName::accept, so an accepted result has
    // passed it.
    CDlgApiName dlg(dialog, name, text2, bText2Enabled, validator, this);
    return dlg.exec() == QDialog::Accepted;
}

void CDockAPI::fnShowDone(const QString& text) {
    // Timer 100: the box closes by itself unless the user was quicker.
    fnGetUiServices()->fnShowNotice(text, 400);
}

bool CDockAPI::fnChooseFolder(QString& folder) {
    return m_app.fnBrowseFolder(QString(), QDir::homePath(), folder);
}

bool CDockAPI::fnChooseFile(QString& path) {
    // The dialog is non-native, accepts a single existing file and starts in the home folder.
    QFileDialog dlg(this, fnUiString(61125, "Open File"), QDir::homePath());
    dlg.setObjectName(QStringLiteral("importLibraryDialog"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(QStringLiteral("*.* (*)"));
    // Cancelling, or ending with no selection, returns false and leaves path untouched.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    path = dlg.selectedFiles().first();
    return true;
}

void CDockAPI::fnOpenInShell(const QString& path) {
    if (m_fnOpenPath)
        m_fnOpenPath(path);
}

void CDockAPI::fnShowHelp(bool bObject, const QString& first, const QString& second) {
    CFrameWindow* frame = m_app.fnGetMainFrame();
    IOutputPane* out = frame ? frame->fnGetOutputPane() : nullptr;
    // Without a main frame or an output pane no help is shown.
    if (!out)
        return;
    out->fnShowOutputHelpTab();
    // Object help is looked up as a page; library help also needs the device library folder from
    // the API manager.
    if (bObject)
        out->fnShowHelpPage(first, second);
    else
        out->fnShowLibraryHelp(CAPI_Mgr::stFnGetInstance()->fnGetLibFolder(CAPI_Mgr::LIB_TYPE_DEVICE), first,
                               second);
}

bool CDockAPI::fnLibPathDialog(const CDevInfo* pInfo) {
    CDlgSetLibPath dlg(pInfo, this);
    return dlg.exec() == QDialog::Accepted;
}

void CDockAPI::fnRepaintPouViews() {
    CFrameWindow* frame = m_app.fnGetMainFrame();
    if (!frame || !frame->fnGetMdiArea())
        return;
    // Only schedules a repaint of each subwindow's top widget; no data is reloaded.
    for (QMdiSubWindow* w : frame->fnGetMdiArea()->subWindowList())
        if (w->widget())
            w->widget()->update();
}

void CDockAPI::fnInsertApiIntoViews(const QString& library, CPOU_BASE* pApi) {
    stFnInsertApiIntoViews(library, pApi);
}

void CDockAPI::stFnInsertApiIntoViews(const QString& library, CPOU_BASE* pApi) {
    // The chain goes active MDI subwindow, then CPouFrame, then its language view as CPouTextView,
    // then its model as CPouViewILModel. If any step fails, or pApi is null, nothing is inserted.
    CFrameWindow* frame = g_pPane ? g_pPane->m_app.fnGetMainFrame() : nullptr;
    QMdiSubWindow* active =
        frame && frame->fnGetMdiArea() ? frame->fnGetMdiArea()->currentSubWindow() : nullptr;
    auto* pouFrame = active ? dynamic_cast<CPouFrame*>(active->widget()) : nullptr;
    auto* view = pouFrame ? dynamic_cast<CPouTextView*>(pouFrame->fnGetLanguageView()) : nullptr;
    // Structured Text views are passed over.
    auto* msm = view ? dynamic_cast<CPouViewILModel*>(&view->fnModel()) : nullptr;
    if (!msm || !pApi)
        return;
    stApiCallRequest request;
    request.strLib = library;
    request.pApi = pApi;
    msm->fnInsertApi(request);
}

// --- dialogs ---------------------------------------------------------------------------------------------

CDlgApiName::CDlgApiName(int dialog, const QString& name, const QString& text2, bool bText2Enabled,
                         IApiLibUi::Validator validator, QWidget* parent)
    : QDialog(parent), m_validator(std::move(validator)) {
    struct stLook {
        int captionTextId;
        const char* caption;
        const char* nameId;
        int nameTextId;
        const char* nameLabel;
        const char* text2Id;
        int text2TextId;
        const char* text2Label;
    };
    // An unknown dialog id keeps these values: empty caption and labels.
    stLook look{0, "", "1026", 0, "", "1111", 0, ""};
    switch (dialog) {
    case IApiLibUi::DLG_LIB_NAME:
        look = {61106, "輸入函式庫名稱", "1026", 61107, "函式庫名稱:", "1111", 61108, "註解:"};
        break;
    case IApiLibUi::DLG_FOLDER_NAME:
        look = {61109, "輸入資料匣名稱", "1031", 61110, "資料匣名稱:", "1111", 0, ""};
        break;
    case IApiLibUi::DLG_API_NAME:
        look = {61111, "輸入應用指令名稱", "1274", 61112, "應用指令名稱:", "1111", 61113, "描述:"};
        break;
    case IApiLibUi::DLG_SAVE_LIB:
        look = {61114, "儲存函式庫", "1252", 61115, "設定密碼:", "1477", 61116, "密碼確認:"};
        break;
    case IApiLibUi::DLG_RENAME:
        look = {61117, "重新命名", "1026", 61118, "名稱:", "1111", 61113, "描述:"};
        break;
    case IApiLibUi::DLG_UNLOCK:
        look = {61119, "密碼解除", "1252", 61120, "密碼:", "1254", 61121, "解除檔案:"};
        break;
    default:
        break;
    }
    setObjectName(QStringLiteral("dlg%1").arg(dialog));
    setWindowTitle(fnUiString(look.captionTextId, look.caption));
    auto* form = new QFormLayout(this);
    m_pName = new QLineEdit(name, this);
    m_pName->setObjectName(QString::fromLatin1(look.nameId));
    m_pText2 = new QLineEdit(text2, this);
    m_pText2->setObjectName(QString::fromLatin1(look.text2Id));
    // Save-library masks both fields, the password and its confirmation; unlock masks only the
    // password.
    const bool bSecret = dialog == IApiLibUi::DLG_SAVE_LIB || dialog == IApiLibUi::DLG_UNLOCK;
    if (bSecret)
        m_pName->setEchoMode(QLineEdit::Password);
    if (dialog == IApiLibUi::DLG_SAVE_LIB)
        m_pText2->setEchoMode(QLineEdit::Password);
    if (dialog == IApiLibUi::DLG_UNLOCK) {
        // The target is shown, not typed: only its last part.
        m_pText2->setText(text2.mid(text2.lastIndexOf(QLatin1Char('\\')) + 1));
        m_pText2->setReadOnly(true);
    }
    // The unlock target stays enabled so it can be read, though it is read only.
    m_pText2->setEnabled(bText2Enabled || dialog == IApiLibUi::DLG_UNLOCK);
    form->addRow(fnUiString(look.nameTextId, look.nameLabel), m_pName);
    // The folder dialog has no second row; its hidden field still reaches the validator.
    if (dialog != IApiLibUi::DLG_FOLDER_NAME)
        form->addRow(fnUiString(look.text2TextId, look.text2Label), m_pText2);
    else
        m_pText2->hide();
    if (dialog == IApiLibUi::DLG_SAVE_LIB)
        form->addRow(new QLabel(fnUiString(61122, "(4~8 Characters)"), this));
    auto* buttons = new QDialogButtonBox(dialog == IApiLibUi::DLG_SAVE_LIB
                                             ? QDialogButtonBox::Ok
                                             : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         this);
    if (dialog == IApiLibUi::DLG_SAVE_LIB)
        buttons->button(QDialogButtonBox::Ok)->setText(fnUiString(61123, "存檔"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_pName->setFocus();
}

void CDlgApiName::accept() {
    // The name is trimmed but the second text is not. A non-empty error keeps the dialog open and
    // selects the name for retyping.
    const QString error = m_validator ? m_validator(m_pName->text().trimmed(), m_pText2->text()) : QString();
    if (!error.isEmpty()) {
        fnGetUiServices()->fnMessageBox(error);
        m_pName->setFocus();
        m_pName->selectAll();
        return;
    }
    QDialog::accept();
}

CDlgSetLibPath::CDlgSetLibPath(const CDevInfo* pInfo, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg468"));
    setWindowTitle(fnUiString(61124, "選擇函式庫路徑"));
    // Without device info, the model name of a default-constructed CDevInfo is used.
    const QString model = pInfo ? pInfo->fnGetModelName() : CDevInfo().fnGetModelName();
    auto* layout = new QVBoxLayout(this);
    m_pDefault =
        new QRadioButton(QStringLiteral("%1:%2").arg(fnUiString(253, "使用程式預設路徑"),
                                                     fnGetAppFolder() + QStringLiteral("/Lib/System")),
                         this);
    m_pDefault->setObjectName(QStringLiteral("1498"));
    m_pUser = new QRadioButton(fnUiString(254, "使用自訂路徑"), this);
    m_pUser->setObjectName(QStringLiteral("1499"));
    m_pPath = new QLineEdit(this);
    m_pPath->setObjectName(QStringLiteral("1500"));
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("browse1500"));
    connect(browse, &QPushButton::clicked, this, [this] {
        QString folder;
        // Only a non-empty chosen folder is taken, and taking it switches to the custom-path
        // option.
        if (fnGetUiServices()->fnBrowseFolder(QString(), m_pPath->text(), folder) && !folder.isEmpty()) {
            m_pPath->setText(folder);
            m_pUser->setChecked(true);
        }
    });
    auto* row = new QHBoxLayout;
    row->addWidget(m_pPath);
    row->addWidget(browse);
    layout->addWidget(m_pDefault);
    layout->addWidget(m_pUser);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Any stored setting other than "LOCAL" opens with the custom option and the current library
    // folder; "LOCAL" opens with the default option.
    if (fnGetApiLibPathSetting(model, CAPI_Mgr::LIB_TYPE_DEVICE) != QLatin1String("LOCAL")) {
        m_pPath->setText(fnGetApiLibFolder(model, CAPI_Mgr::LIB_TYPE_DEVICE));
        m_pUser->setChecked(true);
    } else {
        m_pDefault->setChecked(true);
    }
}

void CDlgSetLibPath::accept() {
    // The trimmed path and the chosen option are turned into the new setting before the dialog
    // closes.
    fnSetApiLibPathSetting(fnChooseLibPathSetting(m_pDefault->isChecked(), m_pPath->text().trimmed()));
    QDialog::accept();
}

// --- installation ------------------------------------------------------------------------------------------

CDockAPI* fnInstallApiPane(IAppHost& app) {
    CFrameWindow* frame = app.fnGetMainFrame();
    // Without a main frame no pane is made and the core-context hooks are left unset.
    if (!frame)
        return nullptr;
    QDockWidget* dock = frame->fnGetPane(CFrameWindow::PANE_API);
    auto* pane = new CDockAPI(app, dock);
    // The new pane takes the minimum size of the placeholder it replaces, which is deleted before
    // the pane is put into the dock.
    const QSize minimum = dock->widget() ? dock->widget()->minimumSize() : QSize();
    delete dock->widget();
    pane->setMinimumSize(minimum);
    dock->setWidget(pane);
    CCoreContext& c = fnGetCoreContext();
    // The hooks go through the static entry points, so they reach the pane via g_pPane and do
    // nothing once it is gone.
    c.apiTreeBuild = [](const CDevInfo* pInfo) { CDockAPI::stFnBuildTree(pInfo); };
    c.apiCheckGroupsRefresh = [] { CDockAPI::stFnRefreshCheckGroups(); };
    // A project open already has its device.
    if (CProject* pProject = app.fnGetProject())
        if (CDeviceBase* pDevice = pProject->fnGetCurDevice())
            CDockAPI::stFnBuildTree(pDevice);
    return pane;
}
