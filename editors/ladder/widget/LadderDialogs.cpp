/*
 * Builds the ladder editor's dialogs (operand entry, variable definition, device comment, JUMP and
 * MACRO boxes), the modeless row-comment window, and CLadderDialogs, which routes the view's
 * dialog requests to them. Widgets get their numeric control ids as object names, so they can be
 * looked up later by id. Most dialogs pass the user's input to a model (m_model), whose result
 * code decides whether the dialog stays open, accepts or rejects; before closing, the view is
 * repainted and refocused. Each fnLdRun* entry point builds its dialog on the stack, runs it
 * modally and turns the outcome into a bool. fnInstallLadderDialogs registers a single static
 * CLadderDialogs with the view.
 */
#include "editors/ladder/widget/LadderDialogs.h"
#include "editors/ladder/LadderViewCommands.h"

#include "editors/ladder/widget/DlgApInput.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "editors/variables/DlgVarSet_VRK_K.h"
#include "foundation/UiServices.h"
#include "ladder/Ladder.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The id becomes the object name as a decimal string, which is how eventFilter later finds "1038".
// The widget is returned so that creation, naming and use fit in one expression.
template <typename W> W* named(W* w, int id) {
    w->setObjectName(QString::number(id));
    return w;
}

// OK (id 1) and Cancel (id 2) as the ladder dialogs show them.
QDialogButtonBox* fnOkCancel(QDialog* dlg, const QString& ok = fnLadderText(61036, "確定(&O)")) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    named(box->button(QDialogButtonBox::Ok), 1)->setText(ok);
    named(box->button(QDialogButtonBox::Cancel), 2)->setText(fnLadderText(61037, "取消"));
    // accepted and rejected go to the dialog's virtual accept and reject, so a dialog's own accept
    // override runs when OK is pressed.
    QObject::connect(box, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return box;
}

// An editable combo box whose typed text is completed from its word list.
QComboBox* fnWordCombo(QWidget* parent, int id, const QStringList& words) {
    auto* combo = named(new QComboBox(parent), id);
    combo->setEditable(true);
    // NoInsert keeps typed text out of the list, so the list stays exactly the words given.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(words);
    // Index -1 starts the edit field empty instead of showing the first word.
    combo->setCurrentIndex(-1);
    auto* completer = new QCompleter(words, combo);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // With case-insensitive prefix matching, typing "ab" offers "ABC" and "abd" but not "xab".
    completer->setFilterMode(Qt::MatchStartsWith);
    combo->setCompleter(completer);
    return combo;
}

// Called once a dialog's result closes it, so the view shows the change and gets the keyboard
// focus back.
void fnRepaint(CPouViewLD* view) {
    if (view) {
        view->viewport()->update();
        view->setFocus();
    }
}

} // namespace

// --- the operand dialog -------------------------------------------------------------------------

CDlgLdDeviceTypeInput::CDlgLdDeviceTypeInput(CPouViewLD* pView, int nMask, int nKind, bool bInverse,
                                             QWidget* pParent)
    : QDialog(pParent ? pParent : pView), m_pView(pView),
      m_model(pView ? &pView->fnModel() : nullptr, nMask, nKind, bInverse) {
    setObjectName(QStringLiteral("346"));
    setWindowTitle(m_model.fnTitle());
    QStringList words = m_model.fnWords();
    words.sort(Qt::CaseInsensitive);
    // The sorted copy fills both the drop-down list and its completer, so both show the same
    // order.
    m_pCombo = fnWordCombo(this, 1130, words);
    m_pCombo->setMinimumWidth(150);
    auto* row = new QHBoxLayout(this);
    row->addWidget(m_pCombo, 1);
    row->addWidget(fnOkCancel(this));
}

