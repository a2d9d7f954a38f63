/*
 * Holds the per-area relay data of a device and stores it. CRelayInfo keeps one area's ranges,
 * address-form flags and comments, addressed by index and bit. CRelayOperImple keeps one
 * CRelayInfo per area kind; it turns address texts into area, index and bit with fnParseDevAddr
 * before handing the work to the area. Storage nests: a "RelayOperProp" stream lists the stored
 * kinds, and each kind has its own sub-storage holding the two area streams. Both load paths work
 * on copies and copy back only after every read has succeeded.
 */
#include "model/RelayOper.h"

#include "model/DataType.h"
#include "foundation/UiText.h"

#include <memory>

namespace {
const QString kRelayInfoExt = QStringLiteral("RelayInfoExt");
const QString kRelayInfo = QStringLiteral("RelayInfo");
const QString kRelayOperProp = QStringLiteral("RelayOperProp");

// Kind 6 gives "Relay006"; fnSave writes and fnLoad opens the same name, so both rely on this one
// form.
QString areaStorageName(int nKind) {
    return QStringLiteral("Relay%1").arg(nKind, 3, 10, QLatin1Char('0'));
}
} // namespace

// --- one area ------------------------------------------------------------------------------

QString CRelayInfo::fnGetComment(int nIndex, int nBit) const {
    // Index and bit must both match, so "X1" (bit -1) and "X1.0" hold different comments.
    for (const stRelayCmt* c : m_comments)
        if (c->nIndex == nIndex && c->nBit == nBit)
            return c->strText;
    return QString();
}

// The loop returns straight after deleting, so it never steps past the deleted element. An empty
// text with no existing comment adds nothing yet still gives true.
bool CRelayInfo::fnSetComment(int nIndex, int nBit, const QString& text) {
    for (stRelayCmt* c : m_comments) {
        if (c->nIndex == nIndex && c->nBit == nBit) {
            if (text.isEmpty())
                m_comments.fnDelete(c);
            else
                c->strText = text;
            return false;
        }
    }
    if (!text.isEmpty())
        m_comments.fnAddTail(new stRelayCmt{nIndex, nBit, text});
    return true;
}

// Returns the first range of the kind; a later range of the same kind added by fnAddBound is never
// found.
stRelayBound* CRelayInfo::fnFindBound(int nKind) const {
    for (stRelayBound* b : m_bounds)
        if (b->nKind == nKind)
            return b;
    return nullptr;
}

bool CRelayInfo::fnSetBound(int nKind, int nStart, int nEnd) {
    stRelayBound* b = fnFindBound(nKind);
    if (!b)
        return false;
    b->nStart = nStart;
    b->nEnd = nEnd;
    return true;
}

void CRelayInfo::fnAddBound(int nKind, int nStart, int nEnd) {
    m_bounds.fnAddTail(new stRelayBound{nKind, nStart, nEnd});
}

// Example: a range from 0 to 255 gives 256.
int CRelayInfo::fnGetSize() const {
    const stRelayBound* b = fnFindBound(0);
    return b ? b->nEnd - b->nStart + 1 : 0;
}

void CRelayInfo::fnCopyFrom(const CRelayInfo& o) {
    // Without this guard, the clears below would empty the source before it is copied.
    if (&o == this)
        return;
    m_comments.fnDeleteAll();
    for (const stRelayCmt* c : o.m_comments)
        m_comments.fnAddTail(new stRelayCmt(*c));
    m_bounds.fnDeleteAll();
    for (const stRelayBound* b : o.m_bounds)
        m_bounds.fnAddTail(new stRelayBound(*b));
    m_bBitAddr = o.m_bBitAddr;
    m_bWordAddr = o.m_bWordAddr;
    m_nWordsPerIndex = o.m_nWordsPerIndex;
    m_nAutoAllocStart = o.m_nAutoAllocStart;
}

HRESULT CRelayInfo::fnSave(CStorage* pStorage) {
    CStreamPtr s;
    // The same stream pointer is reused for the second stream; the automatic-allocation start goes
    // first, alone in its own stream.
    RETURN_IF_FAILED(fnCreateStream(pStorage, kRelayInfoExt, s));
    RETURN_IF_FAILED(fnWriteInt(s.get(), m_nAutoAllocStart));
    RETURN_IF_FAILED(fnCreateStream(pStorage, kRelayInfo, s));
    // RelayInfo layout: the range count, then kind, start and end of each range; the comment
    // count, then index, bit and text of each comment. fnLoad reads them in the same order.
    RETURN_IF_FAILED(fnWriteInt(s.get(), m_bounds.fnGetCount()));
    for (const stRelayBound* b : m_bounds) {
        RETURN_IF_FAILED(fnWriteInt(s.get(), b->nKind));
        RETURN_IF_FAILED(fnWriteInt(s.get(), b->nStart));
        RETURN_IF_FAILED(fnWriteInt(s.get(), b->nEnd));
    }
    RETURN_IF_FAILED(fnWriteInt(s.get(), m_comments.fnGetCount()));
    for (const stRelayCmt* c : m_comments) {
        RETURN_IF_FAILED(fnWriteInt(s.get(), c->nIndex));
        RETURN_IF_FAILED(fnWriteInt(s.get(), c->nBit));
        RETURN_IF_FAILED(fnWriteString(s.get(), c->strText));
    }
    return S_OK;
}

