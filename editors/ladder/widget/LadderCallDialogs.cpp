/*
 * Builds the call dialogs: an API call dialog for ladder and text views, an object-function call
 * dialog for instruction-list views, and a trigger-launch dialog that selects or creates a
 * triggered POU. The first two share CCallParamTree, which shows a CCallParamGrid's groups with
 * one combo per parameter, addressed by a flat index across groups. They build it from their
 * model, copy it back with fnReadInto before checking, and route keys through fnCallDialogKey.
 * fnInstallLadderCallDialogs registers the text-view provider and puts a ladder-view provider in
 * front of the one already installed; that provider runs the API and trigger dialogs itself and
 * forwards every other request.
 */
#include "editors/ladder/widget/LadderCallDialogs.h"
#include "foundation/UiText.h"

#include "editors/ladder/widget/LadderViewDialogs.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "editors/text/views/PouViewILModel.h"
#include "editors/text/views/PouViewModel.h"
#include "foundation/UiServices.h"
#include "ladder/Ladder.h"
#include "pou/ApiLadderMap.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <optional>
#include <QVBoxLayout>

namespace {

// Treats the main Return key and the keypad Enter key alike.
bool fnIsEnter(const QKeyEvent* k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// Object names 1 and 2 are the OK and Cancel ids; the captions come from the UI strings.
QDialogButtonBox* fnCallOkCancel(QWidget* pParent) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, pParent);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    box->button(QDialogButtonBox::Ok)->setText(fnUiString(61091, "確定"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    box->button(QDialogButtonBox::Cancel)->setText(fnUiString(61078, "取消"));
    return box;
}

// Each item keeps its task number under Qt::UserRole. With selected = -1 there is no current row
// and the selection is cleared, so no task appears chosen.
QListWidget* fnTaskList(const std::vector<stTriggerTask>& tasks, int selected, QWidget* pParent) {
    auto* list = new QListWidget(pParent);
    list->setObjectName(QStringLiteral("1169"));
    for (const stTriggerTask& t : tasks) {
        auto* item = new QListWidgetItem(t.strName, list);
        item->setData(Qt::UserRole, t.nTask);
    }
    list->setCurrentRow(selected);
    if (selected < 0)
        list->clearSelection();
    return list;
}

// Reads the selection rather than the current row, because the current row can remain after the
// selection is cleared; -1 when nothing is selected.
int fnSelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> sel = list->selectedItems();
    return sel.isEmpty() ? -1 : list->row(sel.first());
}

// The keys of a call dialog. On the parameter grid Enter goes on to the next parameter (OK on the
// last one or with Ctrl) and Shift+Down opens the chosen one's choice; elsewhere Enter is OK.
// True when the key was taken; false for a grid key that goes no further; empty for the dialog.
std::optional<bool> fnCallDialogKey(QObject* pObj, const QKeyEvent* k, CCallParamTree* pTree,
                                    const CCallParamGrid& grid, const std::function<void()>& ok) {
    // sel is -1 when no parameter row is current and no parameter combo has focus.
    const int sel = pTree->fnSelectedParam();
    if (pObj == pTree) {
        if (fnIsEnter(k)) {
            // With four parameters, Enter on index 3 runs OK, while Enter on index 1 moves to
            // grid.fnNextParam(1) and opens its list. On an empty grid fnCount() - 1 is -1, which
            // equals sel, so Enter runs OK.
            if ((k->modifiers() & Qt::ControlModifier) || sel == pTree->fnCount() - 1)
                ok();
            else if (sel >= 0)
                pTree->fnSelectParam(grid.fnNextParam(sel), true);
            return true;
        }
        // Shift+Down reopens the selected parameter's combo with its drop-down; with no selection
        // the key is still taken.
        if (k->key() == Qt::Key_Down && (k->modifiers() & Qt::ShiftModifier)) {
            if (sel >= 0)
                pTree->fnSelectParam(sel, true);
            return true;
        }
        // The caller's filter returns this false, so the tree receives the key itself.
        return false;
    }
    // Here pObj is a parameter combo, not the tree, so Enter in a combo runs OK instead of moving
    // on.
    if (fnIsEnter(k)) {
        ok();
        return true;
    }
    // Empty lets the caller fall through to QDialog::eventFilter.
    return std::nullopt;
}

} // namespace

// --- parameter grid ----------------------------------------------------------------------------------

