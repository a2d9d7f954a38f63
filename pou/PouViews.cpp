/*
 * Keeps the process-wide list of POU and view pairs, in the order they were attached, and keeps
 * each POU's observer list in step with it: attaching also registers the view as an observer, and
 * detaching unregisters it. The map lives in the core context and is created by fnGetPouViews on
 * first request.
 */
#include "pou/PouViews.h"

#include "foundation/CoreContext.h"
#include "pou/PouBase.h"

void CPouViewMap::fnAttach(CPOU_BASE* pPou, IPouFrame* pView) {
    if (!pPou || !pView)
        return;
    // A pair that is already present is neither stored again nor registered a second time as an
    // observer.
    for (const Entry& e : m_entries)
        if (e.pPou == pPou && e.pView == pView)
            return;
    m_entries.push_back(Entry{pPou, pView});
    pPou->fnAddObserver(pView);
}

void CPouViewMap::fnDetach(CPOU_BASE* pPou, IPouFrame* pView) {
    std::erase_if(m_entries, [&](const Entry& e) { return e.pPou == pPou && e.pView == pView; });
    if (pPou)
        pPou->fnRemoveObserver(pView);
}

std::vector<IPouFrame*> CPouViewMap::fnViewsOf(const CPOU_BASE* pPou) const {
    std::vector<IPouFrame*> views;
    for (const Entry& e : m_entries)
        if (e.pPou == pPou)
            views.push_back(e.pView);
    return views;
}

IPouFrame* CPouViewMap::fnFirstViewOf(const CPOU_BASE* pPou) const {
    for (const Entry& e : m_entries)
        if (e.pPou == pPou)
            return e.pView;
    return nullptr;
}

std::vector<std::pair<const CPOU_BASE*, IPouFrame*>> CPouViewMap::fnAllViews() const {
    std::vector<std::pair<const CPOU_BASE*, IPouFrame*>> all;
    all.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        all.emplace_back(e.pPou, e.pView);
    return all;
}

std::vector<IPouFrame*> CPouViewMap::fnTakeViewsOf(CPOU_BASE* pPou) {
    // Copies the views first, because fnDetach erases from m_entries and would otherwise
    // invalidate the loop.
    std::vector<IPouFrame*> views = fnViewsOf(pPou);
    for (IPouFrame* p : views)
        fnDetach(pPou, p);
    return views;
}

CPouViewMap& fnGetPouViews() {
    std::shared_ptr<void>& p = fnGetCoreContext().pPouViews;
    if (!p)
        p = std::make_shared<CPouViewMap>();
    return *static_cast<CPouViewMap*>(p.get());
}
