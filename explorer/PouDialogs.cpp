/*
 * Builds three project-tree dialogs and hands each OK to a rule object from explorer/core. The
 * export dialog lists the device's programs, each item carrying its POU pointer as user data. On
 * OK it gathers the fields and the selection into an export input for poufile::fnRunListExport,
 * and a refusal comes back as a field to focus. The properties dialog fills its fields from a
 * CPouCommentModel it owns and lets that model apply them. The unlock prompt builds a short-lived
 * CUnlockPwdModel from the stored password and target, both to show the target and to check the
 * entry. A refused OK never closes a dialog; where the rule names a field, that field gets focus.
 */
#include "explorer/PouDialogs.h"
#include "foundation/UiText.h"

#include "explorer/core/PouFiles.h"
#include "explorer/core/PouProperties.h"
#include "foundation/UiServices.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "taskmgr/TaskMgr.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The edit is parented to the dialog, so Qt's parent ownership frees it. The id becomes its object
// name, and bPassword hides the typed text.
QLineEdit* fnEdit(QWidget* parent, const char* id, bool bPassword = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(id));
    if (bPassword)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

// Selecting everything before focusing lets the user overwrite a refused entry at once instead of
// appending to it.
void fnFocus(QLineEdit* edit) {
    edit->selectAll();
    edit->setFocus();
}

} // namespace

// --- export of programs --------------------------------------------------------------------------

