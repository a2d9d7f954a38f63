/*
 * Drives completion and call editing in the IL text view. Editor notifications arrive in
 * fnOnEditNotify and go to the handlers for typing, accepting, Ctrl+Enter, monitor, definition and
 * line marks. While typing, the text before the caret is split into words to choose a list. The
 * mnemonic gets instructions. The first operand gets index registers, second operands, object
 * attributes, or registers, addresses, declarations and labels, chosen by its leading character.
 * Choosing CALL_API starts a template (m_nTemplate) that steps from the library to the API and
 * then to fnInsertApi; parsed call lines reopen in the call dialogs.
 */
#include "editors/text/views/PouViewILModel.h"

#include "editors/text/ColorEditModel.h"
#include "pou/PouBase.h"

namespace {
constexpr int kEsc = 27;
constexpr int kBackspace = 8;
constexpr int kEnter = '\r';
constexpr int kImageWord = 0;
constexpr int kImageName = 1;

// The text after the last blank or TAB.
int fnLastWordStart(const QString& text) {
    const qsizetype blank = text.lastIndexOf(u' ');
    const qsizetype tab = text.lastIndexOf(u'\t');
    return static_cast<int>(std::max(blank, tab) + 1);
}

// An entry with a "(*" description keeps only the text before it, trailing blank included.
QString fnCutComment(QString entry) {
    const qsizetype c = entry.indexOf(QLatin1String("(*"));
    if (c >= 0)
        entry.truncate(c);
    return entry;
}
} // namespace

int CPouViewILModel::fnOnEditNotify(CColorEditModel* pEditor, int code, int a, int b) {
    // Every code handled here returns 1; any other code goes to CPouViewModel.
    switch (code) {
    case CEN_CHAR_BEFORE:
        fnOnCharBefore(a);
        return 1;
    case CEN_CHAR_AFTER:
        fnOnCharAfter(a, b);
        return 1;
    case CEN_CTRL_ENTER:
        fnOnCtrlEnter();
        return 1;
    case CEN_WORD_SELECTED:
        fnEditCallOnLine(a);
        return 1;
    case CEN_CARET_PLACED:
        // A moved caret moves an open list, and m_words is split again from the whole caret line.
        if (m_bListVisible)
            m_pHost->fnPlaceList();
        fnSplitViewLine(m_editor.fnGetCaretLineText(), m_words);
        return 1;
    case CEN_ADD_MONITOR:
        fnAddOperandToMonitor();
        return 1;
    case CEN_GOTO_DEFINITION:
        fnGotoDefinition();
        return 1;
    case CEN_LINES_SHIFTED:
        fnDropLineMarks();
        return 1;
    case CEN_LIST_ACCEPTED:
        fnAcceptListEntry();
        return 1;
    default:
        return CPouViewModel::fnOnEditNotify(pEditor, code, a, b);
    }
}

// --- typing -------------------------------------------------------------------------------------

