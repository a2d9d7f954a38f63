/*
 * Picks a device address with three combos driven by CAddrPickerModel. The model's fnInit supplies
 * the area list and the current word and bit, and the dialog copies them into the combos. Each
 * user change goes back through the model: an area change rebuilds the word and bit lists, and a
 * finished word or bit edit is checked and shown again as the model leaves it. OK closes only when
 * the model's fnOk agrees.
 */
#include "editors/variables/DlgVarSet_VRK_K.h"
#include "foundation/UiText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CDlgVarSet_VRK_K::CDlgVarSet_VRK_K(const CDeviceBase* pDevice, bool bRelayForm, int nAreaMask,
                                   QWidget* parent)
    : QDialog(parent), m_model(pDevice, bRelayForm, nAreaMask) {
    setObjectName(QStringLiteral("328"));
    setWindowTitle(fnUiString(61021, "符號位址"));
    m_pArea = new QComboBox(this);
    m_pArea->setObjectName(QStringLiteral("1035"));
    m_pWord = new QComboBox(this);
    m_pWord->setObjectName(QStringLiteral("1036"));
    m_pWord->setEditable(true);
    m_pBit = new QComboBox(this);
    m_pBit->setObjectName(QStringLiteral("1037"));
    m_pBit->setEditable(true);
    auto* form = new QFormLayout(this);
    form->addRow(fnUiString(61022, "裝置:"), m_pArea);
    form->addRow(fnUiString(61023, "Word:"), m_pWord);
    form->addRow(fnUiString(61024, "Bit:"), m_pBit);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(fnUiString(61025, "確定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    buttons->addButton(fnUiString(61026, "取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("2"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_model.fnInit();
    m_bFilling = true;
    m_pArea->addItems(m_model.areaList);
    m_bFilling = false;
    _fnShowLists();
    m_pWord->setEditText(m_model.strWord);
    connect(m_pArea, &QComboBox::currentTextChanged, this, [this](const QString& area) {
        if (m_bFilling)
            return;
        m_model.fnOnAreaChange(area);
        _fnShowLists();
    });
    // The text is passed to the model as a variable and then put back into the combo, so any
    // change the model makes to it shows at once.
    connect(m_pWord->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        QString w = m_pWord->currentText();
        m_model.fnCheckWord(w);
        m_pWord->setEditText(w);
    });
    connect(m_pBit->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        QString b = m_pBit->currentText();
        m_model.fnCheckBit(b);
        m_pBit->setEditText(b);
    });
}

// Clearing a combo also clears its edit text, so each edit text is set again after its list is
// refilled.
void CDlgVarSet_VRK_K::_fnShowLists() {
    m_bFilling = true;
    m_pWord->clear();
    m_pWord->addItems(m_model.wordList);
    m_pWord->setEditText(m_model.strWord);
    m_pBit->clear();
    m_pBit->addItems(m_model.bitList);
    m_pBit->setEditText(m_model.strBit);
    // A hidden bit combo still holds its text; accept then passes an empty bit instead.
    m_pBit->setVisible(m_model.bBitVisible);
    m_bFilling = false;
}

void CDlgVarSet_VRK_K::accept() {
    QString w = m_pWord->currentText();
    // The bit is empty whenever its combo is hidden, whatever text it still holds.
    const bool ok = m_model.fnOk(w, m_pBit->isVisible() ? m_pBit->currentText() : QString());
    // The word goes back into the combo even when the model refuses, so the user sees the model's
    // version while the dialog stays open.
    m_pWord->setEditText(w);
    if (ok)
        QDialog::accept();
}
