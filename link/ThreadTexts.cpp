#include "link/ThreadTexts.h"

#include <algorithm>

QString CThreadTexts::fnGet() const {
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> g(m_mutex);
    for (const auto& [id, text] : m_texts) {
        if (id == self)
            return text;
    }
    return QString();
}

void CThreadTexts::fnSet(const QString& text) {
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> g(m_mutex);
    const auto it =
        std::find_if(m_texts.begin(), m_texts.end(), [&](const auto& entry) { return entry.first == self; });
    if (it != m_texts.end())
        m_texts.erase(it);
    else if (m_texts.size() >= kMaxThreads)
        m_texts.erase(m_texts.begin());
    m_texts.emplace_back(self, text);
}