void CPouViewILModel::fnOnCharAfter(int ch, int flags) {
    // Ctrl+Backspace opens the help tab even without a POU.
    if (ch == kBackspace && (flags & Qt::ControlModifier)) {
        m_pHost->fnShowHelpTab();
        m_pHost->fnTakeFocus();
    }
    // Without a POU there is nothing to offer.
    if (!m_pPou || !m_pSource || !fnCaretInsideLine())
        return;
    // Esc or Backspace abandons a running template.
    if (ch == kEsc || ch == kBackspace)
        m_nTemplate = TPL_IDLE;
    const QString before = fnTextBeforeCaret();
    const QChar last = before.isEmpty() ? QChar() : before.back();
    if (last == u' ' || last == u'\t' || ch == kEsc || ch == kEnter) {
        // A list of the mnemonic's operands survives the blank after it; the library and API
        // lists of the template survive the Enter that chose their entry.
        const bool templateList = ch == kEnter && (m_nTemplate == TPL_LIBRARY || m_nTemplate == TPL_API);
        if (!m_bOperandGroup && !templateList)
            fnHideList();
        return;
    }
    // While the template runs, the word after the last blank or TAB becomes the library or API
    // word, and the step redraws the line and its list.
    fnStoreTemplateWord(before.mid(fnLastWordStart(before)));
    fnRunTemplateStep();
    if (m_nTemplate != TPL_IDLE)
        return;
    stMsmWords words;
    const int count = fnSplitViewLine(before, words);
    // On the mnemonic, the instruction list is filled. The start is recorded only when the
    // mnemonic has one character.
    if (count == 1) {
        fnFillInstructions(words.w[1]);
        if (words.w[1].size() == 1)
            fnRecordStart();
        fnShowOrHideList();
        return;
    }
    // A label alone, the second operand or comment, or no word at all closes the list.
    if (count != 2) {
        fnHideList();
        return;
    }
    fnCompleteOperand(words.w[1], words.w[2]);
    fnRecordStart();
    fnShowOrHideList();
}

void CPouViewILModel::fnFillInstructions(const QString& word) {
    m_list.fnDeleteAllItems();
    m_bOperandGroup = false;
    fnAddMatching(m_pSource->fnInstructionNames(), QString(), QString(), kImageWord, Qt::CaseInsensitive);
    fnAddCollected();
    // The word is upper-cased for selection, so typing "mo" selects the entry starting "MO".
    m_list.fnSelectByPrefix(word.toUpper());
}

bool CPouViewILModel::fnFillOperandGroup(const QString& text) {
    stMsmWords words;
    const int count = fnSplitViewLine(text, words);
    // Only valid on or after the mnemonic or in the first operand. On false the list and
    // m_bOperandGroup are left as they are.
    if (count != 1 && count != 2)
        return false;
    const QStringList group = m_pSource->fnOperandGroup(words.w[1]);
    if (group.isEmpty())
        return false;
    m_list.fnDeleteAllItems();
    fnAddMatching(group, QString(), QString(), kImageWord, Qt::CaseSensitive);
    fnAddCollected();
    // Set so that the blank typed after the mnemonic keeps this list open.
    m_bOperandGroup = true;
    m_list.fnSelectFirst();
    fnShowList();
    return true;
}

