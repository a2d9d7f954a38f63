#pragma once

#include "ladder/LadderApiMap.h"
#include "ladder/LadderOwner.h"
#include "foundation/Document.h"
#include "foundation/FileIO.h"
#include "foundation/GenericList.h"

#include <QString>
#include <QStringList>

class CStringListMap;
struct tagStringMapEntry;

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// One MSM line generated from a ladder and the position it came from: nFirst names the source,
// kOwnRows for the ladder itself (nSecond its row) or the index of one of the owner's macros
// (nSecond the line within the macro's own lines).
struct CLadderMSM_Info {
    static constexpr int kOwnRows = -1;
    int nLine = 0;
    int nFirst = 0;
    int nSecond = 0;
};

// The row ranges of a ladder marked as modified since its last conversion; the editor colours
// them and the conversion empties the list after it succeeded.
class CJRB_EditRange {
public:
    struct STModifiedRange {
        int nFirstRow = 0;
        int nLastRow = 0;
    };
    void fnAdd(int firstRow, int lastRow) { m_ranges.push_back({firstRow, lastRow}); }
    void fnClear() { m_ranges.clear(); }
    const std::vector<STModifiedRange>& fnGetRanges() const { return m_ranges; }

private:
    std::vector<STModifiedRange> m_ranges;
};

// The row comments of one ladder: row r (from 1) holds the comment of ladder row r - 1; row 0 is
// the header. Only non-empty comments are kept.
class CLadderLineCmt {
public:
    explicit CLadderLineCmt(int nLadderRows = 0) : m_nRows(nLadderRows + 1) {}
    int fnGetRowCount() const { return m_nRows; }
    int fnGetCommentCount() const { return static_cast<int>(m_texts.size()); }
    QString fnGetText(int row) const;
    // False for a row outside the table.
    bool fnSetText(int row, const QString& text);
    void fnClear() { m_texts.clear(); }
    const std::map<int, QString>& fnGetAll() const { return m_texts; }

private:
    int m_nRows;
    std::map<int, QString> m_texts;
};

// A stored count or index that does not fit the data present or the ladder's tables.
inline constexpr HRESULT LADDER_E_INVALIDDATA = static_cast<HRESULT>(0x8007000Du);

// The operand-area test of an address text against an area mask (the masks of
// CLadder::fnGetAllowedAreaMask).
bool fnIsAddrTextAllowed(const QString& text, int mask);

// The program of a ladder POU: a grid of 8-byte cells with its label tables, row comments and
// the maps that give box parameters their meaning.
// The grid is edited in place through its cells; the editor that changed cells tells the
// ladder's observers with fnNotifyChanged (a load and the library renames tell them themselves).
class CLadder : public IBasicDataIO, public CDocument {
public:
    // Cell kinds (high nibble of byte 1).
    enum : int {
        KIND_EMPTY = 0x00,
        KIND_LD = 0x10,
        KIND_LDI = 0x20,
        KIND_OUT = 0x30,
        KIND_BOX = 0x40,
        KIND_HLINE = 0x50,
        KIND_VLINE = 0x60,
        KIND_ROWLINK = 0x70,
        KIND_OPERAND = 0x80,
        KIND_NP = 0x90,
        KIND_PN = 0xA0,
        KIND_LDP = 0xB0,
        KIND_LDF = 0xC0,
        KIND_INV = 0xD0,
        KIND_COMPARE = 0xE0,
        KIND_CONT = 0xF0,
    };
    // Instruction indexes that the model treats specially.
    enum : int {
        INST_SET = 7,
        INST_RST = 24,
        INST_TIM100 = 25,
        INST_TIM10 = 26,
        INST_CNTU = 27,
        INST_CNTD = 28,
        INST_MACRO = 55,
        INST_API = 56,
        INST_TRIGGER = 57,
        INST_JUMP = 58,
        INST_OUTI = 59,
        INST_CLK = 60,
        INST_PLS = 61,
        INST_PLF = 62,
    };
    static constexpr int CELL_SIZE = 8;
    static constexpr int TEXT_ROW = 0x10;
    static constexpr int CODE_API = 0x5F;
    static constexpr int CODE_TRIGGER = 0xA1;
    static constexpr int CODE_JUMP = 0xA3;
    static constexpr int MAX_SYMBOL_INDEX = 4095;
    static constexpr int STRING_MAP_CAPACITY = 200;
    // The stored label tables always hold these many entries.
    static constexpr int STORED_P_LABELS = 256;
    static constexpr int STORED_I_LABELS = 900;

    explicit CLadder(ILadderOwner* pOwner = nullptr, const stLadderSize* pSize = nullptr);
    ~CLadder() override;
    CLadder(const CLadder&) = delete;
    CLadder& operator=(const CLadder&) = delete;

