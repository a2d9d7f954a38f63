#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class CColorEditModel;
class CPOU_BASE;

// Colours of a line: one Windows-style colour reference (red in the low byte) per character;
// 0 is plain text.
using CLineColours = std::vector<std::uint32_t>;

constexpr std::uint32_t fnRgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}

// The line colouriser of the text editors, and the MSM colouriser: comments, labels and the
// keywords of its lists. The editor's line store tells it of every inserted, changed and removed
// line; it fills the line's colour vector. Built into every editor with empty lists, it colours
// only comments and labels.
class CColorizer {
public:
    static constexpr std::uint32_t kComment = fnRgb(0, 150, 0);
    static constexpr std::uint32_t kLabel = fnRgb(183, 119, 13);
    static constexpr std::uint32_t kInstruction = fnRgb(0, 0, 255);
    static constexpr std::uint32_t kLevelInstruction = fnRgb(255, 0, 0);
    static constexpr std::uint32_t kCallApi = fnRgb(255, 100, 0);
    static constexpr std::uint32_t kCallObjFun = fnRgb(255, 0, 255);
    static constexpr std::uint32_t kCommentMarker = fnRgb(0, 0, 255);

    virtual ~CColorizer() = default;
    // bSingleLine: one line changed (true) or part of a full pass in line order (false).
    virtual void fnColorizeLine(int line, const QString& text, CLineColours& colours, bool bSingleLine);
    // Colours line `line` from what the colouriser already knows of the lines above, changing
    // none of it: a line whose colours were put off until it is shown.
    virtual void fnRepaintLine(int line, const QString& text, CLineColours& colours) {
        fnColorizeLine(line, text, colours, false);
    }
    // A full pass that only follows the lines' state, leaving each line's colours until it is
    // shown (through fnRepaintLine). False: the colouriser needs every line coloured in order.
    virtual bool fnTrackAllLines(const QStringList& /*lines*/) { return false; }
    // Lines first..last (inclusive) were removed.
    virtual void fnOnLinesRemoved(int /*first*/, int /*last*/) {}
    virtual void fnOnLineInserted(int /*line*/, const QString& /*text*/) {}
    // Keywords one per line (a last line without a line break is not used).
    virtual void fnLoadKeywordText(const QString& text);
    // The instruction names of the assembler's database, when the POU has a device.
    virtual void fnLoadKeywords();
    virtual void fnAttachEditor(CColorEditModel* /*pEditor*/) {}
    virtual bool fnIsInstruction(const QString& token) const { return m_lstInstructions.contains(token); }
    virtual bool fnIsCallApi(const QString& token) const { return m_lstCallApi.contains(token); }
    virtual bool fnIsCallObjFun(const QString& token) const { return m_lstCallObjFun.contains(token); }
    virtual bool fnIsLevelInstruction(const QString& token) const {
        return m_lstLevelInstructions.contains(token);
    }
    virtual bool fnIsCommentOpen(const QString& token) const { return m_lstCommentOpen.contains(token); }
    virtual bool fnIsCommentClose(const QString& token) const { return m_lstCommentClose.contains(token); }

    // Asks the editor to colour lines first..last again (to the end when last < 0); set by the
    // editor variant whose colouriser follows comments across lines.
    std::function<void(int, int)> m_pfnRecolour;
    bool m_bIgnoreCase = true;
    bool m_bSplitByLevel = false;
    CPOU_BASE* m_pPou = nullptr;
    QSet<QString> m_lstInstructions;
    QSet<QString> m_lstCallApi;
    QSet<QString> m_lstCallObjFun;
    QSet<QString> m_lstCommentOpen;
    QSet<QString> m_lstCommentClose;
    QSet<QString> m_lstLevelInstructions;
    QStringList m_arrResourceKeywords;

private:
    QString m_strToken;
};
