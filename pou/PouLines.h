#pragma once

#include "foundation/UtilFunc.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

// A POU's text as lines. A project's open hands over each program as one stored text, and most of
// them are never shown nor built in that session: the text is split into lines (tabs expanded)
// only when the lines are first asked for. Until then the stored text is kept as it came.
// Reading the lines from two threads at once is safe; changing them is not, as with any list.
class CPouLines {
public:
    CPouLines() = default;
    CPouLines(const CPouLines& other) { *this = other; }
    CPouLines& operator=(const CPouLines& other) {
        if (this == &other)
            return *this;
        QString text;
        QStringList lines;
        int tabWidth = 0;
        const bool bPending = other._fnSnapshot(text, lines, tabWidth);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines = std::move(lines);
        m_text = std::move(text);
        m_nTabWidth = tabWidth;
        m_bPending.store(bPending, std::memory_order_release);
        return *this;
    }
    // New lines replace a stored text that was not split yet without splitting it.
    CPouLines& operator=(const QStringList& lines) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines = lines;
        m_text = QString();
        m_bPending.store(false, std::memory_order_release);
        return *this;
    }

    // The lines, split from the stored text the first time.
    const QStringList& fnGet() const {
        if (m_bPending.load(std::memory_order_acquire))
            _fnSplit();
        return m_lines;
    }
    // The lines to change; a text not yet split is split first.
    QStringList& fnEdit() {
        fnGet();
        return m_lines;
    }
    // Keeps a stored text whose lines are made when first asked for, as fnSplitLinesExpandTabs
    // makes them.
    void fnSetStoredText(QString text, int tabWidth) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
        m_text = std::move(text);
        m_nTabWidth = tabWidth;
        m_bPending.store(true, std::memory_order_release);
    }
    void fnClear() { *this = QStringList(); }

private:
    void _fnSplit() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bPending.load(std::memory_order_relaxed))
            return;
        fnSplitLinesExpandTabs(m_text, m_lines, m_nTabWidth);
        m_text = QString();
        m_bPending.store(false, std::memory_order_release);
    }
    // The state as it stands: true with the text when it is not split yet, else the lines.
    bool _fnSnapshot(QString& text, QStringList& lines, int& tabWidth) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bPending.load(std::memory_order_relaxed)) {
            text = m_text;
            tabWidth = m_nTabWidth;
            return true;
        }
        lines = m_lines;
        return false;
    }

    mutable std::mutex m_mutex;
    mutable std::atomic<bool> m_bPending{false};
    mutable QStringList m_lines;
    mutable QString m_text;
    int m_nTabWidth = 0;
};
