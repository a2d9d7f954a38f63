/*
 * A doubly linked list of element pointers whose head, tail and count are kept together by the two
 * protected helpers _fnLink and _fnUnlink, through which every insertion and removal passes.
 * Callers walk it either by position handles (fnGetNextPos, fnGetPrevPos) or by element pointer.
 * Each pointer-based call first searches from the head with fnFind, so it costs time in the list's
 * length. The pointer-based adds and inserts refuse a null or already present element, while
 * fnAddHead, fnAddTail and the position-based inserts link whatever they are given.
 */
#pragma once

#include "foundation/HResult.h"

#include <cstddef>
#include <new>

// A doubly linked list of element pointers. Elements are identified by pointer; an owning
// list deletes its elements when it is destroyed. Positions are opaque node handles that
// stay valid until their node is unlinked.
template <typename T> class CGenericList {
    // One link: data is the caller's pointer, not a copy, and prev or next is null at the head or
    // the tail.
    struct Node {
        T* data;
        Node* prev;
        Node* next;
    };

public:
    using POSITION = Node*;

    // The owner flag only decides whether the destructor deletes the elements; fnDeleteAll and
    // fnDelete delete elements whatever the flag.
    explicit CGenericList(bool bOwner = false) : m_bOwner(bOwner) {}
    virtual ~CGenericList() {
        if (m_bOwner)
            fnDeleteAll();
        else
            fnRemoveAll();
    }
    CGenericList(const CGenericList&) = delete;
    CGenericList& operator=(const CGenericList&) = delete;

    bool fnIsOwner() const { return m_bOwner; }
    int fnGetCount() const { return m_nCount; }
    bool fnIsEmpty() const { return m_nCount == 0; }

    // --- position based access ------------------------------------------------------
    POSITION fnGetHeadPosition() const { return m_pHead; }
    POSITION fnGetTailPosition() const { return m_pTail; }
    // Returns the element at pos and advances pos (null after the last element).
    T* fnGetNextPos(POSITION& pos) const {
        // pos must not be null, since it is dereferenced; a walk ends when this call leaves pos
        // null.
        Node* n = pos;
        pos = n->next;
        return n->data;
    }
    T* fnGetPrevPos(POSITION& pos) const {
        Node* n = pos;
        pos = n->prev;
        return n->data;
    }
    // A null position gives a null element instead of being dereferenced.
    T* fnGetAtPos(POSITION pos) const { return pos ? pos->data : nullptr; }
    // Compares pointers only and returns the first node holding p, or null when no node does.
    POSITION fnFind(const T* p) const {
        for (Node* n = m_pHead; n; n = n->next)
            if (n->data == p)
                return n;
        return nullptr;
    }
    POSITION fnFindIndex(int i) const {
        // An index outside 0..count-1 gives null; otherwise it walks i nodes from the head, so
        // index 3 takes three steps.
        if (i < 0 || i >= m_nCount)
            return nullptr;
        Node* n = m_pHead;
        while (i-- > 0)
            n = n->next;
        return n;
    }

    // --- the list operations -------------------------------------------------------
    virtual T* fnRemoveHead() {
        // Null on an empty list; the element is handed back, not deleted, even by an owning list.
        if (!m_pHead)
            return nullptr;
        T* p = m_pHead->data;
        _fnUnlink(m_pHead);
        return p;
    }
    virtual T* fnRemoveTail() {
        if (!m_pTail)
            return nullptr;
        T* p = m_pTail->data;
        _fnUnlink(m_pTail);
        return p;
    }
    virtual void fnAddHeadList(const CGenericList* pList) {
        if (!pList)
            return;
        // Walking the source from its tail and adding each at the head keeps the source's order:
        // [a, b] onto [x] gives b x, then a b x.
        for (Node* n = pList->m_pTail; n; n = n->prev)
            fnAddHead(n->data);
    }
    virtual POSITION fnAddHead(T* p) { return _fnLink(nullptr, m_pHead, p); }
    virtual void fnAddTailList(const CGenericList* pList) {
        if (!pList || pList == this) {
            if (pList == this) {
                // Appending a list to itself doubles it once.
                int n = m_nCount;
                Node* node = m_pHead;
                for (int i = 0; i < n; ++i, node = node->next)
                    fnAddTail(node->data);
            }
            return;
        }
        for (Node* n = pList->m_pHead; n; n = n->next)
            fnAddTail(n->data);
    }
    virtual POSITION fnAddTail(T* p) { return _fnLink(m_pTail, nullptr, p); }
    virtual void fnRemoveAll() {
        // Frees only the nodes; the elements stay alive for whoever else holds them.
        Node* n = m_pHead;
        while (n) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }
    virtual void fnRemoveAt(POSITION pos) {
        if (pos)
            _fnUnlink(pos);
    }
    virtual POSITION fnInsertBeforePos(POSITION pos, T* p) {
        // A null position inserts at the head, just as fnInsertAfterPos with a null position
        // appends at the tail.
        if (!pos)
            return fnAddHead(p);
        return _fnLink(pos->prev, pos, p);
    }
    virtual POSITION fnInsertAfterPos(POSITION pos, T* p) {
        if (!pos)
            return fnAddTail(p);
        return _fnLink(pos, pos->next, p);
    }
    virtual void fnDeleteAll() {
        // Deletes every element whatever the owner flag, then frees the nodes through fnRemoveAll.
        if (!m_nCount)
            return;
        for (Node* n = m_pHead; n; n = n->next) {
            delete n->data;
            n->data = nullptr;
        }
        fnRemoveAll();
    }
    virtual int fnIndexOf(const T* p) const {
        // Indexes count from 0 at the head; null or an absent element gives -1.
        if (!p)
            return -1;
        int i = 0;
        for (Node* n = m_pHead; n; n = n->next, ++i)
            if (n->data == p)
                return i;
        return -1;
    }
    virtual T* fnGetItem(int i) const { return fnGetAt(i); }
    virtual T* fnGetAt(int i) const {
        Node* n = fnFindIndex(i);
        return n ? n->data : nullptr;
    }
    virtual T* fnGetHead() const { return m_pHead ? m_pHead->data : nullptr; }
    T* fnGetTail() const { return m_pTail ? m_pTail->data : nullptr; }
    virtual T* fnGetNext(const T* p) const {
        // Searches for p from the head on each call, so walking a whole list this way costs time
        // in the square of its length; null when p is absent or last.
        Node* n = fnFind(p);
        return (n && n->next) ? n->next->data : nullptr;
    }
    virtual T* fnGetPrev(const T* p) const {
        Node* n = fnFind(p);
        return (n && n->prev) ? n->prev->data : nullptr;
    }
    virtual HRESULT fnInsertListBefore(T* pRef, const CGenericList* pSrc) {
        if (!pSrc)
            return E_FAIL;
        // Each element goes just before pRef, which keeps the source's order: [a, b] before R
        // gives a R, then a b R. The first failure, such as an element already in this list, stops
        // the loop and leaves the earlier elements inserted.
        for (Node* n = pSrc->m_pHead; n; n = n->next) {
            HRESULT hr = fnInsertBefore(pRef, n->data);
            if (hr != S_OK)
                return hr;
        }
        return S_OK;
    }
    virtual HRESULT fnInsertListBeforeAt(int i, const CGenericList* pSrc) {
        return fnInsertListBefore(fnGetAt(i), pSrc);
    }
    virtual HRESULT fnInsertBefore(T* pRef, T* p) {
        // Null or duplicate elements give E_FAIL; a null pRef or one not in the list puts p at the
        // head.
        if (!p || fnFind(p))
            return E_FAIL;
        Node* ref = pRef ? fnFind(pRef) : nullptr;
        POSITION pos = ref ? _fnLink(ref->prev, ref, p) : _fnLink(nullptr, m_pHead, p);
        return pos ? S_OK : E_OUTOFMEMORY;
    }
    virtual HRESULT fnInsertBeforeAt(int i, T* p) { return fnInsertBefore(fnGetAt(i), p); }
    virtual HRESULT fnInsertListAfter(T* pRef, const CGenericList* pSrc) {
        if (!pSrc)
            return E_FAIL;
        // The walk runs from the source's tail because each element goes directly after pRef: [a,
        // b] after R gives R b, then R a b.
        for (Node* n = pSrc->m_pTail; n; n = n->prev) {
            HRESULT hr = fnInsertAfter(pRef, n->data);
            if (hr != S_OK)
                return hr;
        }
        return S_OK;
    }
    virtual HRESULT fnInsertListAfterAt(int i, const CGenericList* pSrc) {
        return fnInsertListAfter(fnGetAt(i), pSrc);
    }
    virtual HRESULT fnInsertAfter(T* pRef, T* p) {
        if (!p || fnFind(p))
            return E_FAIL;
        POSITION pos;
        // A null pRef means the head, while a pRef not in the list means the tail.
        if (!pRef) {
            pos = _fnLink(nullptr, m_pHead, p);
        } else if (Node* ref = fnFind(pRef)) {
            pos = _fnLink(ref, ref->next, p);
        } else {
            pos = _fnLink(m_pTail, nullptr, p);
        }
        return pos ? S_OK : E_OUTOFMEMORY;
    }
    virtual HRESULT fnInsertAfterAt(int i, T* p) { return fnInsertAfter(fnGetAt(i), p); }
    virtual HRESULT fnAdd(T* p, int bTail) {
        if (!p || fnFind(p))
            return E_FAIL;
        // A nonzero bTail appends and zero prepends, after the same null and duplicate checks as
        // the inserts.
        POSITION pos = bTail ? _fnLink(m_pTail, nullptr, p) : _fnLink(nullptr, m_pHead, p);
        return pos ? S_OK : E_OUTOFMEMORY;
    }
    virtual HRESULT fnRemove(T* p) {
        Node* n = p ? fnFind(p) : nullptr;
        if (!n)
            return E_FAIL;
        _fnUnlink(n);
        return S_OK;
    }
    virtual HRESULT fnDelete(T* p) {
        // Deletes the element even when the list is not an owner; when p is not in the list, the
        // result is E_FAIL and nothing is deleted.
        Node* n = p ? fnFind(p) : nullptr;
        if (!n)
            return E_FAIL;
        _fnUnlink(n);
        delete p;
        return S_OK;
    }
    virtual HRESULT fnMoveListBefore(T* pRef, const CGenericList* pSrc) {
        if (!pSrc)
            return E_FAIL;
        for (Node* n = pSrc->m_pHead; n; n = n->next) {
            HRESULT hr = fnMoveBefore(pRef, n->data);
            if (hr != S_OK)
                return hr;
        }
        return S_OK;
    }
    virtual HRESULT fnMoveListBeforeAt(int i, const CGenericList* pSrc) {
        return fnMoveListBefore(fnGetAt(i), pSrc);
    }
    virtual HRESULT fnMoveBefore(T* pRef, T* p) {
        // Both elements must already be in the list, except that a null pRef is allowed and moves
        // p to the head. p is unlinked and linked again, so any handle to its old position is no
        // longer valid.
        if ((pRef && !fnFind(pRef)) || !p || !fnFind(p))
            return E_FAIL;
        fnRemove(p);
        return fnInsertBefore(pRef, p);
    }
    virtual HRESULT fnMoveBeforeAt(int i, T* p) { return fnMoveBefore(fnGetAt(i), p); }
    virtual HRESULT fnMoveListAfter(T* pRef, const CGenericList* pSrc) {
        if (!pSrc)
            return E_FAIL;
        for (Node* n = pSrc->m_pTail; n; n = n->prev) {
            HRESULT hr = fnMoveAfter(pRef, n->data);
            if (hr != S_OK)
                return hr;
        }
        return S_OK;
    }
    virtual HRESULT fnMoveListAfterAt(int i, const CGenericList* pSrc) {
        return fnMoveListAfter(fnGetAt(i), pSrc);
    }
    virtual HRESULT fnMoveAfter(T* pRef, T* p) {
        // Unlike fnMoveBefore, a null pRef is refused here.
        if (!pRef || !fnFind(pRef) || !p || !fnFind(p))
            return E_FAIL;
        fnRemove(p);
        return fnInsertAfter(pRef, p);
    }
    virtual HRESULT fnMoveAfterAt(int i, T* p) { return fnMoveAfter(fnGetAt(i), p); }
    virtual HRESULT fnCopyTo(CGenericList* pTarget) const {
        if (!pTarget)
            return E_FAIL;
        if (pTarget == this)
            return S_OK;
        // The target's current elements are deleted even when it does not own them. The target
        // then holds the same element pointers as this list; no element is copied.
        if (!pTarget->fnIsEmpty())
            pTarget->fnDeleteAll();
        pTarget->fnAddTailList(this);
        return S_OK;
    }

    // Range-for over the element pointers.
    class const_iterator {
    public:
        // Holds a node, so unlinking that node invalidates the iterator; end is the null that
        // follows the tail.
        explicit const_iterator(Node* n) : m_n(n) {}
        T* operator*() const { return m_n->data; }
        const_iterator& operator++() {
            m_n = m_n->next;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return m_n != o.m_n; }
        bool operator==(const const_iterator& o) const { return m_n == o.m_n; }

    private:
        Node* m_n;
    };
    const_iterator begin() const { return const_iterator(m_pHead); }
    const_iterator end() const { return const_iterator(nullptr); }

protected:
    // Links a new node between prev and next (either may be null at the ends).
    // Returns null when memory runs out.
    POSITION _fnLink(Node* prev, Node* next, T* p) {
        // With nothrow new, running out of memory returns null and leaves the list untouched; the
        // HRESULT methods turn that null into E_OUTOFMEMORY.
        Node* n = new (std::nothrow) Node{p, prev, next};
        if (!n)
            return nullptr;
        if (prev)
            prev->next = n;
        else
            m_pHead = n;
        if (next)
            next->prev = n;
        else
            m_pTail = n;
        ++m_nCount;
        return n;
    }
    void _fnUnlink(Node* n) {
        // A null prev or next means n was the head or the tail, so the list's end moves instead;
        // the node is freed but its element is not.
        if (n->prev)
            n->prev->next = n->next;
        else
            m_pHead = n->next;
        if (n->next)
            n->next->prev = n->prev;
        else
            m_pTail = n->prev;
        delete n;
        --m_nCount;
    }

private:
    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    // Changed only by _fnLink, _fnUnlink and fnRemoveAll, so fnGetCount needs no walk.
    int m_nCount = 0;
    bool m_bOwner;
};
