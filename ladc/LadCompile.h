#pragma once

#include <cstdint>
#include <vector>

class CLadder;

// The ladder compiler's walk over a ladder, network by network. This part cuts the networks out
// of the grid: each one is copied into the working grid, followed by an all-zero row, with its
// junction codes normalised for the converter.
class CLadCompile {
public:
    static constexpr int INITIAL_CAPACITY = 2000;
    static constexpr int CAPACITY_STEP = 256;

    CLadCompile() = default;
    explicit CLadCompile(const CLadder* pLadder) : m_pLadder(pLadder) {}
    virtual ~CLadCompile() = default;
    CLadCompile(const CLadCompile&) = delete;
    CLadCompile& operator=(const CLadCompile&) = delete;

    void fnSetLadder(const CLadder* pLadder);
    // Starts the walk again at row 0.
    void fnRestart();

    // Copies the next network into the working grid, starting at the row after the previous
    // network. The row count; 0 when no row of elements remains; -1 when the network ends with a
    // row link still open (its rows are then fnGetFirstRow() to fnGetEndRow() - 1).
    int fnExtractNetwork();

    int fnGetFirstRow() const { return m_nFirstRow; }
    // The row after the network.
    int fnGetEndRow() const { return m_nEndRow; }
    int fnGetRowWidth() const { return m_nRowWidth; }
    // The working grid: the network's rows and an all-zero row after them.
    uint8_t* fnGetWorkGrid() { return m_work.data(); }
    const uint8_t* fnGetWorkGrid() const { return m_work.data(); }
    int fnGetWorkRows() const { return m_nWorkRows; }
    int fnGetCapacity() const { return m_nCapacity; }

protected:
    const CLadder* m_pLadder = nullptr;
    int m_nFirstRow = 0;
    int m_nEndRow = 0;
    // The ladder's last used row, read once a walk (-2 until then).
    int m_nLastRow = -2;
    int m_nRowWidth = 0;
    int m_nCapacity = INITIAL_CAPACITY;
    int m_nWorkRows = 0;
    std::vector<uint8_t> m_work;
};
