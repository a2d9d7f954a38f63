#pragma once

// How long this thread's event loop went without turning, for the tests that show a window
// answering while the drive is waited for.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

// A timer's ticks note the longest time between two of them (and run a check of the test's own at
// each).
class CLoopGaps {
public:
    explicit CLoopGaps(std::function<void()> tick = {}) : m_tick(std::move(tick)) {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            m_longest = std::max(m_longest, m_since.restart());
            if (m_tick)
                m_tick();
        });
        m_since.start();
        m_timer.start(20);
    }
    qint64 fnLongestMs() const { return std::max(m_longest, m_since.elapsed()); }

private:
    std::function<void()> m_tick;
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};
