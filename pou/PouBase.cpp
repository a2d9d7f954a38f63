/*
 * Implements the POU object: its construction variants, teardown, naming and descriptions, editor
 * views, variable scope, code-line mapping, debugger line marks, ladder macros and the trigger and
 * jump tables. State shared across POUs sits in the core context: the UI language, the editor host
 * and the single current debug mark (POU and line). Views are kept in the process-wide POU view
 * registry rather than in the POU. Macros are POUs owned by their ladder POU's macro list and
 * share its variable table, so only non-macro POUs delete theirs. Trigger and jump entries live in
 * maps indexed from 0 to below TABLE_SIZE, and an absent index reads as a free entry.
 */
#include "pou/PouBase.h"
#include "pou/MsmCallText.h"

#include "ladder/Ladder.h"
#include "foundation/CoreContext.h"
#include "foundation/OpenProject.h"
#include "foundation/StringListMap.h"
#include "pou/ApiMgr.h"
#include "pou/PouList.h"
#include "foundation/PasswordHash.h"
#include "pou/PouViews.h"
#include "model/DataType.h"
#include "model/VariableTable.h"

#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"

#include <stdexcept>

namespace {

// Only the first mark on that line is removed.
bool fnEraseMark(std::vector<_MarkLineInfo>& marks, int line) {
    for (auto it = marks.begin(); it != marks.end(); ++it)
        if (it->nLine == line) {
            marks.erase(it);
            return true;
        }
    return false;
}

// A textual POU's symbols are not named by any cell, so only a ladder collects.
void fnCollectSymbolsOf(void* pOwner, tagStringMapEntry* pEntries, int nCapacity) {
    // pOwner is the POU that _fnInitCommon passed to the symbol map.
    auto* pPou = static_cast<CPOU_BASE*>(pOwner);
    if (pPou && pPou->fnGetLadder())
        pPou->fnGetLadder()->fnCollectSymbolEntries(pEntries, nCapacity);
}
} // namespace

// --- construction ---------------------------------------------------------------------------

CPOU_BASE::CPOU_BASE(ICmdImpl* pProvider, int kind, const QString& name, IPouDevice* pDevice, int lang,
                     int subLang, bool bWithErrCatch, CPOU_BASE* pOwner) {
    fnSetCmdProvider(pProvider);
    // _fnInitCommon must run before the error-catch step below, which appends to the list it
    // creates.
    _fnInitCommon();
    m_pVarTable = new CVariableTableBase();
    m_nKind = kind;
    m_nSubLang = subLang;
    m_pDevice = pDevice;
    m_nLang = lang;
    m_pOwnerPou = pOwner;
    // Name checking needs the device and kind set above. A name already in use makes fnSetName
    // store nothing, and the constructor does not check the result.
    fnSetName(name);
    if (m_nLang == LANG_LD) {
        // The ladder is created after the device is set, because its size comes from the device.
        _fnCreateLadder();
        fnClearTriggersAndJumps();
    }
    if (bWithErrCatch) {
        // The error-catch POU is an MSM POU owned through this POU's list. It is built with
        // bWithErrCatch false, so it gets no error-catch POU of its own.
        auto* pCatch = new CPOU_BASE(pDevice ? pDevice->fnGetPouCmdProvider() : nullptr, KIND_ERR_CATCH,
                                     stFnErrCatchPouName(name), pDevice, LANG_MSM, LANG_MSM, false, this);
        m_pErrCatchList->fnAddTail(pCatch);
    }
    fnStampTime();
}

// This constructor creates no variable table, name or ladder; the loader fills the POU in
// afterwards.
CPOU_BASE::CPOU_BASE(ForLoadTag, ICmdImpl* pProvider, IPouDevice* pDevice) {
    fnSetCmdProvider(pProvider);
    _fnInitCommon();
    m_pDevice = pDevice;
    fnClearTriggersAndJumps();
    fnStampTime();
}

