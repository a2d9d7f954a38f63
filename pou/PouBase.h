#pragma once

#include "assembler/ZqMPServices.h"
#include "ladder/LadderOwner.h"
#include "foundation/AutoName.h"
#include "foundation/CmdImpl.h"
#include "foundation/Document.h"
#include "foundation/FileIO.h"
#include "foundation/GenericList.h"
#include "pou/PouDevice.h"
#include "pou/PouLines.h"
#include "pou/ZqMPScope.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class CLadder;
class CPouList;
class CVariableTableBase;
class CPOU_BASE;

// A marked text line (a breakpoint).
struct _MarkLineInfo {
    int nLine = 0;
    QString strText;
};

// One entry of the trigger table; task -1 marks a free entry.
struct stTriggerEntry {
    int nTask = -1;
    QString strPou;
    int nMode = 0;
};

// One entry of the jump table; the empty label marks a free entry.
struct stJumpEntry {
    QString strLabel;
    int nMode = 0;
};

// The tables hold entries 0 to 4095; only entries that were written are kept, so the many POUs
// without triggers and jumps do not carry 8192 empty entries each. A missing entry is free.
using CTriggerTable = std::map<int, stTriggerEntry>;
using CJumpTable = std::map<int, stJumpEntry>;

// An editor frame that shows a POU (a POU may be shown in several). The text editors implement
// it; the POU only hands texts and marks over and takes the text back. A frame observes its POU
// while it is attached: it hears of every change and of a repaint.
class IPouFrame : public IDocumentObserver {
public:
    ~IPouFrame() override = default;
    void fnDocumentChanged(CDocument* /*pDoc*/, int /*nHint*/) override {}
    // Shows the frame maximised, activates it and gives its editor the focus.
    virtual void fnActivate() = 0;
    virtual void fnSetTitle(const QString& title) = 0;
    virtual void fnSetText(const QString& text) = 0;
    virtual QStringList fnGetLines() = 0;
    virtual void fnShowMarks(const std::vector<_MarkLineInfo>& marks) = 0;
    // The MSM editor takes the POU's editor state and hides its caret.
    virtual void fnSetMsmEditorState(int /*state*/) {}
    // The editor's text with the fewest blanks between its words (a program-filled text: nothing
    // to undo and no change of the POU).
    virtual void fnFormatMinSpace() {}
    // The frame's variable grid: refresh it, update its monitored values, select a variable.
    virtual void fnRefreshVarView() {}
    virtual void fnUpdateVarMonitor() {}
    virtual void fnGotoVarDefinition(const QString& /*name*/) {}
    // Shows and selects a line of the language view (its command 308); false without one.
    virtual bool fnGotoLine(int /*line*/, bool /*bFocus*/) { return false; }
    // Debugging marks of a text view: the execution line (-1 none) and an empty selection; both
    // repaint. A view without them ignores them.
    virtual void fnSetExecMark(int /*line*/) {}
    virtual void fnClearSelection() {}
    // The POU goes away: the frame forgets it and closes.
    virtual void fnDetachAndClose() = 0;
};

// What the Structured Text bridge keeps for a POU (its compiled-function record and the line
// tables of the last compile); owned by the POU and freed with it.
class IPouCompileData {
public:
    virtual ~IPouCompileData() = default;
};

// What a POU needs of the application to open an editor: a frame from the document template of
// a language value (2 ladder, 4 Structured Text, 6 MSM) and the password prompt. The application
// installs it; without one no frame opens.
class IPouEditorHost {
public:
    virtual ~IPouEditorHost() = default;
    virtual IPouFrame* fnCreatePouFrame(CPOU_BASE* pPou, int langValue) = 0;
    // The unlock prompt; true when the user gave the POU's password.
    virtual bool fnAskPouPassword(CPOU_BASE* pPou) = 0;
};

// Rewrites an operand "object.attribute" of an object variable (the POU's table first, then the
// device's global table; names without regard to case) into the object's address advanced by the
// attribute's offset. False, with the text unchanged, when any step finds nothing.
bool fnResolveObjAttrOperand(CPOU_BASE* pPou, QString& operand);