CDlgExportPOU::CDlgExportPOU(CDeviceBase& device, const QString& folder, QWidget* parent)
    : QDialog(parent), m_device(device) {
    setObjectName(QStringLiteral("exportPou"));
    setWindowTitle(fnUiString(33362, "Export POUs"));
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("1248"));
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only a CTaskMgrBase task manager offers a program list; with any other kind, or a null one,
    // the list stays empty.
    if (auto* tm = dynamic_cast<CTaskMgrBase*>(device.fnGetTaskMgr()))
        for (CPOU_BASE* p : tm->fnGetProgramList()) {
            auto* item = new QListWidgetItem(p->fnGetName(), m_pList);
            // The POU pointer rides in the item as a void*, and accept casts it back to
            // CPOU_BASE*. This relies on the POUs staying alive while the dialog is open.
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(p)));
        }
    QString start = folder;
    // Drops one trailing slash or backslash, but never the only character of a one-character path:
    // "C:/dir/" becomes "C:/dir", while "/" stays "/".
    if (start.size() > 1 && (start.endsWith(QLatin1Char('/')) || start.endsWith(QLatin1Char('\\'))))
        start.chop(1);
    m_pName = fnEdit(this, "1247");
    // The proposed file name is built from the already trimmed folder.
    m_pName->setText(poufile::fnProposeExportName(start));
    m_pFolder = fnEdit(this, "1221");
    m_pFolder->setText(start);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("1038"));
    browse->setToolTip(fnUiString(63668, "Choose the folder"));
    browse->setAccessibleName(browse->toolTip());
    // The chooser starts at the folder field's current text, and the field is replaced only when
    // the chooser reports a choice.
    connect(browse, &QPushButton::clicked, this, [this] {
        QString path;
        if (fnGetUiServices()->fnBrowseFolder(fnUiString(61126, "Please choose a folder."), m_pFolder->text(),
                                              path))
            m_pFolder->setText(path);
    });
    m_pPassword = fnEdit(this, "1007", true);
    m_pConfirm = fnEdit(this, "1207", true);
    m_pComment = fnEdit(this, "1111");
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_pFolder);
    folderRow->addWidget(browse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(fnUiString(33272, "匯出"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(fnUiString(61127, "File name:"), m_pName);
    form->addRow(fnUiString(61128, "磁碟代號/路徑"), folderRow);
    form->addRow(fnUiString(61129, "Password:"), m_pPassword);
    form->addRow(fnUiString(61130, "Confirm:"), m_pConfirm);
    form->addRow(fnUiString(61131, "Comment:"), m_pComment);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addLayout(form);
    layout->addWidget(buttons);
    fnFocus(m_pName);
}

// A successful export sets m_bExported and returns without QDialog::accept, so the dialog stays
// open for further exports.
void CDlgExportPOU::accept() {
    poufile::stExportInput in;
    in.name = m_pName->text();
    in.folder = m_pFolder->text();
    in.password = m_pPassword->text();
    in.confirm = m_pConfirm->text();
    in.comment = m_pComment->text();
    // Selected POUs are gathered in list row order, not in the order they were clicked.
    for (int i = 0; i < m_pList->count(); ++i)
        if (m_pList->item(i)->isSelected())
            in.pous.push_back(static_cast<CPOU_BASE*>(m_pList->item(i)->data(Qt::UserRole).value<void*>()));
    // Starting from FIELD_NONE means a refusal that names no field leaves focus where it is.
    poufile::E_EXPORT_FIELD focus = poufile::FIELD_NONE;
    if (poufile::fnRunListExport(in, focus)) {
        m_bExported = true;
        return;
    }
    switch (focus) {
    case poufile::FIELD_NAME:
        fnFocus(m_pName);
        break;
    case poufile::FIELD_FOLDER:
        fnFocus(m_pFolder);
        break;
    case poufile::FIELD_PASSWORD:
        fnFocus(m_pPassword);
        break;
    case poufile::FIELD_CONFIRM:
        fnFocus(m_pConfirm);
        break;
    // The list has no text to select, so it only takes focus.
    case poufile::FIELD_LIST:
        m_pList->setFocus();
        break;
    case poufile::FIELD_NONE:
        break;
    }
}

// --- POU properties ------------------------------------------------------------------------------

CDlgPouComment::CDlgPouComment(CPOU_BASE& pou, bool bNameLocked, QWidget* parent)
    : QDialog(parent), m_pModel(std::make_unique<CPouCommentModel>(pou, bNameLocked)) {
    setObjectName(QStringLiteral("pouComment"));
    setWindowTitle(fnUiString(61132, "程式單元註解"));
    m_pName = fnEdit(this, "1214");
    m_pDescription = fnEdit(this, "1216");
    m_pPassword = fnEdit(this, "1252", true);
    m_pConfirm = fnEdit(this, "1477", true);
    m_pName->setText(m_pModel->fnName());
    m_pDescription->setText(m_pModel->fnDescription());
    // Both password fields start with the stored password, so an untouched pair stays equal.
    m_pPassword->setText(m_pModel->fnPassword());
    m_pConfirm->setText(m_pModel->fnPassword());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(fnUiString(61133, "程式單元名稱:"), m_pName);
    form->addRow(fnUiString(61134, "描述:"), m_pDescription);
    form->addRow(fnUiString(61129, "Password:"), m_pPassword);
    form->addRow(fnUiString(61130, "Confirm:"), m_pConfirm);
    form->addRow(buttons);
    // A locked name also locks both password fields, leaving only the description editable, so the
    // description gets the first focus.
    if (bNameLocked) {
        m_pName->setEnabled(false);
        m_pPassword->setEnabled(false);
        m_pConfirm->setEnabled(false);
        fnFocus(m_pDescription);
    }
}

// Defined here, where CPouCommentModel is a complete type, because the unique_ptr needs the full
// type to delete it.
CDlgPouComment::~CDlgPouComment() = default;

// The model checks and writes all four texts in one call and, on refusal, names a field. Only the
// name and password fields are refocused; any other value leaves focus as it is.
void CDlgPouComment::accept() {
    CPouCommentModel::E_FIELD focus = CPouCommentModel::FIELD_NONE;
    if (m_pModel->fnApply(m_pName->text(), m_pDescription->text(), m_pPassword->text(), m_pConfirm->text(),
                          focus)) {
        QDialog::accept();
        return;
    }
    if (focus == CPouCommentModel::FIELD_NAME)
        fnFocus(m_pName);
    else if (focus == CPouCommentModel::FIELD_PASSWORD)
        fnFocus(m_pPassword);
}

// --- unlock prompt -------------------------------------------------------------------------------

CDlgUnlockPWD::CDlgUnlockPWD(const QString& storedPassword, const QString& target, QWidget* parent)
    : QDialog(parent), m_strStored(storedPassword), m_strTarget(target) {
    setObjectName(QStringLiteral("unlockPwd"));
    setWindowTitle(fnUiString(61119, "密碼解除"));
    m_pPassword = fnEdit(this, "1252", true);
    auto* label = new QLabel(fnUiString(61121, "解除檔案:"), this);
    label->setObjectName(QStringLiteral("1253"));
    // A temporary model formats the target for the label and is not kept; accept builds a fresh
    // one from the stored copies.
    auto* shown = new QLabel(CUnlockPwdModel(storedPassword, target).fnTargetText(), this);
    shown->setObjectName(QStringLiteral("1254"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(label, shown);
    form->addRow(fnUiString(61129, "Password:"), m_pPassword);
    form->addRow(buttons);
    m_pPassword->setFocus();
}

void CDlgUnlockPWD::accept() {
    // A wrong entry keeps the dialog open with the text selected for retyping.
    if (CUnlockPwdModel(m_strStored, m_strTarget).fnCheck(m_pPassword->text())) {
        QDialog::accept();
        return;
    }
    fnFocus(m_pPassword);
}