CPOU_BASE::CPOU_BASE(ProgramTag, ICmdImpl* pProvider, const QString& name, IPouDevice* pDevice,
                     CVariableTableBase* pTable, const QStringList& lines) {
    fnSetCmdProvider(pProvider);
    _fnInitCommon();
    m_pDevice = pDevice;
    m_pVarTable = pTable;
    // The name is stored directly and is not checked for use.
    m_strName = name;
    m_msmLines = lines;
    fnStampTime();
}

CPOU_BASE* CPOU_BASE::CPOU_BASE_ForLoad(ICmdImpl* pProvider, IPouDevice* pDevice) {
    return new CPOU_BASE(ForLoadTag{}, pProvider, pDevice);
}

CPOU_BASE* CPOU_BASE::CPOU_BASE_Macro(ICmdImpl* pProvider, const QString& name, IPouDevice* pDevice,
                                      CPOU_BASE* pOwner) {
    auto* p = new CPOU_BASE(ForLoadTag{}, pProvider, pDevice);
    p->m_nKind = KIND_LAD_MACRO;
    p->m_nLang = LANG_MSM;
    p->m_nSubLang = LANG_MSM;
    p->m_pOwnerPou = pOwner;
    // The macro uses its owner's table, and the destructor does not delete it because the kind is
    // KIND_LAD_MACRO. The name is stored without any check.
    p->m_pVarTable = pOwner ? pOwner->m_pVarTable : nullptr;
    p->m_strName = name;
    return p;
}

void CPOU_BASE::_fnInitCommon() {
    m_pErrCatchList = std::make_unique<CPouList>(true);
    m_pLadMacroList = std::make_unique<CPouList>(true);
    m_pSymbolMap = std::make_unique<CStringListMap>();
    // The map calls fnCollectSymbolsOf with this POU as owner, so only a POU with a ladder
    // contributes entries.
    m_pSymbolMap->fnInit(m_nSymbolCapacity, 0, this, &fnCollectSymbolsOf);
}

void CPOU_BASE::_fnCreateLadder() {
    // Without a device the ladder gets a default-constructed size.
    const stLadderSize size = m_pDevice ? m_pDevice->fnGetLadderSize() : stLadderSize();
    m_pLadder = std::make_unique<CLadder>(this, &size);
}

CPOU_BASE::~CPOU_BASE() {
    // Tables that refer to this POU by handle see it gone before anything of it is.
    fnExpireHandles();
    // When this POU holds the current debug mark, the mark is erased and the core context cleared,
    // so no pointer to the destroyed POU remains there.
    if (fnGetCoreContext().pDebugPou == this) {
        fnEraseMark(m_marks, fnGetCoreContext().nDebugLine);
        fnGetCoreContext().pDebugPou = nullptr;
        fnGetCoreContext().nDebugLine = -1;
    }
    // A macro's table belongs to its owner.
    if (m_nKind != KIND_LAD_MACRO)
        delete m_pVarTable;
    m_pVarTable = nullptr;
    m_pLadder.reset();
    // Views are taken out of the registry before they close, so none refers back to this POU
    // afterwards.
    for (IPouFrame* pFrame : fnGetPouViews().fnTakeViewsOf(this))
        pFrame->fnDetachAndClose();
    m_marks.clear();
    m_pErrCatchList.reset();
    m_pLadMacroList.reset();
}

void CPOU_BASE::fnStampTime() {
    m_strTimeStamp = fnLocalTimeStampText();
}

void CPOU_BASE::fnSetModified() {
    m_bModified = true;
    fnMarkOpenProjectChanged();
    // Only a ladder POU refreshes symbols and repaints; every POU sends the content hint.
    if (m_pLadder) {
        m_pLadder->fnRefreshSymbols();
        fnRepaintView();
    }
    fnNotifyChanged(HINT_CONTENT);
}

void CPOU_BASE::fnRepaintView() {
    fnNotifyChanged(HINT_REPAINT);
}

// --- texts and names ---------------------------------------------------------------------------