void CDlgLdDeviceTypeInput::accept() {
    // The callback passed to the model opens the variable dialog for a name and fills v from its
    // result. When that dialog is cancelled it returns false and leaves v unchanged.
    const auto r = m_model.fnAccept(m_pCombo->currentText(), [this](const QString& name, stLdNewVar& v) {
        CDlgLdSetVar dlg(name, m_model.fnGetPou(), m_model.fnGetMask(), this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        v = dlg.fnResult();
        return true;
    });
    // R_STAY keeps the dialog open without repainting, so the text can be corrected. Every other
    // result closes it, as accepted only for R_INSERTED.
    if (r == CLdOperandInputModel::R_STAY)
        return;
    fnRepaint(m_pView);
    if (r == CLdOperandInputModel::R_INSERTED)
        QDialog::accept();
    else
        QDialog::reject();
}

// A null view returns false without showing anything. The ladder's symbols are refreshed only
// after an accepted dialog.
bool fnLdRunOperandDialog(CPouViewLD* pView, int nKind, bool bInverse, int nMask) {
    if (!pView)
        return false;
    CDlgLdDeviceTypeInput dlg(pView, nMask, nKind, bInverse);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (CLadder* lad = pView->fnGetLadder())
        lad->fnRefreshSymbols();
    return true;
}

// --- the variable dialog ------------------------------------------------------------------------

CDlgLdSetVar::CDlgLdSetVar(const QString& name, CPOU_BASE* pPou, int nMask, QWidget* pParent)
    : QDialog(pParent), m_pPou(pPou), m_nMask(nMask) {
    setObjectName(QStringLiteral("348"));
    setWindowTitle(fnLdSetVarTitle(nMask));
    auto* grid = new QGridLayout(this);
    auto* nameEdit = named(new QLineEdit(name, this), 1026);
    nameEdit->setEnabled(false);
    grid->addWidget(named(new QLabel(fnLadderText(61038, "名稱:"), this), 1022), 0, 0);
    grid->addWidget(nameEdit, 0, 1, 1, 2);
    m_pAddress = named(new QLineEdit(this), 1027);
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("1027_browse"));
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, &CDlgLdSetVar::fnBrowse);
    grid->addWidget(named(new QLabel(fnLadderText(61039, "位址:"), this), 1023), 1, 0);
    grid->addWidget(m_pAddress, 1, 1);
    grid->addWidget(browse, 1, 2);
    m_pComment = named(new QLineEdit(this), 1111);
    grid->addWidget(named(new QLabel(fnLadderText(61040, "註解:"), this), 1025), 2, 0);
    grid->addWidget(m_pComment, 2, 1, 1, 2);
    auto* scope = named(new QGroupBox(this), 1132);
    auto* global = named(new QRadioButton(fnLadderText(61041, "全域"), scope), 1133);
    m_pLocal = named(new QRadioButton(fnLadderText(61042, "區域"), scope), 1134);
    // Global is the default scope. Only the local button is kept as a member, because accept reads
    // the scope from it alone.
    global->setChecked(true);
    auto* radios = new QHBoxLayout(scope);
    radios->addWidget(global);
    radios->addWidget(m_pLocal);
    grid->addWidget(scope, 3, 0, 1, 3);
    auto* timers = named(new QLabel(QStringLiteral("T0~T127:100(ms),\nT128~T255:10(ms)"), this), 1155);
    auto* counters =
        named(new QLabel(fnLadderText(61043, "C0~C127:上數計數器,\nC128~C255:下數計數器"), this), 1156);
    // The fixed hint text stays when the POU has no device. Otherwise the device supplies both
    // hints, and only then are they drawn in grey.
    if (const CDeviceBase* device = fnLdDeviceOf(pPou)) {
        timers->setText(fnLdTimerHint(device));
        counters->setText(fnLdCounterHint(device));
        for (QLabel* l : {timers, counters})
            l->setStyleSheet(QStringLiteral("color: #646464"));
    }
    grid->addWidget(timers, 4, 0, 1, 2);
    grid->addWidget(counters, 4, 2);
    grid->addWidget(fnOkCancel(this), 5, 0, 1, 3);
}

// A cancelled picker changes nothing, and an empty area clears the address. Otherwise the address
// is area followed by word, plus "." and the bit when a bit is given: area "D", word "100", bit
// "3" gives "D100.3".
void CDlgLdSetVar::fnBrowse() {
    CDlgVarSet_VRK_K picker(fnLdDeviceOf(m_pPou), true, m_nMask, this);
    if (picker.exec() != QDialog::Accepted)
        return;
    if (picker.fnGetArea().isEmpty()) {
        m_pAddress->clear();
        return;
    }
    QString text = picker.fnGetArea() + picker.fnGetWord();
    if (!picker.fnGetBit().isEmpty())
        text += QLatin1Char('.') + picker.fnGetBit();
    m_pAddress->setText(text);
}

