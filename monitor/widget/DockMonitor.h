#pragma once

#include "model/WatchList.h"
#include "monitor/OnlineState.h"

#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>

class CProject;
class CWorkRunner;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class QToolBar;

// The monitor pane: the open project's watch list in a grid with its live values, a set-value
// column written into the drive, and the tool bar (refresh, continuous refresh, add, delete,
// clear all). The rules are in monitor/WatchRows.h; the poller's watch cycle reads the rows this
// pane shows (monitor/WatchCycle.h). The online state has the pane read its rows once when the
// editor goes online (IWatchPane).
class CDockMonitor : public QWidget, public IWatchPane {
    Q_OBJECT
public:
    enum E_COL { COL_VALUE, COL_SET, COL_COMMENT, COL_ADDRESS, COL_TYPE, COL_LOCATION, COL_HEX, COL_COUNT };
    static constexpr int ID_REFRESH = 33203;
    static constexpr int ID_CONTINUOUS = 33204;
    static constexpr int ID_ADD = 33212;
    static constexpr int ID_DELETE = 33213;
    static constexpr int ID_CLEAR_ALL = 33766;
    // The grid's context menu.
    static constexpr int ID_COPY_LOCATION = 33832;
    static constexpr int ID_COPY_SELECTION = 33834;
    static constexpr int ID_HEX_DEC = 33878;
    static constexpr std::uint32_t kGrey = 0xD8E9EC;
    // The room the value column keeps for the values still to come (a 32-bit number in hex);
    // narrow enough that the pane, at the width it opens with, shows the columns up to the
    // comment whole.
    static constexpr int kValueColumnWidth = 90;
    static constexpr std::uint32_t kHighlight = 0xEAD999;

    explicit CDockMonitor(QWidget* parent = nullptr);
    ~CDockMonitor() override;

    QTableWidget* fnGetGrid() const { return m_pGrid; }
    QToolBar* fnGetToolBar() const { return m_pToolBar; }
    // Rebuilds the grid from the open project's watch list (size texts in column 5).
    void fnRefillGrid();
    // Sizes the columns to their texts.
    void fnFitColumns();
    // Reads every row once on a worker and shows the values when they are read; a row that
    // changed meanwhile keeps its cell. Asked while a read runs, another one follows it. A row
    // whose read gets no answer from the drive ends the read: it and the rows after it keep
    // their values.
    void fnRefreshValues() override;
    // Tells a read still running to end (between two rows) without waiting for it; nothing it
    // read is shown.
    void fnStopReading() override;
    // Waits for a read still running to end.
    void fnWaitForReading() override;
    void fnDeleteSelected();
    void fnClearAll();
    void fnSortItems(int key);
    void fnRunAddCommand();
    // Copies the watch cycle's values into the visible rows.
    void fnCopyWatchValues();
    // Whether the value column shows live values; offline they are greyed as not current.
    bool fnValuesLive() const { return m_bValuesLive; }
    void fnShowValuesLive(bool bLive);
    void fnUpdateCommands();
    // Column 5 of the focused row; columns 0, 2, 3, 4 and 5 of the selected rows (TAB between,
    // CR LF after each); both onto the clipboard.
    void fnCopyLocation();
    void fnCopySelection();
    // The selected rows with a HEX box all take the opposite of the first one's state.
    void fnToggleHexOfSelection();

protected:
    // The rows the grid shows change with its size.
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<MonitorItem>* fnItems() const;
    void fnAddRow(const MonitorItem& item, bool bHighlight, bool bLocation);
    void fnSetRowTexts(int row, const MonitorItem& item, bool bLocation);
    void fnOnItemChanged(QTableWidgetItem* cell);
    void fnOnDoubleClick(int row, int column);
    void fnEditRow(int row);
    void fnPublishRows();
    void fnCheckProject();
    // Whether the grid shows the open project's rows before row first, so that rows from first on
    // are added to it (else it is filled again).
    bool fnGridHolds(int first);
    void fnRemoveRows(const std::vector<int>& rows);

    std::vector<int> fnSelectedRows() const;
    // stamp: the refresh's (CWatchCycle::stFnNextStamp), taken before its reads began.
    void fnShowReadValues(const std::vector<std::pair<int, MonitorItem>>& rows,
                          const std::vector<QString>& texts, std::uint64_t stamp);

    QToolBar* m_pToolBar;
    QTableWidget* m_pGrid;
    QTimer* m_pBlink;
    QTimer* m_pProjectCheck;
    bool m_bBlink = false;
    bool m_bFilling = false;
    bool m_bValuesLive = true;
    const CProject* m_pShownProject = nullptr;
    // The refresh's reads, off the window's thread; the flag ends them between two rows.
    std::unique_ptr<CWorkRunner> m_pReader;
    std::atomic<bool> m_bStopReading{false};
    bool m_bReadAgain = false;
};
