#pragma once

#include <QString>

#include <mutex>
#include <thread>
#include <vector>

// A last failure text kept per calling thread, so that when several threads (the poller, the
// monitor, the user-interface thread) share one link, each reads its own failure and never
// another's. A thread that never failed reads an empty text. Beside the text, one flag per thread
// (the link's: whether its last request got no answer at all).
class CThreadTexts {
public:
    QString fnGet() const;
    void fnSet(const QString& text);
    bool fnGetFlag() const;
    void fnSetFlag(bool flag);

private:
    struct CEntry {
        std::thread::id id;
        QString text;
        bool flag = false;
    };
    // The calling thread's entry, made (and moved to the end) when missing; under the mutex.
    CEntry& fnOwn();
    // Threads come and go (one per transfer); the texts of the least recently failing ones are
    // dropped beyond this many.
    static constexpr std::size_t kMaxThreads = 64;
    mutable std::mutex m_mutex;
    // Most recently written last.
    std::vector<CEntry> m_texts;
};
