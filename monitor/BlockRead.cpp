#include "monitor/BlockRead.h"

#include "link/DriveCmdSet.h"
#include "link/ThreadSlot.h"

#include <algorithm>

void CBlockReadLink::fnStartNoting() {
    m_mode = MODE_NOTE;
    m_wanted.clear();
    m_fetched.clear();
    m_eNoAnswer = kAnswered;
}

std::vector<std::pair<int, std::pair<int, int>>> CBlockReadLink::fnPlan() const {
    std::vector<std::pair<int, std::pair<int, int>>> blocks;
    for (const auto& [area, words] : m_wanted) {
        std::vector<int> sorted = words;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        // Each block starts at the first word not yet covered and takes every wanted word within
        // its ten; a word between them costs far less than another request.
        for (std::size_t i = 0; i < sorted.size();) {
            const int first = sorted[i];
            int last = first;
            while (i < sorted.size() && sorted[i] < first + CDriveCmdSet::UPLOAD_CHUNK)
                last = sorted[i++];
            blocks.push_back({area, {first, last - first + 1}});
        }
    }
    return blocks;
}

int CBlockReadLink::fnFetch(std::uint8_t station) {
    int sent = 0;
    m_eNoAnswer = kAnswered;
    for (const auto& [area, block] : fnPlan()) {
        // Each request of a drive that has stopped answering waits out all its tries: one is
        // enough to know, and a worker told to end asks for nothing more.
        if (stThreadSlot::stFnEndRequested())
            break;
        const auto [first, count] = block;
        std::uint16_t words[CDriveCmdSet::UPLOAD_CHUNK] = {};
        ++sent;
        if (!m_pLink || !m_pLink->fnUploadChunk(station, static_cast<std::uint8_t>(area),
                                                static_cast<std::uint16_t>(first), count, words)) {
            if (m_pLink && m_pLink->fnLastFailure() != kAnswered) {
                m_eNoAnswer = m_pLink->fnLastFailure();
                m_strError = m_pLink->fnGetLastError();
                break;
            }
            continue;
        }
        std::map<int, std::uint16_t>& into = m_fetched[area];
        for (int i = 0; i < count; ++i)
            into[first + i] = words[i];
    }
    m_mode = MODE_SERVE;
    return sent;
}

bool CBlockReadLink::fnUploadChunk(std::uint8_t, std::uint8_t area, std::uint16_t index, int count,
                                   std::uint16_t* words) {
    if (m_mode == MODE_NOTE) {
        std::vector<int>& wanted = m_wanted[area];
        for (int i = 0; i < count; ++i) {
            wanted.push_back(index + i);
            words[i] = 0;
        }
        return true;
    }
    const auto it = m_fetched.find(area);
    for (int i = 0; i < count; ++i) {
        const auto w = it == m_fetched.end() ? std::map<int, std::uint16_t>::const_iterator()
                                             : it->second.find(index + i);
        if (it == m_fetched.end() || w == it->second.end()) {
            m_strError = m_pLink ? m_pLink->fnGetLastError() : QStringLiteral("No link");
            return false;
        }
        words[i] = w->second;
    }
    return true;
}
