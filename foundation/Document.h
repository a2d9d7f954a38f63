#pragma once

#include <algorithm>
#include <vector>

class CDocument;

// A view of a document: told when the document's content changes. Views come and go; the
// document only keeps their addresses while they are attached.
class IDocumentObserver {
public:
    virtual ~IDocumentObserver() = default;
    virtual void fnDocumentChanged(CDocument* pDoc, int nHint) = 0;
};

// The base of every document (a POU, a ladder, a variable table): it owns its content and tells
// its observers when that changes. Not copyable; a moved-from or destroyed document keeps no
// observer.
class CDocument {
public:
    // What changed: the content, or only its look (a repaint of the open views).
    enum E_HINT { HINT_CONTENT = 0, HINT_REPAINT = 1 };

    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;
    virtual ~CDocument() = default;

    void fnAddObserver(IDocumentObserver* p) {
        if (p && std::find(m_observers.begin(), m_observers.end(), p) == m_observers.end())
            m_observers.push_back(p);
    }
    void fnRemoveObserver(IDocumentObserver* p) { std::erase(m_observers, p); }
    int fnGetObserverCount() const { return static_cast<int>(m_observers.size()); }

    // Tells every observer; an observer may detach itself (or another) while it is told.
    void fnNotifyChanged(int nHint = HINT_CONTENT) {
        const std::vector<IDocumentObserver*> observers = m_observers;
        for (IDocumentObserver* p : observers)
            if (std::find(m_observers.begin(), m_observers.end(), p) != m_observers.end())
                p->fnDocumentChanged(this, nHint);
    }

private:
    std::vector<IDocumentObserver*> m_observers;
};