CCallParamTree::CCallParamTree(int firstColumnWidth, QWidget* pParent) : QTreeWidget(pParent) {
    // Column 0's width comes from the caller: 500 for the API dialog, 200 for the object-function
    // dialog.
    setObjectName(QStringLiteral("1316"));
    setColumnCount(2);
    setHeaderLabels({fnUiString(61088, "Property"), fnUiString(171, "Value")});
    setColumnWidth(0, firstColumnWidth);
    setRootIsDecorated(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Clears the tree and both parallel vectors, so index i of m_combos and m_items is the i-th
// parameter in group order. Groups of two and three parameters give flat 0–1 and 2–4.
void CCallParamTree::fnBuild(const CCallParamGrid& grid) {
    clear();
    m_combos.clear();
    m_items.clear();
    for (const stCallParamGroup& g : grid.m_groups) {
        auto* group = new QTreeWidgetItem(this, {g.strName});
        QFont bold = font();
        bold.setBold(true);
        group->setFont(0, bold);
        group->setFirstColumnSpanned(true);
        for (const stCallParam& p : g.items) {
            auto* item = new QTreeWidgetItem(group, {p.strLabel});
            item->setToolTip(0, p.strDesc);
            auto* combo = new QComboBox(this);
            const int flat = static_cast<int>(m_combos.size());
            combo->setObjectName(QStringLiteral("param%1").arg(flat));
            combo->setEditable(p.bFreeText);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(p.options);
            // The index is cleared before the text is set, so a free-text combo shows the value
            // even when it is not an option. A fixed combo then selects the matching item, or none
            // when findText returns -1.
            combo->setCurrentIndex(-1);
            combo->setEditText(p.strValue);
            if (!p.bFreeText)
                combo->setCurrentIndex(combo->findText(p.strValue));
            setItemWidget(item, 1, combo);
            // The signal carries the flat index captured at build time.
            connect(combo, &QComboBox::currentTextChanged, this, [this, flat] { Q_EMIT valueChanged(flat); });
            m_combos.push_back(combo);
            m_items.push_back(item);
        }
    }
    expandAll();
}

// Null for any index outside 0..fnCount()-1, negatives included.
QComboBox* CCallParamTree::fnCombo(int flat) const {
    return flat >= 0 && flat < fnCount() ? m_combos[static_cast<size_t>(flat)] : nullptr;
}

// A parameter counts as selected when its row is current or its combo has focus; the lowest such
// index wins.
int CCallParamTree::fnSelectedParam() const {
    for (int i = 0; i < fnCount(); ++i)
        if (m_items[static_cast<size_t>(i)] == currentItem() || m_combos[static_cast<size_t>(i)]->hasFocus())
            return i;
    return -1;
}

// An out-of-range index does nothing. The list opens only when the combo has items.
void CCallParamTree::fnSelectParam(int flat, bool dropDown) {
    QComboBox* combo = fnCombo(flat);
    if (!combo)
        return;
    setCurrentItem(m_items[static_cast<size_t>(flat)]);
    scrollToItem(m_items[static_cast<size_t>(flat)]);
    combo->setFocus();
    if (dropDown && combo->count() > 0)
        combo->showPopup();
}

// Copies each combo's current text into the grid slot that fnAt returns; slots it does not return
// are skipped.
void CCallParamTree::fnReadInto(CCallParamGrid& grid) const {
    for (int i = 0; i < fnCount(); ++i)
        if (stCallParam* p = grid.fnAt(i))
            p->strValue = m_combos[static_cast<size_t>(i)]->currentText();
}

// Rebuilds each list in place and reselects the model's value.
void CCallParamTree::fnShowOptions(const CCallParamGrid& grid) {
    for (int i = 0; i < fnCount(); ++i) {
        const stCallParam* p = grid.fnAt(i);
        QComboBox* combo = m_combos[static_cast<size_t>(i)];
        if (!p)
            continue;
        // The blocker stops clear() and addItems() from emitting currentTextChanged, so
        // valueChanged is not raised during a rebuild.
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(p->options);
        if (combo->isEditable())
            combo->setEditText(p->strValue);
        else
            combo->setCurrentIndex(combo->findText(p->strValue));
    }
}

// --- API call ------------------------------------------------------------------------------------------

CDlgAPI::CDlgAPI(const stApiCallSetup& setup, CPouViewLD* pLadderView, CPouViewModel* pTextView,
                 QWidget* pParent)
    : QDialog(pParent), m_model(setup), m_pLadderView(pLadderView), m_pTextView(pTextView) {
    // The dialog's id. The parameter grid takes all extra height (stretch 1).
    setObjectName(QStringLiteral("438"));
    setWindowTitle(m_model.fnTitle());
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new CCallParamTree(500, this);
    layout->addWidget(m_pGrid, 1);
    auto* row = new QHBoxLayout;
    auto* condBox = new QGroupBox(fnUiString(61092, "執行條件(&E)"), this);
    condBox->setObjectName(QStringLiteral("1305"));
    auto* condLayout = new QHBoxLayout(condBox);
    m_pCond = new QButtonGroup(this);
    // Button ids 0–2 are the model's condition indexes for ON, PLS and PLF.
    const char* const ids[] = {"1134", "1171", "1172"};
    const char* const texts[] = {"ON", "PLS", "PLF"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(texts[i]), condBox);
        r->setObjectName(QString::fromLatin1(ids[i]));
        m_pCond->addButton(r, i);
        condLayout->addWidget(r);
    }
    row->addWidget(condBox);
    auto* taskBox = new QGroupBox(fnUiString(61093, "選擇工作(&W)"), this);
    taskBox->setObjectName(QStringLiteral("1506"));
    auto* taskLayout = new QVBoxLayout(taskBox);
    m_pTasks = fnTaskList(m_model.fnTasks(), m_model.fnSelectedTask(), taskBox);
    m_pTasks->setMaximumHeight(70);
    taskLayout->addWidget(m_pTasks);
    row->addWidget(taskBox);
    layout->addLayout(row);
    auto* desc = new QPlainTextEdit(this);
    desc->setObjectName(QStringLiteral("1111"));
    desc->setReadOnly(true);
    desc->setMaximumHeight(80);
    layout->addWidget(desc);
    m_pButtons = fnCallOkCancel(this);
    layout->addWidget(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &CDlgAPI::fnOnOk);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(820, 480);
    // An unfilled model stops here: the grid is never built, no filters are installed and
    // fnUpdateOk is never called.
    if (!m_model.fnIsFilled())
        return;
    // The execution condition applies only to ladder calls; the task box shows only for APIs with
    // a trigger property.
    condBox->setVisible(setup.bLadder);
    m_pCond->button(m_model.fnConditionIndex())->setChecked(true);
    taskBox->setVisible(m_model.fnHasTriggerProperty());
    // Each selection change goes to the model first, because OK's state depends on the selected
    // task.
    connect(m_pTasks, &QListWidget::itemSelectionChanged, this, [this] {
        m_model.fnSelectTask(fnSelectedRow(m_pTasks));
        fnUpdateOk();
    });
    // The filter goes on the tree and on every combo, so fnCallDialogKey sees keys from both.
    m_pGrid->fnBuild(m_model.fnGrid());
    m_pGrid->installEventFilter(this);
    for (int i = 0; i < m_pGrid->fnCount(); ++i)
        m_pGrid->fnCombo(i)->installEventFilter(this);
    desc->setPlainText(m_model.fnDescription());
    fnUpdateOk();
}

// OK stays enabled for an unfilled model; otherwise the model decides.
void CDlgAPI::fnUpdateOk() {
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(!m_model.fnIsFilled() || m_model.fnIsOkEnabled());
}

// Runs on the first show only, and only for a filled model. The 30 ms delay sets the focus after
// the dialog is on screen.
void CDlgAPI::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_bFocused && m_model.fnIsFilled()) {
        m_bFocused = true;
        QTimer::singleShot(30, this, &CDlgAPI::fnFirstFocus);
    }
}

