/*
 * Shows a modal form for adding watch rows: address, data type, a length in words (shown only for
 * the NONE type), a comment and a row count. The caller sets the stored members, and exec copies
 * them into the widgets. While the user edits, the WatchAddRules helpers keep the chosen type
 * consistent with the address. On OK, accept checks the address, its range and every added row
 * against the current online device. Only if all checks pass does it copy the widget values back
 * into the members and close.
 */
#include "monitor/widget/DlgMonitorAdd.h"
#include "foundation/UiText.h"

#include "ui/core/LangMgr.h"
#include "foundation/UiServices.h"
#include "monitor/WatchAddRules.h"
#include "monitor/WatchRows.h"
#include "monitor/OnlineState.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace WatchAddRules;

namespace {
constexpr int IDS_ADD_WATCH = 375;
constexpr int IDS_ADDRESS = 172;
constexpr int IDS_DATA_TYPE = 173;
constexpr int IDS_COMMENT = 135;
} // namespace

// Builds the widgets and form rows, then wires the OK/Cancel buttons, type changes and address
// edits to their slots.
CDlgMonitorAdd::CDlgMonitorAdd(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgMonitorAdd"));
    setWindowTitle(fnLoadString(IDS_ADD_WATCH));
    auto* form = new QFormLayout(this);
    m_pAddress = new QLineEdit(this);
    m_pAddress->setObjectName(QStringLiteral("1027"));
    m_pType = new QComboBox(this);
    m_pType->setObjectName(QStringLiteral("1028"));
    for (const char* t : {"NONE", "BOOL", "INT", "DINT", "REAL48"})
        m_pType->addItem(QString::fromLatin1(t));
    m_pLength = new QLineEdit(this);
    m_pLength->setObjectName(QStringLiteral("1221"));
    m_pLengthLabel = new QLabel(this);
    m_pLengthLabel->setObjectName(QStringLiteral("1220"));
    m_pWords = new QLabel(fnUiString(61080, "Words"), this);
    m_pComment = new QLineEdit(this);
    m_pComment->setObjectName(QStringLiteral("1111"));
    m_pCount = new QComboBox(this);
    m_pCount->setObjectName(QStringLiteral("1307"));
    // The count list is editable, so the user may type a count outside 1 to 20; accept turns the
    // text into a number with fnParseCount.
    m_pCount->setEditable(true);
    for (int i = 1; i <= 20; ++i)
        m_pCount->addItem(QString::number(i));
    form->addRow(fnLoadString(IDS_ADDRESS) + QLatin1Char(':'), m_pAddress);
    form->addRow(fnLoadString(IDS_DATA_TYPE) + QLatin1Char(':'), m_pType);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(m_pLength);
    lengthRow->addWidget(m_pWords);
    m_pLengthLabel->setText(fnUiString(61081, "Length:"));
    form->addRow(m_pLengthLabel, lengthRow);
    form->addRow(fnLoadString(IDS_COMMENT) + QLatin1Char(':'), m_pComment);
    form->addRow(fnUiString(61082, "數量:"), m_pCount);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgMonitorAdd::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgMonitorAdd::reject);
    connect(m_pType, &QComboBox::currentIndexChanged, this, &CDlgMonitorAdd::fnOnTypeChanged);
    connect(m_pAddress, &QLineEdit::textEdited, this, &CDlgMonitorAdd::fnOnAddressEdited);
    // Lets eventFilter check the address each time the field loses focus.
    m_pAddress->installEventFilter(this);
}

// Refills the widgets from the members on every run, so values left from an earlier cancelled run
// never show. The count always restarts at the first entry.
int CDlgMonitorAdd::exec() {
    m_pAddress->setText(m_strAddress.toUpper());
    m_pType->setCurrentIndex(m_nTypeIndex);
    m_pLength->setText(QString::asprintf("%d", m_nLength));
    m_pComment->setText(m_strComment);
    m_pCount->setCurrentIndex(0);
    const bool bNone = m_pType->currentIndex() == WatchRows::TYPE_NONE;
    m_pLength->setVisible(bNone);
    m_pLengthLabel->setVisible(bNone);
    m_pWords->setVisible(bNone);
    return QDialog::exec();
}

