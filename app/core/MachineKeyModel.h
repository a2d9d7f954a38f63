#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The rules of the machine key dialog without a window: the part-number list and its rule, the
// key check, saving the key and the configuration password in the project, and the key
// transfer record written into the drive. Every outcome is a message for the dialog's message
// line, blue for success and red for a failure; stored texts change only on success.
class CMachineKeyModel {
public:
    static constexpr int IDS_MISMATCH = 241;      // "密碼不一致"
    static constexpr int IDS_DONE = 242;          // "完成"
    static constexpr int IDS_WRONG_COUNT = 59393; // "密碼個數不正確"
    static constexpr int IDS_ASCII = 61280;       // "ASCII(Size:4~10)"
    static constexpr int kMinKey = 4;
    static constexpr int kMaxKey = 10;

    struct stMessage {
        QString text;
        bool bBlue = false;
        bool fnIsEmpty() const { return text.isEmpty(); }
    };

    // The four entries: the drive as a whole, then its three axes.
    static QStringList stFnPartNumbers();
    // The fixed key shown for an axis entry (1 to 3); empty for the whole drive.
    static QString stFnAxisKey(int entry);

    // The stored texts: part number, machine key and the configuration password's field (a
    // salted hash, or an older file's plain text, or empty for no lock).
    CMachineKeyModel(const QString& partNo, const QString& key, const QString& cfgPasswordField);

    int fnEntry() const { return m_nEntry; }
    void fnSetEntry(int entry);
    bool fnIsWholeDrive() const { return m_nEntry == 0; }
    // The text the key edits take when the entry changes: empty for the drive, the axis's key.
    QString fnKeyEditText() const { return stFnAxisKey(m_nEntry); }
    // Characters are shown only with the box ticked and the whole drive selected.
    bool fnShowsCharacters(bool bShowBox) const { return bShowBox && fnIsWholeDrive(); }

    // The key entry's check; an empty key is the default key. The failure's message, or an
    // empty message when the key passes.
    stMessage fnCheckNewKey(const QString& key, const QString& confirm) const;
    // Saving the key in the project: the current key as the user answered it (empty is the
    // default key).
    stMessage fnSaveKey(const QString& key, const QString& confirm, const QString& currentAnswer);
    // Saving the configuration password; the edits' texts (a password that was not retyped
    // stays as it is stored).
    stMessage fnSavePassword(const QString& password, const QString& confirm);
    // The 20-byte transfer record (current key's block, then the new key's) as ten words; false
    // with its message when a key cannot be sent.
    bool fnMakeTransferRecord(const QString& currentAnswer, const QString& key, const QString& confirm,
                              std::uint16_t words[10], stMessage& message) const;

    // What the edits of a stored password show: a placeholder that stands for it unchanged.
    QString fnPasswordEditText() const;
    static const QString kUnchangedPassword;

    const QString& fnPartNo() const { return m_strPartNo; }
    const QString& fnKey() const { return m_strKey; }
    const QString& fnPasswordField() const { return m_strPasswordField; }
    bool fnChanged() const { return m_bChanged; }

    static QString stFnText(int id, const char* builtin);

private:
    QString m_strPartNo;
    QString m_strKey;
    QString m_strPasswordField;
    int m_nEntry = 0;
    bool m_bChanged = false;
};