QString CPOU_BASE::fnGetLangName() const {
    if (m_nLang == LANG_LD)
        return QStringLiteral("LD");
    if (m_nLang == LANG_MSM)
        return m_nSubLang == LANG_ST ? QStringLiteral("ST") : QStringLiteral("MSM");
    return QString();
}

QString CPOU_BASE::fnGetLangKindName() const {
    if (m_nLang == LANG_LD)
        return QStringLiteral("LADDER");
    if (m_nLang == LANG_MSM)
        return QStringLiteral("MSM");
    return QString();
}

void CPOU_BASE::stFnSetUiLanguage(int lang) {
    fnGetCoreContext().nUiLanguage = lang;
}

int CPOU_BASE::stFnGetUiLanguage() {
    return fnGetCoreContext().nUiLanguage;
}

namespace {
// The description slot of a user-interface language: 0 English, 2 Simplified Chinese, any
// other the Traditional Chinese text.
int fnDescSlot(int lang) {
    // 0 maps to slot 2, 2 maps to slot 1, and any other value maps to slot 0.
    return lang == 0 ? 2 : (lang == 2 ? 1 : 0);
}
} // namespace

QString CPOU_BASE::fnGetDescription() const {
    return m_strDesc[fnDescSlot(fnGetCoreContext().nUiLanguage)];
}

void CPOU_BASE::fnSetDescription(const QString& text) {
    m_strDesc[fnDescSlot(fnGetCoreContext().nUiLanguage)] = text;
    // Every slot still empty takes the same text, so a language without its own text shows this
    // one.
    for (QString& s : m_strDesc)
        if (s.isEmpty())
            s = text;
}

void CPOU_BASE::fnSetPassword(const QString& text) {
    m_strPassword = fnPasswordField(text);
}

bool CPOU_BASE::fnCheckPassword(const QString& plain) const {
    // An empty stored password means none is set, and any text passes.
    return m_strPassword.isEmpty() || fnCheckStoredPassword(m_strPassword, plain);
}

bool CPOU_BASE::fnSetName(const QString& name) {
    if (m_pDevice && m_pDevice->fnHasTaskMgr()) {
        // A macro's name is checked among its owner's macros; any other POU's name is checked
        // through the device. Without a task manager no name is checked.
        const bool bUsed = (m_nKind == KIND_LAD_MACRO && m_pOwnerPou)
                               ? m_pOwnerPou->fnIsPouNameUsed(m_nKind, name, this)
                               : fnIsPouNameUsed(m_nKind, name, this);
        if (bUsed)
            return false;
    }
    _fnStoreName(name);
    // After a rename every open view is retitled.
    for (IPouFrame* pFrame : fnGetViews())
        pFrame->fnSetTitle(fnGetFrameTitle());
    return true;
}

bool CPOU_BASE::fnIsPouNameUsed(int kind, const QString& name, const CPOU_BASE* pSkip) const {
    if (kind == KIND_LAD_MACRO) {
        // Macro names are compared exactly here, while fnFindLadMacro ignores case.
        for (CPOU_BASE* p : *m_pLadMacroList)
            if (p != pSkip && p->fnGetName() == name)
                return true;
        return false;
    }
    // Without a device no non-macro name counts as used.
    return m_pDevice && m_pDevice->fnIsPouNameUsed(name, pSkip);
}

bool CPOU_BASE::fnIsEditable() const {
    // Ladder POUs are never text-editable; API items follow their library, and the others require
    // no password.
    if (m_nLang == LANG_LD)
        return false;
    if (m_nKind == KIND_API)
        return fnIsApiItemEditable();
    return m_strPassword.isEmpty();
}

// --- editor ----------------------------------------------------------------------------------------

QString CPOU_BASE::fnGetFrameTitle() const {
    const QString title = m_strName + QLatin1Char('[') + fnGetLangName() + QLatin1Char(']');
    // For example, an API item "Foo" in ST gets the title "API:Foo[ST]".
    return m_nKind == KIND_API ? QStringLiteral("API:") + title : title;
}

void CPOU_BASE::stFnSetEditorHost(IPouEditorHost* pHost) {
    fnGetCoreContext().pEditorHost = pHost;
}