// Scope and comment are stored before the address is checked, so they are set even when the dialog
// stays open.
void CDlgLdSetVar::accept() {
    m_result.bLocal = m_pLocal->isChecked();
    m_result.strComment = m_pComment->text();
    QString address = m_pAddress->text().trimmed();
    const int rc = fnLdCheckSetVarAddress(address, m_nMask);
    // A nonzero check code shows its message, empties the field and returns focus to it; the
    // dialog stays open.
    if (rc != 0) {
        fnGetUiServices()->fnMessageBox(fnLdSetVarAddressMessage(rc));
        m_pAddress->clear();
        m_pAddress->setFocus();
        return;
    }
    // The trimmed text is written back, so the field shows exactly what is stored in the result.
    m_pAddress->setText(address);
    m_result.strAddress = address;
    QDialog::accept();
}

// --- the device comment -----------------------------------------------------------------------

CDlgDeviceCmt::CDlgDeviceCmt(const QString& device, const QString& comment, QWidget* pParent)
    : QDialog(pParent) {
    setObjectName(QStringLiteral("398"));
    setWindowTitle(fnLadderText(61044, "裝置註解"));
    auto* grid = new QGridLayout(this);
    auto* deviceEdit = named(new QLineEdit(device, this), 1266);
    deviceEdit->setReadOnly(true);
    grid->addWidget(named(new QLabel(fnLadderText(61045, "裝置名稱:"), this), 1034), 0, 0);
    grid->addWidget(deviceEdit, 0, 1);
    m_pComment = named(new QLineEdit(comment, this), 1111);
    m_pComment->setMinimumWidth(360);
    // Whether the comment can be edited depends only on the device name, as judged by
    // fnLdDeviceCommentEditable.
    m_pComment->setEnabled(fnLdDeviceCommentEditable(device));
    grid->addWidget(named(new QLabel(fnLadderText(61044, "裝置註解"), this), 1110), 1, 0);
    grid->addWidget(m_pComment, 1, 1);
    grid->addWidget(fnOkCancel(this, fnLadderText(61046, "確定")), 2, 0, 1, 2);
    // The device name is only shown: the caret starts in the comment, where typing lands.
    deviceEdit->setFocusPolicy(Qt::NoFocus);
    // Focus is given only to an enabled field; a disabled comment cannot take it.
    if (m_pComment->isEnabled())
        m_pComment->setFocus();
}

QString CDlgDeviceCmt::fnComment() const {
    return m_pComment->text();
}

// comment is read as the initial text and is overwritten only when the dialog is accepted; on
// cancel it keeps its value.
bool fnLdRunDeviceCommentDialog(QWidget* pParent, const QString& device, QString& comment) {
    CDlgDeviceCmt dlg(device, comment, pParent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    comment = dlg.fnComment();
    return true;
}

// --- the row comments -------------------------------------------------------------------------

CDlgLdLineCmt::CDlgLdLineCmt(CPouViewLD* pView) : QDialog(pView, Qt::Window), m_pView(pView) {
    // Qt::Window makes this a top-level window that is still a child of the view. The name "331"
    // is what fnLdShowLineCommentWindow searches for to reuse it.
    setObjectName(QStringLiteral("331"));
    setWindowTitle(fnLadderText(32906, "編輯列註解"));
    resize(480, 300);
    m_pGrid = named(new QTableWidget(this), 344);
    m_pGrid->setColumnCount(1);
    m_pGrid->setHorizontalHeaderLabels({fnLadderText(142, "註解")});
    m_pGrid->horizontalHeader()->setStretchLastSection(true);
    m_pGrid->verticalHeader()->setMinimumWidth(50);
    m_pGrid->setStyleSheet(QStringLiteral("QTableWidget { background: rgb(255,255,224); }"));
    m_pGrid->setCornerButtonEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pGrid);
    // Text typed into a cell is written into the ladder. m_bFilling silences this handler while
    // fnFillRowHeaders sets items itself.
    connect(m_pGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        CLadder* lad = m_pView ? m_pView->fnGetLadder() : nullptr;
        if (m_bFilling || !lad)
            return;
        // Grid row r holds ladder comment row r+1, so grid row 0 is comment row 1.
        const int row = item->row() + 1;
        // Text that matches the stored comment stops here, so a no-op edit adds no undo step and
        // does not mark the project modified.
        if (lad->fnGetLineCmt().fnGetText(row) == item->text())
            return;
        // The grid row checked against the ladder's rows before it is written; a comment is an
        // edit of its own, which one undo takes back.
        CLadderLineCmt changed = lad->fnGetLineCmt();
        // The text is set on a copy. A row that fnSetText refuses therefore leaves the ladder
        // untouched and takes no snapshot.
        if (!changed.fnSetText(row, item->text()))
            return;
        // The snapshot comes before the assignment, so undo restores the comments as they were
        // before this edit.
        m_pView->fnTakeUndoSnapshot();
        lad->fnGetLineCmt() = std::move(changed);
        m_pView->fnSetProjectModified();
    });
    fnFillRowHeaders();
}