// A new call opens the first parameter's list; an existing call only selects that parameter.
void CDlgAPI::fnFirstFocus() {
    m_pGrid->setFocus();
    const int first = m_model.fnGrid().fnFirstParam();
    if (first >= 0)
        m_pGrid->fnSelectParam(first, m_model.fnIsNewCall());
}

// Both the condition and the grid go into the model before fnCheck, which validates what is on
// screen. A checkedId of -1 becomes 0, ON.
void CDlgAPI::fnOnOk() {
    if (!m_model.fnIsFilled() || !m_model.fnIsOkEnabled())
        return;
    m_model.fnSetConditionIndex(std::max(0, m_pCond->checkedId()));
    m_pGrid->fnReadInto(m_model.fnGrid());
    int empty = -1;
    // On a failed check the dialog stays open, and the empty parameter the check reports gets
    // focus with its list open.
    if (m_model.fnCheck(empty) != CApiCallModel::DONE) {
        if (empty >= 0)
            m_pGrid->fnSelectParam(empty, true);
        return;
    }
    // The ladder path repaints even on failure. A non-DONE result keeps the dialog open, and a
    // message box appears only when a message came back.
    if (m_pLadderView) {
        QString message;
        const CApiCallModel::E_RESULT r = m_model.fnApplyToLadder(m_pLadderView->fnModel(), message);
        m_pLadderView->viewport()->update();
        if (r != CApiCallModel::DONE) {
            if (!message.isEmpty())
                fnGetUiServices()->fnMessageBox(message);
            return;
        }
    } else if (m_pTextView) {
        // The three value groups are passed in order as inputs, outputs and in-outs, together with
        // the selected trigger task.
        const CCallParamGrid& g = m_model.fnGrid();
        m_pTextView->fnInsertApiCallText(m_model.fnSetup().strLib, m_model.fnSetup().pApi->fnGetName(),
                                         stCallArgs{g.fnValues(0), g.fnValues(1), g.fnValues(2)},
                                         m_model.fnTriggerTask());
    }
    // Also reached when neither view is set.
    accept();
}

