/*
 * Builds the project pane: a tree view over a CProjectTreeModel of the open project, with three
 * online rows above it that show per-slot run states, five task hold buttons and six axis lamps.
 * The frame's signals and a 250 ms timer push drive readings into these rows. Commands from the
 * context menu, the Delete key or a double click go through fnOnCommand or fnOnDoubleClick to
 * CProjectTreeCommands, dialogs or the frame. Drops do not edit the tree in place: the model
 * signals, the tree is rebuilt from the project later, and each node's stored flag restores its
 * expansion. Drive requests run through fnAwaitDrive, and failures are shown in message boxes.
 */
#include "explorer/DockProject.h"
#include "foundation/UiText.h"
#include "monitor/PlcErrorText.h"
#include "monitor/WatchRows.h"

#include "ui/DocTemplate.h"
#include "ui/FrameWindow.h"
#include "ui/core/LangMgr.h"
#include "editors/variables/GVarFrame.h"
#include "explorer/ExplorerDialogs.h"
#include "explorer/core/ProjectOnline.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "link/DriveCmdSet.h"
#include "foundation/DriveWait.h"
#include "foundation/MsgException.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "foundation/OpenProject.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDropEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>

using stNode = CProjectTreeModel::stNode;

namespace {

// Heights of the slot, task and axis rows stacked above the tree; _fnLayout starts the tree below
// their sum, 22 + 24 + 22 = 68 pixels.
constexpr int kSlotBarHeight = 22;
constexpr int kTaskBarHeight = 24;
constexpr int kAxisBarHeight = 22;

// Bold captions and the pictures of the image list, from the model's roles.
class CTreeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Picks the selected or plain image according to the item's selection state; a negative image
    // number leaves the item without a picture.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(CProjectTreeModel::BoldRole).toBool())
            option->font.setBold(true);
        const bool bSelected = option->state.testFlag(QStyle::State_Selected);
        const int image =
            index.data(bSelected ? CProjectTreeModel::SelectedImageRole : CProjectTreeModel::ImageRole)
                .toInt();
        if (image >= 0) {
            option->icon = CDockProject::stFnImage(image);
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->decorationSize = QSize(16, 16);
        }
    }
};

// Gives each lamp button a fixed object name by index: 0 to 2 are the alarm lamps and 3 to 5 the
// servo lamps, for X, Y and Z in turn.
QString fnLampName(int lamp) {
    static const char* const kNames[6] = {"AlarmX", "AlarmY", "AlarmZ", "ServoOnX", "ServoOnY", "ServoOnZ"};
    return QString::fromLatin1(kNames[lamp]);
}

// Turns an RGB triple into a style sheet colour, e.g. {255,0,0} gives rgb(255,0,0).
QString fnColour(const prjonline::stRgb& c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b);
}

// The 20 pictures of the task buttons: per state a colour, per task its tag.
QIcon fnTaskImage(int image) {
    // Each icon is drawn once per image number and kept for the rest of the process.
    static QHash<int, QIcon> cache;
    if (const auto it = cache.constFind(image); it != cache.constEnd())
        return *it;
    static const QColor kStates[4] = {QColor(150, 150, 150), QColor(220, 40, 40), QColor(40, 180, 60),
                                      QColor(230, 190, 20)};
    static const char* const kTags[5] = {"0", "1", "2", "3", "B"};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The image number carries both parts: the state colour is (image / 5) % 4 and the tag is
    // image % 5. For example, image 12 draws tag "2" on the third state colour.
    p.setBrush(kStates[(image / 5) % 4]);
    p.setPen(Qt::black);
    p.drawEllipse(1, 1, 14, 14);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(kTags[image % 5]));
    p.end();
    return cache[image] = QIcon(pm);
}

} // namespace

// --- the tree ------------------------------------------------------------------------------------

CViewTree::CViewTree(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("429"));
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // The pane builds the context menu itself in response to customContextMenuRequested.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setUniformRowHeights(true);
    setMouseTracking(true);
}