void CDlgLdLineCmt::fnFillRowHeaders() {
    CLadder* lad = m_pView ? m_pView->fnGetLadder() : nullptr;
    if (!lad)
        return;
    m_bFilling = true;
    const stLdLineCmtRows rows = fnLdLineCmtRows(*lad);
    // The grid has one row fewer than nGridRows: for nGridRows 11 it has 10 rows, showing comment
    // rows 1 to 10.
    m_pGrid->setRowCount(rows.nGridRows - 1);
    m_pGrid->setVerticalHeaderLabels(rows.labels);
    for (int r = 0; r < rows.nGridRows - 1; ++r) {
        const QString text = lad->fnGetLineCmt().fnGetText(r + 1);
        QTableWidgetItem* item = m_pGrid->item(r, 0);
        // Existing items are reused, and their text is set only when it differs, so unchanged rows
        // fire no itemChanged.
        if (!item)
            m_pGrid->setItem(r, 0, new QTableWidgetItem(text));
        else if (item->text() != text)
            item->setText(text);
    }
    m_bFilling = false;
}

void CDlgLdLineCmt::fnShowCursorRow() {
    if (!m_pView)
        return;
    fnFillRowHeaders();
    // The row count plus one gives back nGridRows. The helper returns a 1-based row for the
    // cursor, and one is subtracted to get the 0-based grid row.
    const int gridRow = fnLdLineCmtGridRow(m_pGrid->rowCount() + 1, m_pView->fnModel().fnGetCurRow()) - 1;
    m_pGrid->setCurrentCell(gridRow, 0);
    m_pGrid->scrollToItem(m_pGrid->item(gridRow, 0));
    m_pGrid->setFocus();
}

bool CDlgLdLineCmt::event(QEvent* e) {
    // Every activation refills the grid and moves to the cursor row, so comments or rows changed
    // in the view while the window was in the background are shown.
    if (e->type() == QEvent::WindowActivate)
        fnShowCursorRow();
    return QDialog::event(e);
}