std::vector<IPouFrame*> CPOU_BASE::fnGetViews() const {
    return fnGetPouViews().fnViewsOf(this);
}

IPouFrame* CPOU_BASE::fnGetFrame() const {
    return fnGetPouViews().fnFirstViewOf(this);
}

void CPOU_BASE::fnAttachView(IPouFrame* pFrame) {
    fnGetPouViews().fnAttach(this, pFrame);
}

void CPOU_BASE::fnDetachView(IPouFrame* pFrame) {
    fnGetPouViews().fnDetach(this, pFrame);
}

void CPOU_BASE::fnOpen(bool bAskPassword) {
    // An existing view is activated instead of opening a second one.
    if (IPouFrame* pFrame = fnGetFrame()) {
        pFrame->fnActivate();
        return;
    }
    IPouEditorHost* pHost = fnGetCoreContext().pEditorHost;
    // Without an editor host, the password question counts as refused.
    if (bAskPassword && fnHasPassword() && (!pHost || !pHost->fnAskPouPassword(this)))
        return;
    fnOpenFrame();
}

void CPOU_BASE::fnOpenFrame() {
    IPouEditorHost* pHost = fnGetCoreContext().pEditorHost;
    if (!pHost)
        return;
    const int langValue = m_nLang == LANG_LD ? LANG_LD : (m_nSubLang == LANG_ST ? LANG_ST : LANG_MSM);
    IPouFrame* pFrame = pHost->fnCreatePouFrame(this, langValue);
    if (!pFrame)
        return;
    fnAttachView(pFrame);
    pFrame->fnSetTitle(fnGetFrameTitle());
    if (m_nLang != LANG_LD) {
        // Only the new view is filled: the others may hold edits not taken back yet.
        pFrame->fnSetText(_fnEditorText(false));
        // Only MSM text has an editor state to restore.
        if (m_nSubLang != LANG_ST)
            pFrame->fnSetMsmEditorState(m_nEditorState);
        pFrame->fnShowMarks(m_marks);
    }
    pFrame->fnActivate();
}

void CPOU_BASE::fnLoadEditor(bool bWithAddresses) {
    if (m_nSubLang == LANG_ST)
        fnLoadStEditor();
    else
        fnLoadMsmEditor(bWithAddresses);
}

void CPOU_BASE::fnLoadStEditor() {
    if (m_nLang == LANG_LD)
        return;
    for (IPouFrame* pFrame : fnGetViews())
        pFrame->fnSetText(m_stLines.fnGet().join(QLatin1Char('\n')));
}

void CPOU_BASE::fnLoadMsmEditor(bool bWithAddresses) {
    if (m_nLang == LANG_LD)
        return;
    const std::vector<IPouFrame*> views = fnGetViews();
    if (views.empty())
        return;
    // The text is built once and given to every view.
    const QString text = _fnMsmEditorText(bWithAddresses);
    for (IPouFrame* pFrame : views)
        pFrame->fnSetText(text);
}

QString CPOU_BASE::_fnEditorText(bool bWithAddresses) const {
    return m_nSubLang == LANG_ST ? m_stLines.fnGet().join(QLatin1Char('\n'))
                                 : _fnMsmEditorText(bWithAddresses);
}

QString CPOU_BASE::_fnMsmEditorText(bool bWithAddresses) const {
    if (!bWithAddresses)
        return m_msmLines.fnGet().join(QLatin1Char('\n'));
    QStringList lines;
    lines.reserve(m_msmLines.fnGet().size());
    for (int i = 0; i < m_msmLines.fnGet().size(); ++i) {
        const int address = m_pDevice ? m_pDevice->fnGetLineCodeAddress(this, i) : -1;
        // Address 26 gives the prefix "[0x001A]". A negative address, or no device, gives
        // "[------]".
        lines.append(address < 0 ? QStringLiteral("[------]") + m_msmLines.fnGet()[i]
                                 : QString::asprintf("[0x%04hX]", static_cast<unsigned short>(address)) +
                                       m_msmLines.fnGet()[i]);
    }
    return lines.join(QLatin1Char('\n'));
}