// A key fnCallDialogKey takes or stops ends here; an empty result falls through to the base
// filter.
bool CDlgAPI::eventFilter(QObject* pObj, QEvent* e) {
    if (e->type() == QEvent::KeyPress)
        if (const std::optional<bool> taken = fnCallDialogKey(pObj, static_cast<QKeyEvent*>(e), m_pGrid,
                                                              m_model.fnGrid(), [this] { fnOnOk(); }))
            return *taken;
    return QDialog::eventFilter(pObj, e);
}

// --- object-function call --------------------------------------------------------------------------------

CDlgObjFun::CDlgObjFun(const stObjFunSetup& setup, HandOver handOver, QWidget* pParent)
    : QDialog(pParent), m_model(setup), m_setup(setup), m_handOver(std::move(handOver)) {
    // The dialog's id. The object label is drawn in red.
    setObjectName(QStringLiteral("455"));
    setWindowTitle(m_model.fnTitle());
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(fnUiString(61094, "物件:"), this);
    label->setObjectName(QStringLiteral("1336"));
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(red);
    row->addWidget(label);
    m_pObject = new QComboBox(this);
    m_pObject->setObjectName(QStringLiteral("1337"));
    m_pObject->addItems(m_model.fnObjects());
    m_pObject->setCurrentIndex(m_model.fnSelectedObject());
    // The object choice goes straight into the model.
    connect(m_pObject, &QComboBox::currentIndexChanged, this, [this](int i) { m_model.fnSelectObject(i); });
    row->addWidget(m_pObject, 1);
    layout->addLayout(row);
    m_pGrid = new CCallParamTree(200, this);
    layout->addWidget(m_pGrid, 1);
    auto* buttons = fnCallOkCancel(this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgObjFun::fnOnOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_pGrid->fnBuild(m_model.fnGrid());
    m_pGrid->installEventFilter(this);
    for (int i = 0; i < m_pGrid->fnCount(); ++i)
        m_pGrid->fnCombo(i)->installEventFilter(this);
    // The allowed values of the other inputs follow an input's value.
    connect(m_pGrid, &CCallParamTree::valueChanged, this, [this](int flat) {
        // Only a flat index in group 0 refreshes. With three items there, flat 0–2 refresh and
        // flat 3 and above are ignored. m_bRefreshing blocks re-entry while the grid is rewritten.
        if (m_bRefreshing || flat >= static_cast<int>(m_model.fnGrid().m_groups[0].items.size()))
            return;
        m_bRefreshing = true;
        // The order matters: the grid is read into the model, the model recomputes the options for
        // this input, and the tree redisplays them.
        m_pGrid->fnReadInto(m_model.fnGrid());
        m_model.fnRefreshParamOptions(flat);
        m_pGrid->fnShowOptions(m_model.fnGrid());
        m_bRefreshing = false;
    });
    resize(560, 400);
}

// A model that confirms at once hands over without showing the dialog and reports Accepted.
int CDlgObjFun::fnRun() {
    if (m_model.fnConfirmsAtOnce()) {
        fnHandOver();
        return QDialog::Accepted;
    }
    return exec();
}

// Unlike the API dialog this does not depend on a filled model. The 30 ms delay puts focus on the
// grid once the dialog is on screen.
void CDlgObjFun::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_bFocused) {
        m_bFocused = true;
        QTimer::singleShot(30, this, &CDlgObjFun::fnFirstFocus);
    }
}