void CDlgLdLineCmt::keyPressEvent(QKeyEvent* e) {
    // Enter and Escape edit the grid; they never close the window.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Closing only hides the window: ignoring the event keeps it alive for reuse. Before hiding, the
// view is repainted and the POU's variable views are refreshed so that they show the edited
// comments.
void CDlgLdLineCmt::closeEvent(QCloseEvent* e) {
    if (m_pView)
        m_pView->viewport()->update();
    if (CPOU_BASE* pou = m_pView ? fnLdPouOf(m_pView->fnModel()) : nullptr)
        pou->fnRefreshVarViews();
    hide();
    e->ignore();
}

CDlgLdLineCmt* fnLdShowLineCommentWindow(CPouViewLD* pView) {
    if (!pView)
        return nullptr;
    // Only a direct child of the view named "331" is reused; if there is none, a new window is
    // created with the view as parent.
    auto* wnd = pView->findChild<CDlgLdLineCmt*>(QStringLiteral("331"), Qt::FindDirectChildrenOnly);
    if (!wnd)
        wnd = new CDlgLdLineCmt(pView);
    // Every call centres the window on the view's screen, then shows, raises and activates it and
    // selects the cursor row.
    if (QScreen* screen = pView->screen())
        wnd->move(screen->availableGeometry().center() - wnd->rect().center());
    wnd->show();
    wnd->raise();
    wnd->activateWindow();
    wnd->fnShowCursorRow();
    return wnd;
}

// --- the JUMP box -----------------------------------------------------------------------------

CDlgExtJump::CDlgExtJump(CPouViewLD* pView, int nCode, QWidget* pParent)
    : QDialog(pParent ? pParent : pView), m_pView(pView),
      m_model(pView ? &pView->fnModel() : nullptr, nCode) {
    setObjectName(QStringLiteral("370"));
    setWindowTitle(QStringLiteral("JUMP"));
    auto* grid = new QGridLayout(this);
    m_pLabel = named(new QComboBox(this), 1208);
    m_pLabel->addItems(fnLdJumpLabels());
    m_pCondition = named(new QComboBox(this), 1135);
    m_pCondition->addItems({QStringLiteral("ON"), QStringLiteral("PLS"), QStringLiteral("PLF")});
    // The combo lists ON, PLS and PLF in that order, so the model's condition index selects the
    // matching entry.
    m_pCondition->setCurrentIndex(m_model.fnGetConditionIndex());
    grid->addWidget(named(new QLabel(fnLadderText(61047, "Label名稱:"), this), 1110), 0, 0);
    grid->addWidget(m_pLabel, 0, 1);
    grid->addWidget(named(new QLabel(fnLadderText(61048, "條件:"), this), 1211), 1, 0);
    grid->addWidget(m_pCondition, 1, 1);
    grid->addWidget(fnOkCancel(this), 2, 0, 1, 2);
}

// Same outcome handling as the operand dialog: R_STAY stays open, and only R_INSERTED accepts.
void CDlgExtJump::accept() {
    const auto r = m_model.fnAccept(m_pLabel->currentText(), m_pCondition->currentIndex());
    if (r == CLdJumpModel::R_STAY)
        return;
    fnRepaint(m_pView);
    if (r == CLdJumpModel::R_INSERTED)
        QDialog::accept();
    else
        QDialog::reject();
}

bool fnLdRunJumpDialog(CPouViewLD* pView, int nCode) {
    if (!pView)
        return false;
    CDlgExtJump dlg(pView, nCode);
    return dlg.exec() == QDialog::Accepted;
}

// --- the MACRO box ----------------------------------------------------------------------------

CDlgLdMacro::CDlgLdMacro(CPouViewLD* pView, const QString& name, int nCode, int nMapIndex, bool bSelectOnly,
                         QWidget* pParent)
    : QDialog(pParent ? pParent : pView), m_pView(pView),
      m_model(pView ? &pView->fnModel() : nullptr, name, nCode, nMapIndex, bSelectOnly) {
    setObjectName(QStringLiteral("402"));
    setWindowTitle(fnLadderText(61049, "MSMs-建立新的MSM 或選擇既有的MSM"));
    auto* layout = new QVBoxLayout(this);
    auto* create = named(new QGroupBox(fnLadderText(61050, "建立新的MSM"), this), 1575);
    auto* cg = new QGridLayout(create);
    auto* nameLabel = named(new QLabel(fnLadderText(61051, "名稱:(&Q)"), create), 1022);
    m_pName = named(new QLineEdit(create), 1272);
    nameLabel->setBuddy(m_pName);
    auto* commentLabel = named(new QLabel(fnLadderText(61052, "註解:(&A)"), create), 1110);
    m_pComment = named(new QLineEdit(create), 1221);
    commentLabel->setBuddy(m_pComment);
    auto* createBtn = named(new QPushButton(fnLadderText(61053, "建立並選擇"), create), 1038);
    // With autoDefault off, Enter does not press this button on its own; eventFilter decides what
    // Enter does.
    createBtn->setAutoDefault(false);
    cg->addWidget(nameLabel, 0, 0);
    cg->addWidget(m_pName, 0, 1);
    cg->addWidget(commentLabel, 1, 0);
    cg->addWidget(m_pComment, 1, 1);
    cg->addWidget(createBtn, 2, 1, Qt::AlignRight);
    connect(createBtn, &QPushButton::clicked, this, &CDlgLdMacro::fnCreateAndSelect);
    layout->addWidget(create);

    auto* cond = new QGroupBox(fnLadderText(61054, "選擇條件(&S)"), this);
    auto* rl = new QHBoxLayout(cond);
    const char* const texts[] = {"ON", "PLS", "PLF"};
    const int ids[] = {1134, 1171, 1172};
    for (int i = 0; i < 3; ++i) {
        m_pRadios[i] = named(new QRadioButton(QString::fromLatin1(texts[i]), cond), ids[i]);
        rl->addWidget(m_pRadios[i]);
    }
    // The model's index selects one of the three radios built above, so it must be 0 to 2.
    m_pRadios[m_model.fnGetConditionIndex()]->setChecked(true);
    layout->addWidget(cond);

    auto* existing = new QGroupBox(fnLadderText(61055, "選擇既有的MSM(&Z)"), this);
    auto* el = new QVBoxLayout(existing);
    m_pList = named(new QListWidget(existing), 1236);
    m_pList->addItems(m_model.fnMacroNames());
    if (m_model.fnInitialSelection() >= 0)
        m_pList->setCurrentRow(m_model.fnInitialSelection());
    el->addWidget(m_pList);
    auto* select = named(new QPushButton(fnLadderText(33702, "選擇"), existing), 1);
    select->setDefault(true);
    // The select button carries id 1, like OK in the other dialogs, and goes through the same
    // accept path.
    connect(select, &QPushButton::clicked, this, &CDlgLdMacro::accept);
    el->addWidget(select, 0, Qt::AlignRight);
    layout->addWidget(existing);

    // In select-only mode the whole creation group is disabled, so only an existing MSM can be
    // chosen.
    if (m_model.fnIsSelectOnly()) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{create, nameLabel, commentLabel, m_pName, m_pComment, createBtn})
            w->setEnabled(false);
    }
    // The filter on each input widget lets Enter be handled in eventFilter instead of reaching the
    // default button.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pName, m_pComment, createBtn, m_pList, select,
                                                      m_pRadios[0], m_pRadios[1], m_pRadios[2]})
        w->installEventFilter(this);
}

