/*
 * Stores the monitor pane's watch list as one stream of the project's root storage and reads it
 * back. The stream holds a 32-bit count followed by six fields per item in a fixed order, and save
 * and load must keep that same order, since nothing in the stream marks the fields. Each write or
 * read that fails returns the storage's result at once.
 */
#include "model/WatchList.h"

#include "foundation/Storage.h"

HRESULT CWatchList::fnSave(CStorage* pStorage) {
    // An empty list creates no stream, so a later load of the same storage fails when it opens the
    // stream and leaves that list as it was.
    if (m_items.empty())
        return S_OK;
    CStreamPtr s;
    RETURN_IF_FAILED(fnCreateStream(pStorage, stFnStreamName(), s));
    RETURN_IF_FAILED(fnWriteInt(s.get(), static_cast<std::int32_t>(m_items.size())));
    for (const MonitorItem& item : m_items) {
        RETURN_IF_FAILED(fnWriteString(s.get(), item.strType));
        RETURN_IF_FAILED(fnWriteInt(s.get(), item.nLength));
        RETURN_IF_FAILED(fnWriteString(s.get(), item.strAddress));
        RETURN_IF_FAILED(fnWriteString(s.get(), item.strComment));
        RETURN_IF_FAILED(fnWriteInt(s.get(), item.nReserved));
        RETURN_IF_FAILED(fnWriteInt(s.get(), item.nDecimal));
    }
    return S_OK;
}

HRESULT CWatchList::fnLoad(CStorage* pStorage, void*) {
    CStreamPtr s;
    RETURN_IF_FAILED(fnOpenStream(pStorage, stFnStreamName(), s));
    std::int32_t count = 0;
    // An item takes at least its three numbers and three text counts.
    RETURN_IF_FAILED(fnReadCount(s.get(), 6 * 4, count));
    // The items are read into a separate vector, so a read that fails partway returns before
    // m_items is touched.
    std::vector<MonitorItem> items(static_cast<size_t>(count));
    for (MonitorItem& item : items) {
        RETURN_IF_FAILED(fnReadString(s.get(), item.strType));
        RETURN_IF_FAILED(fnReadInt(s.get(), item.nLength));
        RETURN_IF_FAILED(fnReadString(s.get(), item.strAddress));
        RETURN_IF_FAILED(fnReadString(s.get(), item.strComment));
        RETURN_IF_FAILED(fnReadInt(s.get(), item.nReserved));
        RETURN_IF_FAILED(fnReadInt(s.get(), item.nDecimal));
    }
    m_items = std::move(items);
    return S_OK;
}
