#pragma once

#include <algorithm>
#include <memory>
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
    virtual ~CDocument() { fnExpireHandles(); }

    // The token that every CDocHandle of this document shares; it reads null once the document
    // is gone (made on first use: most documents are never referred to by a handle).
    const std::shared_ptr<CDocument*>& fnGetLifeToken() {
        if (!m_pLifeToken)
            m_pLifeToken = std::make_shared<CDocument*>(this);
        return m_pLifeToken;
    }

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

protected:
    // The handles read null from now on; a derived document calls it first in its destructor,
    // so that nothing reaches it half destroyed.
    void fnExpireHandles() {
        if (m_pLifeToken)
            *m_pLifeToken = nullptr;
    }

private:
    std::vector<IDocumentObserver*> m_observers;
    std::shared_ptr<CDocument*> m_pLifeToken;
};

// A reference to a document that outlives it: it reads null once the document is deleted, also
// when another document has taken its address since.
template <class T> class CDocHandle {
public:
    CDocHandle() = default;
    explicit CDocHandle(T* pDoc) : m_pToken(pDoc ? pDoc->fnGetLifeToken() : nullptr) {}
    T* fnGet() const { return m_pToken && *m_pToken ? static_cast<T*>(*m_pToken) : nullptr; }

private:
    std::shared_ptr<CDocument*> m_pToken;
};