    // --- storage ----------------------------------------------------------------------------
    // A stored grid, label table or comment that does not fit this ladder rejects the whole
    // ladder with LADDER_E_INVALIDDATA before anything is changed; fnGetLoadError tells why.
    HRESULT fnLoad(CStorage* pStorage, void* pContext = nullptr) override;
    HRESULT fnSave(CStorage* pStorage) override;
    int fnInitData() override { return 0; }
    int fnClearData() override { return 0; }
    const QString& fnGetLoadError() const { return m_strLoadError; }

    // --- sizes and raw access ----------------------------------------------------------
    int fnGetRows() const { return m_nRows; }
    int fnGetCellsPerRow() const { return m_nCellsPerRow; }
    int fnGetRowWidth() const { return m_nRowWidth; }
    int fnGetPLabelCount() const { return m_nPLabels; }
    int fnGetILabelCount() const { return m_nILabels; }
    ILadderOwner* fnGetOwner() const { return m_pOwner; }
    void fnSetOwner(ILadderOwner* pOwner) { m_pOwner = pOwner; }
    // The grid holds memory only for its rows up to the last one written to (grown on demand);
    // the rows after them read as empty. A write access (the non-const accessors) holds the rows
    // it reaches; holding more rows may move the grid, so a write pointer stays valid only until
    // a later write access reaches a row beyond fnGetHeldRows(). Reads of cells and rows never
    // hold rows; only the whole grid's read access does.
    // Write access to the whole grid (the editor's block operations): holds every row.
    uint8_t* fnGetCells() { return fnGetRowsForWrite(m_nRows); }
    // Write access to rows 0 to nRows - 1 (clamped to the grid), which it holds.
    uint8_t* fnGetRowsForWrite(int nRows);
    // Read access to the whole grid: holds every row, as the editors read rows anywhere.
    const uint8_t* fnGetCells() const { return _fnHoldRows(m_nRows); }
    // Read access to the held rows only (at least up to fnGetLastUsedRow()), followed by one
    // empty row; holds nothing (the compiler's walk over the used rows).
    const uint8_t* fnGetHeldCells() const { return m_grid.data(); }
    int fnGetGridBytes() const { return static_cast<int>(static_cast<size_t>(m_nRows) * m_nRowWidth); }
    int fnGetHeldRows() const { return m_nHeld; }
    // The cell at (row, cell offset), null outside the grid or off a cell boundary. The write
    // form holds the rows up to this one; the read form of a row beyond the held ones points into
    // an empty row.
    uint8_t* fnGetCell(int row, int off);
    const uint8_t* fnGetCell(int row, int off) const;
    bool fnIsTextRow(int row) const;

    // Label tables: the row of Pn / In, -1 when not placed.
    int fnGetPLabelRow(int n) const;
    int fnGetILabelRow(int n) const;
    // False for a label number outside the table.
    bool fnSetPLabelRow(int n, int row);
    bool fnSetILabelRow(int n, int row);

    CLadderLineCmt& fnGetLineCmt() { return m_lineCmt; }
    const CLadderLineCmt& fnGetLineCmt() const { return m_lineCmt; }
    CGenericList<CLadderMSM_Info>& fnGetMsmInfo() { return m_msmInfo; }
    // The largest local data size of the library APIs that the ladder and its macros call, and
    // whether the generated code calls macros, libraries or triggers (the build then brackets
    // the POU's code with a stack frame); the conversion sets both.
    int fnGetApiDataSize() const { return m_nApiDataSize; }
    void fnSetApiDataSize(int size) { m_nApiDataSize = size; }
    bool fnUsesCalls() const { return m_bUsesCalls; }
    void fnSetUsesCalls(bool b) { m_bUsesCalls = b; }
    CJRB_EditRange& fnGetModifiedRanges() { return m_modifiedRanges; }
    CStringListMap* fnGetStringMap() const { return m_pStringMap.get(); }
    ILadderApiMap* fnGetApiMap() const { return m_pApiMap.get(); }
    // Replaces the API map (the library subsystem's map for this ladder).
    void fnSetApiMap(std::unique_ptr<ILadderApiMap> pMap) { m_pApiMap = std::move(pMap); }

    // --- cell fields -------------------------------------------------------------------
    int fnGetCellKind(int row, int off) const;
    int fnGetCellVLink(int row, int off) const;
    int fnGetCellWord(int row, int off) const;
    // False for a cell outside the grid.
    bool fnSetCellWord(int row, int off, int word);
    int32_t fnGetCellLong(int row, int off) const;
    // The value of a bare cell: joined with the next cell when that one continues it.
    static int32_t stFnGetCellLong(const uint8_t* pCell, const uint8_t* pNext);
    int fnGetCellBitNo(int row, int off) const;
    int fnGetCellParam(int row, int off) const;
    int fnGetCellSymbolIndex(int row, int off) const;
    bool fnSetCellSymbolIndex(int row, int off, int index);
    int fnGetCellArea(int row, int off) const;
    // Box head: its instruction index; compare head: its operator index; -1 otherwise.
    int fnGetCellInstId(int row, int off) const;

