/*
 * Runs the variable edit dialog over a CVarEditModel that holds all the rules. Each handler
 * follows the same cycle: _fnPull copies the widgets into the model, a model event method reacts,
 * and _fnShow writes the model back into the widgets. m_bShowing is set while widgets are
 * rewritten, and while fnOk shows its messages, so signals fired by that rewriting or by focus
 * loss are ignored. fnStart initialises the model once, on the first show or accept. The "..."
 * buttons open sub-dialogs whose results go through the same pull, react and show cycle.
 */
#include "editors/variables/DlgEditVariable.h"
#include "foundation/UiText.h"

#include "editors/variables/BrowseEdit.h"
#include "editors/variables/DlgDataTypeSel.h"
#include "editors/variables/DlgSetInit.h"
#include "editors/variables/DlgVarDef.h"
#include "editors/variables/DlgVarSet_VRK_K.h"
#include "editors/variables/VarView.h"
#include "foundation/UtilFunc.h"
#include "model/DataType.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QEvent>
#include <QTimer>

namespace {
// Makes a label whose text comes from the UI text table and whose object name is the given id.
QLabel* fnLabel(int textId, const char* text, int id, QWidget* parent) {
    auto* l = new QLabel(fnUiString(textId, text), parent);
    l->setObjectName(QString::number(id));
    return l;
}
} // namespace

CDlgEditVariable::CDlgEditVariable(CVarView* pView, CPOU_BASE* pPou, CVariableTableBase* pTable,
                                   CDeviceBase* pDevice, bool bGlobalView, QWidget* parent)
    : QDialog(parent), m_model(pDevice, pTable, pPou, bGlobalView), m_pView(pView), m_pDevice(pDevice) {
    setObjectName(QStringLiteral("327"));
    setWindowTitle(fnUiString(61010, "符號表"));
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(QStringLiteral("1026"));
    m_pAddress = new CMyBrowseEdit(1027, this);
    m_pType = new CMyBrowseEdit(1317, this);
    m_pInit = new CMyBrowseEdit(1007, this);
    m_pRetain = new QCheckBox(fnUiString(140, "斷電保持"), this);
    m_pRetain->setObjectName(QStringLiteral("1029"));
    m_pClass = new QComboBox(this);
    m_pClass->setObjectName(QStringLiteral("1270"));
    m_pPtrLabel = fnLabel(61014, "指標型態:", 1503, this);
    m_pPtrType = new QComboBox(this);
    m_pPtrType->setObjectName(QStringLiteral("1504"));
    m_pPtrType->addItems(
        {QStringLiteral("BOOL"), QStringLiteral("INT"), QStringLiteral("DINT"), QStringLiteral("REAL48")});
    m_pComment = new QLineEdit(this);
    m_pComment->setObjectName(QStringLiteral("1031"));
    m_pDefTable = new QPushButton(fnUiString(61011, "變數定義表"), this);
    m_pDefTable->setObjectName(QStringLiteral("1038"));
    // The hints start empty; _fnShow fills them from the model.
    m_pTimerHint = fnLabel(0, "", 1155, this);
    m_pCounterHint = fnLabel(0, "", 1156, this);
    for (QLabel* hint : {m_pTimerHint, m_pCounterHint})
        hint->setStyleSheet(QStringLiteral("color: rgb(100,100,100)"));
    m_pAutoClose = new QCheckBox(fnUiString(61012, "自動關閉對話盒"), this);
    m_pAutoClose->setObjectName(QStringLiteral("1271"));
    m_pOk = new QPushButton(this);
    m_pOk->setObjectName(QStringLiteral("1"));
    m_pOk->setDefault(true);
    auto* cancel = new QPushButton(fnUiString(61013, "關閉"), this);
    cancel->setObjectName(QStringLiteral("2"));
    m_pAddressLabel = fnLabel(61015, "位址:", 1023, this);
    m_pInitLabel = fnLabel(61016, "初始值:", 1030, this);

    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(fnLabel(61017, "名稱:", 1022, this), row, 0);
    grid->addWidget(m_pName, row++, 1);
    grid->addWidget(m_pAddressLabel, row, 0);
    grid->addWidget(m_pAddress, row++, 1);
    grid->addWidget(fnLabel(61018, "型態:", 1024, this), row, 0);
    grid->addWidget(m_pType, row++, 1);
    grid->addWidget(m_pRetain, row++, 1);
    grid->addWidget(m_pInitLabel, row, 0);
    grid->addWidget(m_pInit, row++, 1);
    grid->addWidget(fnLabel(61019, "宣告類型:", 1269, this), row, 0);
    grid->addWidget(m_pClass, row++, 1);
    grid->addWidget(m_pPtrLabel, row, 0);
    grid->addWidget(m_pPtrType, row++, 1);
    grid->addWidget(fnLabel(61020, "註解:", 1025, this), row, 0);
    grid->addWidget(m_pComment, row++, 1);
    grid->addWidget(m_pDefTable, row++, 1);
    grid->addWidget(m_pTimerHint, row, 0);
    grid->addWidget(m_pCounterHint, row++, 1);
    grid->addWidget(m_pAutoClose, row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, 2);

    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The address field takes capitals as they are typed.
    connect(m_pAddress->fnEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int at = m_pAddress->fnEdit()->cursorPosition();
            m_pAddress->setText(text.toUpper());
            m_pAddress->fnEdit()->setCursorPosition(at);
        }
        _fnPull();
        m_model.fnOnAddressChanged(m_pAddress->text());
        _fnShow();
    });
    // editingFinished also fires when the field loses focus, including to a message box or while
    // the dialog hides, which is why the guard is there. If the model refuses the address, the
    // focus goes back to the address field.
    connect(m_pAddress->fnEdit(), &QLineEdit::editingFinished, this, [this] {
        if (m_bShowing || !isVisible())
            return;
        _fnPull();
        if (!m_model.fnOnAddressLeave())
            _fnFocus(varedit::CVarEditModel::FIELD_ADDRESS);
        _fnShow();
    });
    // The name field selects its whole text when it gets the focus.
    m_pName->installEventFilter(this);
    connect(m_pRetain, &QCheckBox::clicked, this, [this](bool b) {
        _fnPull();
        m_model.fnOnRetainClicked(b);
        _fnShow();
    });
    // Clearing and refilling the combo in _fnShow emits currentTextChanged; the m_bShowing guard
    // ignores those signals.
    connect(m_pClass, &QComboBox::currentTextChanged, this, [this](const QString& cls) {
        if (m_bShowing)
            return;
        _fnPull();
        m_model.fnOnClassChanged(cls);
        _fnShow();
    });
    connect(m_pAddress, &CMyBrowseEdit::browse, this, &CDlgEditVariable::_fnBrowseAddress);
    connect(m_pType, &CMyBrowseEdit::browse, this, &CDlgEditVariable::_fnBrowseType);
    // A type typed in is taken as one chosen through "...": the address field follows it. While
    // the text is being typed only a known type acts, so that a half-typed name (a function
    // block's, as far as the rules know) does not wipe the address; the whole text acts when the
    // field is left.
    auto typed = [this](bool bFinished) {
        if (m_bShowing)
            return;
        const QString type = m_pType->text().trimmed();
        if (type == m_model.strType || (!bFinished && fnIsClassType(type)))
            return;
        _fnPull();
        m_model.fnOnTypeChosen(type);
        const int caret = m_pType->fnEdit()->cursorPosition();
        _fnShow();
        m_pType->fnEdit()->setCursorPosition(caret);
    };
    // Each connection holds its own copy of the lambda, which captures only this.
    connect(m_pType->fnEdit(), &QLineEdit::textEdited, this, [typed] { typed(false); });
    connect(m_pType->fnEdit(), &QLineEdit::editingFinished, this, [typed] { typed(true); });
    connect(m_pInit, &CMyBrowseEdit::browse, this, &CDlgEditVariable::_fnBrowseInit);
    // The definition table gets the edited variable only in edit mode; when adding, it gets
    // nullptr.
    connect(m_pDefTable, &QPushButton::clicked, this, [this] {
        CDlgVarDef dlg(m_model.defTable, m_model.fnIsEditMode() ? m_model.fnGetEdited() : nullptr, this);
        dlg.exec();
    });
}

