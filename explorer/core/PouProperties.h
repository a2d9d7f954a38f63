#pragma once

#include <QString>

class CPOU_BASE;

// The POU properties dialog without its window: name, description and password of a POU, with
// the checks of its OK in their order. Messages go through the UI services.
class CPouCommentModel {
public:
    enum E_FIELD { FIELD_NONE, FIELD_NAME, FIELD_PASSWORD };

    // The ladder editor locks the name (and so the password).
    CPouCommentModel(CPOU_BASE& pou, bool bNameLocked);

    bool fnIsNameLocked() const { return m_bNameLocked; }
    // The fields as the dialog opens. The password field shows the stored field: a salted hash
    // cannot be shown as text, and a field left as it is keeps the stored password.
    QString fnName() const;
    QString fnDescription() const;
    QString fnPassword() const;

    // OK: true when the dialog closes. On a refusal the message is shown and focus names the
    // field. The name is taken before the password's length is checked, as the dialog always did.
    bool fnApply(const QString& name, const QString& description, const QString& password,
                 const QString& confirm, E_FIELD& focus);

private:
    CPOU_BASE& m_pou;
    bool m_bNameLocked;
};

// The unlock prompt without its window: the target's shown text and the password check.
class CUnlockPwdModel {
public:
    // The stored password field (a salted hash or a plain text of an older file) and the target
    // (a file path or an item name).
    CUnlockPwdModel(const QString& storedPassword, const QString& target)
        : m_strStored(storedPassword), m_strTarget(target) {}
    // The part of the target after its last folder separator.
    QString fnTargetText() const;
    // True when the typed text opens the stored field (exact text, case matters); otherwise
    // "Password is not match!" is shown.
    bool fnCheck(const QString& typed) const;

private:
    QString m_strStored;
    QString m_strTarget;
};
