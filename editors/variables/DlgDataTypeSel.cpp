/*
 * Builds the data type dialog around a CDataTypeSelModel, which holds the rules while the dialog
 * only mirrors its fields. fnInit runs before any widget reads nBase, strClass or strSize.
 * Clicking a base type sends the current size text to the model first and shows whatever size the
 * model leaves. accept copies the widgets into the model and closes only when fnOk succeeds.
 */
#include "editors/variables/DlgDataTypeSel.h"
#include "foundation/UiText.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

CDlgDataTypeSel::CDlgDataTypeSel(const QString& elementType, const QString& sizeText, bool bBoolAllowed,
                                 QWidget* parent)
    : QDialog(parent), m_model(elementType, sizeText, bBoolAllowed) {
    setObjectName(QStringLiteral("441"));
    setWindowTitle(fnUiString(61032, "DataType"));
    m_model.fnInit();
    auto* group = new QGroupBox(fnUiString(61032, "DataType"), this);
    auto* grid = new QGridLayout(group);
    m_pBases = new QButtonGroup(this);
    const struct {
        int id;
        const char* text;
    } radios[] = {{1318, "BOOL"},
                  {1319, "INT(16Bits)"},
                  {1320, "DINT(32Bits)"},
                  {1321, "REAL48(48Bits)"},
                  {1332, "物件"}};
    // The button's id in the group is its index i, which is the value the model's nBase uses.
    for (int i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(
            radios[i].id == 1332 ? fnUiString(61033, "物件") : QString::fromUtf8(radios[i].text), group);
        r->setObjectName(QString::number(radios[i].id));
        m_pBases->addButton(r, i);
        grid->addWidget(r, i, 0);
    }
    m_pBases->button(0)->setEnabled(bBoolAllowed);
    // nBase is used as a button id, so it must be one of 0 to 4.
    m_pBases->button(m_model.nBase)->setChecked(true);
    m_pClasses = new QComboBox(group);
    m_pClasses->setObjectName(QStringLiteral("1333"));
    m_pClasses->addItems(m_model.classList);
    m_pClasses->setCurrentText(m_model.strClass);
    grid->addWidget(m_pClasses, 4, 1);
    grid->addWidget(new QLabel(fnUiString(61034, "陣列大小:"), group), 5, 0);
    m_pSize = new QLineEdit(m_model.strSize, group);
    m_pSize->setObjectName(QStringLiteral("1221"));
    // Only digits are accepted. Empty text is also allowed, because the pattern matches zero
    // digits.
    m_pSize->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_pSize));
    grid->addWidget(m_pSize, 5, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(group);
    lay->addWidget(buttons);
    // The size is pushed before the model reacts to the click and read back after it, so the model
    // can rewrite it for the new base.
    connect(m_pBases, &QButtonGroup::idClicked, this, [this](int id) {
        m_model.strSize = m_pSize->text();
        m_model.fnOnBaseChosen(id);
        m_pSize->setText(m_model.strSize);
    });
}

// The size is written back even when fnOk refuses, so any correction the model made is shown while
// the dialog stays open.
void CDlgDataTypeSel::accept() {
    m_model.nBase = m_pBases->checkedId();
    m_model.strSize = m_pSize->text();
    m_model.strClass = m_pClasses->currentText();
    const bool ok = m_model.fnOk();
    m_pSize->setText(m_model.strSize);
    if (ok)
        QDialog::accept();
}