// The program organisation unit in ladder, MSM or Structured Text.
// The POU is a document: its open views hear of every change (fnSetModified) and of a repaint.
class CPOU_BASE : public IBasicDataIO,
                  public CAutoName,
                  public ICmdImpl,
                  public ILadderOwner,
                  public CDocument,
                  public IZqMPPou {
public:
    enum E_LANG_TYPE { LANG_LD = 2, LANG_ST = 4, LANG_MSM = 6 };
    enum E_KIND {
        KIND_INIT = 0,
        KIND_TASK0 = 1, // 1 to 5: tasks 0 to 4
        KIND_TIMEOUT = 6,
        KIND_TASK_ERR = 7,
        KIND_ERR_CATCH = 8,
        KIND_PROGRAM = 9,
        KIND_MACRO = 10,
        KIND_LAD_MACRO = 11,
        KIND_API = 12,
        KIND_DEBUG = 13,
        KIND_FUN_TABLE = 15,
    };
    static constexpr int TABLE_SIZE = 4096;
    static constexpr int SYMBOL_MAP_CAPACITY = 40;
    static constexpr int MAX_MACRO_NUMBER = 999;

    // The main constructor.
    CPOU_BASE(ICmdImpl* pProvider, int kind, const QString& name, IPouDevice* pDevice, int lang, int subLang,
              bool bWithErrCatch, CPOU_BASE* pOwner);
    // A POU about to be read from storage: no ladder, no variable table; the load makes them.
    static CPOU_BASE* CPOU_BASE_ForLoad(ICmdImpl* pProvider, IPouDevice* pDevice);
    // A ladder macro of pOwner.
    static CPOU_BASE* CPOU_BASE_Macro(ICmdImpl* pProvider, const QString& name, IPouDevice* pDevice,
                                      CPOU_BASE* pOwner);
    ~CPOU_BASE() override;
    CPOU_BASE(const CPOU_BASE&) = delete;
    CPOU_BASE& operator=(const CPOU_BASE&) = delete;

    // --- storage -----------------------------------------------------------------------------
    HRESULT fnSave(CStorage* pStorage) override;
    // A stored count or index that does not fit the POU's tables rejects the POU with
    // LADDER_E_INVALIDDATA; fnGetLoadError tells why.
    HRESULT fnLoad(CStorage* pStorage, void* pContext) override;
    // Reads a POU made by CPOU_BASE_ForLoad and not changed since in place: it has nothing to
    // keep when the read fails, and its caller drops it then. The result is that of fnLoad.
    HRESULT fnLoadNew(CStorage* pStorage);
    int fnInitData() override { return 0; }
    int fnClearData() override { return 0; }
    const QString& fnGetLoadError() const { return m_strLoadError; }
    // The clipboard trigger file "TriggerInfo" of ladder copy and paste.
    HRESULT fnSaveTriggersTemp() const;
    static HRESULT fnLoadTriggersTemp();
    // The process-wide clipboard trigger table that fnLoadTriggersTemp fills.
    static CTriggerTable& stFnGetClipboardTriggers();

    // Generated names.
    static QString stFnTimeoutPouName(int task) { return QStringLiteral("T%1_TOUT_").arg(task); }
    static QString stFnTaskErrPouName(int task) { return QStringLiteral("T%1_ERR_").arg(task); }
    static QString stFnErrCatchPouName(const QString& name) { return name + QStringLiteral("_ERR_"); }
    static QString stFnDebugPouName() { return QStringLiteral("DebugPou"); }

    // --- fields ----------------------------------------------------------------------------
    int fnGetKind() const { return m_nKind; }
    void fnSetKind(int kind) { m_nKind = kind; }
    int fnGetLang() const { return m_nLang; }
    int fnGetSubLang() const { return m_nSubLang; }
    void fnSetSubLang(int subLang) { m_nSubLang = subLang; }
    bool fnIsLadder() const { return m_nLang == LANG_LD; }
    IPouDevice* fnGetDevice() const { return m_pDevice; }
    CPOU_BASE* fnGetOwnerPou() const { return m_pOwnerPou; }
    void fnSetOwnerPou(CPOU_BASE* pOwner) { m_pOwnerPou = pOwner; }
    CLadder* fnGetLadder() const { return m_pLadder.get(); }
    CPouList* fnGetErrCatchList() const { return m_pErrCatchList.get(); }
    CPouList* fnGetLadMacroList() const { return m_pLadMacroList.get(); }
    CStringListMap* fnGetSymbolMap() override { return m_pSymbolMap.get(); }
    const QString& fnGetTimeStamp() const { return m_strTimeStamp; }
    void fnStampTime();
    bool fnIsModified() const { return m_bModified; }
    void fnSetModifiedFlag(bool b) { m_bModified = b; }
    // Marks the POU modified, marks the open project and brings ladder symbols up to date.
    void fnSetModified();
    const QString& fnGetPrVar() const { return m_strPrVar; }
    void fnSetPrVar(const QString& text) { m_strPrVar = text; }
    int fnGetAttrA() const { return m_nAttrA; }
    void fnSetAttrA(int v) { m_nAttrA = v; }
    int fnGetAttrC() const { return m_nAttrC; }
    void fnSetAttrC(int v) { m_nAttrC = v; }
    int fnGetAttrD() const { return m_nAttrD; }
    void fnSetAttrD(int v) { m_nAttrD = v; }
    int fnGetAttrE() const { return m_nAttrE; }
    void fnSetAttrE(int v) { m_nAttrE = v; }
    int fnGetCallReserve() const { return m_nCallReserve; }
    void fnSetCallReserve(int v) { m_nCallReserve = v; }
    int fnGetEditorState() const { return m_nEditorState; }
    void fnSetEditorState(int v) { m_nEditorState = v; }
    IPouCompileData* fnGetCompileData() const { return m_pCompileData.get(); }
    void fnSetCompileData(std::unique_ptr<IPouCompileData> pData) { m_pCompileData = std::move(pData); }
    bool fnIsCompiled() const { return m_bCompiled; }
    void fnSetCompiled(bool b) { m_bCompiled = b; }
    // An API item whose include mark is set joins every build of the model's libraries, called
    // or not (kept only while the library is loaded).
    bool fnGetIncludeMark() const { return m_byIncludeMark != 0; }
    void fnSetIncludeMark(bool b) { m_byIncludeMark = b ? 1 : 0; }

    // --- texts and names -------------------------------------------------------------------
    QString fnGetLangName() const;
    QString fnGetLangKindName() const;
    // The user-interface language: 0 English, 1 Traditional Chinese, 2 Simplified Chinese.
    static void stFnSetUiLanguage(int lang);
    static int stFnGetUiLanguage();
    QString fnGetDescription() const;
    void fnSetDescription(const QString& text);
    // The three texts directly: 0 Traditional Chinese, 1 Simplified Chinese, 2 English.
    const QString& fnGetDescriptionText(int i) const { return m_strDesc[i]; }
    void fnSetDescriptionText(int i, const QString& text) { m_strDesc[i] = text; }
    // The stored password field: empty when the POU is not protected; a salted hash, or a
    // plain text from an older file until the next save upgrades it.
    QString fnGetPassword() const { return m_strPassword; }
    // Stores a password: a plain text is hashed with a new salt; a stored hash is kept as it is.
    void fnSetPassword(const QString& text);
    bool fnHasPassword() const { return !m_strPassword.isEmpty(); }
    bool fnCheckPassword(const QString& plain) const;
    bool fnSetName(const QString& name) override;
    bool fnIsPouNameUsed(int kind, const QString& name, const CPOU_BASE* pSkip) const;
    bool fnIsEditable() const;
    // An API item may be edited while its library is in edit mode or readable in user mode.
    bool fnIsApiItemEditable() const;

    // --- text lines ------------------------------------------------------------------------
    const QStringList& fnGetMsmLines() const { return m_msmLines.fnGet(); }
    const QStringList& fnGetStLines() const { return m_stLines.fnGet(); }
    void fnSetMsmText(const QStringList& lines) { m_msmLines = lines; }
    // The compiled MSM text as the compiler gave it (UTF-8, a line a "\n"): the assembler reads it
    // as it is; the lines are made when first asked for.
    void fnSetMsmUtf8Text(CPouLines::stUtf8Text text) { m_msmLines.fnSetUtf8Text(std::move(text)); }
    void fnSetStText(const QStringList& lines) { m_stLines = lines; }
    void fnAddMsmLine(const QString& line) { m_msmLines.fnEdit().append(line); }

    // --- editor ----------------------------------------------------------------------------
    // The views of the POU (the editor host's map); the first one opened, null for none.
    std::vector<IPouFrame*> fnGetViews() const;
    IPouFrame* fnGetFrame() const;
    // Links the POU and an open frame; a closing frame detaches itself.
    void fnAttachView(IPouFrame* pFrame);
    void fnDetachView(IPouFrame* pFrame);
    QString fnGetFrameTitle() const;
    static void stFnSetEditorHost(IPouEditorHost* pHost);
    // Activates the open frame, or (after the password prompt when asked and protected) opens one.
    void fnOpen(bool bAskPassword);
    void fnOpenFrame();
    void fnLoadEditor(bool bWithAddresses = false);
    void fnLoadStEditor();
    void fnLoadMsmEditor(bool bWithAddresses);
    void fnPullTextFromEditor();
    // The variable grids: this POU's frame and its ladder macros' frames.
    void fnRefreshVarViews();
    // For a ladder macro its owner's and its siblings' frames too, else as fnRefreshVarViews.
    void fnRefreshRelatedVarViews();
    void fnUpdateVarMonitor();
    void fnGotoVarDefinition(const QString& name);

    // --- variables -------------------------------------------------------------------------
    // The POU's local variables; a ladder macro shares its owner's table.
    CVariableTableBase* fnGetVarTable() const { return m_pVarTable; }
    // Gives a ladder macro its owner's table (not owned).
    void fnSetSharedVarTable(CVariableTableBase* pTable);
    // The POU's table in front of the device's scope.
    const ISymbolScope* fnGetSymbolScope() override;

    // --- what the assembler asks of the POU ----------------------------------------------------
    QString fnZqmpName() const override { return fnGetName(); }
    int fnZqmpKind() const override { return m_nKind; }
    int fnZqmpLanguage() const override { return m_nLang; }
    QStringList fnZqmpLines() const override { return m_msmLines.fnGet(); }
    bool fnZqmpUtf8Text(std::shared_ptr<const char>& text, std::size_t& size) const override {
        CPouLines::stUtf8Text t;
        if (!m_msmLines.fnGetUtf8Text(t))
            return false;
        text = std::move(t.pData);
        size = t.nSize;
        return true;
    }
    QList<stZqMPVar> fnZqmpLocalVars() const override;
    void fnZqmpRefreshVarViews() override { fnRefreshVarViews(); }
    // The POU's scope in front of its device's; null without a device, whose names then have
    // no registers.
    IZqMPSymbols* fnZqmpSymbols() const override;

    // --- MSM line checks and library references ----------------------------------------------
    // Whether the first operand's variable fits the instruction's data type in the database.
    bool fnCheckOperandDataType(const QString& inst, const QString& operands) const;
    bool fnIsInstEnabledForPou(const QString& inst) const;
    bool fnIsInstAllowedInLadder(const QString& inst) const;
    // Every MSM line: enabled and ladder-allowed instructions. The first failing line is
    // reported on the output pane, linked to its line, and gives false.
    bool fnCheckMsmCommands();
    // Every MSM line: enabled instructions, ladder-allowed ones when asked, operand data types.
    bool fnCheckMsmDataTypes(bool bLadderUse);
    // Brings the POU's references to an API up to date (textual and ladder POUs).
    void fnRenameApiRefs(const QString& oldLib, const QString& oldApi, const QString& newLib,
                         const QString& newApi);
    void fnRenameApiRefsLD(const QString& oldLib, const QString& oldApi, const QString& newLib,
                           const QString& newApi);
    // Every instruction word in upper case with one blank on either side.
    void fnNormalizeMsmLines();
    // Records the APIs the POU calls (and theirs) as used; frameSize becomes the largest call
    // frame. False when an API's Structured Text body does not compile.
    bool fnCollectUsedApis(int& frameSize, bool bCompile);
    // Words of the call frame (classes 1 to 3 by size, in-outs one word per element) and of the
    // local variables alone.
    int fnGetLocalDataSize() const;
    int fnGetVarDataSize() const;

    // --- text services -------------------------------------------------------------------------
    // The address of an operand's variable (own table, then the device's), its bracketed index
    // kept as written; only the bracketed part when no variable has the name.
    QString fnGetVarAddressText(const QString& operand) const;
    // Adds the POU's references to the use counters of the device's global variables.
    void fnCountVarRefs();
    // Same launch mode, sub-language, lines and variable table as the other textual POU.
    bool fnIsSameContent(const CPOU_BASE* pOther) const;
    // A ladder macro's MSM lines with the labels of this use made unique (out unchanged when
    // there is no such macro); its source for the painter (ST lines as they stand); one text.
    void fnExpandLadMacro(QStringList& out, const QString& name, int instance) const;
    void fnGetLadMacroSource(QStringList& out, const QString& name, int instance) const;
    QString fnGetLadMacroText(const QString& name, bool bRenumber, int instance) const;
    // Appends one line per place the text occurs to the search list, each linked to its line or
    // row.
    void fnSearchText(const QString& text, IZqMPOutput* pList);
    // --- compiling ---------------------------------------------------------------------------
    // Compiles the POU: a textual POU takes its text from the editor, a Structured Text POU is
    // translated first, then the device compiles it by language. The steps write their own
    // messages into the output pane.
    bool fnCompile();
    // Translates the ST lines into the MSM lines and line tables through the Structured Text
    // compiler (pou/StBridge.cpp), after the library routines that the text calls. False on an
    // error (reported).
    bool fnCompileST();
    // Compiles, once per build and innermost first, every ST library routine that the ST text
    // calls by a library-qualified name. False when one is missing, fails or calls back into the
    // chain of routines being compiled (reported).
    bool fnCompileUsedStApis();
    // Appends the labels of the MSM text, and those of the first error-catch POU as
    // "POU:label" (not for the error POUs themselves); textual POUs only.
    void fnCollectLabels(QStringList& labels);

    // --- line marks ------------------------------------------------------------------------
    static CPOU_BASE* stFnGetCurrentDebugPou();
    static int stFnGetCurrentDebugLine();
    static void fnSetCurrentDebugPou(CPOU_BASE* pPou, int line);
    const _MarkLineInfo* fnSetLineMark(int line, const QString& text);
    bool fnRemoveLineMark(int line);
    void fnRevalidateLineMarks();
    const std::vector<_MarkLineInfo>& fnGetLineMarks() const { return m_marks; }
    void fnShowLineMarks();

    // --- ladder macros ---------------------------------------------------------------------
    CPOU_BASE* fnAddLadMacro(const QString& name, const QString& description);
    QString fnMakeMacroName() const;
    // Appends to the list, in the order of the macro list, the ladder macros that MACRO boxes of
    // this POU's ladder call.
    void fnGetUsedMacros(CPouList& list) const;
    CPOU_BASE* fnFindLadMacro(const QString& name) const;

    // --- trigger and jump tables ------------------------------------------------------------
    // Entries 0 to 4095 (at() throws for any other index).
    const stTriggerEntry& fnGetTrigger(int index) const;
    stTriggerEntry& fnTrigger(int index);
    const stJumpEntry& fnGetJump(int index) const;
    stJumpEntry& fnJump(int index);
    void fnClearTriggersAndJumps();
    int fnFindFreeTrigger(bool bCollect);
    int fnFindFreeJump();
    int fnAddTrigger(int task, const QString& pouName, int mode, bool bCollect);
    int fnAddJump(const QString& label, int mode);
    // The condition of a trigger mode as the conversion writes it ("ALWS", "ON", "OFF", "PLS",
    // "PLF"; "" for any other mode) and as the ladder view shows it ("TRIG_ALW" ... , "ERR").
    static QString stFnTriggerModeName(int mode);
    static QString stFnTriggerViewText(int mode);
    // What a full trigger or jump table tells the user, in the active language.
    static QString stFnTriggerFullText();
    static QString stFnJumpFullText();

    // --- what the ladder asks of its owner ---------------------------------------------------
    int fnGetDeviceRowCount() override;
    ILadderOwner* fnFindLadderMacro(const QString& name) override { return fnFindLadMacro(name); }
    QString fnGetOwnerDescription() override { return fnGetDescription(); }
    bool fnGetTriggerEntry(int index, int& task, QString& pouName, int& mode) override;
    void fnRegisterTrigger(int task, const QString& pouName) override;
    // Finds the item in the disk library manager and records it as used by the build.
    bool fnUseApi(const QString& library, const QString& api) override;
    void fnSetCodeLine(int line, int first, int second) override;
    // Tells the open views to repaint.
    void fnRepaintView() override;

protected:
    struct ForLoadTag {};
    CPOU_BASE(ForLoadTag, ICmdImpl* pProvider, IPouDevice* pDevice);
    // The base of a program of the program list: MSM, the given (owned) variable table and lines.
    struct ProgramTag {};
    CPOU_BASE(ProgramTag, ICmdImpl* pProvider, const QString& name, IPouDevice* pDevice,
              CVariableTableBase* pTable, const QStringList& lines);
    void _fnInitCommon();
    bool _fnCheckMsmLines(const QString& unknownPrefix, bool bLadderUse, bool bDataTypes);
    std::vector<bool> _fnReferencedIndexes() const;
    void _fnCreateLadder();
    QString _fnEditorText(bool bWithAddresses) const;
    QString _fnMsmEditorText(bool bWithAddresses) const;
    HRESULT _fnSaveVarTable(CStorage* pStorage);
    HRESULT _fnLoadVarTable(CStorage* pStorage);
    // The parts of a load: a fresh POU reads the storage, this one takes over what it read.
    HRESULT _fnLoadFresh(CStorage* pStorage);
    void _fnKeepUnstoredFields(const CPOU_BASE& from);
    void _fnTakeLoaded(CPOU_BASE& fresh);

    bool m_bModified = false;
    int m_nSymbolCapacity = SYMBOL_MAP_CAPACITY;
    QString m_strDesc[3];
    int m_nAttrA = 1;
    QString m_strTimeStamp;
    CPOU_BASE* m_pOwnerPou = nullptr;
    IPouDevice* m_pDevice = nullptr;
    int m_nLang = LANG_MSM;
    int m_nSubLang = LANG_MSM;
    int m_nKind = KIND_PROGRAM;
    std::unique_ptr<CPouList> m_pErrCatchList;
    std::unique_ptr<CPouList> m_pLadMacroList;
    QString m_strPrVar;
    int m_nAttrC = 0;
    CPouLines m_msmLines;
    CPouLines m_stLines;
    std::unique_ptr<CLadder> m_pLadder;
    CVariableTableBase* m_pVarTable = nullptr;
    std::unique_ptr<CStringListMap> m_pSymbolMap;
    CSymbolScope m_scope;
    // The scope as the assembler's symbol services.
    mutable CZqMPScopeSymbols m_zqmpSymbols;
    int m_nEditorState = 0;
    QString m_strPassword;
    int m_nAttrD = 0;
    int m_nAttrE = 0;
    int m_nCallReserve = 0;
    CTriggerTable m_triggers;
    CJumpTable m_jumps;
    std::vector<_MarkLineInfo> m_marks;
    std::unique_ptr<IPouCompileData> m_pCompileData;
    bool m_bCompiled = false;
    std::uint8_t m_byIncludeMark = 0;
    QString m_strLoadError;
};