// If the rules want a different type, setting the index fires currentIndexChanged again and
// re-enters this slot, which then updates the length and visibility. The early return keeps that
// work from running twice.
void CDlgMonitorAdd::fnOnTypeChanged() {
    const int index = fnTypeAfterTypeChange(m_pAddress->text(), m_pType->currentIndex());
    if (index != m_pType->currentIndex()) {
        m_pType->setCurrentIndex(index);
        return;
    }
    // Recomputes the length from the new type, passing the current length so fnLengthOfType can
    // use it.
    m_pLength->setText(QString::number(fnLengthOfType(index, m_pLength->text().toInt())));
    const bool bNone = index == WatchRows::TYPE_NONE;
    m_pLength->setVisible(bNone);
    m_pLengthLabel->setVisible(bNone);
    m_pWords->setVisible(bNone);
}

void CDlgMonitorAdd::fnOnAddressEdited(const QString& text) {
    // The field takes upper case only.
    const int cursor = m_pAddress->cursorPosition();
    m_pAddress->setText(text.toUpper());
    m_pAddress->setCursorPosition(cursor);
    // Editing the address may change the type, which in turn runs fnOnTypeChanged.
    m_pType->setCurrentIndex(fnTypeAfterAddress(m_pAddress->text(), m_pType->currentIndex()));
}

bool CDlgMonitorAdd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pAddress && event->type() == QEvent::FocusOut) {
        QString address = m_pAddress->text();
        const int result = fnCheckAddress(COnlineState::stFnCurrentDevice(), address);
        // A result of -2 empties the field and holds focus there. A result of 0 writes the address
        // back as fnCheckAddress left it. Other results leave the text alone.
        if (result == -2) {
            m_pAddress->clear();
            m_pAddress->setFocus();
        } else if (result == 0) {
            m_pAddress->setText(address);
        }
    }
    // The event is always passed on, so the focus change still takes effect.
    return QDialog::eventFilter(watched, event);
}

void CDlgMonitorAdd::accept() {
    m_nCount = 1;
    m_nCount = fnParseCount(m_pCount->currentText());
    CDeviceBase* pDevice = COnlineState::stFnCurrentDevice();
    // With no current device the dialog stays open and shows no message.
    if (!pDevice)
        return;
    QString address = m_pAddress->text();
    const int check = fnCheckAddress(pDevice, address);
    if (check == -2) {
        fnGetUiServices()->fnMessageBox(fnUiString(61083, "Address is error!"));
        m_pAddress->clear();
        m_pAddress->setFocus();
        return;
    }
    // On -3 the dialog stays open and shows no message.
    if (check == -3)
        return;
    m_pAddress->setText(address);
    if (!fnCheckRange(pDevice, address, m_pType->currentIndex(), m_pLength->text().toInt())) {
        fnGetUiServices()->fnMessageBox(fnUiString(61084, "Address is overflow!"));
        m_pAddress->setFocus();
        return;
    }
    // Every row the count adds must fit its area, not only the first.
    if (const QString why =
            fnCheckRows(pDevice, address, m_pType->currentIndex(), m_pLength->text().toInt(), m_nCount);
        !why.isEmpty()) {
        fnGetUiServices()->fnMessageBox(why);
        m_pAddress->setFocus();
        return;
    }
    m_strAddress = address;
    // The stored type comes from fnTypeOnOk, so it can differ from the type shown in the combo
    // box.
    m_nTypeIndex = fnTypeOnOk(address, m_pType->currentIndex());
    m_nLength = m_pLength->text().toInt();
    m_strComment = m_pComment->text();
    QDialog::accept();
}
