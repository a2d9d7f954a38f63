#pragma once

#include "model/DriveMemory.h"

#include <QString>

#include <array>

class CRelayOperImple;

// The rules of the memory partition page without a window: nine area sizes in three groups of
// fixed totals, the DV and DH automatic address starts, and what the three range sliders show.
// Refused values are silently replaced by the previous ones.
class CCfgSessionModel {
public:
    // The nine sizes in page order, and the two automatic starts.
    enum E_FIELD { F_DV, F_P, F_DH, F_MV, F_X, F_Y, F_T, F_CU, F_CD, F_DV_AUTO, F_DH_AUTO, F_COUNT };
    enum E_GROUP { G_DATA, G_BITS, G_TIMERS, G_COUNT };

    static constexpr int kDataTotal = DriveMemory::kDataWords;
    static constexpr int kBitTotal = DriveMemory::kBitWords;
    static constexpr int kTimerTotal = DriveMemory::kTimerCounters; // in pairs of words
    static constexpr int kMinP = 1024;
    static constexpr int kMinMv = 100;
    static constexpr int kMinXy = 70;
    // The area kind of each of the nine sizes.
    static constexpr std::array<int, 9> kKinds = {7, 0, 6, 2, 4, 5, 9, 12, 13};

    // What a slider of a group is set to, constraints included.
    struct stSliderSetup {
        int nMin = 0;
        int nMax = 0;
        int nStep = 1;
        int nMinLower = 0;
        int nMinTopDistance = 0;
        int nMinGap = 0;
        int nLower = 0;
        int nUpper = 0;
    };

    // The sizes and starts of the device's areas.
    void fnOpen(const CRelayOperImple& relay);
    int fnValue(E_FIELD f) const { return m_values[f]; }
    QString fnText(E_FIELD f) const { return QString::number(m_values[f]); }
    int fnMinDv() const { return m_nMinDv; }
    int fnMinDh() const { return m_nMinDh; }
    bool fnIsModified() const { return m_bModified; }

    stSliderSetup fnSliderSetup(E_GROUP g) const;
    // A slider of the group moved to (lower, upper): its three edits follow.
    void fnSliderMoved(E_GROUP g, int lower, int upper);
    // A size or start edit lost the focus with this text.
    void fnEditFinished(E_FIELD f, const QString& text);
    void fnRestoreDefaults();
    // Stores the nine sizes as the areas' kind-0 ranges (first word 0) and the two starts.
    void fnStore(CRelayOperImple& relay) const;

private:
    void fnUpdateMinimums(E_FIELD f);

    std::array<int, F_COUNT> m_values{};
    int m_nMinDv = 1024;
    int m_nMinDh = 2048;
    bool m_bModified = false;
};