void CPouViewILModel::fnCompleteOperand(const QString& inst, const QString& o) {
    m_list.fnDeleteAllItems();
    m_bOperandGroup = false;
    // The operand's shape is tried in order, and the first match decides: "[" at the start, a
    // comma, a dot, then the leading character.
    if (o.startsWith(u'[')) {
        fnAddMatching(kIndexRegisters, QString(), QString(), kImageWord, Qt::CaseSensitive);
        fnAddCollected();
        m_list.fnSelectFirst();
        return;
    }
    if (const qsizetype comma = o.indexOf(u','); comma >= 0) {
        const QString prefix = o.mid(comma + 1);
        fnAddMatching(m_pSource->fnSecondOperandNames(inst), prefix, QString(), kImageWord,
                      Qt::CaseInsensitive);
        fnAddCollected();
        if (prefix.isEmpty())
            m_list.fnSelectFirst();
        else
            m_list.fnSelectByPrefix(prefix.toUpper());
        return;
    }
    if (const qsizetype dot = o.indexOf(u'.'); dot >= 0) {
        // "@Obj.x" gives object "Obj", front "@Obj." and member "x"; each attribute is listed
        // behind the front.
        QString object = o.left(dot);
        const bool at = object.startsWith(u'@');
        if (at)
            object.remove(0, 1);
        const QString front = (at ? QStringLiteral("@") : QString()) + object + u'.';
        std::vector<ITextCompletionSource::stAttr> attrs;
        if (m_pSource->fnObjectAttributes(object, attrs)) {
            const bool readOnly = m_pSource->fnIsInstReadOnly(inst);
            const QString type = m_pSource->fnGetInstDataType(inst);
            QStringList names;
            for (const auto& a : attrs)
                if (((a.nAttr & 0x2) || !readOnly) && (type.isEmpty() || a.strDataType == type))
                    names.append(a.strName);
            const QString member = o.mid(dot + 1);
            fnAddMatching(names, member, front, kImageName, Qt::CaseInsensitive);
            fnAddCollected();
        }
        m_list.fnSelectByPrefix(o.toUpper());
        return;
    }
    // The instruction's operand group fills the list first; with no group the list stays empty. An
    // empty operand shows nothing more.
    fnFillOperandGroup(fnTextBeforeCaret());
    if (o.isEmpty())
        return;
    const QChar p = o[0];
    const QString r = o.mid(1);
    const QString front(p);
    // "#" adds addresses and declarations, and "@" also adds registers without SP. "$" adds labels
    // behind "NULL", and "*" adds pointer registers without SP. Any other character adds nothing
    // beyond the group.
    if (p == u'#' || p == u'@') {
        if (p == u'@') {
            QStringList regs = m_pSource->fnRegisterNames(false);
            regs.removeAll(QStringLiteral("SP"));
            fnAddMatching(regs, r, front, kImageWord, Qt::CaseInsensitive);
        }
        fnAddMatching(m_pSource->fnAddressNames(), r, front, kImageWord, Qt::CaseInsensitive);
        fnAddMatching(m_pSource->fnDeclarations(inst), r, front, kImageName, Qt::CaseInsensitive);
    } else if (p == u'$') {
        QStringList labels = m_pSource->fnLabels();
        labels.prepend(QStringLiteral("NULL"));
        fnAddMatching(labels, r, front, kImageWord, Qt::CaseInsensitive);
    } else if (p == u'*') {
        QStringList regs = m_pSource->fnRegisterNames(true);
        regs.removeAll(QStringLiteral("SP"));
        fnAddMatching(regs, r, front, kImageWord, Qt::CaseInsensitive);
    }
    fnAddCollected();
    m_list.fnSelectByPrefix(o.toUpper());
}

// --- accepting an entry ----------------------------------------------------------------------

void CPouViewILModel::fnOnCharBefore(int ch) {
    if (ch != kEnter)
        return;
    // Without a selected entry the choice is empty.
    const QString choice = m_list.fnGetSelected() >= 0 ? m_list.m_strChoice : QString();
    // During the template, Enter stores the chosen word, if any, and moves to the next step, so
    // the typed word stands when nothing is chosen.
    if (m_nTemplate != TPL_IDLE) {
        if (!choice.isEmpty())
            fnStoreTemplateWord(choice);
        fnAdvanceTemplate();
        return;
    }
    if (!m_bListVisible || choice.isEmpty())
        return;
    stMsmWords words;
    // Choosing CALL_API on the mnemonic starts the template. The first step empties the caret
    // line, and the advance shows the library list.
    if (fnSplitViewLine(fnTextBeforeCaret(), words) == 1 && choice == QLatin1String("CALL_API")) {
        m_nTemplate = TPL_CALL_API;
        fnRunTemplateStep();
        fnAdvanceTemplate();
        return;
    }
    fnInsertEntry(choice, false);
}

void CPouViewILModel::fnAcceptListEntry() {
    // The whole caret line is split here, so the word count covers text after the caret too.
    const QString entry = m_list.fnGetSelected() >= 0 ? fnCutComment(m_list.m_strChoice) : QString();
    if (entry.isEmpty())
        return;
    fnHideList();
    fnInsertEntry(entry, true);
}

