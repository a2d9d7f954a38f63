/*
 * Implements the Structured Text view's handling of the editor's notifications. Before a character
 * is inserted, Enter or Tab replaces the identifier before the caret with the list's choice. After
 * a character is inserted, that identifier is matched against the alias, local and global names
 * and the list is rebuilt. Codes that are not handled here fall through to the base view.
 */
#include "editors/text/views/PouViewSTModel.h"

#include "editors/text/ColorEditModelST.h"

namespace {
// ASCII Esc, Backspace, carriage return and Tab, compared with the character code passed by the
// editor.
constexpr int kStEsc = 27;
constexpr int kStBackspace = 8;
constexpr int kStEnter = '\r';
constexpr int kStTab = '\t';
} // namespace

int CPouViewSTModel::fnOnEditNotify(CColorEditModel* pEditor, int code, int a, int b) {
    switch (code) {
    case CEN_CHAR_BEFORE:
        fnOnCharBefore(a);
        return 1;
    case CEN_CHAR_AFTER:
        fnOnCharAfter(a, b);
        return 1;
    // Inserted or removed lines keep the marks; a double click in the list does nothing.
    case CEN_LINES_SHIFTED:
    case CEN_LIST_ACCEPTED:
    case CEN_CARET_PLACED:
        return 1;
    default:
        return CPouViewModel::fnOnEditNotify(pEditor, code, a, b);
    }
}

void CPouViewSTModel::fnOnCharAfter(int ch, int flags) {
    // Ctrl+Backspace opens the help tab even when no POU or source is attached.
    if (ch == kStBackspace && (flags & Qt::ControlModifier)) {
        m_pHost->fnShowHelpTab();
        m_pHost->fnTakeFocus();
    }
    if (!m_pPou || !m_pSource || !fnCaretInsideLine())
        return;
    const QString before = fnTextBeforeCaret();
    if (before.isEmpty() || !fnIsStIdentChar(before.back()) || ch == kStEnter || ch == kStEsc) {
        fnHideList();
        return;
    }
    const QString ident = fnStIdentifierBefore(before, static_cast<int>(before.size()));
    m_list.fnDeleteAllItems();
    // Aliases get image 0 and variables image 1. Matching is case-sensitive, while the list's
    // selection below uses the upper-cased identifier.
    fnAddMatching(m_pSource->fnAliasNames(), ident, QString(), 0, Qt::CaseSensitive);
    fnAddMatching(m_pSource->fnLocalNames(), ident, QString(), 1, Qt::CaseSensitive);
    fnAddMatching(m_pSource->fnGlobalNames(), ident, QString(), 1, Qt::CaseSensitive);
    fnAddCollected();
    m_list.fnSelectByPrefix(ident.toUpper());
    if (ident.size() == 1)
        fnRecordStart();
    fnShowOrHideList();
}

void CPouViewSTModel::fnOnCharBefore(int ch) {
    if ((ch != kStEnter && ch != kStTab) || !m_bListVisible || m_list.fnGetSelected() < 0)
        return;
    const QString before = fnTextBeforeCaret();
    // The identifier itself: letters, digits, "_" and "-" right before the caret.
    int s = static_cast<int>(before.size());
    while (s > 0 && fnIsStIdentChar(before[s - 1]))
        --s;
    // For example, with "x := Spe" before the caret, s stops at 5 (the blank at 4 is no identifier
    // character), and characters 5..8 are replaced by the choice. If the line may not be edited,
    // nothing further happens.
    if (!fnReplaceRange(s, static_cast<int>(before.size()), m_list.m_strChoice))
        return;
    m_editor.fnSetCompletionActive(true);
    // Setting m_bSkipTab on the ST editor is tried only for a Tab that took an entry, and only
    // when the editor is a CColorEditModelST.
    if (ch == kStTab)
        if (auto* st = dynamic_cast<CColorEditModelST*>(&m_editor))
            st->m_bSkipTab = true;
}

void CPouViewSTModel::fnInsertApiCallText(const QString& library, const QString& api, const stCallArgs& args,
                                          int trigger) {
    // The whole caret line becomes the call, indented by four blanks.
    fnReplaceCaretLine(fnBuildCallText(QStringLiteral("    "), library, api, args, trigger));
}
