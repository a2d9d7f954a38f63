#pragma once

#include "foundation/FileIO.h"

#include <QString>

#include <cstdint>
#include <vector>

// One row of the monitor pane's watch list.
struct MonitorItem {
    QString strComment;
    QString strAddress;
    // "BOOL", "INT", "DINT", "REAL48", or empty for raw words.
    QString strType;
    // Raw words for an empty type; -1 for rows the editors add.
    std::int32_t nLength = -1;
    std::int32_t nReserved = 0;
    // 1 decimal, 0 hexadecimal.
    std::int32_t nDecimal = 1;

    bool operator==(const MonitorItem&) const = default;
};

// The watch list of the monitor pane as the project file keeps it: the stream "CDockMonitor" of
// the project's root storage (count, then per item type, length, address, comment, reserved,
// decimal flag). The pane shows and edits it; the project stores and loads it.
class CWatchList : public IBasicDataIO {
public:
    // An empty list writes no stream.
    HRESULT fnSave(CStorage* pStorage) override;
    // Reads the stream into a new list and takes it over only when all of it read; a missing or
    // damaged stream leaves the list as it was and gives the storage's result.
    HRESULT fnLoad(CStorage* pStorage, void* pContext = nullptr) override;
    int fnInitData() override { return 0; }
    int fnClearData() override {
        m_items.clear();
        return 0;
    }

    std::vector<MonitorItem>& fnItems() { return m_items; }
    const std::vector<MonitorItem>& fnItems() const { return m_items; }

    static QString stFnStreamName() { return QStringLiteral("CDockMonitor"); }

private:
    std::vector<MonitorItem> m_items;
};
