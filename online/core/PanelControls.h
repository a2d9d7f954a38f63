#pragma once

// What the commissioning panel shows, control by control, without a window: texts, check
// states, combo items and selections, enable and visible states and colours, keyed by the
// control ids that the widgets carry as object names. The rules write here; the dialog copies
// it onto its widgets.

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <mutex>
#include <utility>

using PanelRgb = std::uint32_t;
constexpr PanelRgb fnPanelRgb(int r, int g, int b) {
    return static_cast<PanelRgb>((r << 16) | (g << 8) | b);
}

struct stPanelControl {
    QString strText;
    // The rules gave the control its text, empty or not; until then a button keeps its own caption.
    bool bTextSet = false;
    bool bChecked = false;
    int nSel = -1;
    QStringList items;
    bool bEnabled = true;
    bool bVisible = true;
    PanelRgb textColor = 0;
    // Background of owner-drawn buttons; kNoColor: the style's own.
    PanelRgb backColor = kNoColor;
    static constexpr PanelRgb kNoColor = 0xFFFFFFFFu;
};

// Each access is atomic: the panel's worker writes what a drive command brings while the window
// reads the state and the user's edits write it.
class CPanelControls {
public:
    stPanelControl fnGet(int id) const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_controls.value(id);
    }
    // Changes one control in place.
    template <class F> void fnEdit(int id, F&& edit) {
        std::lock_guard<std::mutex> lock(m_lock);
        edit(m_controls[id]);
    }
    QString fnText(int id) const { return fnGet(id).strText; }
    void fnSetText(int id, const QString& text) {
        fnEdit(id, [&](stPanelControl& c) {
            c.strText = text;
            c.bTextSet = true;
        });
    }
    bool fnChecked(int id) const { return fnGet(id).bChecked; }
    void fnSetCheck(int id, bool b) {
        fnEdit(id, [&](stPanelControl& c) { c.bChecked = b; });
    }
    void fnSetItems(int id, const QStringList& items) {
        fnEdit(id, [&](stPanelControl& c) { c.items = items; });
    }
    int fnSel(int id) const { return fnGet(id).nSel; }
    void fnSetSel(int id, int sel) {
        fnEdit(id, [&](stPanelControl& c) { c.nSel = sel; });
    }
    bool fnEnabled(int id) const { return fnGet(id).bEnabled; }
    void fnEnable(int id, bool b) {
        fnEdit(id, [&](stPanelControl& c) { c.bEnabled = b; });
    }
    bool fnVisible(int id) const { return fnGet(id).bVisible; }
    void fnShow(int id, bool b) {
        fnEdit(id, [&](stPanelControl& c) { c.bVisible = b; });
    }
    PanelRgb fnTextColor(int id) const { return fnGet(id).textColor; }
    void fnSetTextColor(int id, PanelRgb c) {
        fnEdit(id, [&](stPanelControl& x) { x.textColor = c; });
    }
    // A copy of every control's state.
    QMap<int, stPanelControl> fnAll() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_controls;
    }

    // The control that asks for the focus (0: none) and whether its whole text is selected.
    int m_nFocusId = 0;
    bool m_bSelectAll = false;
    void fnFocus(int id, bool bSelectAll = false) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_nFocusId = id;
        m_bSelectAll = bSelectAll;
    }
    // The focus asked for, taken (the request is cleared).
    std::pair<int, bool> fnTakeFocus() {
        std::lock_guard<std::mutex> lock(m_lock);
        const std::pair<int, bool> focus{m_nFocusId, m_bSelectAll};
        m_nFocusId = 0;
        m_bSelectAll = false;
        return focus;
    }

private:
    mutable std::mutex m_lock;
    QMap<int, stPanelControl> m_controls;
};