// Delete is always consumed here and is announced only when the cursor is over a valid row, so the
// key does nothing while the mouse is elsewhere.
void CViewTree::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        // Only with the mouse over a node.
        if (indexAt(viewport()->mapFromGlobal(QCursor::pos())).isValid())
            emit deleteKeyPressed();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CViewTree::dropEvent(QDropEvent* event) {
    // The target is invalid when the drop lands below the last row; canDropMimeData decides
    // whether that is accepted.
    const QModelIndex target = indexAt(event->position().toPoint());
    const QModelIndexList dragged = selectedIndexes();
    // A node dropped on itself only beeps.
    if (event->source() == this && !dragged.isEmpty() && dragged.first() == target) {
        QApplication::beep();
        event->ignore();
        return;
    }
    auto* model = qobject_cast<CProjectTreeModel*>(this->model());
    // Row -1 with column 0 means a drop onto the target item itself rather than between rows.
    if (!model || !model->canDropMimeData(event->mimeData(), Qt::MoveAction, -1, 0, target)) {
        event->ignore();
        return;
    }
    model->dropMimeData(event->mimeData(), Qt::MoveAction, -1, 0, target);
    // The view never removes the dragged row: the tree is rebuilt from the project.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// --- the pane ------------------------------------------------------------------------------------

QIcon CDockProject::stFnImage(int image) {
    // Per-process cache keyed by the tree's image number, like the task images.
    static QHash<int, QIcon> cache;
    if (const auto it = cache.constFind(image); it != cache.constEnd())
        return *it;
    struct stPic {
        QColor colour;
        const char* text;
    };
    // The pictures are this program's own: a coloured tile with a short mark per image.
    static const QHash<int, stPic> kPics{
        {prjimg::kProject, {QColor(70, 110, 200), "P"}},
        {prjimg::kLadder, {QColor(40, 150, 70), "L"}},
        {prjimg::kFolder, {QColor(230, 190, 80), ""}},
        {prjimg::kCfg, {QColor(120, 120, 120), "C"}},
        {prjimg::kVar, {QColor(150, 80, 180), "V"}},
        {prjimg::kTool, {QColor(90, 90, 160), "T"}},
        {prjimg::kMsm, {QColor(60, 120, 200), "M"}},
        {prjimg::kFolderOpen, {QColor(250, 215, 120), ""}},
        {prjimg::kStartTask, {QColor(200, 120, 40), "S"}},
        {prjimg::kTasks, {QColor(160, 90, 40), "T"}},
        {prjimg::kCmt, {QColor(110, 160, 160), "#"}},
        {prjimg::kSession, {QColor(110, 130, 160), "A"}},
        {prjimg::kTask, {QColor(220, 140, 40), "C"}},
        {prjimg::kTimeout, {QColor(200, 60, 60), "!"}},
        {prjimg::kErrCatch, {QColor(190, 40, 40), "E"}},
        {prjimg::kMsmPwd, {QColor(40, 80, 150), "M"}},
        {prjimg::kLadderPwd, {QColor(20, 100, 40), "L"}},
        {prjimg::kDevice, {QColor(60, 60, 60), "D"}},
        {prjimg::kSlaves, {QColor(100, 100, 140), "N"}},
        {prjimg::kDebugPou, {QColor(170, 60, 130), "B"}},
        {prjimg::kScope, {QColor(40, 160, 160), "~"}},
        {prjimg::kPara, {QColor(80, 140, 80), "P"}},
        {prjimg::kECam, {QColor(140, 100, 60), "E"}},
        {prjimg::kMon, {QColor(60, 140, 200), "m"}},
        {prjimg::kCapture, {QColor(120, 60, 160), "c"}},
        {prjimg::kSt, {QColor(0, 140, 170), "S"}},
        {prjimg::kStPwd, {QColor(0, 100, 120), "S"}},
        {prjimg::kPrTables, {QColor(170, 120, 40), "R"}},
        {prjimg::kFunTableItem, {QColor(120, 150, 60), "f"}},
        {prjimg::kFunTables, {QColor(100, 130, 40), "F"}},
        {prjimg::kFunList, {QColor(80, 110, 30), "F"}},
        {prjimg::kPr, {QColor(190, 140, 50), "R"}},
    };
    // An image number without an entry gets a grey tile with no mark.
    const stPic pic = kPics.value(image, stPic{QColor(180, 180, 180), ""});
    // The password-protected MSM, ladder and ST images get a yellow dot on top of the usual mark.
    const bool bDot = image == prjimg::kMsmPwd || image == prjimg::kLadderPwd || image == prjimg::kStPwd;
    return cache[image] = fnTreeTileIcon(pic.colour, QString::fromLatin1(pic.text), bDot);
}

// Draws a 16x16 rounded tile with a darker border, the optional dot in the lower right, and the
// white mark centred on top.
QIcon fnTreeTileIcon(const QColor& colour, const QString& mark, bool bDot) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(140));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    if (bDot) {
        p.setBrush(QColor(250, 220, 0));
        p.drawEllipse(QRectF(9, 9, 6, 6));
    }
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, mark);
    p.end();
    return QIcon(pm);
}

// Builds a menu tree recursively from the command items. An item with sub-items becomes a submenu,
// an item with id 0 a separator, and any other item an action named by its id. Each action calls
// onCommand with its id, and the connection lasts only as long as context.
QMenu* fnMakeCommandMenu(const std::vector<CProjectTreeCommands::stMenuItem>& items, QWidget* parent,
                         const QString& name, QObject* context, const std::function<void(int)>& onCommand) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(name);
    std::function<void(QMenu*, const std::vector<CProjectTreeCommands::stMenuItem>&)> fill =
        [&](QMenu* m, const std::vector<CProjectTreeCommands::stMenuItem>& list) {
            for (const auto& item : list) {
                if (!item.sub.empty()) {
                    QMenu* sub = m->addMenu(item.text);
                    sub->setEnabled(!item.bDisabled);
                    fill(sub, item.sub);
                } else if (item.id == 0) {
                    m->addSeparator();
                } else {
                    QAction* a = m->addAction(item.text);
                    a->setObjectName(QString::number(item.id));
                    a->setEnabled(!item.bDisabled);
                    a->setCheckable(item.bCheckable);
                    a->setChecked(item.bChecked);
                    const int id = item.id;
                    // The id is copied into the lambda because item refers into a list that does
                    // not outlive the call.
                    QObject::connect(a, &QAction::triggered, context, [onCommand, id] { onCommand(id); });
                }
            }
        };
    fill(menu, items);
    return menu;
}