void CPOU_BASE::fnPullTextFromEditor() {
    IPouFrame* pFrame = fnGetFrame();
    if (!pFrame || m_nLang == LANG_LD)
        return;
    // Only the first view's text is taken back.
    if (m_nSubLang == LANG_ST)
        m_stLines = pFrame->fnGetLines();
    else
        m_msmLines = pFrame->fnGetLines();
}

void CPOU_BASE::fnRefreshVarViews() {
    for (IPouFrame* pFrame : fnGetViews())
        pFrame->fnRefreshVarView();
    // Macro views are refreshed too, since macros share this POU's table.
    for (CPOU_BASE* p : *m_pLadMacroList)
        for (IPouFrame* pFrame : p->fnGetViews())
            pFrame->fnRefreshVarView();
}

void CPOU_BASE::fnRefreshRelatedVarViews() {
    // A macro goes through its owner, so the owner and all its macros refresh.
    if (m_nKind == KIND_LAD_MACRO && m_pOwnerPou)
        m_pOwnerPou->fnRefreshVarViews();
    else
        fnRefreshVarViews();
}

void CPOU_BASE::fnUpdateVarMonitor() {
    for (IPouFrame* pFrame : fnGetViews())
        pFrame->fnUpdateVarMonitor();
}

void CPOU_BASE::fnGotoVarDefinition(const QString& name) {
    if (IPouFrame* pFrame = fnGetFrame())
        pFrame->fnGotoVarDefinition(name);
}

// --- variables ----------------------------------------------------------------------------------------

void CPOU_BASE::fnSetSharedVarTable(CVariableTableBase* pTable) {
    // Non-macro POUs keep their own table and ignore this call.
    if (m_nKind == KIND_LAD_MACRO)
        m_pVarTable = pTable;
}

const ISymbolScope* CPOU_BASE::fnGetSymbolScope() {
    // The table changes with a load and the device's scope may follow its model, so both are
    // taken at each look-up.
    m_scope.fnSetTable(m_pVarTable);
    m_scope.fnSetOuter(m_pDevice ? m_pDevice->fnGetSymbolScope() : nullptr);
    return &m_scope;
}

int CPOU_BASE::fnGetDeviceRowCount() {
    // The device's row count is preferred, then the ladder's rows, then 0.
    return m_pDevice ? m_pDevice->fnGetLadderRowCount() : (m_pLadder ? m_pLadder->fnGetRows() : 0);
}

bool CPOU_BASE::fnUseApi(const QString& library, const QString& api) {
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    // An unknown API is not recorded as used.
    if (!pMgr->fnFindApi(library, api))
        return false;
    pMgr->fnAddUsedApi(library, api);
    return true;
}

bool CPOU_BASE::fnIsApiItemEditable() const {
    CAPI_Lib* pLib = nullptr;
    CAPI_Folder* pFolder = nullptr;
    if (!CAPI_Mgr::stFnGetInstance()->fnFindItemOwner(this, pLib, pFolder))
        return false;
    // An item whose owning library is not found is not editable.
    return pLib->fnIsEditMode() || pLib->fnIsReadableInUserMode();
}

void CPOU_BASE::fnSetCodeLine(int line, int first, int second) {
    // A line of the ladder leads to its row; a line of a macro body to the macro at its line. A
    // macro that is gone leaves the line unmapped.
    CPOU_BASE* pSource = this;
    // kOwnRows maps the line to this POU's row; any other value indexes the macro list. The device
    // receives the raw values either way.
    if (first != CLadderMSM_Info::kOwnRows)
        pSource = m_pLadMacroList ? m_pLadMacroList->fnGetAt(first) : nullptr;
    if (pSource)
        fnGetCodeLineMap().fnSet(line, pSource, second);
    if (m_pDevice)
        m_pDevice->fnSetCodeLine(line, first, second);
}

