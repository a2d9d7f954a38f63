#pragma once

#include "assembler/ZqMP.h"
#include "foundation/tests/QtPrinters.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The device as the assembler's tests see it: a table of symbol addresses.
class CFakeDevice : public IZqMPSymbols {
public:
    CFakeDevice() {
        // Each DV address is the DV base plus its number: DV10 is 4096 + 10 = 4106, the same
        // address that "Speed" has.
        m_symbols = {{"DV0", 4096}, {"DV10", 4106}, {"DV100", 4196}, {"MV0", 8320},
                     {"SM6", 6},    {"X0", 8832},   {"V150", 0x150}, {"Speed", 4106}};
    }
    // The unit is ignored, so every unit sees the same table; a name not in it gives -1.
    int fnLookupSymbol(const QString& text, IZqMPPou*) override { return m_symbols.value(text, -1); }
    int fnGetDVBase() override { return 4096; }
    QList<stZqMPVar> fnZqmpGlobalVars() const override { return m_globals; }

    QHash<QString, int> m_symbols;
    QList<stZqMPVar> m_globals;
};

class CFakePou : public IZqMPPou {
public:
    explicit CFakePou(CFakeDevice* pDevice, QStringList lines = {})
        : m_pDevice(pDevice), m_lines(std::move(lines)) {}
    QString fnZqmpName() const override { return m_name; }
    int fnZqmpKind() const override { return m_kind; }
    int fnZqmpLanguage() const override { return m_lang; }
    QStringList fnZqmpLines() const override { return m_lines; }
    QList<stZqMPVar> fnZqmpLocalVars() const override { return m_locals; }
    void fnZqmpRefreshVarViews() override { ++m_refreshes; }
    IZqMPSymbols* fnZqmpSymbols() const override { return m_pDevice; }
    bool fnZqmpUtf8Text(std::shared_ptr<const char>& text, std::size_t& size) const override {
        // Until fnSetUtf8Text has run, this returns false, so the caller uses m_lines instead.
        if (!m_bUtf8)
            return false;
        // The aliasing constructor shares ownership of the string, so the handed-out pointer stays
        // valid even after a later fnSetUtf8Text replaces m_utf8.
        text = std::shared_ptr<const char>(m_utf8, m_utf8->data());
        size = m_utf8->size();
        return true;
    }
    // Hands the lines over as one UTF-8 text instead, as a compiled Structured Text body does.
    void fnSetUtf8Text(const std::string& text) {
        m_utf8 = std::make_shared<std::string>(text);
        m_bUtf8 = true;
    }

    CFakeDevice* m_pDevice;
    QStringList m_lines;
    std::shared_ptr<std::string> m_utf8;
    bool m_bUtf8 = false;
    QList<stZqMPVar> m_locals;
    QString m_name = QStringLiteral("MAIN");
    int m_kind = 1;
    int m_lang = IZqMPPou::kLangTextual;
    int m_refreshes = 0;
};

// Collects the output pane's lines and their links.
class CFakeOutput : public IZqMPOutput {
public:
    struct Line {
        QString text;
        bool linked = false;
        IZqMPPou* pou = nullptr;
        int line = -1;
    };
    // Construction installs this output and destruction restores the one it replaced, so two
    // outputs that overlap must be destroyed in the reverse order of their creation.
    CFakeOutput() { m_prev = fnSetZqMPOutput(this); }
    ~CFakeOutput() override { fnSetZqMPOutput(m_prev); }
    void fnAddLine(const QString& text, bool bSuperUserOnly) override {
        // Super-user lines are kept only while fnIsSuperUserMode is true, so what a test expects
        // depends on that mode.
        if (bSuperUserOnly && !fnIsSuperUserMode())
            return;
        m_lines.push_back({text});
    }
    void fnSetLastLineLink(IZqMPPou* pPou, int line) override {
        // A link that comes before any line is dropped.
        if (m_lines.empty())
            return;
        m_lines.back().linked = true;
        m_lines.back().pou = pPou;
        m_lines.back().line = line;
    }
    void fnShowOutputPane() override { ++m_shown; }

    QStringList fnTexts() const {
        QStringList out;
        for (const Line& l : m_lines)
            out << l.text;
        return out;
    }
    // The error lines: those linked to the line they name, in any language.
    QStringList fnErrors() const {
        QStringList out;
        for (const Line& l : m_lines)
            if (l.linked)
                out << l.text;
        return out;
    }

    std::vector<Line> m_lines;
    int m_shown = 0;
    IZqMPOutput* m_prev = nullptr;
};

inline QString fnFixtureDb() {
    return QStringLiteral(MOVIK_FIXTURES "/db");
}

// The code words of the last assembly before the FCS.
inline std::vector<unsigned> fnCodeWords(CZqMP& asmb) {
    std::vector<unsigned> out;
    // A length of 10 gives 8 words; a length below 2 gives an empty list.
    const int n = asmb.fnGetCodeLength() - 2;
    for (int i = 0; i < n; ++i)
        out.push_back(asmb.fnGetCodeBuffer()[i]);
    return out;
}
