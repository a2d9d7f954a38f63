#pragma once

#include <QString>

#include <mutex>
#include <thread>
#include <vector>

// A last failure text kept per calling thread, so that when several threads (the poller, the
// monitor, the user-interface thread) share one link, each reads its own failure and never
// another's. A thread that never failed reads an empty text. Beside the text, one number per thread
// (the link's: what its last failed request got, IModbusMaster::EFailure).
class CThreadTexts {
public:
    QString fnGet() const;
    void fnSet(const QString& text);
    int fnGetFlag() const;
    void fnSetFlag(int flag);

private:
    struct CEntry {
        std::thread::id id;
        QString text;
        int flag = 0;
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
