/*
 * Checks and applies changes to a machine key, its part number and a configuration password.
 * fnCheckNewKey tests a new key against its confirmation; fnSaveKey also needs the current answer
 * to equal the stored key, where an empty one on either side stands for the default machine key.
 * fnSavePassword turns a password into the stored field, and fnMakeTransferRecord fills the ten
 * words of the current and new keys. Each successful change sets m_bChanged.
 */
#include "app/core/MachineKeyModel.h"

#include "foundation/PasswordHash.h"
#include "foundation/UiServices.h"
#include "link/DriveCmdSet.h"
#include "link/MachineKeySetting.h"

// The edit shows this when a field is stored; getting it back unchanged keeps that field.
const QString CMachineKeyModel::kUnchangedPassword = QStringLiteral("********");

QStringList CMachineKeyModel::stFnPartNumbers() {
    return {QStringLiteral("VRKA_K-T"), QStringLiteral("VRKA_K-T_A"), QStringLiteral("VRKA_K-T_B"),
            QStringLiteral("VRKA_K-T_C")};
}

QString CMachineKeyModel::stFnAxisKey(int entry) {
    switch (entry) {
    case 1:
        return QStringLiteral("AXSA");
    case 2:
        return QStringLiteral("AXSB");
    case 3:
        return QStringLiteral("AXSC");
    default:
        return QString();
    }
}

QString CMachineKeyModel::stFnText(int id, const char* builtin) {
    const QString text = fnGetUiServices()->fnLoadString(id);
    return text.isEmpty() ? QString::fromUtf8(builtin) : text;
}

CMachineKeyModel::CMachineKeyModel(const QString& partNo, const QString& key, const QString& cfgPasswordField)
    : m_strPartNo(partNo), m_strKey(key), m_strPasswordField(cfgPasswordField) {
    // An unknown part number (index -1) falls to entry 0.
    m_nEntry = std::max(0, static_cast<int>(stFnPartNumbers().indexOf(partNo)));
}

void CMachineKeyModel::fnSetEntry(int entry) {
    if (entry >= 0 && entry < stFnPartNumbers().size())
        m_nEntry = entry;
}

CMachineKeyModel::stMessage CMachineKeyModel::fnCheckNewKey(const QString& key,
                                                            const QString& confirm) const {
    if (key != confirm)
        return {stFnText(IDS_MISMATCH, "密碼不一致"), false};
    // An empty key passes; only a mismatch fails before it, and the character and length checks
    // come after.
    if (key.isEmpty())
        return {};
    // The drive's key block holds ten 8-bit characters.
    for (QChar c : key)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
            return {stFnText(IDS_ASCII, "ASCII(Size:4~10)"), false};
    if (key.size() < kMinKey || key.size() > kMaxKey)
        return {stFnText(IDS_WRONG_COUNT, "密碼個數不正確"), false};
    return {};
}

CMachineKeyModel::stMessage CMachineKeyModel::fnSaveKey(const QString& key, const QString& confirm,
                                                        const QString& currentAnswer) {
    if (stMessage m = fnCheckNewKey(key, confirm); !m.fnIsEmpty())
        return m;
    // An empty answer passes when the stored key is empty or equals the default key.
    const QString answer = currentAnswer.isEmpty() ? fnGetDefaultMachineKey() : currentAnswer;
    const QString stored = m_strKey.isEmpty() ? fnGetDefaultMachineKey() : m_strKey;
    if (answer != stored)
        return {CMachineKeyModel::stFnText(61192, "Error!"), false};
    m_strKey = key;
    // The part number follows the chosen entry only once the key is saved.
    m_strPartNo = stFnPartNumbers().at(m_nEntry);
    m_bChanged = true;
    return {CMachineKeyModel::stFnText(61193, "Saved!"), true};
}

CMachineKeyModel::stMessage CMachineKeyModel::fnSavePassword(const QString& password,
                                                             const QString& confirm) {
    if (password != confirm)
        return {stFnText(IDS_MISMATCH, "密碼不一致"), false};
    if (password != kUnchangedPassword) {
        // An empty password clears the field; any other is stored as its password field.
        m_strPasswordField = password.isEmpty() ? QString() : ::fnPasswordField(password);
        m_bChanged = true;
    }
    return {stFnText(IDS_DONE, "完成"), true};
}

bool CMachineKeyModel::fnMakeTransferRecord(const QString& currentAnswer, const QString& key,
                                            const QString& confirm, std::uint16_t words[10],
                                            stMessage& message) const {
    const QString current = currentAnswer.isEmpty() ? fnGetDefaultMachineKey() : currentAnswer;
    // A current key longer than kMaxKey is refused before the new one is checked.
    if (current.size() > kMaxKey) {
        message = {stFnText(IDS_WRONG_COUNT, "密碼個數不正確"), false};
        return false;
    }
    message = fnCheckNewKey(key, confirm);
    if (!message.fnIsEmpty())
        return false;
    const QString next = key.isEmpty() ? fnGetDefaultMachineKey() : key;
    // Words 0 to 4 carry the current key and 5 to 9 the new one, the default key when the new one
    // is empty.
    if (!CDriveCmdSet::fnMakeKeyBlock(current, words) || !CDriveCmdSet::fnMakeKeyBlock(next, words + 5)) {
        message = {stFnText(IDS_ASCII, "ASCII(Size:4~10)"), false};
        return false;
    }
    return true;
}

QString CMachineKeyModel::fnPasswordEditText() const {
    return m_strPasswordField.isEmpty() ? QString() : kUnchangedPassword;
}