void CDlgObjFun::fnFirstFocus() {
    m_pGrid->setFocus();
    const int first = m_model.fnGrid().fnFirstParam();
    if (first >= 0)
        m_pGrid->fnSelectParam(first, m_model.fnIsNewCall());
}

// Does nothing when no handler was given. Groups 0, 1 and 2 go out as inputs, outputs and in-outs.
void CDlgObjFun::fnHandOver() {
    const CCallParamGrid& g = m_model.fnGrid();
    if (m_handOver)
        m_handOver(m_model.fnObjectName(), m_setup.pFun->NAME, g.fnValues(0), g.fnValues(1), g.fnValues(2));
}

// A non-empty message from fnCheck means failure: it is shown and the dialog stays open.
void CDlgObjFun::fnOnOk() {
    m_pGrid->fnReadInto(m_model.fnGrid());
    const QString message = m_model.fnCheck();
    if (!message.isEmpty()) {
        fnGetUiServices()->fnMessageBox(message);
        return;
    }
    fnHandOver();
    accept();
}

bool CDlgObjFun::eventFilter(QObject* pObj, QEvent* e) {
    if (e->type() == QEvent::KeyPress)
        if (const std::optional<bool> taken = fnCallDialogKey(pObj, static_cast<QKeyEvent*>(e), m_pGrid,
                                                              m_model.fnGrid(), [this] { fnOnOk(); }))
            return *taken;
    return QDialog::eventFilter(pObj, e);
}

// --- trigger launch ----------------------------------------------------------------------------------

CDlgLdLaunch::CDlgLdLaunch(const stTriggerSetup& setup, CPouViewLD* pView, QWidget* pParent)
    : QDialog(pParent), m_model(setup), m_pView(pView) {
    // The dialog's id. A create group, a select group, then a task and condition row.
    setObjectName(QStringLiteral("459"));
    setWindowTitle(fnUiString(61095, "選擇或建立待觸發程式單元"));
    auto* layout = new QVBoxLayout(this);

    auto* create = new QGroupBox(fnUiString(61096, "建立新的待觸發程式單元"), this);
    create->setObjectName(QStringLiteral("1575"));
    auto* grid = new QGridLayout(create);
    // Makes a label inside the create group with the given object id and UI string.
    auto label = [create](const char* id, int textId, const char* text) {
        auto* l = new QLabel(fnUiString(textId, text), create);
        l->setObjectName(QString::fromLatin1(id));
        return l;
    };
    m_pName = new QLineEdit(create);
    m_pName->setObjectName(QStringLiteral("1026"));
    m_pComment = new QLineEdit(create);
    m_pComment->setObjectName(QStringLiteral("1111"));
    m_pType = new QComboBox(create);
    m_pType->setObjectName(QStringLiteral("1339"));
    m_pType->addItems({QStringLiteral("MSM"), fnUiString(61097, "Ladder")});
    m_pType->setCurrentIndex(0);
    m_pCreate = new QPushButton(fnUiString(61098, "建立並選擇"), create);
    m_pCreate->setObjectName(QStringLiteral("1038"));
    // Not auto-default, so Enter does not press Create on its own; eventFilter decides which
    // action Enter runs.
    m_pCreate->setAutoDefault(false);
    QLabel* nameLabel = label("1022", 61099, "名稱(&Q)");
    QLabel* commentLabel = label("1110", 61100, "註解(&A)");
    QLabel* typeLabel = label("1024", 61101, "程式單元類型:");
    // The labels' keys (Alt+Q, Alt+A) go to their edits; without them the "&" shows as a character.
    nameLabel->setBuddy(m_pName);
    commentLabel->setBuddy(m_pComment);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_pName, 0, 1);
    grid->addWidget(commentLabel, 1, 0);
    grid->addWidget(m_pComment, 1, 1);
    grid->addWidget(typeLabel, 2, 0);
    grid->addWidget(m_pType, 2, 1);
    grid->addWidget(m_pCreate, 3, 1, Qt::AlignRight);
    layout->addWidget(create);

    auto* select = new QGroupBox(fnUiString(61102, "選擇既有待觸發程式單元(&Z)"), this);
    auto* selectLayout = new QVBoxLayout(select);
    m_pPous = new QListWidget(select);
    m_pPous->setObjectName(QStringLiteral("1166"));
    m_pPous->addItems(m_model.fnPous());
    m_pPous->setCurrentRow(m_model.fnSelectedPou());
    selectLayout->addWidget(m_pPous);
    layout->addWidget(select);

    auto* row = new QHBoxLayout;
    auto* taskBox = new QGroupBox(fnUiString(61093, "選擇工作(&W)"), this);
    auto* taskLayout = new QVBoxLayout(taskBox);
    m_pTasks = fnTaskList(m_model.fnTasks(), m_model.fnSelectedTask(), taskBox);
    m_pTasks->setMaximumHeight(70);
    taskLayout->addWidget(m_pTasks);
    row->addWidget(taskBox);
    auto* condBox = new QGroupBox(fnUiString(61103, "選擇條件(&E)"), this);
    auto* condLayout = new QHBoxLayout(condBox);
    m_pCond = new QButtonGroup(this);
    // Five conditions; a button's id is the model's condition index, from 0 (ALWS) to 4 (PLF).
    const char* const ids[] = {"1170", "1134", "1171", "1172", "1255"};
    const char* const texts[] = {"ALWS", "ON", "OFF", "PLS", "PLF"};
    for (int i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(texts[i]), condBox);
        r->setObjectName(QString::fromLatin1(ids[i]));
        m_pCond->addButton(r, i);
        condLayout->addWidget(r);
    }
    m_pCond->button(m_model.fnCondition())->setChecked(true);
    row->addWidget(condBox);
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(fnUiString(33702, "選擇"), QDialogButtonBox::AcceptRole);
    m_pOk->setObjectName(QStringLiteral("1"));
    QPushButton* cancel = buttons->addButton(fnUiString(61078, "取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    layout->addWidget(buttons);
    connect(m_pOk, &QPushButton::clicked, this, &CDlgLdLaunch::fnOnSelect);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pCreate, &QPushButton::clicked, this, &CDlgLdLaunch::fnOnCreate);
    // A selection change updates the model before the buttons, whose state depends on the selected
    // task.
    connect(m_pTasks, &QListWidget::itemSelectionChanged, this, [this] {
        m_model.fnSelectTask(fnSelectedRow(m_pTasks));
        fnUpdateButtons();
    });
    connect(m_pPous, &QListWidget::currentRowChanged, this, [this](int r) { m_model.fnSelectPou(r); });
    // When creation is locked, the whole create group and its controls are disabled, leaving only
    // selection.
    if (m_model.fnIsCreateLocked())
        for (QWidget* w : std::initializer_list<QWidget*>{create, nameLabel, commentLabel, typeLabel, m_pName,
                                                          m_pComment, m_pType, m_pCreate})
            w->setEnabled(false);
    // These five controls get the Enter handling in eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pName, m_pTasks, m_pCreate, m_pPous, m_pOk})
        w->installEventFilter(this);
    fnUpdateButtons();
    resize(520, 460);
}

