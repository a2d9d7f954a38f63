#pragma once

// What the commissioning panel shows, control by control, without a window: texts, check
// states, combo items and selections, enable and visible states and colours, keyed by the
// control ids that the widgets carry as object names. The rules write here; the dialog copies
// it onto its widgets.

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

using PanelRgb = std::uint32_t;
constexpr PanelRgb fnPanelRgb(int r, int g, int b) {
    return static_cast<PanelRgb>((r << 16) | (g << 8) | b);
}

struct stPanelControl {
    QString strText;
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

class CPanelControls {
public:
    stPanelControl& operator[](int id) { return m_controls[id]; }
    const stPanelControl fnGet(int id) const { return m_controls.value(id); }
    QString fnText(int id) const { return m_controls.value(id).strText; }
    void fnSetText(int id, const QString& text) { m_controls[id].strText = text; }
    bool fnChecked(int id) const { return m_controls.value(id).bChecked; }
    void fnSetCheck(int id, bool b) { m_controls[id].bChecked = b; }
    int fnSel(int id) const { return m_controls.value(id).nSel; }
    void fnSetSel(int id, int sel) { m_controls[id].nSel = sel; }
    bool fnEnabled(int id) const { return m_controls.value(id).bEnabled; }
    void fnEnable(int id, bool b) { m_controls[id].bEnabled = b; }
    bool fnVisible(int id) const { return m_controls.value(id).bVisible; }
    void fnShow(int id, bool b) { m_controls[id].bVisible = b; }
    PanelRgb fnTextColor(int id) const { return m_controls.value(id).textColor; }
    void fnSetTextColor(int id, PanelRgb c) { m_controls[id].textColor = c; }
    const QMap<int, stPanelControl>& fnAll() const { return m_controls; }

    // The control that asks for the focus (0: none) and whether its whole text is selected.
    int m_nFocusId = 0;
    bool m_bSelectAll = false;
    void fnFocus(int id, bool bSelectAll = false) {
        m_nFocusId = id;
        m_bSelectAll = bSelectAll;
    }

private:
    QMap<int, stPanelControl> m_controls;
};