// selectAll is deferred to the event loop so it runs after the focus change, and any mouse press
// that caused it, have been handled; otherwise the press would move the cursor and drop the
// selection.
bool CDlgEditVariable::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_pName && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_pName, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, e);
}

// Runs only once, whether it is reached from showEvent or from accept.
void CDlgEditVariable::fnStart() {
    if (m_bStarted)
        return;
    m_bStarted = true;
    m_model.fnInit();
    _fnShow();
    m_pName->setFocus();
}

void CDlgEditVariable::showEvent(QShowEvent* e) {
    fnStart();
    QDialog::showEvent(e);
}

// The class combo is refilled only when its item count differs from the model's list, so a list of
// the same size keeps its current items.
void CDlgEditVariable::_fnShow() {
    m_bShowing = true;
    const varedit::CVarEditModel& m = m_model;
    m_pName->setText(m.strName);
    m_pAddress->setText(m.strAddress);
    m_pType->setText(m.strType);
    m_pInit->setText(m.strInit);
    m_pComment->setText(m.strComment);
    m_pRetain->setChecked(m.bRetain);
    if (m_pClass->count() != m.classList.size()) {
        m_pClass->clear();
        m_pClass->addItems(m.classList);
    }
    m_pClass->setCurrentText(m.strClass);
    m_pPtrType->setCurrentText(m.strPtrType);
    m_pAddress->setEnabled(m.bAddressEnabled);
    m_pAddressLabel->setEnabled(m.bAddressEnabled);
    m_pRetain->setEnabled(m.bRetainEnabled);
    m_pInit->setEnabled(m.bInitEnabled);
    m_pInitLabel->setEnabled(m.bInitEnabled);
    m_pType->setEnabled(m.bTypeEnabled);
    m_pPtrLabel->setVisible(m.bPtrTypeVisible);
    m_pPtrType->setVisible(m.bPtrTypeVisible);
    m_pDefTable->setVisible(m.bDefTableVisible);
    m_pTimerHint->setText(m.strTimerHint);
    m_pCounterHint->setText(m.strCounterHint);
    m_pAutoClose->setChecked(m.bAutoClose);
    m_pOk->setText(m.strOkCaption);
    m_bShowing = false;
}

