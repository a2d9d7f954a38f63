/*
 * Keeps one text and flag per calling thread in a vector guarded by one mutex. The getters scan
 * for the caller's id and give an empty text or 0 when it has none. The setters go through fnOwn,
 * so the entry written longest ago is the one dropped.
 */
#include "link/ThreadTexts.h"

#include <algorithm>

QString CThreadTexts::fnGet() const {
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> g(m_mutex);
    for (const CEntry& e : m_texts) {
        if (e.id == self)
            return e.text;
    }
    return QString();
}

int CThreadTexts::fnGetFlag() const {
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> g(m_mutex);
    for (const CEntry& e : m_texts) {
        if (e.id == self)
            return e.flag;
    }
    return 0;
}

CThreadTexts::CEntry& CThreadTexts::fnOwn() {
    const std::thread::id self = std::this_thread::get_id();
    const auto it =
        std::find_if(m_texts.begin(), m_texts.end(), [&](const CEntry& e) { return e.id == self; });
    CEntry own;
    own.id = self;
    if (it != m_texts.end()) {
        // Moving the found entry out before erasing it keeps its text and flag, and then puts it
        // last.
        own = std::move(*it);
        m_texts.erase(it);
    } else if (m_texts.size() >= kMaxThreads) {
        // With 64 entries and a new thread, the first entry (written longest ago) goes, leaving 63
        // before the push brings it back to 64.
        m_texts.erase(m_texts.begin());
    }
    m_texts.push_back(std::move(own));
    // The reference is used only under the caller's lock, before any other push can move the
    // vector.
    return m_texts.back();
}

void CThreadTexts::fnSet(const QString& text) {
    std::lock_guard<std::mutex> g(m_mutex);
    fnOwn().text = text;
}

void CThreadTexts::fnSetFlag(int flag) {
    std::lock_guard<std::mutex> g(m_mutex);
    fnOwn().flag = flag;
}
