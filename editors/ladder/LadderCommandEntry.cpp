/*
 * Turns the text typed in the ladder view's one-line entry into an edit of the model. In command
 * mode the line is normalised, checked against the instruction table and then by the typed-line
 * check, limited to 119 ASCII characters, and handed to the model, which checks placement at the
 * cursor and inserts the element. In comment mode the trimmed text is written as UTF-16 into the
 * cursor row's cells and stored in the ladder's line comments. Helpers rename short mnemonics and
 * put the area in front of a timer, counter or clock's bare number before the check sees the line,
 * and fnLadderCommentRowText reads a comment row back.
 */
#include "editors/ladder/LadderCommandEntry.h"
#include "editors/ladder/LadderViewCommands.h"

#include "assembler/InstSetTable.h"
#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderEditModel.h"
#include "editors/ladder/LadderLineCheck.h"
#include "foundation/UiServices.h"
#include "ladder/Ladder.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Maps a short mnemonic to the name the instruction table uses. Any other word comes back
// unchanged, so the caller upper-cases it first.
QString renamed(const QString& word) {
    static const std::pair<const char*, const char*> names[] = {
        {"OUTI", "P_OUT_NOT"}, {"TIM100", "P_TIM100MS"}, {"TIM10", "P_TIM10MS"}, {"CLK", "P_CLK"},
        {"PLS", "P_PLS"},      {"PLF", "P_PLF"},         {"SET", "P_SET"},       {"RST", "P_RST"},
        {"CNTU", "P_CNTU"},    {"CNTD", "P_CNTD"},
    };
    for (const auto& [from, to] : names)
        if (word == QLatin1String(from))
            return QString::fromLatin1(to);
    return word;
}

// The area a bare number of a timer, counter or clock belongs to; empty for other words.
QString numberArea(const QString& word) {
    if (word == QLatin1String("P_TIM100MS") || word == QLatin1String("P_TIM10MS"))
        return QStringLiteral("T");
    if (word == QLatin1String("P_CNTU"))
        return QStringLiteral("CU");
    if (word == QLatin1String("P_CNTD") || word == QLatin1String("P_CLK"))
        return QStringLiteral("CD");
    return QString();
}

bool isLabelWord(const QString& word) {
    static const QRegularExpression re(QStringLiteral("^[PI][0-9]"));
    return re.match(word).hasMatch();
}

} // namespace

QString CLadderCommandEntry::fnGetPrompt() const {
    // Strings 122 and 123 of the language module; the module's own texts without one.
    if (m_nMode != MODE_COMMAND && m_nMode != MODE_COMMENT)
        return QString();
    const bool command = m_nMode == MODE_COMMAND;
    const QString text = fnGetUiServices()->fnLoadString(command ? 122 : 123);
    if (!text.isEmpty())
        return text;
    return command ? fnLadderText(61066, "輸入命令:") : fnLadderText(61067, "輸入註解:");
}

// Example: "tim100 5 K10" gives blank 6 and word P_TIM100MS with area T. The rest "5 K10" starts
// with a digit and has a space at 1, so the line becomes "P_TIM100MS T5 K10". A line of one word
// is only upper-cased and is not renamed. Only the first word's case changes.
void CLadderCommandEntry::stFnNormalizeLine(QString& line) {
    line = line.trimmed();
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank <= 0) {
        line = line.toUpper();
        return;
    }
    const QString word = renamed(line.left(blank).toUpper());
    const QString area = numberArea(word);
    if (!area.isEmpty()) {
        const QString rest = line.mid(blank).trimmed();
        const qsizetype next = rest.indexOf(QLatin1Char(' '));
        // The area is added only when the number is followed by another operand. A lone trailing
        // number ("TIM100 5", next -1) or an operand that is not a number falls through to the
        // plain rename.
        if (next >= 1 && rest.at(0) >= QLatin1Char('0') && rest.at(0) <= QLatin1Char('9')) {
            line = word + QLatin1Char(' ') + area + rest.left(next) + rest.mid(next);
            return;
        }
    }
    line = word + line.mid(blank);
}

bool CLadderCommandEntry::stFnPreCheckMnemonic(const QString& line) {
    const QString word = line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toUpper();
    if (isLabelWord(word))
        return true;
    // An id of kInstIdError, or of kInstIdNotFound or above, means the word names no instruction.
    const int id = fnFindIlMnemonic(word);
    return id != kInstIdError && id < kInstIdNotFound;
}

