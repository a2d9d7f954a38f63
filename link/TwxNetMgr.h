#pragma once

// The motion network registry: for each of the six slots of the drive's motion network the device
// type the drive holds for it and the type found on the network, turned into the captions of the
// project tree.

#include "foundation/CmdImpl.h"

#include <QString>

#include <array>
#include <atomic>
#include <functional>

// One slot of the motion network.
class CTWX_Device : public ICmdImpl {
public:
    static inline const QString kOffLine = QStringLiteral("OffLine");

    int m_nIndex = -1;                  // 0 to 5, -1 until the registry numbers it
    QString m_strConfigured = kOffLine; // the type the drive holds for this slot
    QString m_strFound = kOffLine;      // the type found on the network in this slot
};

class CTWXNET_MGR : public ICmdImpl {
public:
    static constexpr int kSlotCount = 6;

    CTWXNET_MGR();

    // The registry, built on first use (held by the core context, so a reset drops it).
    static CTWXNET_MGR& stFnGetInstance();

    // Stores the provider here and in every slot.
    ICmdImpl* fnSetCmdProvider(ICmdImpl* pProvider) override;

    // Refreshes the registry from the drive: false unless a project is open and the link is
    // online, or when a request fails; true also when the network is not running (nothing is
    // rescanned then). A false scan leaves the registry not valid. Waits through the process-wide
    // clock.
    // With a cancel flag the scan looks at it between two exchanges with the drive (never within
    // one): once it is set the scan stops there, returns false and leaves the registry not valid
    // and marked cancelled, with no re-save pending, so that nothing shows it as a whole scan.
    bool fnScan(const std::atomic<bool>* pCancel = nullptr);
    // Reads the two type names of slots 0 to 5 in order; stops with false at the first failed read
    // and, with a cancel flag, before the next slot once the flag is set.
    bool fnReadAllSlots(const std::atomic<bool>* pCancel = nullptr);

    // The caption of slot n (0 to 5), numbered n + 1.
    QString fnGetSlotText(int n) const;
    // In all six slots the configured and found types are the same.
    bool fnIsAllMatched() const;
    // False while the network is not running; otherwise true unless nothing is configured or
    // found in slot n.
    bool fnIsSlotOnline(int n) const;

    const CTWX_Device& fnGetSlot(int n) const { return m_slots.at(static_cast<std::size_t>(n)); }
    CTWX_Device& fnGetSlot(int n) { return m_slots.at(static_cast<std::size_t>(n)); }

    bool m_bScanComplete = true;   // set by the rescan: the drive reported it done in time; cleared
                                   // by a scan that did not get through (the station node then says so)
    bool m_bChangePending = false; // set and cleared by the project tree's network commands
    bool m_bNetRunning = false;    // the network state of the last scan
    bool m_bScanCancelled = false; // the last scan was cancelled before its end

    // Called on the scanning thread after each slot has been read, with the slot's number (the
    // progress of a scan; a cancel set in it stops the scan before the next slot).
    void fnSetSlotReadObserver(std::function<void(int)> fn) { m_fnSlotRead = std::move(fn); }

    // True when the flag is set: a scan stops here, and the registry is left not valid and
    // cancelled. For the steps a caller adds to a scan.
    bool fnStopOnCancel(const std::atomic<bool>* pCancel);

private:
    bool _fnScan(const std::atomic<bool>* pCancel);

    std::array<CTWX_Device, kSlotCount> m_slots;
    std::function<void(int)> m_fnSlotRead;
};
