/*
 * Builds the ladder input-assistant pane: checkable toolbars of element palettes above an assist
 * with two editable operand combos and an insert button. Choosing a palette action writes its
 * element row into the shared current-element state returned by fnGetLdCurElem. The assist then
 * reloads its prompts, the second operand's visibility and both completion lists, and the palettes
 * re-check the action for that row. Insert, or Enter or Escape in a combo, turns the operands into
 * a line for that row and sends it to the active ladder view. Both classes find that view through
 * a callback called at each use, so neither keeps a view pointer.
 */
#include "editors/ladder/widget/DockLadder.h"
#include "editors/ladder/LadderViewCommands.h"

#include "ui/FrameWindow.h"
#include "editors/ladder/LadderAssist.h"
#include "editors/ladder/LadderOperandInput.h"
#include "editors/ladder/widget/DlgLdCmd.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "foundation/UiServices.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDockWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

// Null when the area is null, or when the current sub-window is not a CLadderPouFrame, because
// qobject_cast then yields null.
CPouViewLD* fnGetActiveLadderView(QMdiArea* pArea) {
    // The area's active window, also while a dialog or a pane has the focus; the POU window is the
    // sub-window itself.
    auto* frame = pArea ? qobject_cast<CLadderPouFrame*>(pArea->currentSubWindow()) : nullptr;
    return frame ? frame->fnGetView() : nullptr;
}

// --- the assist ---------------------------------------------------------------------------------

namespace {

// The object name carries the control id. NoInsert keeps Enter from adding typed text to the list,
// so the list stays as fnLdSetComboWords last set it.
QComboBox* fnOperandCombo(QWidget* parent, int id) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

} // namespace

// The text is saved before clear() and put back afterwards, so what the user typed survives a list
// change. Each call parents a new case-insensitive completer to the combo.
void fnLdSetComboWords(QComboBox* combo, const QStringList& words) {
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(words);
    combo->setEditText(text);
    auto* completer = new QCompleter(words, combo);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    combo->setCompleter(completer);
}

// A null view passes a null ladder, and only a non-empty line lets the code below use the view.
bool fnLdSendAssistLine(CPouViewLD* view, int row, const QString& op1, const QString& op2) {
    const QString line = fnLdAssistOkLine(view ? view->fnGetLadder() : nullptr, row, op1, op2);
    if (line.isEmpty())
        return false;
    // Through the view's command entry, which normalises, checks and places the line.
    if (CDlgLdCmd* entry = view->fnCommandEntry())
        entry->fnRunCommand(line);
    else
        fnLdAssistInsert(view->fnModel(), row, line);
    // Repaints on both paths, so the inserted line shows at once.
    view->viewport()->update();
    return true;
}

