#pragma once

#include <utility>
#include <vector>

class CPOU_BASE;
class IPouFrame;

// Which views show which POU. A POU may be open in any number of views; the first one opened is
// the one that is activated and that the text is taken back from. One map serves the process
// (held by the core context); views attach when they open and detach when they close.
class CPouViewMap {
public:
    // The view also observes the POU from now on.
    void fnAttach(CPOU_BASE* pPou, IPouFrame* pView);
    void fnDetach(CPOU_BASE* pPou, IPouFrame* pView);
    // The POU's views in the order they opened.
    std::vector<IPouFrame*> fnViewsOf(const CPOU_BASE* pPou) const;
    IPouFrame* fnFirstViewOf(const CPOU_BASE* pPou) const;
    // Every open view with its POU, in the order they opened.
    std::vector<std::pair<const CPOU_BASE*, IPouFrame*>> fnAllViews() const;
    // Forgets every view of the POU and returns them (the POU goes away).
    std::vector<IPouFrame*> fnTakeViewsOf(CPOU_BASE* pPou);

private:
    struct Entry {
        const CPOU_BASE* pPou;
        IPouFrame* pView;
    };
    std::vector<Entry> m_entries;
};

CPouViewMap& fnGetPouViews();