// Returns the checked radio's index; if none is checked, it returns 0 (ON).
int CDlgLdMacro::fnCondition() const {
    for (int i = 0; i < 3; ++i)
        if (m_pRadios[i]->isChecked())
            return i;
    return 0;
}

void CDlgLdMacro::fnDone(CLdMacroModel::E_RESULT r) {
    // R_STAY and R_NOTHING both leave the dialog open without repainting.
    if (r == CLdMacroModel::R_STAY || r == CLdMacroModel::R_NOTHING)
        return;
    fnRepaint(m_pView);
    if (r == CLdMacroModel::R_INSERTED)
        QDialog::accept();
    else
        QDialog::reject();
}

void CDlgLdMacro::accept() {
    const QListWidgetItem* item = m_pList->currentItem();
    // With no current item, an empty name goes to the model, which decides the result.
    fnDone(m_model.fnSelect(item ? item->text() : QString(), fnCondition()));
}

void CDlgLdMacro::fnCreateAndSelect() {
    const auto r = m_model.fnCreate(m_pName->text(), m_pComment->text(), fnCondition());
    // On R_STAY, the name field gets the focus again, with its text selected when the model asks
    // for that, so it can be retyped.
    if (r == CLdMacroModel::R_STAY) {
        if (m_model.fnSelectName())
            m_pName->selectAll();
        m_pName->setFocus();
        return;
    }
    // The project tree is rebuilt only when the insertion actually created a POU.
    if (r == CLdMacroModel::R_INSERTED && m_model.fnGetCreated())
        if (IProjectUi* ui = fnGetProjectUi())
            ui->fnRebuildProjectTree();
    fnDone(r);
}

// Enter in the comment field or on a radio moves focus onward. Enter in the name field or on the
// create button creates, but only while creation is enabled. Enter anywhere else selects. Every
// Enter is consumed; all other keys pass on.
bool CDlgLdMacro::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    const auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QDialog::eventFilter(o, e);
    if (o == m_pComment || qobject_cast<QRadioButton*>(o)) {
        focusNextChild();
    } else if (o == m_pName || o == findChild<QPushButton*>(QStringLiteral("1038"))) {
        if (m_pName->isEnabled())
            fnCreateAndSelect();
    } else {
        accept();
    }
    return true;
}