    // --- box tables ----------------------------------------------------------------------
    // The string map entry of a MACRO box's parameter; false when there is none.
    bool fnGetCellStringEntry(int row, int off, QString& text) const;
    bool fnGetCellApiEntry(int row, int off, QString& library, QString& api) const;
    bool fnGetCellSymbolEntry(int row, int off, QString& name) const;
    ILadderOwner* fnGetCellMacroPou(int row, int off) const;
    QString fnGetCellMacroComment(int row, int off) const;
    bool fnReplaceString(const QString& oldText, const QString& newText);

    // --- texts ---------------------------------------------------------------------------
    QString fnGetOutputCmdText(int row, int off) const;
    // The text of the cell's operand without consulting the owner: area prefix and number.
    QString fnGetCellRawOperandText(int row, int off) const;
    QString fnGetCellDeviceText(int row, int off) const;
    QString fnGetCellOperandText(int row, int off, bool bSymbol) const;
    QString fnGetCellAddressText(int row, int off, QString& name) const;
    QString fnGetCellSymbolComment(int row, int off) const;
    QString fnGetCellCheckAddress(int row, int off) const;
    bool fnSetCellDevice(int row, int off, const QString& address);
    bool fnSetCellDeviceLong(int row, int off, const QString& address);

    // --- grid queries --------------------------------------------------------------------
    int fnGetLastUsedRow() const;
    int fnFindOutputCol(int row) const;
    static bool fnHasConnectedCell(const uint8_t* pCells, int nBytes);
    int fnGetAllowedAreaMask(int row, int off) const;

    // --- references ----------------------------------------------------------------------
    // Every referenced box parameter (below the bound) of the box heads in rows 0 to the last
    // used row; text rows are skipped when asked.
    std::vector<bool> fnMarkBoxParams(int nBound, bool bSkipTextRows, int nInstFilter = -1) const;
    bool fnCollectUsedApis();
    bool fnReplaceApiLibName(const QString& oldLib, const QString& newLib);
    bool fnRenameApiRef(const QString& oldLib, const QString& oldApi, const QString& newLib,
                        const QString& newApi);
    QStringList fnGetUsedMacroNames() const;
    void fnApplyTriggers();
    void fnRefreshSymbols();
    void fnRefreshCellSymbol(int row, int off);
    void fnSyncCellSymbol(int row, int off);
    // An operand cell that stands for a whole word (a compare operand, the set value of a timer,
    // counter or clock): the positions whose allowed areas include K.
    bool fnIsWordOperand(int row, int off) const;
    // Sets the build's code-line map entry of every generated line that has a record, the lines
    // of the ladder's compiled block starting at program line nLineBase.
    void fnMapMsmLines(int nLineBase);
    // The collect operation of the string map: empties the entries no MACRO box names.
    void fnCollectStringMap();
    // The collect operation of the API map: frees the entries no API box names.
    void fnCollectApiMap();
    // The collect operation of the owner's symbol map: empties the entries no cell names.
    void fnCollectSymbolEntries(tagStringMapEntry* pEntries, int nCapacity) const;
    // The symbol indexes (below the bound) that cells of the used rows name, text rows skipped.
    std::vector<bool> fnMarkSymbols(int nBound) const;

private:
    int _fnLastRowForCollect() const;
    uint8_t* _fnHoldRows(int nRows) const;

    ILadderOwner* m_pOwner;
    int m_nRows;
    int m_nCellsPerRow;
    int m_nRowWidth;
    int m_nPLabels;
    int m_nILabels;
    CGenericList<CLadderMSM_Info> m_msmInfo;
    int m_nApiDataSize = 0;
    bool m_bUsesCalls = false;
    // Rows 0 to m_nHeld - 1 and then one empty row, which the reads of later rows point into.
    // Held rows are no content: the whole grid's read access holds them too.
    mutable std::vector<uint8_t> m_grid;
    mutable int m_nHeld = 0;
    std::vector<int32_t> m_pTable;
    std::vector<int32_t> m_iTable;
    CJRB_EditRange m_modifiedRanges;
    std::unique_ptr<CStringListMap> m_pStringMap;
    std::unique_ptr<ILadderApiMap> m_pApiMap;
    CLadderLineCmt m_lineCmt;
    QString m_strLoadError;
};
