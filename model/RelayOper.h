#pragma once

#include "foundation/FileIO.h"
#include "foundation/GenericList.h"
#include "model/DevAddr.h"

#include <QString>

#include <array>

// A range of an area: kind 0 is the area's own range; other kinds are ranges that the device
// defines for its own purposes. The end is inclusive.
struct stRelayBound {
    int nKind = 0;
    int nStart = 0;
    int nEnd = 0;
};

// A user comment on an address of an area (bit -1 for a word).
struct stRelayCmt {
    int nIndex = 0;
    int nBit = -1;
    QString strText;
};

// One area of one device: its ranges, which address forms it admits, and its comments. The
// device sets up the ranges and flags per model; the comments are the user's.
class CRelayInfo {
public:
    CRelayInfo() = default;
    virtual ~CRelayInfo() = default;
    CRelayInfo(const CRelayInfo&) = delete;
    CRelayInfo& operator=(const CRelayInfo&) = delete;

    // "RelayInfoExt" (the automatic-allocation start, 1024 when absent) and "RelayInfo" (ranges
    // and comments). Stored ranges only update the ranges the device has set up. A damaged
    // stream fails the load and changes nothing.
    virtual HRESULT fnLoad(CStorage* pStorage, void* pContext);
    virtual HRESULT fnSave(CStorage* pStorage);
    virtual int fnInitData() { return 0; }
    virtual int fnClearData() { return 0; }

    QString fnGetComment(int nIndex, int nBit) const;
    // Replaces (non-empty text) or deletes (empty text) an existing comment and gives false;
    // otherwise adds a non-empty text at the end and gives true.
    bool fnSetComment(int nIndex, int nBit, const QString& text);
    // Sets the first range of that kind; false when there is none.
    bool fnSetBound(int nKind, int nStart, int nEnd);
    // Adds a range (the device's set-up).
    void fnAddBound(int nKind, int nStart, int nEnd);
    // end - start + 1 of the kind-0 range; 0 without one.
    int fnGetSize() const;
    stRelayBound* fnFindBound(int nKind) const;
    void fnCopyFrom(const CRelayInfo& other);

    CGenericList<stRelayCmt> m_comments{true};
    CGenericList<stRelayBound> m_bounds{true};
    bool m_bBitAddr = false;
    bool m_bWordAddr = false;
    int m_nWordsPerIndex = 1; // 2 for T, CU and CD; set by the device, not stored
    int m_nAutoAllocStart = 0;
};

class IRelayOper {
public:
    virtual ~IRelayOper() = default;
    // 0 valid and inside the range of that kind, 1 outside (or no such range), 2 not an
    // address, 3 a bad form or one the area does not admit.
    virtual int fnCheckAddress(QString& address, int nRangeKind, bool bWriteBack) = 0;
};

// The relay data of a device: one CRelayInfo per area kind, stored in "RelayOper".
class CRelayOperImple : public IBasicDataIO, public IRelayOper {
public:
    CRelayOperImple() = default;
    ~CRelayOperImple() override = default;

    // Rejects a file naming an area kind outside 0 to 20, or with a damaged area, and then
    // changes nothing.
    HRESULT fnLoad(CStorage* pStorage, void* pContext = nullptr) override;
    HRESULT fnSave(CStorage* pStorage) override;
    int fnInitData() override { return 0; }
    int fnClearData() override { return 0; }
    int fnCheckAddress(QString& address, int nRangeKind, bool bWriteBack) override;

    QString fnGetComment(const QString& address) const;
    bool fnSetComment(const QString& address, const QString& text);
    // True when a variable of the type placed at the address ends inside its area's range.
    bool fnIsVarInArea(const QString& address, const QString& type) const;

    // The area of a kind; null outside 0 to 20.
    CRelayInfo* fnGetRelayInfo(int nKind);
    const CRelayInfo* fnGetRelayInfo(int nKind) const;

    // The areas that are stored, in their stored order.
    static constexpr std::array<int, 11> kSavedKinds = {0, 6, 7, 2, 3, 4, 5, 9, 12, 13, 8};

private:
    std::array<CRelayInfo, DEV_AREA_COUNT> m_areas;
};

// The hints of the timer and counter ranges that the variable dialogs show. The timers' range is
// named per time base: the first half of the T area counts in 100 ms, the second in 10 ms.
QString fnTimerRangeHint(const CRelayOperImple& relay);
QString fnCounterRangeHint(const CRelayOperImple& relay);
