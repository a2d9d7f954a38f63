#pragma once

#include <QString>

#include <cstdint>

class CLadder;
class CLadderEditModel;

// The rules of the ladder view's command entry without a window: the one-line entry in which an
// instruction is typed as text (a mnemonic and its operands) or the text of a network comment.
// In command mode OK normalises the line, checks it (the typed-line check, then the placement
// check at the cursor) and inserts the element; in comment mode OK writes the comment row at the
// cursor and the ladder's network comment of that row. Messages go through the UI services.
class CLadderCommandEntry {
public:
    enum E_MODE { MODE_NONE = 0, MODE_COMMAND = 1, MODE_COMMENT = 2 };
    static constexpr int kCommentLimit = 37;

    explicit CLadderCommandEntry(CLadderEditModel* pModel) : m_pModel(pModel) {}

    void fnSetMode(int mode) { m_nMode = mode; }
    int fnGetMode() const { return m_nMode; }
    // The edit's text limit: 37 in comment mode, 0 (none) otherwise.
    int fnGetTextLimit() const { return m_nMode == MODE_COMMENT ? kCommentLimit : 0; }
    // The prompt of the mode (strings 122 "輸入命令:" and 123 "輸入註解:"); empty for no mode.
    QString fnGetPrompt() const;

    // The typed line as the view takes it: trimmed, the first word upper-cased and renamed
    // (TIM100 -> P_TIM100MS, ...), the number of a timer, counter or clock given its area.
    static void stFnNormalizeLine(QString& line);
    // False for a first word that names no instruction of the table (labels P and I pass).
    static bool stFnPreCheckMnemonic(const QString& line);

    // OK: by the mode, the command or the comment below. Any other mode changes nothing.
    bool fnAccept(const QString& text);
    // Command mode: true when the element was inserted; a refusal leaves the grid as it was.
    bool fnAcceptCommand(const QString& text);
    // Comment mode: the comment row at the cursor; the mode returns to command mode.
    bool fnAcceptComment(const QString& text);
    // The line that the last command OK handed to the view (normalised, before its check).
    const QString& fnGetTypedLine() const { return m_strTyped; }

private:
    CLadderEditModel* m_pModel;
    int m_nMode = MODE_NONE;
    QString m_strTyped;
};

// The text of a comment row: UTF-16 from the row's second byte up to its terminating zero.
QString fnLadderCommentRowText(const uint8_t* row, int rowBytes);