bool fnResolveObjAttrOperand(CPOU_BASE* pPou, QString& operand) {
    const qsizetype dot = operand.indexOf(QLatin1Char('.'));
    // The operand must have the form "object.attr" with a non-empty object part.
    if (!pPou || dot <= 0)
        return false;
    const QString object = operand.left(dot);
    // The attribute name is upper-cased and matched against upper-cased class attribute names, so
    // the match ignores case.
    const QString attr = operand.mid(dot + 1).toUpper();
    CVariableTableBase::Var_UserDB* pVar = pPou->fnGetSymbolScope()->fnFindVar(object);
    IObjectClassInfo* pClasses = fnGetObjectClassInfo();
    stClassInfo info;
    if (!pVar || !pClasses || !pClasses->fnGetClassInfo(pVar->strType, info))
        return false;
    for (const stClassAttrInfo& a : info.attrs)
        if (a.strName.toUpper() == attr) {
            const QString address = fnOffsetAddress(pVar->strAddress, a.nOffset);
            // An empty address is a failure, and the operand stays as it was.
            if (address.isEmpty())
                return false;
            operand = address;
            return true;
        }
    return false;
}

// --- line marks ----------------------------------------------------------------------------------------

CPOU_BASE* CPOU_BASE::stFnGetCurrentDebugPou() {
    return fnGetCoreContext().pDebugPou;
}

int CPOU_BASE::stFnGetCurrentDebugLine() {
    return fnGetCoreContext().nDebugLine;
}

void CPOU_BASE::fnSetCurrentDebugPou(CPOU_BASE* pPou, int line) {
    fnGetCoreContext().pDebugPou = pPou;
    fnGetCoreContext().nDebugLine = line;
}

const _MarkLineInfo* CPOU_BASE::fnSetLineMark(int line, const QString& text) {
    // The order matters. First this line's own mark goes. The current mark is then removed through
    // fnRemoveLineMark, which clears the current debug POU and reapplies breakpoints. Only then
    // does this line become current.
    fnEraseMark(m_marks, line);
    // The current mark goes the ordinary way, so the drive drops that breakpoint first.
    if (fnGetCoreContext().pDebugPou)
        fnGetCoreContext().pDebugPou->fnRemoveLineMark(fnGetCoreContext().nDebugLine);
    fnSetCurrentDebugPou(this, line);
    // A device that refuses the breakpoint leaves no current mark; the views are redrawn and no
    // mark is added.
    if (m_pDevice && !m_pDevice->fnApplyBreakpoint()) {
        fnSetCurrentDebugPou(nullptr, 0);
        fnShowLineMarks();
        return nullptr;
    }
    auto it = m_marks.begin();
    // Marks stay sorted by line; any old mark on this line was erased above.
    while (it != m_marks.end() && it->nLine <= line)
        ++it;
    it = m_marks.insert(it, _MarkLineInfo{line, text});
    // The pointer stays valid only until m_marks next changes.
    return &*it;
}

bool CPOU_BASE::fnRemoveLineMark(int line) {
    // With no mark on that line, the views are redrawn to show the marks as they stand.
    if (!fnEraseMark(m_marks, line)) {
        fnShowLineMarks();
        return false;
    }
    if (fnGetCoreContext().pDebugPou)
        fnEraseMark(fnGetCoreContext().pDebugPou->m_marks, fnGetCoreContext().nDebugLine);
    fnSetCurrentDebugPou(nullptr, 0);
    if (m_pDevice)
        m_pDevice->fnApplyBreakpoint();
    return true;
}

void CPOU_BASE::fnRevalidateLineMarks() {
    // Pulling the editor text first makes the line checks match what is shown.
    fnPullTextFromEditor();
    const QStringList& lines = m_nSubLang == LANG_ST ? m_stLines.fnGet() : m_msmLines.fnGet();
    // A copy is walked, because removing and setting marks changes m_marks.
    const std::vector<_MarkLineInfo> old = m_marks;
    for (const _MarkLineInfo& mark : old) {
        if (mark.nLine >= 0 && mark.nLine < lines.size() && !lines[mark.nLine].trimmed().isEmpty())
            continue;
        fnRemoveLineMark(mark.nLine);
        for (int l = std::max(0, mark.nLine + 1); l < lines.size(); ++l)
            if (!lines[l].trimmed().isEmpty()) {
                fnSetLineMark(l, QString());
                break;
            }
    }
}