HRESULT CRelayInfo::fnLoad(CStorage* pStorage, void*) {
    // Read into a copy so that a damaged stream leaves the area as it was.
    CRelayInfo next;
    // The copy starts as this area, so ranges missing from the stream and the words-per-index
    // value keep their current values.
    next.fnCopyFrom(*this);
    CStreamPtr s;
    if (fnSucceeded(fnOpenStream(pStorage, kRelayInfoExt, s))) {
        std::int32_t v = 0;
        RETURN_IF_FAILED(fnReadInt(s.get(), v));
        next.m_nAutoAllocStart = v;
    } else {
        next.m_nAutoAllocStart = 1024;
    }
    RETURN_IF_FAILED(fnOpenStream(pStorage, kRelayInfo, s));
    std::int32_t n = 0;
    RETURN_IF_FAILED(fnReadCount(s.get(), 12, n));
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t kind = 0, start = 0, end = 0;
        RETURN_IF_FAILED(fnReadInt(s.get(), kind));
        RETURN_IF_FAILED(fnReadInt(s.get(), start));
        RETURN_IF_FAILED(fnReadInt(s.get(), end));
        // Ranges are applied with fnSetBound; its false result for a kind the device has not set
        // up is ignored.
        next.fnSetBound(kind, start, end);
    }
    RETURN_IF_FAILED(fnReadCount(s.get(), 12, n));
    for (std::int32_t i = 0; i < n; ++i) {
        // The unique_ptr frees the comment when a read fails midway; the list receives it only
        // after all three fields are read.
        auto c = std::make_unique<stRelayCmt>();
        std::int32_t v = 0;
        RETURN_IF_FAILED(fnReadInt(s.get(), v));
        c->nIndex = v;
        RETURN_IF_FAILED(fnReadInt(s.get(), v));
        c->nBit = v;
        RETURN_IF_FAILED(fnReadString(s.get(), c->strText));
        next.m_comments.fnAddTail(c.release());
    }
    fnCopyFrom(next);
    return S_OK;
}

// --- all areas -----------------------------------------------------------------------------

CRelayInfo* CRelayOperImple::fnGetRelayInfo(int nKind) {
    // Kind -1 from an unparsable address gives null, which the callers treat as no area.
    return nKind >= 0 && nKind < DEV_AREA_COUNT ? &m_areas[static_cast<size_t>(nKind)] : nullptr;
}

const CRelayInfo* CRelayOperImple::fnGetRelayInfo(int nKind) const {
    return nKind >= 0 && nKind < DEV_AREA_COUNT ? &m_areas[static_cast<size_t>(nKind)] : nullptr;
}

QString CRelayOperImple::fnGetComment(const QString& address) const {
    const stDevAddr a = fnParseDevAddr(address);
    const CRelayInfo* area = fnGetRelayInfo(a.nKind);
    return area ? area->fnGetComment(a.nIndex, a.nBit) : QString();
}

bool CRelayOperImple::fnSetComment(const QString& address, const QString& text) {
    const stDevAddr a = fnParseDevAddr(address);
    CRelayInfo* area = fnGetRelayInfo(a.nKind);
    // An address that names no area gives true, the same result as adding a comment.
    return area ? area->fnSetComment(a.nIndex, a.nBit, text) : true;
}

bool CRelayOperImple::fnIsVarInArea(const QString& address, const QString& type) const {
    const stDevAddr start = fnParseDevAddr(address);
    const CRelayInfo* area = fnGetRelayInfo(start.nKind);
    const stRelayBound* b = area ? area->fnFindBound(0) : nullptr;
    if (!b)
        return false;
    // The area and range come from the start address, but only the index of the variable's last
    // address is tested, against both ends of the kind-0 range; fnGetEndAddress gives that last
    // address for the type.
    const stDevAddr end = fnParseDevAddr(fnGetEndAddress(type, address));
    return b->nStart <= end.nIndex && end.nIndex <= b->nEnd;
}

