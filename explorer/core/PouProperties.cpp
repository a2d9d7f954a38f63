/*
 * Dialog models for a POU's properties and for unlocking a password. CPouCommentModel shows the
 * POU's name, description and password, and on OK applies the typed fields in a fixed order of
 * checks and updates. CUnlockPwdModel shows the file name part of its target and checks typed text
 * against the stored password field.
 */
#include "explorer/core/PouProperties.h"
#include "foundation/UiText.h"

#include "explorer/core/ExplorerDialogModels.h"
#include "explorer/core/PouFiles.h"
#include "foundation/PasswordHash.h"
#include "foundation/UiServices.h"
#include "ladder/Ladder.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "project/DeviceBase.h"
#include "taskmgr/TaskMgr.h"

namespace {} // namespace

CPouCommentModel::CPouCommentModel(CPOU_BASE& pou, bool bNameLocked)
    : m_pou(pou), m_bNameLocked(bNameLocked) {}

QString CPouCommentModel::fnName() const {
    return m_pou.fnGetName();
}

QString CPouCommentModel::fnDescription() const {
    return m_pou.fnGetDescription();
}

QString CPouCommentModel::fnPassword() const {
    return m_pou.fnGetPassword();
}

bool CPouCommentModel::fnApply(const QString& name, const QString& description, const QString& password,
                               const QString& confirm, E_FIELD& focus) {
    // The name, the error-catch POU's name, the description and a ladder macro's references are
    // all changed before the password length check. A refused length therefore still leaves those
    // changes in place.
    focus = FIELD_NONE;
    auto* pDevice = dynamic_cast<CDeviceBase*>(m_pou.fnGetDevice());
    if (!pDevice)
        return false;
    IUiServices* ui = fnGetUiServices();
    if (!m_bNameLocked && password != confirm) {
        ui->fnMessageBox(fnUiString(241, "密碼不一致"));
        focus = FIELD_PASSWORD;
        return false;
    }
    const QString nameError = explorerdlg::fnCheckPouName(name);
    if (!nameError.isEmpty()) {
        ui->fnMessageBox(nameError);
        focus = FIELD_NAME;
        return false;
    }
    const QString oldName = m_pou.fnGetName();
    if (name != oldName && !m_pou.fnSetName(name)) {
        ui->fnMessageBox(fnUiString(196, "名稱重複"));
        focus = FIELD_NAME;
        return false;
    }
    // The first error-catch POU is renamed to follow the POU's new name.
    if (CPouList* errs = m_pou.fnGetErrCatchList(); errs && errs->fnGetHead())
        errs->fnGetHead()->fnSetName(CPOU_BASE::stFnErrCatchPouName(name));
    if (auto* tm = dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr()))
        tm->fnDetachTaskPouLists();
    m_pou.fnSetDescription(description);
    // When a ladder macro is renamed, the old name is replaced in its owner's ladder. The owner is
    // repainted only when something was replaced.
    if (m_pou.fnGetKind() == CPOU_BASE::KIND_LAD_MACRO && name != oldName) {
        CPOU_BASE* owner = m_pou.fnGetOwnerPou();
        if (owner && owner->fnGetLadder() && owner->fnGetLadder()->fnReplaceString(oldName, name))
            owner->fnNotifyChanged(CDocument::HINT_REPAINT);
    }
    if (m_bNameLocked)
        return true;
    // A field left as it opened keeps the stored password, whatever its stored form.
    if (password == m_pou.fnGetPassword())
        return true;
    if (!poufile::fnIsPasswordLengthValid(password)) {
        ui->fnMessageBox(fnUiString(61288, "Password length must between 4~8!"));
        focus = FIELD_PASSWORD;
        return false;
    }
    m_pou.fnSetPassword(password);
    return true;
}

QString CUnlockPwdModel::fnTargetText() const {
    // Either separator counts; for example, "C:\lib\a.mlb" or "lib/a.mlb" gives "a.mlb". A target
    // with no separator is returned whole.
    const qsizetype at =
        std::max(m_strTarget.lastIndexOf(QLatin1Char('\\')), m_strTarget.lastIndexOf(QLatin1Char('/')));
    return at < 0 ? m_strTarget : m_strTarget.mid(at + 1);
}

bool CUnlockPwdModel::fnCheck(const QString& typed) const {
    if (fnCheckStoredPassword(m_strStored, typed))
        return true;
    // A mismatch shows its own message, so callers need only the returned flag.
    fnGetUiServices()->fnMessageBox(fnUiString(61289, "Password is not match!"));
    return false;
}