void CPOU_BASE::fnShowLineMarks() {
    for (IPouFrame* pFrame : fnGetViews())
        pFrame->fnShowMarks(m_marks);
}

// --- ladder macros ----------------------------------------------------------------------------------------

QString CPOU_BASE::fnMakeMacroName() const {
    // The first number whose name no macro holds (ignoring case) wins, so "Macro1" comes first.
    // The result is empty when every number up to MAX_MACRO_NUMBER is taken.
    for (int n = 1; n <= MAX_MACRO_NUMBER; ++n) {
        const QString name = QStringLiteral("Macro%1").arg(n);
        if (!fnFindLadMacro(name))
            return name;
    }
    return QString();
}

void CPOU_BASE::fnGetUsedMacros(CPouList& list) const {
    if (!m_pLadder)
        return;
    const QStringList names = m_pLadder->fnGetUsedMacroNames();
    // Macros are listed in macro-list order, not in the order of the ladder's names.
    for (CPOU_BASE* p : *m_pLadMacroList)
        if (names.contains(p->fnGetName()))
            list.fnAddTail(p);
}

CPOU_BASE* CPOU_BASE::fnFindLadMacro(const QString& name) const {
    for (CPOU_BASE* p : *m_pLadMacroList)
        if (p->fnGetName().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

CPOU_BASE* CPOU_BASE::fnAddLadMacro(const QString& name, const QString& description) {
    QString macroName = name;
    // An empty or used name is replaced by a generated one, which is itself empty when no number
    // is free.
    if (macroName.isEmpty() || fnIsPouNameUsed(KIND_LAD_MACRO, macroName, nullptr))
        macroName = fnMakeMacroName();
    CPOU_BASE* p = CPOU_BASE_Macro(m_pDevice ? m_pDevice->fnGetPouCmdProvider() : fnGetCmdProvider(),
                                   macroName, m_pDevice, this);
    p->fnSetDescription(description);
    m_pLadMacroList->fnAddTail(p);
    return p;
}

// --- trigger and jump tables
// ----------------------------------------------------------------------------------

namespace {
void fnCheckIndex(int index) {
    // Any index outside [0, TABLE_SIZE) throws std::out_of_range.
    if (index < 0 || index >= CPOU_BASE::TABLE_SIZE)
        throw std::out_of_range("trigger or jump index outside 0 to 4095");
}

// An index with no entry reads as a free one.
template <typename Entry> const Entry& fnEntryOrFree(const std::map<int, Entry>& table, int index) {
    // Every absent index returns this one shared default entry, which lives for the whole program.
    static const Entry kFree;
    fnCheckIndex(index);
    auto it = table.find(index);
    return it == table.end() ? kFree : it->second;
}

// The first index from 1 that no box names. With bCollect every entry no box names is dropped on
// the way, so that the table keeps only what the ladder still uses.
template <typename Entry>
int fnFirstUnreferenced(std::map<int, Entry>& table, const std::vector<bool>& used, bool bCollect) {
    int first = -1;
    // Index 0 is never handed out.
    for (int i = 1; i < CPOU_BASE::TABLE_SIZE; ++i) {
        if (used[i])
            continue;
        if (first < 0)
            first = i;
        if (!bCollect)
            break;
        // Collecting erases every unreferenced entry, including the one at the index returned.
        table.erase(i);
    }
    // The result is -1 when every index from 1 is referenced.
    return first;
}
} // namespace

const stTriggerEntry& CPOU_BASE::fnGetTrigger(int index) const {
    return fnEntryOrFree(m_triggers, index);
}

stTriggerEntry& CPOU_BASE::fnTrigger(int index) {
    fnCheckIndex(index);
    // Indexing the map creates a default entry when none exists.
    return m_triggers[index];
}

const stJumpEntry& CPOU_BASE::fnGetJump(int index) const {
    return fnEntryOrFree(m_jumps, index);
}

stJumpEntry& CPOU_BASE::fnJump(int index) {
    fnCheckIndex(index);
    return m_jumps[index];
}

void CPOU_BASE::fnClearTriggersAndJumps() {
    m_triggers.clear();
    m_jumps.clear();
}

std::vector<bool> CPOU_BASE::_fnReferencedIndexes() const {
    // Without a ladder no index is referenced.
    if (!m_pLadder)
        return std::vector<bool>(TABLE_SIZE, false);
    // Every box head's parameter counts, whatever its instruction.
    return m_pLadder->fnMarkBoxParams(TABLE_SIZE, false);
}

int CPOU_BASE::fnFindFreeTrigger(bool bCollect) {
    // Without collecting, the first entry whose task is -1 is used. Only when no such entry exists
    // does the search fall back to the first unreferenced index.
    if (!bCollect) {
        for (int i = 1; i < TABLE_SIZE; ++i)
            if (fnGetTrigger(i).nTask == -1)
                return i;
    }
    return fnFirstUnreferenced(m_triggers, _fnReferencedIndexes(), bCollect);
}

int CPOU_BASE::fnFindFreeJump() {
    // Jumps are always collected, so the table keeps only the entries the ladder still references.
    return fnFirstUnreferenced(m_jumps, _fnReferencedIndexes(), true);
}

QString CPOU_BASE::stFnTriggerModeName(int mode) {
    static const char* const kNames[] = {"ALWS", "ON", "OFF", "PLS", "PLF"};
    // Modes 0 to 4 have names; any other mode gives an empty name, and stFnTriggerViewText gives
    // "ERR".
    return mode >= 0 && mode < 5 ? QString::fromLatin1(kNames[mode]) : QString();
}

QString CPOU_BASE::stFnTriggerViewText(int mode) {
    static const char* const kTexts[] = {"TRIG_ALW", "TRIG_ON", "TRIG_OFF", "TRIG_PLS", "TRIG_PLF"};
    return mode >= 0 && mode < 5 ? QString::fromLatin1(kTexts[mode]) : QStringLiteral("ERR");
}

QString CPOU_BASE::stFnTriggerFullText() {
    return fnUiString(62685, "Exceed the trigger setting size:4095!");
}

QString CPOU_BASE::stFnJumpFullText() {
    return fnUiString(62686, "Exceed the jump setting size:4095!");
}

int CPOU_BASE::fnAddTrigger(int task, const QString& pouName, int mode, bool bCollect) {
    // The result is -1 when no index is free.
    const int i = fnFindFreeTrigger(bCollect);
    if (i < 0)
        return -1;
    // Any entry already at that index is overwritten.
    m_triggers[i] = stTriggerEntry{task, pouName, mode};
    return i;
}

int CPOU_BASE::fnAddJump(const QString& label, int mode) {
    const int i = fnFindFreeJump();
    if (i < 0)
        return -1;
    m_jumps[i] = stJumpEntry{label, mode};
    return i;
}

bool CPOU_BASE::fnGetTriggerEntry(int index, int& task, QString& pouName, int& mode) {
    // The range is checked here, so a bad index returns false instead of throwing.
    if (index < 0 || index >= TABLE_SIZE)
        return false;
    const stTriggerEntry& t = fnGetTrigger(index);
    // A task of -1 marks a free entry, which is reported as no entry.
    if (t.nTask == -1)
        return false;
    task = t.nTask;
    pouName = t.strPou;
    mode = t.nMode;
    return true;
}

void CPOU_BASE::fnRegisterTrigger(int task, const QString& pouName) {
    if (!m_pDevice)
        return;
    // Nothing is registered without a device or when no POU has that name.
    if (CPOU_BASE* pTriggered = m_pDevice->fnFindPouByName(pouName))
        m_pDevice->fnRegisterTaskTrigger(task, pTriggered, this);
}