bool CLadderCommandEntry::fnAccept(const QString& text) {
    if (m_nMode == MODE_COMMAND)
        return fnAcceptCommand(text);
    if (m_nMode == MODE_COMMENT)
        return fnAcceptComment(text);
    return false;
}

bool CLadderCommandEntry::fnAcceptCommand(const QString& text) {
    // The normalised line is kept in m_strTyped even when a later check refuses it. An empty line
    // is refused without a message.
    m_strTyped = text;
    stFnNormalizeLine(m_strTyped);
    IUiServices* ui = fnGetUiServices();
    if (m_strTyped.isEmpty())
        return false;
    if (!stFnPreCheckMnemonic(m_strTyped)) {
        ui->fnMessageBox(fnLadderText(61068, "此命令本機種不支援或命令輸入錯誤!!"));
        return false;
    }
    QString line = m_strTyped;
    int sym1 = 0, sym2 = 0;
    if (!fnCheckTypedLine(m_pModel->fnGetLadder(), line, sym1, sym2))
        return false;
    // The view's typed instruction is 8-bit text of at most 119 characters: a line that does not
    // fit is refused rather than cut.
    if (line.size() > 119 || line.toLatin1() != line.toUtf8()) {
        ui->fnMessageBox(fnLadderText(61057, "輸入錯誤!!"));
        return false;
    }
    // The model gets the checked line and the two symbol numbers the check found. Its placement
    // check at the cursor runs before the insert, so a refusal there leaves the grid unchanged.
    m_pModel->fnSetTyped(line, sym1, sym2);
    if (!m_pModel->fnCheckTypedCommand())
        return false;
    return m_pModel->fnInsertElement();
}

bool CLadderCommandEntry::fnAcceptComment(const QString& text) {
    CLadder* lad = m_pModel->fnGetLadder();
    const int row = m_pModel->fnGetCurRow();
    const int rowBytes = lad->fnGetRowWidth();
    const uint8_t* now = static_cast<const CLadder*>(lad)->fnGetCell(row, 0);
    // Only a comment row or an empty row takes a comment.
    if (!now || (!ldcell::isCommentRow(now) && !fnIsRowEmpty(now, rowBytes)))
        return false;
    const QString comment = text.trimmed();
    std::vector<uint8_t> buffer(static_cast<size_t>(rowBytes), 0);
    // Text longer than the row can hold is cut. With rowBytes 40, at most (40 - 2) / 2 = 19 UTF-16
    // units are written, as little-endian pairs at bytes 1 to 38 after the copy below.
    const int units = std::min<int>(static_cast<int>(comment.size()), (rowBytes - 2) / 2);
    for (int i = 0; i < units; ++i) {
        const char16_t u = comment.at(i).unicode();
        buffer[static_cast<size_t>(2 * i)] = static_cast<uint8_t>(u & 0xFF);
        buffer[static_cast<size_t>(2 * i + 1)] = static_cast<uint8_t>(u >> 8);
    }
    uint8_t* p = lad->fnGetCell(row, 0);
    // A high nibble of 1 marks a comment row; the low nibble of the first byte is kept.
    p[0] = static_cast<uint8_t>((p[0] & 0x0F) | 0x10);
    std::memcpy(p + 1, buffer.data(), static_cast<size_t>(rowBytes - 2));
    m_pModel->fnAddModifiedRange(row, row);
    m_nMode = MODE_COMMAND;
    // The comment table is numbered from 1, so cursor row r is entry r + 1.
    lad->fnGetLineCmt().fnSetText(row + 1, comment);
    lad->fnNotifyChanged();
    return true;
}

// Reads back the units written by fnAcceptComment. It stops at the first zero unit or after
// (rowBytes - 2) / 2 units, so a row filled to capacity returns its whole text.
QString fnLadderCommentRowText(const uint8_t* row, int rowBytes) {
    QString t;
    for (int i = 1; i + 1 < rowBytes; i += 2) {
        const char16_t c = static_cast<char16_t>(row[i] | (row[i + 1] << 8));
        if (!c)
            break;
        t += QChar(c);
    }
    return t;
}
