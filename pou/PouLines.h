#pragma once

#include "foundation/UtilFunc.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

// A POU's text as lines. A project's open hands over each program as one stored text, and most of
// them are never shown nor built in that session: the text is split into lines (tabs expanded)
// only when the lines are first asked for. Until then the stored text is kept as it came.
// A compiled Structured Text body keeps its MSM text the same way, as the compiler's UTF-8 text
// (a line a "\n"), which the assembler reads as it is; it becomes lines only when an editor or a
// check asks for them.
// Reading the lines from two threads at once is safe; changing them is not, as with any list.
class CPouLines {
public:
    // A UTF-8 text in one block, shared by the copies of the lines.
    struct stUtf8Text {
        std::shared_ptr<const char> pData;
        std::size_t nSize = 0;
    };

    CPouLines() = default;
    CPouLines(const CPouLines& other) { *this = other; }
    CPouLines& operator=(const CPouLines& other) {
        if (this == &other)
            return *this;
        QString text;
        QStringList lines;
        int tabWidth = 0;
        stUtf8Text utf8;
        const bool bPending = other._fnSnapshot(text, lines, tabWidth, utf8);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines = std::move(lines);
        m_text = std::move(text);
        m_utf8 = std::move(utf8);
        m_nTabWidth = tabWidth;
        m_bPending.store(bPending, std::memory_order_release);
        return *this;
    }
    // New lines replace a stored text that was not split yet without splitting it.
    CPouLines& operator=(const QStringList& lines) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines = lines;
        m_text = QString();
        m_utf8 = stUtf8Text();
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
        m_utf8 = stUtf8Text();
        m_nTabWidth = tabWidth;
        m_bPending.store(true, std::memory_order_release);
    }
    // Keeps a compiled UTF-8 text whose lines are made when first asked for, as
    // fnUtf8ToStringArray makes them (empty lines dropped, tabs four blanks wide).
    void fnSetUtf8Text(stUtf8Text text) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
        m_text = QString();
        m_utf8 = std::move(text);
        m_bPending.store(true, std::memory_order_release);
    }
    // The compiled UTF-8 text while it is not split into lines; false when the lines are made.
    bool fnGetUtf8Text(stUtf8Text& text) const {
        if (!m_bPending.load(std::memory_order_acquire))
            return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bPending.load(std::memory_order_relaxed) || !m_utf8.pData)
            return false;
        text = m_utf8;
        return true;
    }
    void fnClear() { *this = QStringList(); }

private:
    void _fnSplit() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bPending.load(std::memory_order_relaxed))
            return;
        if (m_utf8.pData) {
            fnUtf8ToStringArray(
                QByteArray::fromRawData(m_utf8.pData.get(), static_cast<qsizetype>(m_utf8.nSize)), m_lines);
            m_utf8 = stUtf8Text();
        } else {
            fnSplitLinesExpandTabs(m_text, m_lines, m_nTabWidth);
            m_text = QString();
        }
        m_bPending.store(false, std::memory_order_release);
    }
    // The state as it stands: true with the text when it is not split yet, else the lines.
    bool _fnSnapshot(QString& text, QStringList& lines, int& tabWidth, stUtf8Text& utf8) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bPending.load(std::memory_order_relaxed)) {
            text = m_text;
            utf8 = m_utf8;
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
    mutable stUtf8Text m_utf8;
    int m_nTabWidth = 0;
};