int CRelayOperImple::fnCheckAddress(QString& address, int nRangeKind, bool bWriteBack) {
    QString normal = address;
    // The form check works on a copy with write-back on, so normal is upper-case and free of
    // brackets; the caller's text changes only once the form is valid and bWriteBack is set.
    if (const int r = fnCheckDevAddr(normal, true))
        return r;
    if (bWriteBack)
        address = normal;
    const stDevAddr a = fnParseDevAddr(normal);
    const CRelayInfo* area = fnGetRelayInfo(a.nKind);
    // The empty text passes the form check but names no area, so it lies in no range.
    if (!area)
        return 1;
    // A bit address needs m_bBitAddr and a word address needs m_bWordAddr; for example, "DV10.1"
    // gives 3 in an area that admits only words.
    if ((a.nBit != -1 && !area->m_bBitAddr) || (a.nBit == -1 && !area->m_bWordAddr))
        return 3;
    const stRelayBound* b = area->fnFindBound(nRangeKind);
    // Example: with a range of 0 to 99 for the asked kind, "DV99" gives 0 and "DV100" gives 1; a
    // missing range of that kind also gives 1.
    return b && b->nStart <= a.nIndex && a.nIndex <= b->nEnd ? 0 : 1;
}

HRESULT CRelayOperImple::fnSave(CStorage* pStorage) {
    CStreamPtr s;
    RETURN_IF_FAILED(fnCreateStream(pStorage, kRelayOperProp, s));
    // Layout: the kind count, the kinds in kSavedKinds order, then one sub-storage per kind. Areas
    // outside kSavedKinds are not written.
    RETURN_IF_FAILED(fnWriteInt(s.get(), static_cast<std::int32_t>(kSavedKinds.size())));
    for (int k : kSavedKinds)
        RETURN_IF_FAILED(fnWriteInt(s.get(), k));
    for (int k : kSavedKinds) {
        CStoragePtr sub;
        RETURN_IF_FAILED(fnCreateStorage(pStorage, areaStorageName(k), sub));
        RETURN_IF_FAILED(m_areas[static_cast<size_t>(k)].fnSave(sub.get()));
    }
    return S_OK;
}

HRESULT CRelayOperImple::fnLoad(CStorage* pStorage, void*) {
    CStreamPtr s;
    RETURN_IF_FAILED(fnOpenStream(pStorage, kRelayOperProp, s));
    std::int32_t n = 0;
    RETURN_IF_FAILED(fnReadCount(s.get(), 4, n));
    // All kinds are read and checked before any area is touched.
    std::vector<int> kinds;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t k = 0;
        RETURN_IF_FAILED(fnReadInt(s.get(), k));
        // The kind indexes the area array: a kind outside it marks a damaged file.
        if (k < 0 || k >= DEV_AREA_COUNT)
            return STG_E_INVALIDHEADER;
        kinds.push_back(k);
    }
    // All 21 areas are copied and loaded there, and copied back only after every listed
    // sub-storage has loaded, so one bad area leaves every area unchanged; unlisted areas keep
    // their current data.
    std::array<CRelayInfo, DEV_AREA_COUNT> next;
    for (size_t k = 0; k < next.size(); ++k)
        next[k].fnCopyFrom(m_areas[k]);
    for (int k : kinds) {
        CStoragePtr sub;
        RETURN_IF_FAILED(fnOpenStorage(pStorage, areaStorageName(k), sub));
        RETURN_IF_FAILED(next[static_cast<size_t>(k)].fnLoad(sub.get(), nullptr));
    }
    for (size_t k = 0; k < next.size(); ++k)
        m_areas[k].fnCopyFrom(next[k]);
    return S_OK;
}

namespace {

// Gives 0 when the area or its kind-0 range is missing.
int fnRangeEnd(const CRelayOperImple& relay, int nKind) {
    const CRelayInfo* area = relay.fnGetRelayInfo(nKind);
    const stRelayBound* b = area ? area->fnFindBound(0) : nullptr;
    return b ? b->nEnd : 0;
}

} // namespace

QString fnTimerRangeHint(const CRelayOperImple& relay) {
    const int last = fnRangeEnd(relay, DEV_AREA_T);
    // Example: a T range ending at 255 gives first10 128, so 100 ms covers T0 to T127 and 10 ms
    // covers T128 to T255; an end of 0 gives first10 0 and the whole-area text.
    const int first10 = (last + 1) / 2;
    // An area too small to halve serves both time bases as a whole.
    if (first10 < 1)
        return fnUiString(62913, "100(ms):T0~T%1,\n10(ms) :T0~T%1").arg(last);
    return fnUiString(62914, "100(ms):T0~T%1,\n10(ms) :T%2~T%3").arg(first10 - 1).arg(first10).arg(last);
}

QString fnCounterRangeHint(const CRelayOperImple& relay) {
    // Each counter kind reports the end of its own kind-0 range; a missing range shows as 0.
    return fnUiString(62915, "Upper Counter:CU0~CU%1,\nDown Counter: CD0~CD%2")
        .arg(fnRangeEnd(relay, DEV_AREA_CU))
        .arg(fnRangeEnd(relay, DEV_AREA_CD));
}