// Both enable states come from the model, which knows the task and POU selection.
void CDlgLdLaunch::fnUpdateButtons() {
    m_pOk->setEnabled(m_model.fnIsSelectEnabled());
    m_pCreate->setEnabled(m_model.fnIsCreateEnabled());
}

// Passes checkedId as it is, so -1 reaches the model when no button is checked.
void CDlgLdLaunch::fnReadCondition() {
    m_model.fnSetCondition(m_pCond->checkedId());
}

// The condition is read first because fnSelect uses it. The view repaints and any message is shown
// whatever the result; only DONE closes the dialog.
void CDlgLdLaunch::fnOnSelect() {
    fnReadCondition();
    QString message;
    const CTriggerLaunchModel::E_RESULT r = m_model.fnSelect(m_pView->fnModel(), message);
    m_pView->viewport()->update();
    if (!message.isEmpty())
        fnGetUiServices()->fnMessageBox(message);
    if (r == CTriggerLaunchModel::DONE)
        accept();
}

// When the model sets focusName, the name edit gets focus with its text selected, ready to retype,
// and the dialog stays open.
void CDlgLdLaunch::fnOnCreate() {
    fnReadCondition();
    QString message;
    bool focusName = false;
    const CTriggerLaunchModel::E_RESULT r = m_model.fnCreate(
        m_pView->fnModel(), m_pName->text(), m_pComment->text(), m_pType->currentIndex(), message, focusName);
    m_pView->viewport()->update();
    if (!message.isEmpty())
        fnGetUiServices()->fnMessageBox(message);
    if (focusName) {
        m_pName->setFocus();
        m_pName->selectAll();
    }
    if (r == CTriggerLaunchModel::DONE)
        accept();
}

