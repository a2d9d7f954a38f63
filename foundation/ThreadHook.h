#pragma once

// A process-wide hook (the user-interface services, the task manager's window side, the output
// list) that one thread replaces for itself while a scope object lives on it. A worker that must
// not touch the windows gets its own queued hooks this way, and every other thread, the
// user-interface thread first, keeps the process-wide ones.

#include <utility>

template <class T> class CThreadHook {
public:
    // Opens the scope on the calling thread: the hook's getter on this thread returns p (null
    // meaning the folder's default, as for the process-wide hook) until the scope ends.
    explicit CThreadHook(T* p) : m_prev(s_own) { s_own = {true, p}; }
    ~CThreadHook() { s_own = m_prev; }
    CThreadHook(const CThreadHook&) = delete;
    CThreadHook& operator=(const CThreadHook&) = delete;

    // What the calling thread uses: its own hook while a scope is open on it, else processWide.
    static T* stFnPick(T* processWide) { return s_own.bOpen ? s_own.p : processWide; }
    // Replaces what the calling thread uses (its own hook, or else processWide) and returns the
    // previous one, so that a set-and-restore inside a worker stays on the worker.
    static T* stFnReplace(T*& processWide, T* p) {
        return s_own.bOpen ? std::exchange(s_own.p, p) : std::exchange(processWide, p);
    }

private:
    struct stOwn {
        bool bOpen = false;
        T* p = nullptr;
    };
    static inline thread_local stOwn s_own;
    stOwn m_prev;
};