CDockProject::CDockProject(IAppHost& app, QWidget* parent) : QWidget(parent), m_app(app) {
    setObjectName(QStringLiteral("projectPane"));
    m_pTree = new CViewTree(this);
    m_pTree->setModel(&m_model);
    // The delegate is parented to the tree, so it is destroyed along with the tree.
    m_pTree->setItemDelegate(new CTreeDelegate(m_pTree));
    // The focus given to the pane goes to the tree.
    setFocusProxy(m_pTree);

    static const char* const kLabelIds[3] = {"356", "367", "430"};
    for (int i = 0; i < 3; ++i) {
        m_labels[static_cast<size_t>(i)] = new QLabel(this);
        m_labels[static_cast<size_t>(i)]->setObjectName(QString::fromLatin1(kLabelIds[i]));
    }
    for (int i = 0; i < 4; ++i) {
        auto* cell = new QLineEdit(this);
        // The four slot cells get the object names 352 to 355.
        cell->setObjectName(QString::number(352 + i));
        cell->setReadOnly(true);
        cell->setAlignment(Qt::AlignCenter);
        m_slots[static_cast<size_t>(i)] = cell;
    }
    m_pTaskBar = new QToolBar(this);
    m_pTaskBar->setObjectName(QStringLiteral("364"));
    m_pTaskBar->setIconSize(QSize(16, 16));
    m_pTaskBar->setMovable(false);
    static constexpr int kTaskIds[5] = {
        CProjectTreeCommands::ID_TASK0_HOLD, CProjectTreeCommands::ID_TASK1_HOLD,
        CProjectTreeCommands::ID_TASK2_HOLD, CProjectTreeCommands::ID_TASK3_HOLD,
        CProjectTreeCommands::ID_TASK4_HOLD};
    for (int k = 0; k < 5; ++k) {
        // Each button starts with image k, which is state 0 with tag k; fnUpdateCommandStates
        // replaces the icon on every timer tick.
        QAction* a = m_pTaskBar->addAction(fnTaskImage(k), QString());
        a->setObjectName(QString::number(kTaskIds[k]));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, k] { _fnOnTaskHold(k); });
        m_taskActions[static_cast<size_t>(k)] = a;
    }
    for (int i = 0; i < 6; ++i) {
        // The servo lamps' texts are set with the other texts.
        auto* lamp = new QPushButton(i < 3 ? prjonline::fnAlarmLamp(0).text : QString(), this);
        lamp->setObjectName(fnLampName(i));
        lamp->setFlat(true);
        lamp->setAutoFillBackground(true);
        // The alarm lamps start in blue until the first reading.
        if (i < 3)
            lamp->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
        connect(lamp, &QPushButton::clicked, this, [this, i] { _fnOnLamp(i); });
        m_lamps[static_cast<size_t>(i)] = lamp;
    }
    // _fnSetTexts needs the labels, task actions and lamps created above, so it runs after them.
    _fnSetTexts();

    // The model asks for expansion changes by index. A recursive request is honoured only when
    // expanding; a recursive collapse closes just that node.
    connect(&m_model, &CProjectTreeModel::expandRequested, this,
            [this](const QModelIndex& i, bool bExpand, bool bAll) {
                if (!i.isValid())
                    return;
                if (bAll && bExpand)
                    m_pTree->expandRecursively(i);
                else
                    m_pTree->setExpanded(i, bExpand);
            });
    connect(&m_model, &CProjectTreeModel::selectRequested, this, [this](const QModelIndex& i) {
        m_pTree->setCurrentIndex(i);
        m_pTree->scrollTo(i);
        m_pTree->setFocus();
    });
    // After every rebuild the whole tree is walked from the root and each row is expanded to match
    // its node's stored flag.
    connect(&m_model, &CProjectTreeModel::modelReset, this, [this] { _fnApplyExpansion(QModelIndex()); });
    // A drop changed the POU lists: the tree is rebuilt once the drag has ended.
    connect(
        &m_model, &CProjectTreeModel::structureChanged, this,
        [this] { QTimer::singleShot(0, this, [this] { fnRebuildTree(); }); }, Qt::QueuedConnection);
    connect(m_pTree, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        // Only program nodes write their expanded state back to the model. The flag check skips
        // the write when the state already matches.
        if (stNode* n = m_model.fnNodeOf(i); n && n->info.kind == NODE_PRG && !n->bExpanded)
            m_model.fnSetExpanded(n, true);
    });
    connect(m_pTree, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
        if (stNode* n = m_model.fnNodeOf(i); n && n->info.kind == NODE_PRG && n->bExpanded)
            m_model.fnSetExpanded(n, false);
    });
    connect(m_pTree, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& i) { fnOnDoubleClick(m_model.fnNodeOf(i)); });
    connect(m_pTree, &CViewTree::deleteKeyPressed, this,
            [this] { fnOnCommand(CProjectTreeCommands::ID_DELETE); });
    // Focus and the current row follow the right-click before the menu opens; a click on empty
    // space only moves the focus.
    connect(m_pTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex i = m_pTree->indexAt(pos);
        m_pTree->setFocus();
        if (!i.isValid())
            return;
        m_pTree->setCurrentIndex(i);
        QMenu* menu = fnMakeContextMenu(m_model.fnNodeOf(i), this);
        if (!menu)
            return;
        // popup returns at once, so the heap menu deletes itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_pTree->viewport()->mapToGlobal(pos));
    });

    if (CFrameWindow* frame = _fnFrame()) {
        connect(frame, &CFrameWindow::taskTagsChanged, this, &CDockProject::fnUpdateTaskTags);
        connect(frame, &CFrameWindow::scanTimesChanged, this, &CDockProject::fnUpdateScanTimes);
        connect(frame, &CFrameWindow::axisLampsChanged, this, &CDockProject::fnUpdateAxisLamps);
    }
    m_pStateTimer = new QTimer(this);
    // Every 250 ms the enabled state, check marks and icons of the online rows are brought in line
    // with the toolbar status.
    m_pStateTimer->setInterval(250);
    connect(m_pStateTimer, &QTimer::timeout, this, &CDockProject::fnUpdateCommandStates);
    m_pStateTimer->start();

    _fnLayout();
    // The pane is never narrower than its row of lamps, so that none is cut at its edge.
    setMinimumWidth(m_lamps.back()->geometry().right() + 2);
    // Initial fills: task tags, which stay blank until a reading, then the tree, then the command
    // states.
    fnUpdateTaskTags();
    fnRebuildTree();
    fnUpdateCommandStates();
}