// Handles Enter only. Enter in the name edit, task list or Create button creates when Create is
// enabled; in the POU list or the select button it selects when that is enabled. Any other case
// moves focus on and consumes the key, so no default button fires.
bool CDlgLdLaunch::eventFilter(QObject* pObj, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !fnIsEnter(static_cast<QKeyEvent*>(e)))
        return QDialog::eventFilter(pObj, e);
    if ((pObj == m_pName || pObj == m_pTasks || pObj == m_pCreate) && m_pCreate->isEnabled()) {
        fnOnCreate();
        return true;
    }
    if ((pObj == m_pPous || pObj == m_pOk) && m_pOk->isEnabled()) {
        fnOnSelect();
        return true;
    }
    focusNextChild();
    return true;
}

// --- entry points -------------------------------------------------------------------------------------

namespace {

// The caller is the ladder's owner as a POU, null without a ladder or when the owner is not a POU.
// bLadder makes the dialog show its condition box.
stApiCallSetup fnLadderApiSetup(CPouViewLD& view, const QString& library, CPOU_BASE* pApi) {
    CLadder* pLad = view.fnGetLadder();
    stApiCallSetup setup;
    setup.strLib = library;
    setup.pApi = pApi;
    setup.pCaller = pLad ? dynamic_cast<CPOU_BASE*>(pLad->fnGetOwner()) : nullptr;
    setup.bLadder = true;
    return setup;
}

// Modal and parented to the view; true only when OK accepted the dialog.
bool fnRunApi(CPouViewLD& view, const stApiCallSetup& setup) {
    CDlgAPI dlg(setup, &view, nullptr, &view);
    return dlg.exec() == QDialog::Accepted;
}

} // namespace

bool fnRunLadderApiDialog(CPouViewLD& view, const QString& library, CPOU_BASE* pApi, int mapIndex) {
    stApiCallSetup setup = fnLadderApiSetup(view, library, pApi);
    CLadder* pLad = view.fnGetLadder();
    auto* pMap = pLad ? dynamic_cast<CAPI_LadderMap*>(pLad->fnGetApiMap()) : nullptr;
    // An index that the map does not have is a new call.
    const CAPI_LadderMap::tagApiCall* e =
        pMap && mapIndex > 0 && mapIndex < pMap->fnGetSize() ? pMap->fnGetEntry(mapIndex) : nullptr;
    if (e && !e->strApi.isEmpty()) {
        setup.inArgs = e->inArgs;
        setup.outArgs = e->outArgs;
        setup.inOutArgs = e->inOutArgs;
        // The stored condition goes through fnGetApiCallMode before it reaches the dialog.
        setup.nCondition = fnGetApiCallMode(e->nCondition);
        setup.nTrigger = e->nTask;
        setup.nMapIndex = mapIndex;
    }
    return fnRunApi(view, setup);
}

bool fnRunTriggerLaunchDialog(CPouViewLD& view, const QString& pou, int task, bool createLocked,
                              int condition, CPOU_BASE** ppCreated) {
    stTriggerSetup setup;
    setup.pLadder = view.fnGetLadder();
    setup.strPou = pou;
    setup.nTask = task;
    setup.bCreateLocked = createLocked;
    setup.nCondition = condition;
    CDlgLdLaunch dlg(setup, &view, &view);
    const bool ok = dlg.exec() == QDialog::Accepted;
    if (ppCreated)
        *ppCreated = ok ? dlg.fnModel().fnCreatedPou() : nullptr;
    return ok;
}