void CPouViewILModel::fnInsertEntry(const QString& entryIn, bool bWholeLine) {
    const QString line = m_editor.fnGetCaretLineText();
    const int caret = fnCaretIndex();
    const QString before = line.left(caret);
    const bool nothingAfter = caret >= line.size();
    stMsmWords words;
    const int count = fnSplitViewLine(bWholeLine ? line : before, words);
    // On the mnemonic, the last word is replaced. At the end of the line five blanks follow the
    // instruction, unless it came from an operand group, and the operand group of the inserted
    // instruction then opens.
    if (count == 1) {
        QString text = entryIn;
        if (nothingAfter && !m_bOperandGroup)
            text += QStringLiteral("     ");
        fnReplaceRange(fnLastWordStart(before), caret, text);
        m_editor.fnSetCompletionActive(true);
        if (nothingAfter)
            fnFillOperandGroup(fnTextBeforeCaret());
        return;
    }
    const QString entry = fnCutComment(entryIn);
    if (count == 2) {
        // In an operand, a word starts after the last blank, TAB or comma, so in "MOV A,B" only
        // "B" is replaced.
        const int wordStart = static_cast<int>(
            std::max({before.lastIndexOf(u' '), before.lastIndexOf(u'\t'), before.lastIndexOf(u',')}) + 1);
        const qsizetype bracket = before.lastIndexOf(u'[');
        if (bracket >= wordStart) {
            // An index register goes between the brackets; a closing bracket after the caret is
            // written over, any other character stays.
            const bool closing = caret < line.size() && line[caret] == u']';
            // For " MOV A[I]" with the caret after "I", the "[" is at 6 and the word starts at 5.
            // Characters 7 and 8 are replaced by the entry and "]".
            fnReplaceRange(static_cast<int>(bracket) + 1, caret + (closing ? 1 : 0), entry + u']');
            return;
        }
        fnReplaceRange(wordStart, caret, entry);
        return;
    }
    // A label, a comment or no word: the last word before the caret is replaced.
    fnReplaceRange(fnLastWordStart(before), caret, entry);
}

// --- the CALL_API template -----------------------------------------------------------------

void CPouViewILModel::fnStoreTemplateWord(const QString& word) {
    // "LIB:Fo" stores "Fo". Outside the library and API steps nothing is stored.
    const qsizetype colon = word.indexOf(u':');
    const QString part = colon >= 0 ? word.mid(colon + 1) : word;
    if (m_nTemplate == TPL_LIBRARY)
        m_strLibWord = part;
    else if (m_nTemplate == TPL_API)
        m_strApiWord = part;
}

void CPouViewILModel::fnAdvanceTemplate() {
    if (m_nTemplate == TPL_IDLE)
        return;
    // Any other running state steps to the next state value; after TPL_WRITTEN the template ends.
    m_nTemplate = m_nTemplate == TPL_WRITTEN ? TPL_IDLE : m_nTemplate + 1;
    fnRunTemplateStep();
}

QString CPouViewILModel::fnTemplatePrefix() const {
    // The indentation comes from the lines above the caret line.
    return fnGetIndentPrefix(m_editor.fnGetLines(), m_editor.fnGetCaretLine(), QStringLiteral("CALL_API"));
}