bool fnLdRunMacroDialog(CPouViewLD* pView, const QString& name, int nCode, int nMapIndex, bool bSelectOnly,
                        CPOU_BASE** ppCreated) {
    if (!pView)
        return false;
    CDlgLdMacro dlg(pView, name, nCode, nMapIndex, bSelectOnly);
    const bool ok = dlg.exec() == QDialog::Accepted;
    // *ppCreated is written only when the pointer is given, and is set to null when the dialog was
    // cancelled.
    if (ppCreated)
        *ppCreated = ok ? dlg.fnGetCreated() : nullptr;
    return ok;
}

// --- the view's dialogs -------------------------------------------------------------------------

bool CLadderDialogs::fnElementDialog(CPouViewLD& view, int elemClass, int areaFilter, bool inverse) {
    // An inverse request always uses element class 4, whatever elemClass was passed.
    return fnLdRunOperandDialog(&view, inverse ? 4 : elemClass, inverse, areaFilter);
}

bool CLadderDialogs::fnApplicationDialog(CPouViewLD& view) {
    return fnLdRunApInputDialog(&view);
}

bool CLadderDialogs::fnJumpDialog(CPouViewLD& view, const QString&, int number) {
    CPOU_BASE* pou = fnLdPouOf(view.fnModel());
    // The entry number comes from the cell: only one of the table names a condition.
    const int code = pou && number >= 1 && number < CPOU_BASE::TABLE_SIZE ? pou->fnGetJump(number).nMode : 0;
    return fnLdRunJumpDialog(&view, code);
}

bool CLadderDialogs::fnMacroDialog(CPouViewLD& view, const QString& name, int info, int index) {
    return fnLdRunMacroDialog(&view, name, info, index, false);
}

bool CLadderDialogs::fnDeviceCommentDialog(CPouViewLD& view, const QString& device) {
    CDeviceBase* dev = fnLdDeviceOf(fnLdPouOf(view.fnModel()));
    // Without a device no dialog opens and false is returned.
    if (!dev)
        return false;
    const QString before = dev->fnGetRelayOper().fnGetComment(device);
    QString comment = before;
    if (!fnLdRunDeviceCommentDialog(&view, device, comment))
        return false;
    // The comment belongs to the project: it is saved with it.
    if (comment != before) {
        dev->fnSetDeviceComment(device, comment);
        view.fnSetProjectModified();
    }
    // A cell that names a variable shows the variable's comment before its device's: the
    // variable takes the comment too, so that what was typed is what comment mode shows.
    CPOU_BASE* pou = fnLdPouOf(view.fnModel());
    CLadder* lad = view.fnGetLadder();
    QString name;
    const int row = view.fnModel().fnGetCurRow(), off = view.fnModel().fnGetCurOff();
    // The cell at the cursor is checked for a variable name; a cell without one updates only the
    // device comment.
    if (lad && lad->fnGetCellSymbolEntry(row, off, name)) {
        CVariableTableBase::Var_UserDB* var =
            pou && pou->fnGetVarTable() ? pou->fnGetVarTable()->fnFindVarExact(name) : nullptr;
        // The POU's own variable table is searched first, then the device's global table.
        if (!var && dev->fnGetGlobalVarTable())
            var = dev->fnGetGlobalVarTable()->fnFindVarExact(name);
        // A system variable has taken the device's comment already (and is not stored).
        if (var && !var->bNotSaved && var->strComment != comment) {
            var->strComment = comment;
            if (pou)
                pou->fnRefreshVarViews();
            view.fnSetProjectModified();
        }
    }
    view.viewport()->update();
    return true;
}

bool CLadderDialogs::fnRowCommentWindow(CPouViewLD& view) {
    return fnLdShowLineCommentWindow(&view) != nullptr;
}

void fnInstallLadderDialogs() {
    // As a function-local static it lives until program exit, so the pointer handed to the view
    // stays valid.
    static CLadderDialogs dialogs;
    fnSetLadderViewDialogs(&dialogs);
}
