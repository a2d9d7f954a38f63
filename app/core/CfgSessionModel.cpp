/*
 * Holds the eleven values of the memory partition page and keeps them consistent whether they come
 * from the relay data, a slider or a typed field. The values are three groups of three area sizes,
 * each group summing to a fixed total, plus the DV and DH automatic start addresses. fnOpen reads
 * the sizes and starts and derives each group's third size as the rest. fnSliderSetup gives a
 * slider its range, step, minimums and thumb positions. fnSliderMoved and fnEditFinished change
 * the values, and only the typed path sets the modified flag. fnStore writes the sizes back as
 * bounds 0..size-1, together with the two starts.
 */
#include "app/core/CfgSessionModel.h"

#include "model/RelayOper.h"

#include <algorithm>

namespace {

// These are the relay info kinds read for the DV and DH sizes and automatic starts.
constexpr int kDvKind = 7;
constexpr int kDhKind = 6;

int fnMinDvFor(int start) {
    // DV must reach past its automatic start and be at least 1024: a start of 2047 gives 2048, and
    // a start of 100 gives 1024.
    return std::max(start + 1, 1024);
}

// The smallest even number above the start, at least 2048.
int fnMinDhFor(int start) {
    // A start of 2048 gives 2049 and then 2050; a start of 0 gives 2048.
    int v = std::max(start + 1, 2048);
    if (v % 2 != 0)
        ++v;
    return v;
}

// A typed value: a decimal number, 0 when it is none.
int fnTyped(const QString& text) {
    bool ok = false;
    // The text is trimmed and read in base 10, so " 12 " gives 12, while "0x10" or an empty field
    // give 0.
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

} // namespace

void CCfgSessionModel::fnOpen(const CRelayOperImple& relay) {
    auto size = [&](int kind) {
        const CRelayInfo* p = relay.fnGetRelayInfo(kind);
        // A missing relay kind counts as size 0 and start 0.
        return p ? p->fnGetSize() : 0;
    };
    auto start = [&](int kind) {
        const CRelayInfo* p = relay.fnGetRelayInfo(kind);
        return p ? p->m_nAutoAllocStart : 0;
    };
    m_values[F_DV] = size(kDvKind);
    m_values[F_P] = size(0);
    // Each group's third size is the remainder, so the group always adds up to its total.
    m_values[F_DH] = kDataTotal - m_values[F_DV] - m_values[F_P];
    m_values[F_MV] = size(2);
    m_values[F_X] = size(4);
    m_values[F_Y] = kBitTotal - m_values[F_MV] - m_values[F_X];
    m_values[F_T] = size(9);
    m_values[F_CU] = size(12);
    m_values[F_CD] = kTimerTotal - m_values[F_T] - m_values[F_CU];
    m_values[F_DV_AUTO] = start(kDvKind);
    m_values[F_DH_AUTO] = start(kDhKind);
    // The minimums follow the starts just loaded.
    m_nMinDv = fnMinDvFor(m_values[F_DV_AUTO]);
    m_nMinDh = fnMinDhFor(m_values[F_DH_AUTO]);
    m_bModified = false;
}

CCfgSessionModel::stSliderSetup CCfgSessionModel::fnSliderSetup(E_GROUP g) const {
    stSliderSetup s;
    switch (g) {
    case G_DATA:
        // The data group moves in steps of 100, and its thumbs stand at the end of DV and at the
        // end of DV plus P.
        s = {0, kDataTotal, 100, m_nMinDv, m_nMinDh, kMinP, m_values[F_DV], m_values[F_DV] + m_values[F_P]};
        break;
    case G_BITS:
        s = {0, kBitTotal, 16, kMinMv, kMinXy, kMinXy, m_values[F_MV], m_values[F_MV] + m_values[F_X]};
        break;
    default:
        // Timers and counters have no minimums.
        s = {0, kTimerTotal, 8, 0, 0, 0, m_values[F_T], m_values[F_T] + m_values[F_CU]};
        break;
    }
    return s;
}

void CCfgSessionModel::fnSliderMoved(E_GROUP g, int lower, int upper) {
    switch (g) {
    case G_DATA: {
        // DH stays even: the upper end shown is one word higher when the rest would be odd.
        const int u = (kDataTotal - upper) % 2 != 0 ? upper + 1 : upper;
        m_values[F_DV] = lower;
        m_values[F_P] = u - lower;
        m_values[F_DH] = kDataTotal - u;
        break;
    }
    case G_BITS:
        m_values[F_MV] = lower;
        m_values[F_X] = upper - lower;
        m_values[F_Y] = kBitTotal - upper;
        break;
    default:
        m_values[F_T] = lower;
        m_values[F_CU] = upper - lower;
        m_values[F_CD] = kTimerTotal - upper;
        break;
    }
}

void CCfgSessionModel::fnEditFinished(E_FIELD f, const QString& text) {
    int v = fnTyped(text);
    auto& a = m_values;
    // The second of a group's pair set after the first was taken (or kept), clipped so that the
    // third keeps its minimum.
    auto fitPair = [](int& first, int& second, int& third, int total, int minThird) {
        // For example, with total 100, minThird 10 and third 20, a first of 80 is cut to 70 and
        // second becomes 10, while a first of 50 leaves second at 30.
        if (first > total - minThird - third) {
            first = total - minThird - third;
            second = minThird;
        } else {
            second = total - third - first;
        }
    };
    switch (f) {
    case F_DV:
        // A value out of range leaves the three sizes as they were, though m_bModified is still
        // set below.
        if (v >= m_nMinDv && v <= kDataTotal - kMinP - a[F_DH]) {
            a[F_DV] = v;
            a[F_P] = kDataTotal - a[F_DH] - v;
        }
        break;
    case F_P:
        if (v >= kMinP && v <= kDataTotal - m_nMinDh - a[F_DV]) {
            a[F_P] = v;
            a[F_DH] = kDataTotal - a[F_DV] - v;
        }
        break;
    case F_DH:
        // An odd DH rounds down before the range check, so 2049 becomes 2048.
        if (v > 0 && v % 2 != 0)
            --v;
        if (v >= m_nMinDh && v <= kDataTotal - kMinP - a[F_DV]) {
            a[F_DH] = v;
            a[F_P] = kDataTotal - a[F_DV] - v;
        }
        break;
    case F_MV:
        // Even when the typed value is rejected, fitPair balances the group again around the kept
        // MV.
        if (v >= kMinMv && v <= kBitTotal - 2 * kMinXy)
            a[F_MV] = v;
        fitPair(a[F_MV], a[F_X], a[F_Y], kBitTotal, kMinXy);
        break;
    case F_X:
        if (v >= kMinXy && v <= kBitTotal - kMinMv - kMinXy)
            a[F_X] = v;
        fitPair(a[F_X], a[F_Y], a[F_MV], kBitTotal, kMinXy);
        break;
    case F_Y:
        if (v >= kMinXy && v <= kBitTotal - kMinMv - kMinXy)
            a[F_Y] = v;
        fitPair(a[F_Y], a[F_X], a[F_MV], kBitTotal, kMinXy);
        break;
    case F_T:
        if (v >= 0 && v <= kTimerTotal)
            a[F_T] = v;
        fitPair(a[F_T], a[F_CU], a[F_CD], kTimerTotal, 0);
        break;
    case F_CU:
        if (v >= 0 && v <= kTimerTotal)
            a[F_CU] = v;
        fitPair(a[F_CU], a[F_CD], a[F_T], kTimerTotal, 0);
        break;
    case F_CD:
        if (v >= 0 && v <= kTimerTotal)
            a[F_CD] = v;
        fitPair(a[F_CD], a[F_CU], a[F_T], kTimerTotal, 0);
        break;
    case F_DV_AUTO:
    case F_DH_AUTO: {
        // The start is clamped into its area, 0..size-1. With a DV size of 4096, 5000 becomes 4095
        // and -3 becomes 0; a start of 4095 then raises the DV minimum to 4096.
        const int size = a[f == F_DV_AUTO ? F_DV : F_DH];
        if (v > size - 1)
            v = size - 1;
        if (v < 0)
            v = 0;
        a[f] = v;
        fnUpdateMinimums(f);
        break;
    }
    default:
        // An unknown field returns without marking the model modified.
        return;
    }
    m_bModified = true;
}

void CCfgSessionModel::fnUpdateMinimums(E_FIELD f) {
    if (f == F_DV_AUTO)
        m_nMinDv = fnMinDvFor(m_values[F_DV_AUTO]);
    else
        m_nMinDh = fnMinDhFor(m_values[F_DH_AUTO]);
}

void CCfgSessionModel::fnRestoreDefaults() {
    // These are fixed defaults in field order; restoring them counts as a change.
    m_values = {4096, 13708, 4096, 512, 256, 256, 256, 128, 128, 2048, 2048};
    m_bModified = true;
}

void CCfgSessionModel::fnStore(CRelayOperImple& relay) const {
    // Each size field i goes to relay kind kKinds[i] as the bound 0..size-1, so a size of 4096
    // gives 0..4095. Missing kinds are skipped.
    for (size_t i = 0; i < kKinds.size(); ++i) {
        if (CRelayInfo* p = relay.fnGetRelayInfo(kKinds[i]))
            p->fnSetBound(0, 0, m_values[i] - 1);
    }
    if (CRelayInfo* p = relay.fnGetRelayInfo(kDvKind))
        p->m_nAutoAllocStart = m_values[F_DV_AUTO];
    if (CRelayInfo* p = relay.fnGetRelayInfo(kDhKind))
        p->m_nAutoAllocStart = m_values[F_DH_AUTO];
}