// Object names are the control ids. Row 3 stretches, which keeps the prompts, combos and button
// packed at the top.
CDlgLadAssist::CDlgLadAssist(std::function<CPouViewLD*()> activeView, QWidget* pParent)
    : QWidget(pParent), m_activeView(std::move(activeView)) {
    setObjectName(QStringLiteral("421"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    m_pPrompt1 = new QLabel(fnLadderText(61070, "Para1:"), this);
    m_pPrompt1->setObjectName(QStringLiteral("1151"));
    m_pPrompt2 = new QLabel(fnLadderText(61071, "Para2:"), this);
    m_pPrompt2->setObjectName(QStringLiteral("1153"));
    for (QLabel* l : {m_pPrompt1, m_pPrompt2})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pOp1 = fnOperandCombo(this, 1152);
    m_pOp2 = fnOperandCombo(this, 1154);
    m_pInsert = new QPushButton(fnLadderText(61072, "插入命令"), this);
    m_pInsert->setObjectName(QStringLiteral("1038"));
    grid->addWidget(m_pPrompt1, 0, 0);
    grid->addWidget(m_pOp1, 0, 1);
    grid->addWidget(m_pPrompt2, 1, 0);
    grid->addWidget(m_pOp2, 1, 1);
    grid->addWidget(m_pInsert, 2, 1);
    grid->setRowStretch(3, 1);
    connect(m_pInsert, &QPushButton::clicked, this, &CDlgLadAssist::fnOnInsertCommand);
    // Enter and Escape in the operand fields insert; Escape never closes anything here.
    for (QComboBox* c : {m_pOp1, m_pOp2})
        c->installEventFilter(this);
    // Runs last because it writes to the labels and combos created above.
    fnShowElementHint();
}

// Called from the constructor, palette selection, sub-window activation and memory partition
// changes. Without a view the device is null, and fnLdAssistHint still gives prompts for the row.
void CDlgLadAssist::fnShowElementHint() {
    const int row = fnGetLdCurElem().nRow;
    CPouViewLD* view = m_activeView ? m_activeView() : nullptr;
    const CDeviceBase* device = view ? fnLdDeviceOf(fnLdPouOf(view->fnModel())) : nullptr;
    const stLdAssistHint h = fnLdAssistHint(row, device);
    m_pPrompt1->setText(h.strPrompt1);
    m_pPrompt2->setText(h.strPrompt2);
    // The label and combo are hidden together when the element takes a single operand.
    m_pPrompt2->setVisible(h.bSecondShown);
    m_pOp2->setVisible(h.bSecondShown);
    fnFillSymbolLists();
}

// Without a view both lists are empty, so the combos lose their words but keep the typed text.
void CDlgLadAssist::fnFillSymbolLists() {
    CPouViewLD* view = m_activeView ? m_activeView() : nullptr;
    QStringList l1, l2;
    if (view)
        fnLdAssistLists(fnGetLdCurElem().nRow, fnLdPouOf(view->fnModel()), l1, l2);
    fnLdSetComboWords(m_pOp1, l1);
    fnLdSetComboWords(m_pOp2, l2);
}

// Both current texts are sent, including the second combo's while it is hidden; the row comes from
// the shared current element.
void CDlgLadAssist::fnOnInsertCommand() {
    fnLdSendAssistLine(m_activeView ? m_activeView() : nullptr, fnGetLdCurElem().nRow, m_pOp1->currentText(),
                       m_pOp2->currentText());
}

// Installed only on the two combos. Return, keypad Enter and Escape all insert and are consumed,
// so Escape never reaches a dialog's close handling.
bool CDlgLadAssist::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            fnOnInsertCommand();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// --- the pane -----------------------------------------------------------------------------------

CDockLadder::CDockLadder(std::function<CPouViewLD*()> activeView, QWidget* pParent)
    : QWidget(pParent), m_activeView(std::move(activeView)) {
    setObjectName(QStringLiteral("CDockLadder"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Fallback tooltips for the comparison commands, used when the UI services give an empty
    // string; any other command falls back to the action's text.
    static const QHash<int, QString> kTips = {
        {ID_LD_PAL_GT, QStringLiteral("大於")},     {ID_LD_PAL_LT, QStringLiteral("小於")},
        {ID_LD_PAL_EQ, QStringLiteral("等於")},     {ID_LD_PAL_NE, QStringLiteral("不等於")},
        {ID_LD_PAL_GE, QStringLiteral("大於等於")}, {ID_LD_PAL_LE, QStringLiteral("小於等於")}};
    // One toolbar per palette id, each taking the buttons whose nToolbar matches it. Every button
    // shows its row's mnemonic as text.
    for (int barId : fnGetLdPaletteToolbars()) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(QString::number(barId));
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (const stLdPaletteButton& b : fnGetLdPaletteButtons()) {
            if (b.nToolbar != barId)
                continue;
            QAction* a = bar->addAction(fnGetLdElemInfo(b.nRow).strMnemonic);
            a->setObjectName(QString::number(b.nCmd));
            a->setCheckable(true);
            const QString tip = fnGetUiServices()->fnLoadString(b.nCmd);
            a->setToolTip(!tip.isEmpty() ? tip : kTips.value(b.nCmd, a->text()));
            // The command is copied into the lambda, which outlives this loop iteration.
            const int cmd = b.nCmd;
            connect(a, &QAction::triggered, this, [this, cmd] { fnOnSelectElement(cmd); });
        }
        layout->addWidget(bar);
        m_bars.push_back(bar);
    }
    m_pAssist = new CDlgLadAssist(m_activeView, this);
    layout->addWidget(m_pAssist, 1);
    // Sets the initial enabled and checked states.
    fnUpdateCommands();
}

// A command with no palette row (row < 0) is ignored. The row is stored before the refresh calls
// because both of them read it.
void CDockLadder::fnOnSelectElement(int nCmd) {
    const int row = fnLdPaletteRowForCommand(nCmd);
    if (row < 0)
        return;
    fnGetLdCurElem().nRow = row;
    m_pAssist->fnShowElementHint();
    fnUpdateCommands();
}

// Each action's command id is read back from its object name. An action is checked only when its
// row equals the current row, so checks follow one selection across all toolbars.
void CDockLadder::fnUpdateCommands() {
    const bool open = m_activeView && m_activeView() != nullptr;
    for (QToolBar* bar : m_bars)
        for (QAction* a : bar->actions()) {
            a->setEnabled(open);
            a->setChecked(fnLdPaletteRowForCommand(a->objectName().toInt()) == fnGetLdCurElem().nRow);
        }
}

// Returns null, and changes nothing, without a frame, its ladder dock or its MDI area.
CDockLadder* fnInstallLadderAssistPane(CFrameWindow* pFrame) {
    if (!pFrame)
        return nullptr;
    QDockWidget* dock = pFrame->fnGetPane(CFrameWindow::PANE_LADDER);
    QMdiArea* area = pFrame->fnGetMdiArea();
    if (!dock || !area)
        return nullptr;
    // The callback holds only the area pointer and resolves the active view each time it is
    // called.
    auto* pane = new CDockLadder([area] { return fnGetActiveLadderView(area); }, dock);
    // The dock's previous widget is deleted before the pane takes its place.
    delete dock->widget();
    dock->setWidget(pane);
    // The lists follow the ladder window that becomes active.
    QObject::connect(area, &QMdiArea::subWindowActivated, pane, [pane](QMdiSubWindow*) {
        pane->fnUpdateCommands();
        pane->fnGetAssist()->fnShowElementHint();
    });
    // The ranges the prompts show and the lists follow the device's memory partition.
    QObject::connect(pFrame, &CFrameWindow::memoryPartitionChanged, pane,
                     [pane] { pane->fnGetAssist()->fnShowElementHint(); });
    return pane;
}