CDockProject::~CDockProject() {
    // The host's pane pointer is cleared only if it still points to this pane.
    if (m_app.fnGetProjectPane() == this)
        m_app.fnSetProjectPane(nullptr);
}

CFrameWindow* CDockProject::_fnFrame() const {
    return m_app.fnGetMainFrame();
}

CDeviceBase* CDockProject::_fnDevice() const {
    CProject* p = m_app.fnGetProject();
    return p ? p->fnGetCurDevice() : nullptr;
}

void CDockProject::_fnLayout() {
    const int w = width();
    // For a 300-wide pane: the slot row sits at y 0, the task bar at y 22 from x 40 with width
    // 260, the axis row at y 47, and the tree from y 68 to the bottom.
    const int a = kSlotBarHeight, b = kTaskBarHeight, d = kAxisBarHeight;
    m_labels[0]->setGeometry(0, 0, 40, a - 1);
    for (int i = 0; i < 4; ++i)
        m_slots[static_cast<size_t>(i)]->setGeometry(45 + 45 * i, 0, 40, a - 1);
    m_pTaskBar->setGeometry(40, a, std::max(0, w - 40), b);
    m_labels[1]->setGeometry(0, a + 1, 40, b - 1);
    const int y = a + b + 1;
    m_labels[2]->setGeometry(0, y, 40, d - 1);
    for (int i = 0; i < 3; ++i)
        m_lamps[static_cast<size_t>(i)]->setGeometry(41 + 41 * i, y, 40, d - 1);
    for (int i = 0; i < 3; ++i)
        m_lamps[static_cast<size_t>(3 + i)]->setGeometry(166 + 55 * i, y, 54, d - 1);
    // std::max keeps sizes from going negative when the pane is shorter than the three rows or
    // narrower than 40.
    m_pTree->setGeometry(0, a + b + d, w, std::max(0, height() - (a + b + d)));
}

void CDockProject::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _fnLayout();
}

void CDockProject::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The captions come from the string table of the language now chosen.
    if (event->type() == QEvent::LanguageChange) {
        // Both the tree's captions and the row labels are rebuilt in the new language.
        fnRebuildTree();
        _fnSetTexts();
        // The online rows' texts again, once they show a reading.
        if (!m_slots[0]->text().isEmpty())
            fnUpdateTaskTags();
    }
}

void CDockProject::_fnSetTexts() {
    static const struct {
        int textId;
        const char* text;
    } kLabels[3] = {{62019, "Slot:"}, {62020, "Task:"}, {62021, "Axis:"}};
    for (int i = 0; i < 3; ++i)
        m_labels[static_cast<size_t>(i)]->setText(fnUiString(kLabels[i].textId, kLabels[i].text));
    for (int k = 0; k < 5; ++k)
        m_taskActions[static_cast<size_t>(k)]->setText(prjonline::fnTaskTip(k));
    // Servo lamp texts come from the last state shown, so a language change keeps the state and
    // only swaps the words.
    for (int a = 0; a < 3; ++a)
        m_lamps[static_cast<size_t>(3 + a)]->setText(
            prjonline::fnServoLamp(m_servoShown[static_cast<size_t>(a)]).text);
}

// Recurses depth-first through every row. Children of collapsed nodes are set too, so their state
// is already right when the parent opens.
void CDockProject::_fnApplyExpansion(const QModelIndex& parent) {
    for (int r = 0; r < m_model.rowCount(parent); ++r) {
        const QModelIndex i = m_model.index(r, 0, parent);
        if (const stNode* n = m_model.fnNodeOf(i))
            m_pTree->setExpanded(i, n->bExpanded);
        _fnApplyExpansion(i);
    }
}

