#pragma once

// How long this thread's event loop went without turning, for the tests that show a window
// answering while the drive is waited for.

#include <QApplication>
#include <QCursor>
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

// A command that waits for the drive, as the user meets it: the window's longest gap; the ticks on
// which the busy cursor was missing while the command ran (a box of its own excepted); and a second
// press, made once while the command runs, as soon as the drive has the first one's request.
class CPressWatch {
public:
    CPressWatch(std::function<bool()> driveHasIt, std::function<void()> pressAgain)
        : m_driveHasIt(std::move(driveHasIt)), m_pressAgain(std::move(pressAgain)) {}
    // The press as the user makes it; returns when its handler has returned.
    void fnPress(const std::function<void()>& press) {
        m_bPressed = true;
        press();
        m_bPressed = false;
    }
    qint64 fnLongestMs() const { return m_gaps.fnLongestMs(); }
    int fnNotBusy() const { return m_nNotBusy; }
    bool fnPressedAgain() const { return m_bPressedAgain; }

private:
    void fnTick() {
        if (!m_bPressed || QApplication::activeModalWidget())
            return;
        const QCursor* cursor = QApplication::overrideCursor();
        if (!cursor || cursor->shape() != Qt::BusyCursor) {
            ++m_nNotBusy;
            return;
        }
        if (!m_bPressedAgain && m_driveHasIt && m_driveHasIt()) {
            m_bPressedAgain = true;
            m_pressAgain();
        }
    }
    std::function<bool()> m_driveHasIt;
    std::function<void()> m_pressAgain;
    bool m_bPressed = false;
    bool m_bPressedAgain = false;
    int m_nNotBusy = 0;
    CLoopGaps m_gaps{[this] { fnTick(); }}; // last: its ticks use the members above
};