// Copies every editable widget into the model. The enabled, visible and hint state comes only from
// the model, so it is not read back.
void CDlgEditVariable::_fnPull() {
    varedit::CVarEditModel& m = m_model;
    m.strName = m_pName->text();
    m.strAddress = m_pAddress->text();
    m.strType = m_pType->text();
    m.strInit = m_pInit->text();
    m.strComment = m_pComment->text();
    m.bRetain = m_pRetain->isChecked();
    m.strClass = m_pClass->currentText();
    m.strPtrType = m_pPtrType->currentText();
    m.bAutoClose = m_pAutoClose->isChecked();
}

// The name and comment fields also select their text, so the next keystroke replaces it.
void CDlgEditVariable::_fnFocus(varedit::CVarEditModel::E_FIELD field) {
    switch (field) {
    case varedit::CVarEditModel::FIELD_NAME:
        m_pName->setFocus();
        m_pName->selectAll();
        break;
    case varedit::CVarEditModel::FIELD_ADDRESS:
        m_pAddress->fnEdit()->setFocus();
        break;
    case varedit::CVarEditModel::FIELD_INIT:
        m_pInit->fnEdit()->setFocus();
        break;
    case varedit::CVarEditModel::FIELD_TYPE:
        m_pType->fnEdit()->setFocus();
        break;
    case varedit::CVarEditModel::FIELD_COMMENT:
        m_pComment->setFocus();
        m_pComment->selectAll();
        break;
    default:
        break;
    }
}

// fnStart makes sure the model is initialised even if accept is called before the dialog was
// shown. OK_ADDED keeps the dialog open with the focus on the name, ready for the next entry.
// OK_END closes it, and asks the view to show the new variable only when adding.
void CDlgEditVariable::accept() {
    fnStart();
    _fnPull();
    m_bShowing = true; // the messages below take the focus: no leave check meanwhile
    const varedit::CVarEditModel::E_OK_RESULT r = m_model.fnOk();
    m_bShowing = false;
    _fnShow();
    switch (r) {
    case varedit::CVarEditModel::OK_REFUSED:
        _fnFocus(m_model.fnFocus());
        break;
    case varedit::CVarEditModel::OK_ADDED:
        if (m_pView)
            m_pView->fnShowAdded(m_model.fnGetLastAdded());
        _fnFocus(varedit::CVarEditModel::FIELD_NAME);
        break;
    case varedit::CVarEditModel::OK_END:
        if (m_pView && !m_model.fnIsEditMode())
            m_pView->fnShowAdded(m_model.fnGetLastAdded());
        QDialog::accept();
        break;
    }
}

// Without a device nothing opens. A cancelled picker leaves the model untouched.
void CDlgEditVariable::_fnBrowseAddress() {
    if (!m_pDevice)
        return;
    CDlgVarSet_VRK_K dlg(m_pDevice, false, 0x1F7D, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    _fnPull();
    m_model.fnOnAddressPicked(dlg.fnGetArea(), dlg.fnGetWord(), dlg.fnGetBit());
    _fnShow();
}

void CDlgEditVariable::_fnBrowseType() {
    if (!m_pDevice)
        return;
    const QString type = m_pType->text();
    // The picker starts from the base type and element count parsed from the current type text,
    // with BOOL allowed.
    CDlgDataTypeSel dlg(fnGetBaseType(type), QString::number(fnGetElementCount(type, false)), true, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    _fnPull();
    m_model.fnOnTypeChosen(dlg.fnGetType());
    _fnShow();
}

// The init sub-dialogs are given the init line edit itself, so their result lands in the field,
// and the model only sees it at the next _fnPull.
void CDlgEditVariable::_fnBrowseInit() {
    if (!m_pDevice)
        return;
    const QString type = m_pType->text();
    if (fnIsClassType(type)) {
        CDlgSetInitObj dlg(type, m_pName->text(), m_pInit->fnEdit(), this);
        dlg.exec();
    } else {
        CDlgSetInit dlg(type, m_pInit->fnEdit(), this);
        dlg.exec();
    }
}