void CDockProject::fnRebuildTree() {
    m_model.fnRebuildTree(m_app.fnGetProject());
}

void CDockProject::fnShowProgramSize(int usedWords) {
    m_model.fnShowProgramSize(usedWords);
    // The end of a build: the tree was rebuilt without the motion network's station nodes.
    m_tableCmd.fnFillStations();
}

stNode* CDockProject::fnSelectedNode() const {
    return m_model.fnNodeOf(m_pTree->currentIndex());
}

void CDockProject::fnSelectNode(stNode* pNode) {
    const QModelIndex i = m_model.fnIndexOf(pNode);
    m_pTree->setCurrentIndex(i);
    m_pTree->scrollTo(i);
}

// --- online rows ---------------------------------------------------------------------------------

void CDockProject::fnUpdateScanTimes() {
    CFrameWindow* frame = _fnFrame();
    // Zero times are sent when there is no frame.
    std::uint16_t cur[5] = {}, max[5] = {};
    if (frame)
        for (int i = 0; i < 5; ++i) {
            cur[i] = frame->m_scanCur[static_cast<size_t>(i)];
            max[i] = frame->m_scanMax[static_cast<size_t>(i)];
        }
    m_model.fnUpdateScanTimes(cur, max, CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
}

void CDockProject::fnUpdateTaskTags() {
    const CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    // Before the first reading both numbers are -1.
    const bool bRead = s->fnIsMonitoring() || m_bWasMonitoring;
    // bRead also holds while m_bWasMonitoring is still set from the last timer tick, so the last
    // reading stays visible until the timer sees monitoring stop. Slots are walked from 3 down to
    // 0, and a cell is rewritten only when its text changed.
    for (int slot = 3; slot >= 0; --slot) {
        const int a = bRead ? s->m_runStateA[static_cast<size_t>(slot)].load() : -1;
        const int b = bRead ? s->m_runStateB[static_cast<size_t>(slot)].load() : -1;
        // A slot the drive has not reported yet stays blank rather than reading "Error".
        const QString text = a == -1 && b == -1 ? QString() : prjonline::fnSlotText(a, b);
        if (m_slots[static_cast<size_t>(slot)]->text() != text)
            m_slots[static_cast<size_t>(slot)]->setText(text);
    }
    m_pTaskBar->update();
}

void CDockProject::fnUpdateAxisLamps() {
    CDeviceBase* d = _fnDevice();
    if (!d)
        return;
    const CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    // The lamp count follows the connected series, capped at three. Lamps of axes the series lacks
    // keep whatever they last showed.
    const int axes = prjonline::fnAxisCount(d->fnGetConnectedDevInfo().m_nSeries);
    // Style sheet and text are set only when they differ, since setting a style sheet re-polishes
    // the widget on each reading.
    auto show = [](QPushButton* lamp, const prjonline::stLamp& l) {
        const QString style = QStringLiteral("color: %1; background-color: %2; border: 1px solid gray;")
                                  .arg(fnColour(l.fore), fnColour(l.back));
        if (lamp->styleSheet() != style)
            lamp->setStyleSheet(style);
        if (lamp->text() != l.text)
            lamp->setText(l.text);
    };
    for (int a = 0; a < axes && a < 3; ++a) {
        show(m_lamps[static_cast<size_t>(a)], prjonline::fnAlarmLamp(s->m_alarm[static_cast<size_t>(a)]));
        // The servo state is stored so _fnSetTexts can show the same state in a new language.
        m_servoShown[static_cast<size_t>(a)] = s->m_servoOn[static_cast<size_t>(a)];
        show(m_lamps[static_cast<size_t>(3 + a)],
             prjonline::fnServoLamp(m_servoShown[static_cast<size_t>(a)]));
    }
}

void CDockProject::fnUpdateCommandStates() {
    const CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    const bool bMonitoring = s->fnIsMonitoring();
    // Labels, slot cells and lamps are enabled only while monitoring.
    for (QLabel* l : m_labels)
        l->setEnabled(bMonitoring);
    for (QLineEdit* c : m_slots)
        c->setEnabled(bMonitoring);
    for (QPushButton* b : m_lamps)
        b->setEnabled(bMonitoring);
    for (int k = 0; k < 5; ++k) {
        const auto i = static_cast<size_t>(k);
        // fnTaskButton turns monitoring and the task's running, held and status values into the
        // enabled, checked and image values; fnTaskImage draws the image.
        const prjonline::stTaskButton b = prjonline::fnTaskButton(k, bMonitoring, s->m_taskRunning[i],
                                                                  s->m_taskHeld[i], s->m_taskStatus[i]);
        m_taskActions[i]->setEnabled(b.bEnabled);
        m_taskActions[i]->setChecked(b.bChecked);
        m_taskActions[i]->setIcon(fnTaskImage(b.image));
    }
    // When monitoring stops the times leave the task captions.
    if (m_bWasMonitoring && !bMonitoring)
        fnUpdateScanTimes();
    m_bWasMonitoring = bMonitoring;
}

void CDockProject::_fnOnTaskHold(int task) {
    // Without a current online device that has a command set, the click does nothing, and the next
    // timer tick restores the action's check mark.
    CDeviceBase* d = _fnDevice();
    CDriveCmdSet* pCmd = d ? d->fnGetCmdSet() : nullptr;
    if (!pCmd || !d->fnIsOnline())
        return;
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    if (auto* tm = dynamic_cast<CTaskMgrBase*>(d->fnGetTaskMgr()))
        tm->fnRefreshPouViews();
    // The drive's answers are waited for off the window's thread (fnAwaitDrive); the question
    // between them is the window's.
    try {
        const int status = fnAwaitDrive([pCmd, task] { return pCmd->fnReadTaskStatus(task); });
        // The poller may have lost the drive meanwhile: its word on why stands.
        if (!d->fnIsOnline()) {
            fnUpdateCommandStates();
            return;
        }
        // By default the click toggles the held state recorded in the toolbar status.
        bool bHold = !s->m_taskHeld[static_cast<size_t>(task)];
        // A task stopped on an error says which before the question.
        if (status != 0)
            bHold =
                fnGetUiServices()->fnAskYesNo(fnGetPlcErrorText(static_cast<std::uint16_t>(status & 0xFFFF)) +
                                                  u'\n' + fnUiString(62063, "Hold the Task?"),
                                              true);
        // The held flag changes only if the drive took the request, and a task that is not running
        // is never marked held; e.g. a hold on a stopped task stores false.
        if (fnAwaitDrive(
                [pCmd, task, bHold] { return bHold ? pCmd->fnHoldTask(task) : pCmd->fnReleaseTask(task); }))
            s->m_taskHeld[static_cast<size_t>(task)] = bHold && s->m_taskRunning[static_cast<size_t>(task)];
    } catch (const CMsgException& e) {
        fnGetUiServices()->fnMessageBox(e.fnText());
    }
    fnUpdateCommandStates();
}

void CDockProject::_fnOnLamp(int lamp) {
    CDeviceBase* d = _fnDevice();
    CDriveCmdSet* pCmd = d ? d->fnGetCmdSet() : nullptr;
    if (!pCmd || !d->fnIsOnline())
        return;
    // The alarm lamp resets the axis alarm (P0-01 = 0); the servo lamp switches the axis's
    // servo the other way.
    // A request the drive did not take says why; the lamps show what the drive holds. The drive's
    // answer is waited for off the window's thread (fnAwaitDrive), where the failure's text is
    // read: the command set keeps it per thread.
    QString why;
    // Lamps 0 to 2 are the alarm lamps and 3 to 5 the servo lamps, for axes X, Y and Z; any other
    // number does nothing.
    if (lamp >= 0 && lamp < 3) {
        const bool bReset = fnAwaitDrive([pCmd, lamp, &why] {
            const std::uint16_t zero = 0;
            if (pCmd->fnWriteParas(0, 1, 1, &zero, lamp))
                return true;
            why = pCmd->fnGetLastError();
            return false;
        });
        // Messages number axes from 1, so lamp 0 is reported as axis 1.
        if (!bReset)
            fnGetUiServices()->fnMessageBox(
                fnUiString(64216, "The alarm of axis %1 was not reset (%2).").arg(lamp + 1).arg(why));
    } else if (lamp >= 3 && lamp < 6) {
        const int axis = lamp - 3;
        // The new servo state is derived from the toolbar status's last reading, not from the
        // lamp's text.
        const bool bOn = !CToolbarStatus::stFnGetInstance()->m_servoOn[static_cast<size_t>(axis)];
        const bool bSwitched = fnAwaitDrive([pCmd, axis, bOn, &why] {
            if (pCmd->fnWriteAxisMvBit(bOn, axis))
                return true;
            why = pCmd->fnGetLastError();
            return false;
        });
        if (!bSwitched)
            fnGetUiServices()->fnMessageBox(
                fnUiString(64217, "The servo of axis %1 was not switched (%2).").arg(axis + 1).arg(why));
    }
}

// --- commands ------------------------------------------------------------------------------------

QMenu* CDockProject::fnMakeContextMenu(stNode* pNode, QWidget* parent) {
    // An empty item list yields no menu, and the caller then shows nothing.
    const std::vector<CProjectTreeCommands::stMenuItem> items = m_cmd.fnContextMenu(pNode);
    if (items.empty())
        return nullptr;
    return fnMakeCommandMenu(items, parent, QStringLiteral("projectTreeMenu"), this, [this, pNode](int id) {
        // The node pointer captured when the menu was built is checked with fnIsLive first, so a
        // node that has left the model is not acted on.
        if (m_model.fnIsLive(pNode))
            fnOnCommand(id, pNode);
    });
}

void CDockProject::fnOnCommand(int id, stNode* pNode) {
    using C = CProjectTreeCommands;
    // Without a node, the command applies to the tree's current node, as for the Delete key; it
    // stops when there is no node or the command is disabled for it.
    if (!pNode)
        pNode = fnSelectedNode();
    if (!pNode || !m_cmd.fnIsEnabled(id, pNode))
        return;
    // File commands are tried first and end the dispatch when they handle the id.
    if (_fnOnFileCommand(id, pNode))
        return;
    switch (id) {
    case C::ID_NEW_LD:
    case C::ID_NEW_MSM:
    case C::ID_NEW_ST: {
        int kind = 0;
        // fnNewPouTarget decides whether a POU may be created under this node before the name
        // dialog opens.
        if (!m_cmd.fnNewPouTarget(pNode, kind))
            return;
        CDlgEnterPouName dlg(this);
        if (dlg.exec() == QDialog::Accepted)
            m_cmd.fnCreatePou(pNode, id, dlg.m_strName, dlg.m_strDescription);
        return;
    }
    case C::ID_NEW_MACRO_MSM:
    case C::ID_NEW_MACRO_ST: {
        CDlgEnterPouName dlg(this);
        if (dlg.exec() == QDialog::Accepted)
            m_cmd.fnNewLadMacro(pNode, id, dlg.m_strName, dlg.m_strDescription);
        return;
    }
    case C::ID_SORT:
        m_cmd.fnSort(pNode);
        return;
    case C::ID_DELETE:
        m_cmd.fnDelete(pNode);
        return;
    case C::ID_REMOVE_MACRO:
        m_cmd.fnRemoveMacro(pNode);
        return;
    case C::ID_ERR_CATCH:
        m_cmd.fnToggleErrCatch(pNode);
        return;
    case C::ID_TIMEOUT:
        m_cmd.fnToggleTimeout(pNode);
        return;
    case C::ID_IO_REFRESH:
        m_cmd.fnToggleIoRefresh(pNode);
        return;
    case C::ID_CYCLE_TIME: {
        int ms = 0;
        // When the node has a cycle time, the dialog edits it; otherwise only the project is
        // marked.
        if (m_cmd.fnGetCycleTime(pNode, ms)) {
            CDlgCyclicTime dlg(ms, this);
            if (dlg.exec() != QDialog::Accepted)
                return;
            m_cmd.fnSetCycleTime(pNode, dlg.m_nCycleTime);
        } else {
            m_cmd.fnMarkProject();
        }
        return;
    }
    case C::ID_TRIGGER_SWITCH:
        m_cmd.fnSwitchTriggerMode(pNode);
        return;
    case C::ID_TASK_PROGRAM: {
        auto* tm = m_model.fnTaskMgr(pNode);
        if (!tm)
            return;
        // Preparation runs before the dialog, and fnAfterTaskProgram runs only when the dialog is
        // accepted.
        m_cmd.fnBeforeTaskProgram(pNode);
        CDlgTaskProg dlg(*tm, this);
        if (dlg.exec() == QDialog::Accepted)
            m_cmd.fnAfterTaskProgram();
        return;
    }
    case C::ID_COMPILE_DEVICE:
    case C::ID_COMPILE_POU: {
        CFrameWindow* frame = _fnFrame();
        // On the device root the frame compiles the whole device; on any other node the command
        // set compiles that node. In both cases the output is cleared first.
        if (pNode->info.kind == DEV_ROOT) {
            if (frame) {
                frame->fnClearOutput();
                frame->fnOnCompile();
            }
            return;
        }
        if (frame)
            frame->fnClearOutput();
        m_cmd.fnCompile(pNode);
        return;
    }
    case C::ID_WATCH_PR_TABLE: {
        // The PR rows are appended to the watch list and shown highlighted.
        auto* pProject = dynamic_cast<CProject*>(fnGetOpenProject());
        // first is the index the first new row will take: the watch list's size before the append,
        // or -1 without a project. For example, a list of 7 rows gives 7.
        const int first = pProject ? static_cast<int>(pProject->fnGetWatchList().fnItems().size()) : -1;
        if (m_cmd.fnWatchPrTable(pNode) > 0)
            fnWatchListChanged(first, true);
        return;
    }
    case C::ID_DELETE_PR_TABLE:
        if (m_cmd.fnDeletePrTable(pNode))
            fnRefreshGlobalVarView(pNode->info.pDevice);
        return;
    case C::ID_RENAME_PROJECT: {
        CProject* p = m_app.fnGetProject();
        if (!p)
            return;
        CDlgRename dlg(p->fnGetName(), true, this);
        dlg.m_strDescription = p->fnGetComment();
        if (dlg.exec() == QDialog::Accepted)
            m_cmd.fnRenameProject(dlg.m_strName, dlg.m_strDescription);
        return;
    }
    default:
        // The five reset ids map to tasks 0 to 4 by their offset from ID_RESET_MAX_SCAN0. While
        // offline nothing is sent and no message is shown.
        if (id >= C::ID_RESET_MAX_SCAN0 && id <= C::ID_RESET_MAX_SCAN4) {
            CDeviceBase* d = _fnDevice();
            const int task = id - C::ID_RESET_MAX_SCAN0;
            CDriveCmdSet* pCmd = d && d->fnIsOnline() ? d->fnGetCmdSet() : nullptr;
            // Waited for off the window's thread (fnAwaitDrive), where the failure's text is read.
            QString why;
            if (pCmd && !fnAwaitDrive([pCmd, task, &why] {
                    if (pCmd->fnResetTaskMaxScanTime(task))
                        return true;
                    why = pCmd->fnGetLastError();
                    return false;
                }))
                fnGetUiServices()->fnMessageBox(
                    fnUiString(64218, "The maximum scan time of task %1 was not reset (%2).")
                        .arg(task)
                        .arg(why));
        }
        // The tool's mount entry and the function entry's delete are handled and do nothing.
        return;
    }
}

void CDockProject::fnOnDoubleClick(stNode* pNode) {
    if (!pNode)
        return;
    CFrameWindow* frame = _fnFrame();
    QMdiArea* area = frame ? frame->fnGetMdiArea() : nullptr;
    // Table nodes are handled first; the MDI area may be null when there is no frame and is passed
    // on as it is.
    if (_fnOnTableDoubleClick(pNode))
        return;
    switch (pNode->info.kind) {
    case DEV_VAR:
        if (pNode->info.pDevice)
            fnOpenGlobalVarView(area, pNode->info.pDevice);
        return;
    case DEV_CFG:
        if (frame && pNode->info.pDevice)
            frame->fnRunMemoryPartition(*pNode->info.pDevice);
        return;
    case DEV_HMI:
        if (pNode->info.pDevice)
            m_app.fnOpenPanelEditor(*pNode->info.pDevice, area);
        return;
    case DEV_SCOP:
    case DEV_PARA:
    case DEV_E_CAM:
    case DEV_MON:
    case DEV_CAPTURE: {
        // The drive configuration tool's functions, by their codes.
        const int code = pNode->info.kind == DEV_PARA    ? 9
                         : pNode->info.kind == DEV_SCOP  ? 11
                         : pNode->info.kind == DEV_E_CAM ? 13
                         : pNode->info.kind == DEV_MON   ? 15
                                                         : 17;
        if (pNode->info.pDevice)
            m_app.fnOpenDriveToolFunction(*pNode->info.pDevice, code, area);
        return;
    }
    case DEV_CMT:
    case DEV_SESSION: {
        const bool bComments = pNode->info.kind == DEV_CMT;
        CDocTemplate* t = m_app.fnGetDocTemplate(bComments ? DOC_DEVCMT : DOC_DEVRAM);
        // The window is titled, maximised and activated only when the template actually opened
        // one.
        if (QMdiSubWindow* w = t ? t->fnOpenDocument(area, pNode->info.pDevice) : nullptr) {
            w->setWindowTitle(fnLoadString(bComments ? 147 : 170));
            w->showMaximized();
            if (area)
                area->setActiveSubWindow(w);
        }
        return;
    }
    case DEV_POU:
    case E_ITEM_FUNCTION_TABLE_FUN_ITEM:
    case FUN_ITEM:
    case START_ROOT:
    case ERR_CATCH_ROOT:
    case START_ERR_CATCH_CONTENT:
    case LAD_MACRO:
    case TASK_0_TIMEOUT_CONTENT:
    case TASK_0_POU_ROOT:
    case TASK_0_ERR_CATCH_ROOT:
    case TASK_0_ERR_CATCH_CONTENT:
    case TASK_1_TIMEOUT_CONTENT:
    case TASK_1_GLOBAL_ERR_CATCH:
    case TASK_1_POU_ROOT:
    case TASK_1_TRIG_POU:
    case TASK_1_ERR_CATCH_ROOT:
    case TASK_1_ERR_CATCH_CONTENT:
    case TASK_2_TIMEOUT_CONTENT:
    case TASK_2_GLOBAL_ERR_CATCH:
    case TASK_2_POU_ROOT:
    case TASK_2_TRIG_POU:
    case TASK_2_ERR_CATCH_ROOT:
    case TASK_2_ERR_CATCH_CONTENT:
    case TASK_3_TIMEOUT_CONTENT:
    case TASK_3_GLOBAL_ERR_CATCH:
    case TASK_3_POU_ROOT:
    case TASK_3_TRIG_POU:
    case TASK_3_ERR_CATCH_ROOT:
    case TASK_3_ERR_CATCH_CONTENT:
    case TASK_4_POU_ROOT:
    case TASK_4_ERR_CATCH_ROOT:
    case TASK_4_ERR_CATCH_CONTENT:
    case PRG_ROOT:
    case PRG_ERR_CATCH_ROOT:
    case PRG_ERR_CATCH_CONTENT:
        // Each POU-bearing node kind opens its POU when the node holds one; every other kind does
        // nothing.
        if (CPOU_BASE* pPou = pNode->info.pObject)
            pPou->fnOpen(true);
        return;
    default:
        return;
    }
}

// The minimum size is the larger of the old widget's and the pane's own in each dimension, which
// keeps the lamp row's width. For example, 200x100 and 331x0 give 331x100. The pane is then
// registered with the host.
CDockProject* fnInstallProjectPane(IAppHost& app) {
    CFrameWindow* frame = app.fnGetMainFrame();
    if (!frame)
        return nullptr;
    QDockWidget* dock = frame->fnGetPane(CFrameWindow::PANE_PROJECT);
    auto* pane = new CDockProject(app, dock);
    const QSize minimum = dock->widget() ? dock->widget()->minimumSize() : QSize();
    delete dock->widget();
    pane->setMinimumSize(minimum.expandedTo(pane->minimumSize()));
    dock->setWidget(pane);
    app.fnSetProjectPane(pane);
    return pane;
}