void CPouViewILModel::fnRunTemplateStep() {
    // Every running state starts from an empty list.
    if (m_nTemplate != TPL_IDLE)
        m_list.fnDeleteAllItems();
    switch (m_nTemplate) {
    case TPL_IDLE:
        m_strLibWord.clear();
        m_strApiWord.clear();
        return;
    case TPL_CALL_API:
        m_strLibWord.clear();
        m_strApiWord.clear();
        fnReplaceCaretLine(QString());
        fnHideList();
        m_editor.fnSetCompletionActive(true);
        return;
    case TPL_LIBRARY:
        // The line shows what is typed so far, such as "     CALL_API Li".
        fnReplaceCaretLine(fnTemplatePrefix() + u' ' + m_strLibWord);
        fnAddMatching(m_pSource ? m_pSource->fnLibraryNames() : QStringList(), m_strLibWord, QString(),
                      kImageWord, Qt::CaseInsensitive);
        fnAddCollected();
        m_list.fnSelectFirst();
        fnShowOrHideList();
        // Enter belongs to the template until the call is written.
        m_editor.fnSetCompletionActive(true);
        return;
    case TPL_API:
        fnReplaceCaretLine(fnTemplatePrefix() + u' ' + m_strLibWord + u':' + m_strApiWord);
        fnAddMatching(m_pSource ? m_pSource->fnApiNames(m_strLibWord) : QStringList(), m_strApiWord,
                      QString(), kImageWord, Qt::CaseInsensitive);
        fnAddCollected();
        m_list.fnSelectFirst();
        fnShowOrHideList();
        m_editor.fnSetCompletionActive(true);
        return;
    case TPL_WRITTEN: {
        // The list goes; the Enter that chose the API still does not split the line.
        fnHideList();
        m_editor.fnSetCompletionActive(true);
        // The words are copied before they are cleared. The template is idle before fnInsertApi
        // runs, and an unknown API leaves the line ending in "(".
        const QString lib = m_strLibWord;
        const QString api = m_strApiWord;
        fnReplaceCaretLine(fnTemplatePrefix() + u' ' + lib + u':' + api + u'(');
        m_strLibWord.clear();
        m_strApiWord.clear();
        m_nTemplate = TPL_IDLE;
        ITextCompletionSource::stApiInfo info;
        if (m_pSource && m_pSource->fnFindApi(lib, api, info)) {
            stApiCallRequest request;
            request.strLib = lib;
            request.pApi = info.pItem;
            fnInsertApi(request);
        }
        return;
    }
    default:
        // An unknown state ends the template.
        m_nTemplate = TPL_IDLE;
        return;
    }
}

// --- call lines ---------------------------------------------------------------------------------

void CPouViewILModel::fnInsertApiCallText(const QString& library, const QString& api, const stCallArgs& args,
                                          int trigger) {
    const QString prefix = fnTemplatePrefix() + u' ';
    // Gives a line such as "     CALL_API Lib:Api(a,b)@T2" in place of the caret line.
    fnReplaceCaretLine(fnBuildCallText(prefix, library, api, args, trigger));
}

void CPouViewILModel::fnInsertObjFunCallText(const QString& object, const QString& function,
                                             const stCallArgs& args) {
    const QString prefix =
        fnGetIndentPrefix(m_editor.fnGetLines(), m_editor.fnGetCaretLine(), QStringLiteral("CALL_OBJ_FUN")) +
        u' ';
    fnReplaceCaretLine(fnBuildCallText(prefix, object, function, args, -1));
}

bool CPouViewILModel::fnInsertObjFun(const stObjFunCallRequest& request) {
    ITextCallDialogs* pDialogs = stFnGetCallDialogs();
    // False when no call dialogs exist; after a completed dialog the POU's variable views are
    // refreshed.
    const bool ok = pDialogs && pDialogs->fnRunObjFunDialog(*this, request);
    if (ok && m_pPou)
        m_pPou->fnRefreshVarViews();
    return ok;
}

bool CPouViewILModel::fnEditCallOnLine(int line) {
    stParsedCall call;
    // The arguments are divided by the counts of the API or function found, then handed to its
    // dialog.
    if (!m_pSource || !fnParseCallLine(m_editor.fnGetLineText(line), call))
        return false;
    if (call.bObjFun) {
        ITextCompletionSource::stObjFunInfo info;
        if (!m_pSource->fnFindObjFun(call.strLib, call.strName, info))
            return false;
        stObjFunCallRequest request{info.strClass, call.strName, call.strLib,
                                    fnDivideCallArgs(call.args, info.nInputs, info.nOutputs)};
        return fnInsertObjFun(request);
    }
    ITextCompletionSource::stApiInfo info;
    if (!m_pSource->fnFindApi(call.strLib, call.strName, info))
        return false;
    // A triggered API is called with its task, an ordinary one without.
    if ((info.nTriggerMode == 0 && call.bHasTrigger) || (info.nTriggerMode == 1 && !call.bHasTrigger))
        return false;
    stApiCallRequest request;
    request.strLib = call.strLib;
    request.pApi = info.pItem;
    request.args = fnDivideCallArgs(call.args, info.nInputs, info.nOutputs);
    request.nTrigger = call.bHasTrigger ? call.nTrigger : -1;
    return fnInsertApi(request);
}

