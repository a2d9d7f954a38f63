#pragma once

#include <QString>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// A last failure text kept per calling thread, so that when several threads (the poller, the
// monitor, the user-interface thread) share one link, each reads its own failure and never
// another's. A thread that never failed reads an empty text.
class CThreadTexts {
public:
    QString fnGet() const;
    void fnSet(const QString& text);

private:
    // Threads come and go (one per transfer); the texts of the least recently failing ones are
    // dropped beyond this many.
    static constexpr std::size_t kMaxThreads = 64;
    mutable std::mutex m_mutex;
    // Most recently written last.
    std::vector<std::pair<std::thread::id, QString>> m_texts;
};
