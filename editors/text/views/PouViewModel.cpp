/*
 * Implements the shared base of the language views. It keeps one process-wide slot for the call
 * dialogs, dispatches the editor's notifications, shows and hides the completion list, and
 * converts between caret columns and character indexes. It also replaces text ranges, collects
 * matching names, and provides the compile and API-dialog entry points. The constructor makes the
 * view the editor's parent and the destructor clears that link, so the editor's notifications
 * reach fnOnEditNotify only while the view exists. m_bListVisible is the flag that the caret,
 * scroll and key handlers consult; fnShowList and fnHideList keep it in step with the editor's
 * completion mode and the host's popup.
 */
#include "editors/text/views/PouViewModel.h"

#include "editors/text/ColorEditModel.h"
#include "editors/text/DisplayWidth.h"
#include "assembler/ZqMPServices.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"

namespace {
// A function-local static gives one slot per process, null until the setter runs; it is returned
// by reference so that stFnSetCallDialogs can write into it.
ITextCallDialogs*& fnCallDialogs() {
    static ITextCallDialogs* p = nullptr;
    return p;
}
} // namespace

void CPouViewModel::stFnSetCallDialogs(ITextCallDialogs* pDialogs) {
    fnCallDialogs() = pDialogs;
}

ITextCallDialogs* CPouViewModel::stFnGetCallDialogs() {
    return fnCallDialogs();
}

// When no host is given, m_pHost points at m_noHost, whose methods do nothing, so none of the
// m_pHost calls below need a null check.
CPouViewModel::CPouViewModel(CColorEditModel& editor, CIntelliListModel& list, CPOU_BASE* pPou,
                             ITextCompletionSource* pSource, ITextViewHost* pHost)
    : m_editor(editor), m_list(list), m_pPou(pPou), m_pSource(pSource), m_pHost(pHost ? pHost : &m_noHost) {
    m_editor.fnSetParent(this);
}

CPouViewModel::~CPouViewModel() {
    m_editor.fnSetParent(nullptr);
}

// Every case returns 1; derived views handle their own codes first and pass the rest to this
// switch.
int CPouViewModel::fnOnEditNotify(CColorEditModel*, int code, int a, int) {
    switch (code) {
    case CEN_CARET_MOVED:
        // The caret left the line the list was opened on.
        if (m_bListVisible && m_editor.fnGetCaretLine() != m_list.m_nStartLine)
            fnHideList();
        return 1;
    case CEN_SCROLLED:
        if (m_bListVisible)
            m_pHost->fnPlaceList();
        return 1;
    case CEN_KEYDOWN:
        return fnOnEditorKey(a);
    case CEN_CMD_32860:
        fnCompilePou();
        return 1;
    case CEN_CONTINUE_TASK:
        m_pHost->fnContinueTask();
        return 1;
    case CEN_MARK_ADDED:
        // Marks are forwarded only while a POU is attached, and they are added with an empty text.
        if (m_pPou)
            m_pPou->fnSetLineMark(a, QString());
        return 1;
    case CEN_MARK_REMOVED:
        if (m_pPou)
            m_pPou->fnRemoveLineMark(a);
        return 1;
    default:
        return 1;
    }
}

// With the list closed, every key is passed on (1). Esc also returns 1 after hiding the list, so
// the editor still receives it.
int CPouViewModel::fnOnEditorKey(int key) {
    if (!m_bListVisible)
        return 1;
    switch (key) {
    case Qt::Key_Escape:
        fnHideList();
        return 1;
    case Qt::Key_PageUp:
        m_list.fnPageUp();
        return 0;
    case Qt::Key_PageDown:
        m_list.fnPageDown();
        return 0;
    case Qt::Key_Up:
        m_list.fnSelectPrev();
        return 0;
    case Qt::Key_Down:
        m_list.fnSelectNext();
        return 0;
    default:
        return 1;
    }
}

void CPouViewModel::fnHideList() {
    m_bListVisible = false;
    // The operand-group flag is cleared together with the list, so that a list opened later is not
    // taken for the mnemonic's group.
    m_bOperandGroup = false;
    m_editor.fnSetCompletionActive(false);
    m_pHost->fnHideList();
}

void CPouViewModel::fnShowList() {
    m_bListVisible = true;
    m_editor.fnSetCompletionActive(true);
    // The popup is placed before it is shown, so it appears at the caret's current position.
    m_pHost->fnPlaceList();
    m_pHost->fnShowList();
}

void CPouViewModel::fnShowOrHideList() {
    if (m_list.fnGetItemCount() > 0)
        fnShowList();
    else
        fnHideList();
}

void CPouViewModel::fnRecordStart() {
    // The recorded start line is what the caret-moved case compares against when it decides to
    // hide the list.
    m_list.m_nStartLine = m_editor.fnGetCaretLine();
    m_list.m_nStartCol = m_editor.fnGetCaretCol();
    m_pHost->fnPlaceList();
}