void CPouViewILModel::fnOnCtrlEnter() {
    // With a selection the selected text is searched as a variable; otherwise the call on the
    // caret line is edited.
    if (m_editor.fnSelectionExists())
        m_pHost->fnFindVariable(m_editor.fnGetSelText());
    else
        fnEditCallOnLine(m_editor.fnGetCaretLine());
}

// --- operands, monitor, marks ------------------------------------------------------------------

QString CPouViewILModel::fnGetOperandAtCaret() const {
    return fnGetOperandOfLine(m_editor.fnGetCaretLineText());
}

void CPouViewILModel::fnGotoDefinition() {
    const QString name = fnGetOperandAtCaret();
    if (name.isEmpty() || !m_pPou)
        return;
    ITextCompletionSource::stVarInfo info;
    // Only a local variable opens its definition in the POU. A global, or an unknown name, goes to
    // the host's global view.
    if (m_pSource && m_pSource->fnFindVariable(name, info) && info.bLocal)
        m_pPou->fnGotoVarDefinition(name);
    else
        m_pHost->fnShowGlobalVar(name);
}

bool CPouViewILModel::fnAddOperandToMonitor() {
    const QString name = fnGetOperandAtCaret();
    ITextCompletionSource::stVarInfo info;
    if (name.isEmpty() || !m_pPou || !m_pSource || !m_pSource->fnFindVariable(name, info))
        return false;
    QString text = name;
    // A local name is qualified by the POU name, for example "[P] x". A ladder macro uses its
    // owner's name, and a debug POU's names stay as they are.
    if (info.bLocal && m_pPou->fnGetKind() != CPOU_BASE::KIND_DEBUG) {
        const CPOU_BASE* pNamed = m_pPou->fnGetKind() == CPOU_BASE::KIND_LAD_MACRO && m_pPou->fnGetOwnerPou()
                                      ? m_pPou->fnGetOwnerPou()
                                      : m_pPou;
        text = QStringLiteral("[%1] %2").arg(pNamed->fnGetName(), name);
    }
    m_pHost->fnAddToMonitor(text, info.strAddress, info.strType);
    return true;
}

void CPouViewILModel::fnDropLineMarks() {
    // The current debug mark is removed first and the current debug POU is reset to none.
    if (CPOU_BASE* pDebug = CPOU_BASE::stFnGetCurrentDebugPou())
        pDebug->fnRemoveLineMark(CPOU_BASE::stFnGetCurrentDebugLine());
    CPOU_BASE::fnSetCurrentDebugPou(nullptr, -1);
    if (m_pPou) {
        // The marks are copied into a local vector, and each one is removed from the POU by its
        // line.
        const std::vector<_MarkLineInfo> marks = m_pPou->fnGetLineMarks();
        for (const _MarkLineInfo& mark : marks)
            m_pPou->fnRemoveLineMark(mark.nLine);
        CPOU_BASE::fnSetCurrentDebugPou(nullptr, -1);
        m_pPou->fnShowLineMarks();
    }
    // The editor shows what the POU now holds.
    m_editor.fnDeleteAllMarks();
    // The editor's marks are rebuilt from whatever marks the POU still holds.
    if (m_pPou)
        for (const _MarkLineInfo& mark : m_pPou->fnGetLineMarks())
            m_editor.fnAddBookMark(mark.nLine, mark.strText, false);
}
