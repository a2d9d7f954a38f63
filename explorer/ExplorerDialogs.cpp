/*
 * Builds the project tree's small input dialogs: rename, new POU name, task cycle time, new
 * device, and the assignment of programs to tasks. Each overrides accept() to run the matching
 * explorerdlg check or model call first. A refused value shows the message and returns without
 * closing, so the public result fields change only on OK. The rename and device dialogs also
 * override exec() to copy those fields into their widgets every time they are shown, so callers
 * may set them between construction and exec(). The task dialog edits through a CTaskProgModel it
 * owns and calls fnApply only from accept().
 */
#include "explorer/ExplorerDialogs.h"
#include "foundation/UiText.h"

#include "ui/core/LangMgr.h"
#include "explorer/core/ExplorerDialogModels.h"
#include "foundation/UiServices.h"
#include "model/DevInfo.h"
#include "pou/PouBase.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Shared OK/Cancel row. QDialog::accept is virtual, so OK reaches each dialog's accept() override
// and its check runs before closing; Cancel goes through reject().
QDialogButtonBox* fnButtons(QDialog* dlg) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return buttons;
}

// A refused field: the message, then the whole text selected with the focus.
void fnRefuse(QLineEdit* edit, const QString& text) {
    fnGetUiServices()->fnMessageBox(text);
    edit->selectAll();
    edit->setFocus();
}

} // namespace

// --- rename --------------------------------------------------------------------------------------

CDlgRename::CDlgRename(const QString& name, bool bCheckName, QWidget* parent)
    : QDialog(parent), m_strName(name), m_bCheckName(bCheckName) {
    // The fields are left empty here because exec() fills them. A caller can therefore change
    // m_strName, m_strDescription or m_bDescriptionEnabled after construction, and those values
    // are the ones shown.
    setWindowTitle(fnUiString(32798, "Rename"));
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(QStringLiteral("1026"));
    m_pDescription = new QLineEdit(this);
    m_pDescription->setObjectName(QStringLiteral("1111"));
    auto* form = new QFormLayout(this);
    form->addRow(fnUiString(61152, "Enter the new name:"), m_pName);
    form->addRow(fnUiString(61113, "Description:"), m_pDescription);
    form->addRow(fnButtons(this));
}

int CDlgRename::exec() {
    m_pName->setText(m_strName);
    m_pName->selectAll();
    m_pName->setFocus();
    // With the description disabled, its field is not refilled and accept() leaves
    // m_strDescription as the caller set it.
    m_pDescription->setEnabled(m_bDescriptionEnabled);
    if (m_bDescriptionEnabled)
        m_pDescription->setText(m_strDescription);
    return QDialog::exec();
}

void CDlgRename::accept() {
    const QString name = m_pName->text();
    // fnCheckRename receives the bCheckName flag given to the constructor; an empty error string
    // means the name passes.
    const QString error = explorerdlg::fnCheckRename(name, m_bCheckName);
    if (!error.isEmpty()) {
        fnRefuse(m_pName, error);
        return;
    }
    // The results are written only after the check passes, so a refused or cancelled dialog leaves
    // the caller's values untouched, which the rename loops in the project pane rely on to reopen
    // with the last entry.
    m_strName = name;
    if (m_bDescriptionEnabled)
        m_strDescription = m_pDescription->text();
    QDialog::accept();
}

// --- new POU name --------------------------------------------------------------------------------

CDlgEnterPouName::CDlgEnterPouName(QWidget* parent) : QDialog(parent) {
    setWindowTitle(fnUiString(61153, "Enter name and description"));
    setObjectName(QStringLiteral("enterPouName"));
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(QStringLiteral("1214"));
    m_pDescription = new QLineEdit(this);
    m_pDescription->setObjectName(QStringLiteral("1216"));
    auto* form = new QFormLayout(this);
    form->addRow(fnUiString(61133, "POU name:"), m_pName);
    form->addRow(fnUiString(61113, "Description:"), m_pDescription);
    form->addRow(fnButtons(this));
}

void CDlgEnterPouName::accept() {
    // Only the name is checked; the description is stored unchecked, together with the name, once
    // the name passes.
    const QString error = explorerdlg::fnCheckPouName(m_pName->text());
    if (!error.isEmpty()) {
        fnRefuse(m_pName, error);
        return;
    }
    m_strName = m_pName->text();
    m_strDescription = m_pDescription->text();
    QDialog::accept();
}