int CPouViewModel::fnCaretIndex() const {
    const QString line = m_editor.fnGetCaretLineText();
    // The caret column is a display width; it is converted to a character count and clamped to
    // 0..line length, so a caret in virtual space past the end gives the line's length.
    return std::clamp(fnGetCharCountForWidth(line, m_editor.fnGetCaretCol()), 0,
                      static_cast<int>(line.size()));
}

QString CPouViewModel::fnTextBeforeCaret() const {
    return m_editor.fnGetCaretLineText().left(fnCaretIndex());
}

bool CPouViewModel::fnCaretInsideLine() const {
    const int x = m_editor.fnGetCaretCol();
    // Column 0, and any column past the line's display width, count as outside the line.
    return x > 0 && x <= m_editor.fnGetLineWidth(m_editor.fnGetCaretLine());
}

bool CPouViewModel::fnReplaceRange(int from, int to, const QString& text) {
    const int line = m_editor.fnGetCaretLine();
    const QString s = m_editor.fnGetLineText(line);
    // The clamps keep both ends inside the line and keep to at or after from; for example, from 7
    // and to 3 on a 10-character line become 7..7, an empty selection, so the text is inserted at
    // 7.
    from = std::clamp(from, 0, static_cast<int>(s.size()));
    to = std::clamp(to, from, static_cast<int>(s.size()));
    // The selection is set in display widths, because the editor addresses columns by width rather
    // than by character index.
    m_editor.fnSetSel(fnGetWidthOfChars(s, from), line, fnGetWidthOfChars(s, to), line);
    return m_editor.fnInsertBlock(text);
}

bool CPouViewModel::fnReplaceCaretLine(const QString& text) {
    return fnReplaceRange(0, static_cast<int>(m_editor.fnGetCaretLineText().size()), text);
}

void CPouViewModel::fnAddMatching(const QStringList& names, const QString& prefix, const QString& front,
                                  int image, Qt::CaseSensitivity cs) {
    // Matches are only buffered here; the list is not touched until fnAddCollected. An empty
    // prefix matches every name.
    m_collected.reserve(m_collected.size() + static_cast<size_t>(names.size()));
    for (const QString& n : names)
        if (prefix.isEmpty() || n.startsWith(prefix, cs))
            m_collected.push_back({front + n, image});
}

void CPouViewModel::fnAddCollected() {
    // A moved-from vector is left valid but unspecified, so it is cleared to start the next
    // collection from empty.
    m_list.fnAddItems(std::move(m_collected));
    m_collected.clear();
}

namespace {
// True when any automatically addressed variable still has a blank address; a null table gives
// false.
bool fnLacksAutoAddress(const CVariableTableBase* pTable) {
    if (!pTable)
        return false;
    for (const CVariableTableBase::Var_UserDB* v : pTable->fnGetList())
        if (v->bAutoAddr && v->strAddress.trimmed().isEmpty())
            return true;
    return false;
}
} // namespace

bool CPouViewModel::fnCompilePou() {
    if (!m_pPou)
        return false;
    m_pHost->fnShowBuildTab();
    if (IZqMPOutput* out = fnGetZqMPOutput())
        out->fnClear();
    // A project just opened has not yet given its automatic variables their addresses (a build
    // does): the device gives them now, so that the POU compiles as the build will compile it.
    if (auto* pDevice = dynamic_cast<CDeviceBase*>(m_pPou->fnGetDevice())) {
        CVariableTableBase* pGlobals = pDevice->fnGetGlobalVarTable();
        CVariableTableBase* pLocals = m_pPou->fnGetVarTable();
        // Addresses are allocated only when some variable lacks one. If the allocation fails, the
        // method returns false without compiling. A device that is not a CDeviceBase skips this
        // step.
        if ((fnLacksAutoAddress(pGlobals) || fnLacksAutoAddress(pLocals)) &&
            !pDevice->fnAllocateAddresses(pGlobals, pLocals))
            return false;
    }
    return m_pPou->fnCompile();
}

bool CPouViewModel::fnInsertApi(const stApiCallRequest& request) {
    if (m_pPou && m_pPou->fnGetKind() == CPOU_BASE::KIND_API && !m_pPou->fnIsApiItemEditable())
        return false;
    ITextCallDialogs* pDialogs = stFnGetCallDialogs();
    // With no dialogs installed, the result is false; the variable views are refreshed only after
    // OK.
    const bool ok = pDialogs && pDialogs->fnRunApiDialog(*this, request);
    if (ok && m_pPou)
        m_pPou->fnRefreshVarViews();
    // The focus returns to the view whether the dialog confirmed, was cancelled or could not run.
    // Only the locked-library refusal above returns before this point.
    m_pHost->fnTakeFocus();
    return ok;
}