namespace {

// The call dialogs for text views; both are parented to the application's active window.
class CLadderCallDialogs : public ITextCallDialogs {
public:
    bool fnRunApiDialog(CPouViewModel& view, const stApiCallRequest& request) override {
        stApiCallSetup setup;
        setup.strLib = request.strLib;
        setup.pApi = request.pApi;
        setup.pCaller = view.fnGetPou();
        setup.inArgs = request.args.inputs;
        setup.outArgs = request.args.outputs;
        setup.inOutArgs = request.args.inOuts;
        setup.nTrigger = request.nTrigger;
        CDlgAPI dlg(setup, nullptr, &view, QApplication::activeWindow());
        return dlg.exec() == QDialog::Accepted;
    }
    bool fnRunObjFunDialog(CPouViewModel& view, const stObjFunCallRequest& request) override {
        // Needs an instruction-list view and a class function found by name; otherwise it returns
        // false without showing a dialog.
        auto* pMsm = dynamic_cast<CPouViewILModel*>(&view);
        CClassMgr* pClasses = CClassMgr::stFnGetInstance();
        const CClass* pClass = pClasses ? pClasses->fnFindClass(request.strClass) : nullptr;
        const CClassFun* pFun = pClass ? pClass->fnFindFun(request.strFunction) : nullptr;
        if (!pMsm || !pFun)
            return false;
        stObjFunSetup setup;
        setup.pClass = pClass;
        setup.pFun = pFun;
        setup.strObject = request.strObject;
        setup.pPou = view.fnGetPou();
        setup.inArgs = request.args.inputs;
        setup.outArgs = request.args.outputs;
        setup.inOutArgs = request.args.inOuts;
        CDlgObjFun dlg(
            setup,
            [pMsm](const QString& object, const QString& function, const QStringList& in,
                   const QStringList& out, const QStringList& inOut) {
                // The chosen call is inserted as text into the instruction-list view.
                pMsm->fnInsertObjFunCallText(object, function, stCallArgs{in, out, inOut});
            },
            QApplication::activeWindow());
        return dlg.fnRun() == QDialog::Accepted;
    }
};

// The ladder view's API and trigger dialogs; every other dialog goes to the ones installed before.
class CLadderViewCallDialogs : public ILadderViewDialogs {
public:
    // The provider that was installed before this one; with none, every forwarded dialog returns
    // false.
    ILadderViewDialogs* m_pNext = nullptr;

    bool fnElementDialog(CPouViewLD& view, int elemClass, int areaFilter, bool inverse) override {
        return m_pNext && m_pNext->fnElementDialog(view, elemClass, areaFilter, inverse);
    }
    bool fnApplicationDialog(CPouViewLD& view) override {
        return m_pNext && m_pNext->fnApplicationDialog(view);
    }
    bool fnJumpDialog(CPouViewLD& view, const QString& name, int number) override {
        return m_pNext && m_pNext->fnJumpDialog(view, name, number);
    }
    bool fnMacroDialog(CPouViewLD& view, const QString& name, int info, int index) override {
        return m_pNext && m_pNext->fnMacroDialog(view, name, info, index);
    }
    bool fnDeviceCommentDialog(CPouViewLD& view, const QString& device) override {
        return m_pNext && m_pNext->fnDeviceCommentDialog(view, device);
    }
    bool fnMacroCommentDialog(CPouViewLD& view) override {
        return m_pNext && m_pNext->fnMacroCommentDialog(view);
    }
    bool fnRowCommentWindow(CPouViewLD& view) override {
        return m_pNext && m_pNext->fnRowCommentWindow(view);
    }

    bool fnTriggerDialog(CPouViewLD& view, const QString& pou, int task, int condition,
                         bool creationLocked) override {
        CPOU_BASE* created = nullptr;
        const bool ok = fnRunTriggerLaunchDialog(view, pou, task, creationLocked, condition, &created);
        // Only an accepted dialog returns a created POU, which is then opened.
        if (created)
            created->fnOpen(false);
        return ok;
    }
    bool fnApiCallDialog(CPouViewLD& view, const QString& lib, const QString& api, const QStringList& in,
                         const QStringList& out, const QStringList& inOut, int condition, int index,
                         int task) override {
        // An API that the manager cannot find by library and name gives false without a dialog.
        CAPI_Mgr* mgr = CAPI_Mgr::stFnGetInstance();
        CPOU_BASE* pApi = mgr ? mgr->fnFindApi(lib, api) : nullptr;
        if (!pApi)
            return false;
        stApiCallSetup setup = fnLadderApiSetup(view, lib, pApi);
        setup.inArgs = in;
        setup.outArgs = out;
        setup.inOutArgs = inOut;
        setup.nCondition = condition;
        // A positive index edits that map entry; anything else becomes -1, a new call.
        setup.nMapIndex = index > 0 ? index : -1;
        setup.nTrigger = task;
        return fnRunApi(view, setup);
    }
};

} // namespace

void fnInstallLadderCallDialogs() {
    // Static providers live as long as the program.
    static CLadderCallDialogs dialogs;
    CPouViewModel::stFnSetCallDialogs(&dialogs);
    static CLadderViewCallDialogs viewDialogs;
    // Without this check a second call would make viewDialogs its own next provider, and every
    // forwarded request would call itself without end.
    if (&fnLadderViewDialogs() != &viewDialogs) {
        viewDialogs.m_pNext = &fnLadderViewDialogs();
        fnSetLadderViewDialogs(&viewDialogs);
    }
}