// --- cycle time ----------------------------------------------------------------------------------

CDlgCyclicTime::CDlgCyclicTime(int cycleTime, QWidget* parent) : QDialog(parent), m_nCycleTime(cycleTime) {
    setWindowTitle(fnLoadString(105));
    setObjectName(QStringLiteral("cyclicTime"));
    m_pTime = new QLineEdit(QString::number(cycleTime), this);
    m_pTime->setObjectName(QStringLiteral("1165"));
    // Digits only, as the masked field of the dialog.
    m_pTime->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pTime));
    auto* row = new QHBoxLayout;
    row->addWidget(m_pTime);
    row->addWidget(new QLabel(fnUiString(61281, "msec"), this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(fnButtons(this));
}

void CDlgCyclicTime::accept() {
    // fnCheckCycleTime both checks the text and parses it into value. The validator above lets an
    // empty field through, so emptiness is judged here. m_nCycleTime keeps the constructor's value
    // unless the check passes, and a refusal here does not reselect the text.
    int value = 0;
    const QString error = explorerdlg::fnCheckCycleTime(m_pTime->text(), value);
    if (!error.isEmpty()) {
        fnGetUiServices()->fnMessageBox(error);
        return;
    }
    m_nCycleTime = value;
    QDialog::accept();
}

// --- new device ----------------------------------------------------------------------------------

CDlgSelDevice::CDlgSelDevice(QWidget* parent) : QDialog(parent) {
    setWindowTitle(fnUiString(61154, "Select device"));
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(QStringLiteral("1011"));
    m_pModel = new QComboBox(this);
    m_pModel->setObjectName(QStringLiteral("1008"));
    // The model combo lists series 0 to 2. Each item carries its series number as data, and
    // accept() reads that number back into m_nModel rather than the row index.
    for (int model = 0; model < 3; ++model)
        m_pModel->addItem(fnGetSeriesModelName(model), model);
    auto* form = new QFormLayout(this);
    form->addRow(fnUiString(61155, "Device type"), m_pModel);
    form->addRow(fnUiString(61156, "Device name"), m_pName);
    form->addRow(fnButtons(this));
}

// Each run shows the stored device name and resets the model choice to the first entry, so a
// previous choice is never carried over.
int CDlgSelDevice::exec() {
    m_pName->setText(m_strDeviceName);
    m_pName->selectAll();
    m_pModel->setCurrentIndex(0);
    return QDialog::exec();
}

void CDlgSelDevice::accept() {
    const QString error = explorerdlg::fnCheckDeviceName(m_pName->text());
    // A refused device name gets the focus back but, unlike fnRefuse, its text is not selected.
    if (!error.isEmpty()) {
        fnGetUiServices()->fnMessageBox(error);
        m_pName->setFocus();
        return;
    }
    m_strDeviceName = m_pName->text();
    m_nModel = m_pModel->currentData().toInt();
    QDialog::accept();
}

// --- task programs -------------------------------------------------------------------------------

CDlgTaskProg::CDlgTaskProg(CTaskMgrBase& taskMgr, QWidget* parent)
    : QDialog(parent), m_pModel(std::make_unique<CTaskProgModel>(taskMgr)) {
    setWindowTitle(fnUiString(61157, "Programs of the tasks"));
    setObjectName(QStringLiteral("taskProgDialog"));
    m_pTask = new QComboBox(this);
    m_pTask->setObjectName(QStringLiteral("1240"));
    // Each combo entry is labelled from its string id and holds its task id as data. The model
    // calls below are given the combo row index, so combo rows must stay in the order of
    // fnGetEntries.
    for (const CTaskProgModel::stEntry& e : m_pModel->fnGetEntries())
        m_pTask->addItem(fnLoadString(e.stringId), e.taskId);
    m_pPrograms = new QListWidget(this);
    m_pPrograms->setObjectName(QStringLiteral("1236"));
    m_pPrograms->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pTaskPous = new QListWidget(this);
    m_pTaskPous->setObjectName(QStringLiteral("1169"));
    m_pTaskPous->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QPushButton* assign = button("1038", QStringLiteral(">"));
    QPushButton* remove = button("1033", QStringLiteral("<"));
    QPushButton* up = button("1238", QStringLiteral("\u25b2"));
    QPushButton* down = button("1239", QStringLiteral("\u25bc"));

    auto* taskBox = new QGroupBox(fnUiString(61158, "Task"), this);
    auto* taskLayout = new QVBoxLayout(taskBox);
    taskLayout->addWidget(m_pTask);
    taskLayout->addWidget(m_pTaskPous);
    auto* moves = new QHBoxLayout;
    moves->addWidget(remove);
    moves->addWidget(up);
    moves->addWidget(down);
    taskLayout->addLayout(moves);
    auto* progBox = new QGroupBox(fnUiString(61159, "Program list"), this);
    auto* progLayout = new QVBoxLayout(progBox);
    progLayout->addWidget(m_pPrograms);
    auto* lists = new QHBoxLayout;
    lists->addWidget(progBox);
    lists->addWidget(assign);
    lists->addWidget(taskBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(fnButtons(this));

    // Collects, in list order, the POU pointers stored as Qt::UserRole data in the selected rows
    // by _fnFill.
    auto selected = [](QListWidget* list) {
        std::vector<CPOU_BASE*> out;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                out.push_back(static_cast<CPOU_BASE*>(list->item(i)->data(Qt::UserRole).value<void*>()));
        return out;
    };
    connect(m_pTask, &QComboBox::currentIndexChanged, this, [this] { _fnFill(); });
    connect(assign, &QPushButton::clicked, this, [this, selected] {
        m_pModel->fnAssign(m_pTask->currentIndex(), selected(m_pPrograms));
        _fnFill();
    });
    connect(remove, &QPushButton::clicked, this, [this, selected] {
        m_pModel->fnRemove(m_pTask->currentIndex(), selected(m_pTaskPous));
        _fnFill();
    });
    // Up and down share one handler that differs only in bUp. A non-empty message from fnMove is
    // shown, and the handler returns without refilling the lists.
    for (auto [b, bUp] : {std::pair{up, true}, std::pair{down, false}})
        connect(b, &QPushButton::clicked, this, [this, selected, bUp = bUp] {
            const std::vector<CPOU_BASE*> sel = selected(m_pTaskPous);
            const QString message = m_pModel->fnMove(m_pTask->currentIndex(), sel, bUp);
            if (!message.isEmpty()) {
                fnGetUiServices()->fnMessageBox(message);
                return;
            }
            const auto& list = m_pModel->fnTaskPous(m_pTask->currentIndex());
            // After a move, the first selected POU is looked up in the task's new list, and only
            // that row is reselected; if it is absent, -1 selects nothing.
            const auto it = std::find(list.begin(), list.end(), sel.front());
            _fnFill(it == list.end() ? -1 : static_cast<int>(it - list.begin()));
        });
    _fnFill();
}

CDlgTaskProg::~CDlgTaskProg() = default;

// Rebuilds both lists from the model: the program list always, and the task list only while a task
// is selected. A selectTaskRow outside the list, including the default -1, selects no row.
void CDlgTaskProg::_fnFill(int selectTaskRow) {
    std::vector<CPOU_BASE*> pous;
    // fnProgramLines fills pous in step with the lines it returns, so line i labels pous[i]; both
    // lists store the raw POU pointer for the selection lambda to read back.
    const QStringList lines = m_pModel->fnProgramLines(&pous);
    m_pPrograms->clear();
    for (size_t i = 0; i < pous.size(); ++i) {
        auto* item = new QListWidgetItem(lines.at(static_cast<qsizetype>(i)), m_pPrograms);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(pous[i])));
    }
    m_pTaskPous->clear();
    const int entry = m_pTask->currentIndex();
    if (entry < 0)
        return;
    for (CPOU_BASE* p : m_pModel->fnTaskPous(entry)) {
        auto* item = new QListWidgetItem(p->fnGetName(), m_pTaskPous);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(p)));
    }
    if (selectTaskRow >= 0 && selectTaskRow < m_pTaskPous->count())
        m_pTaskPous->item(selectTaskRow)->setSelected(true);
}

// fnApply writes the model's edited lists back to the task manager. reject() is not overridden, so
// Cancel simply drops the model's changes.
void CDlgTaskProg::accept() {
    m_pModel->fnApply();
    QDialog::accept();
}
