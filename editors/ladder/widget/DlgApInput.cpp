/*
 * Builds the application-instruction dialog: a list of special ladder elements and two editable
 * operand combos with their labels, whose texts come from the language module with Traditional
 * Chinese fallbacks. Each change of the selected instruction asks the input assistant for the
 * prompts, whether the second operand shows, and both word lists, all drawn from the device of the
 * ladder's owning POU. OK passes the instruction row and both operand texts to the assistant's
 * send routine for whichever view the callback returns, and closes only when that send succeeds.
 * fnLdRunApInputDialog runs the dialog modally over a view and then gives that view the focus
 * back.
 */
#include "editors/ladder/widget/DlgApInput.h"
#include "foundation/UiText.h"

#include "ui/AppHost.h"
#include "ui/FrameWindow.h"
#include "editors/ladder/LadderAssist.h"
#include "editors/ladder/LadderOperandInput.h"
#include "editors/ladder/widget/DockLadder.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "foundation/UiServices.h"
#include "ladder/Ladder.h"
#include "pou/PouBase.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog's own texts from the language module; the Traditional Chinese text without one.
QString text(int id, const char* fallback) {
    // An empty string from the loader, meaning the module has no such entry, falls back to the
    // built-in text.
    const QString s = fnGetUiServices()->fnLoadString(id);
    return s.isEmpty() ? QString::fromUtf8(fallback) : s;
}

// String resource ids for the title and the three captions, looked up through text().
enum : int {
    IDS_AP_TITLE = 34190,
    IDS_AP_INSTRUCTION = 34191,
    IDS_AP_OPERAND1 = 34192,
    IDS_AP_OPERAND2 = 34193
};

// The object name carries the control id; NoInsert keeps typed operands out of the drop-down list.
QComboBox* operandCombo(QWidget* parent, int id) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(160);
    return combo;
}

QLabel* label(QWidget* parent, int id, const QString& caption, QWidget* buddy) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::number(id));
    l->setBuddy(buddy);
    return l;
}

// A null ladder, or an owner that is not a CPOU_BASE, gives null here.
CPOU_BASE* ownerPou(CLadder* lad) {
    return lad ? dynamic_cast<CPOU_BASE*>(lad->fnGetOwner()) : nullptr;
}

} // namespace

CDlgApInput::CDlgApInput(CLadder* pLadder, std::function<CPouViewLD*()> activeView, QWidget* pParent)
    : QDialog(pParent), m_pLadder(pLadder), m_activeView(std::move(activeView)) {
    // Object names hold the control ids, so tests and tools find each control by its number.
    setObjectName(QStringLiteral("353"));
    setWindowTitle(text(IDS_AP_TITLE, "應用指令"));
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));

    m_pInstruction = new QComboBox(this);
    m_pInstruction->setObjectName(QStringLiteral("1150"));
    m_pInstruction->addItems(fnLdApInstructionEntries());
    m_pOp1 = operandCombo(this, 1152);
    m_pOp2 = operandCombo(this, 1154);
    m_pPrompt1 = label(this, 1151, text(IDS_AP_OPERAND1, "參數1(&S):"), m_pOp1);
    m_pPrompt2 = label(this, 1153, text(IDS_AP_OPERAND2, "參數2(&D):"), m_pOp2);

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, 1149, text(IDS_AP_INSTRUCTION, "應用指令(&A):"), m_pInstruction), 0, 0);
    grid->addWidget(m_pInstruction, 0, 1);
    grid->addWidget(m_pPrompt1, 1, 0);
    grid->addWidget(m_pOp1, 1, 1);
    grid->addWidget(m_pPrompt2, 2, 0);
    grid->addWidget(m_pOp2, 2, 1);
    grid->setColumnStretch(1, 1);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = box->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("1"));
    ok->setText(fnUiString(61091, "確定"));
    ok->setDefault(true);
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    box->button(QDialogButtonBox::Cancel)->setText(fnUiString(61078, "取消"));
    connect(box, &QDialogButtonBox::accepted, this, &CDlgApInput::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CDlgApInput::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(box);

    // The index is set before the signal is connected, so it emits nothing; the explicit call
    // after the connect fills the prompts and lists the first time.
    m_pInstruction->setCurrentIndex(0);
    connect(m_pInstruction, &QComboBox::currentIndexChanged, this, &CDlgApInput::fnOnSelChangeInstruction);
    fnOnSelChangeInstruction();
}

void CDlgApInput::fnOnSelChangeInstruction() {
    CPOU_BASE* pou = ownerPou(m_pLadder);
    const CDeviceBase* device = fnLdDeviceOf(pou);
    // Without a device the labels keep the captions from the constructor and the operand lists
    // stay unfilled.
    if (!device)
        return;
    const int row = m_pInstruction->currentIndex();
    const stLdAssistHint hint = fnLdAssistHint(row, device);
    m_pPrompt1->setText(hint.strPrompt1);
    m_pPrompt2->setText(hint.strPrompt2);
    m_pPrompt2->setVisible(hint.bSecondShown);
    m_pOp2->setVisible(hint.bSecondShown);
    // Both lists start afresh for the new element, the typed operands with them.
    QStringList list1, list2;
    fnLdAssistLists(row, pou, list1, list2);
    fnLdSetComboWords(m_pOp1, list1);
    fnLdSetComboWords(m_pOp2, list2);
    // Cleared after the lists are refilled, so text typed for the previous instruction never
    // carries over.
    m_pOp1->clearEditText();
    m_pOp2->clearEditText();
}

void CDlgApInput::accept() {
    // The active view is fetched at the moment OK is pressed, so it follows whichever ladder
    // window is active then; a false result returns without closing.
    if (!fnLdSendAssistLine(m_activeView ? m_activeView() : nullptr, m_pInstruction->currentIndex(),
                            m_pOp1->currentText(), m_pOp2->currentText()))
        return;
    QDialog::accept();
}

// The application host's main frame wins; only when there is none does the loop walk up the view's
// parents to the first MDI area.
CPouViewLD* fnLdActiveViewBeside(CPouViewLD* pView) {
    // The main window's editor area; a view outside the application looks in the area it stands in.
    if (IAppHost* app = fnGetAppHost())
        if (CFrameWindow* frame = app->fnGetMainFrame())
            if (QMdiArea* area = frame->fnGetMdiArea())
                return fnGetActiveLadderView(area);
    for (QWidget* w = pView; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QMdiArea*>(w))
            return fnGetActiveLadderView(area);
    return nullptr;
}

bool fnLdRunApInputDialog(CPouViewLD* pView) {
    if (!pView)
        return false;
    // The callback captures pView, so each OK resolves the target beside the view that opened the
    // dialog.
    CDlgApInput dlg(
        pView->fnGetLadder(), [pView] { return fnLdActiveViewBeside(pView); }, pView);
    const bool ok = dlg.exec() == QDialog::Accepted;
    // Focus returns to the opening view whether the dialog was accepted or cancelled.
    pView->setFocus();
    return ok;
}
