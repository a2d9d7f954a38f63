#pragma once

#include <QString>

#include <vector>

// One recorded line change, with the caret and anchor as they were before it.
struct tagUndoStep {
    enum E_KIND { KIND_INSERTED = 0, KIND_DELETED = 1, KIND_CHANGED = 2 };
    QString strText; // the line's text before the change (empty for an inserted line)
    int nKind = KIND_CHANGED;
    int nLine = 0;
    int nCaretCol = 0;
    int nCaretLine = 0;
    int nAnchorCol = 0;
    int nAnchorLine = 0;
};

// The steps of one edit, oldest first.
class CUndoFrame {
public:
    CUndoFrame() = default;
    CUndoFrame(const CUndoFrame&) = default;
    CUndoFrame(CUndoFrame&&) noexcept = default;
    CUndoFrame& operator=(const CUndoFrame&) = default;
    CUndoFrame& operator=(CUndoFrame&&) noexcept = default;
    virtual ~CUndoFrame() = default;
    void fnAdd(tagUndoStep step) { m_steps.push_back(std::move(step)); }
    void fnClear() { m_steps.clear(); }
    // Removes the newest step into step; false when the frame is empty.
    bool fnPop(tagUndoStep& step) {
        if (m_steps.empty())
            return false;
        step = std::move(m_steps.back());
        m_steps.pop_back();
        return true;
    }
    bool fnIsEmpty() const { return m_steps.empty(); }
    int fnGetCount() const { return static_cast<int>(m_steps.size()); }
    const std::vector<tagUndoStep>& fnGetSteps() const { return m_steps; }

private:
    std::vector<tagUndoStep> m_steps;
};
