#pragma once

#include "ladc/LadCompile.h"
#include "ladc/LadToIL.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CLadder;
class CLadcServices;
class CPOU_BASE;

// One IL line of a compile: where it came from and where its code starts.
struct STInstTable {
    int nStartRow = 0;
    int nColumn = 0;
    uint16_t nCodeOffset = 0;
};

// The ladder compiler: walks the ladder network by network, checks each network's start and its
// labels, lays rows joined by row links side by side, moves the outputs to the right end, turns
// the network into IL records and writes their MSM text. When every network compiled, the text
// becomes the owner POU's compiled lines and is assembled as a check.
class CLadMsmCompile : public CLadCompile {
public:
    explicit CLadMsmCompile(CLadcServices* pServices = nullptr);
    ~CLadMsmCompile() override;

    // Compiles the ladder; clear-on-success empties the output pane after a success. The ladder's
    // owner must be a POU.
    bool fnCompile(CLadder& ladder, bool bClearOnSuccess);

    // Appends the MSM lines of one network's IL records to the output lines. False when a call
    // inside a macro body could not be expanded or a trigger has no launch form.
    bool _fnIL_ToZqmp(const std::vector<ILInf>& records);

    // The lines written so far, with the ladder row each one came from.
    const QStringList& fnGetOutputLines() const { return m_out; }
    const std::vector<int>& fnGetOutputRows() const { return m_rows; }
    const std::vector<STInstTable>& fnGetInstTable() const { return m_instTable; }

    // Lays the rows of the extracted network that row links join side by side (in the working
    // grid) and moves the outputs of each folded row to its last segment. False when a row link
    // continues no row. Without row links the network stays as it is.
    bool fnFoldRowLinks();
    // The folded network: rows and width in bytes; the ladder row and column (from 0) of a cell.
    int fnGetFoldedRows() const { return m_nFoldedRows; }
    int fnGetFoldedWidth() const { return m_nFoldedWidth; }
    // The grid that the IL conversion reads: the folded network, or the working grid when no row
    // link folded it.
    const uint8_t* fnGetFoldedGrid() const { return m_cellMap.empty() ? fnGetWorkGrid() : m_folded.data(); }
    void fnMapCell(int r, int c, int& row, int& col) const;

    // The comparison lines of a comparison record's text ("LD>= @a 5"); empty for a text that is
    // no comparison. Operand widths come from the variables of the owner POU.
    QStringList fnExpandCompare(const QString& text) const;

    // Whether the extracted network opens with a condition: a contact or compare before any
    // output, or a box that may open a network.
    bool fnStartCheck() const;

private:
    bool fnCompileNetworks();
    bool fnLabelCheck(int& pLabel, int& iLabel);
    void fnMoveOutputs();
    void fnReport(bool bMessageBox);
    // Appends a line that came from the current row.
    void fnWrite(const QString& line);
    // Appends a line with its record (CLadderMSM_Info) in the ladder; kNoRecord writes none.
    static constexpr int kNoRecord = -2;
    void fnWriteFrom(const QString& line, int first, int second);

    CLadcServices* m_pServices;
    bool m_bOwnServices = false;
    CLadder* m_pLad = nullptr;
    CPOU_BASE* m_pPou = nullptr;
    QString m_strPou;
    int m_nCodeOffset = 0;
    bool m_bResult = false;
    bool m_bSingleRowError = false;
    int m_nErrorRow = 0;
    int m_nCurRow = 0; // the ladder row of the record being written
    int m_nFoldedRows = 0;
    int m_nFoldedWidth = 0;
    // Ladder row and column of every folded cell ({-1, -1} for a cell no row filled).
    std::vector<std::pair<int, int>> m_cellMap;
    std::vector<uint8_t> m_folded; // the folded network and an all-zero row after it
    std::vector<STInstTable> m_instTable;
    QStringList m_out;
    std::vector<int> m_rows;
};
