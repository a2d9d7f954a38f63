/*
 * Colours one line at a time. A ';' starts a comment to the end of the line, and a word in the
 * first column is a label. Blank- or TAB-separated tokens found in the keyword sets get their
 * set's colour. The sets are filled either from text with one word per line, or from the
 * assembler's instruction database plus fixed call and comment-marker names. With every set empty,
 * only comments and labels are coloured.
 */
#include "editors/text/Colorizer.h"

#include "assembler/ZqMP.h"
#include "pou/PouBase.h"

void CColorizer::fnColorizeLine(int /*line*/, const QString& text, CLineColours& colours,
                                bool /*bSingleLine*/) {
    const qsizetype n = text.size();
    if (n == 0) {
        colours.clear();
        return;
    }
    // Every cell starts at 0, meaning plain. Later steps only fill cells, and the token pass never
    // overwrites a cell already coloured.
    colours.assign(static_cast<size_t>(n), 0);
    const qsizetype semi = text.indexOf(u';');
    if (semi >= 0)
        std::fill(colours.begin() + semi, colours.end(), kComment);
    // A line not starting with a blank or ';' opens with a label running to the first blank, or to
    // the ';' if that comes first. In "LD X ;c" cells 0..1 become label and cells 5..6 comment.
    if (text[0] != u' ' && text[0] != u';') {
        const qsizetype blank = text.indexOf(u' ');
        qsizetype len = blank < 0 ? n : blank;
        if (blank >= 0 && semi >= 0 && semi < blank)
            len = semi;
        std::fill(colours.begin(), colours.begin() + len, kLabel);
    }
    // Whole tokens between runs of blanks and TABs; a colour goes only where none is yet. The
    // built-in colouriser has no keywords: nothing to look up.
    if (m_lstInstructions.isEmpty() && m_lstLevelInstructions.isEmpty() && m_lstCallApi.isEmpty() &&
        m_lstCallObjFun.isEmpty() && m_lstCommentOpen.isEmpty() && m_lstCommentClose.isEmpty())
        return;
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        const qsizetype start = i;
        while (i < n && text[i] != u' ' && text[i] != u'\t')
            ++i;
        if (i == start)
            break;
        // Upper-cased into one buffer: no allocation per token.
        const QStringView raw = QStringView(text).mid(start, i - start).trimmed();
        QString& token = m_strToken;
        token.resize(raw.size());
        QChar* d = token.data();
        // With ignore-case, ASCII letters are upper-cased by subtracting 32 and other characters
        // through QChar::toUpper. The sets then match only if they hold upper-case names.
        for (qsizetype k = 0; k < raw.size(); ++k) {
            const QChar ch = raw[k];
            d[k] =
                !m_bIgnoreCase ? ch
                : ch.unicode() < 0x80
                    ? QChar(ch.unicode() >= u'a' && ch.unicode() <= u'z' ? ch.unicode() - 32 : ch.unicode())
                    : ch.toUpper();
        }
        std::uint32_t c = 0;
        // The first matching set wins, in this order, so a name found in two sets takes the
        // earlier set's colour.
        if (fnIsInstruction(token))
            c = kInstruction;
        else if (fnIsLevelInstruction(token))
            c = kLevelInstruction;
        else if (fnIsCallApi(token))
            c = kCallApi;
        else if (fnIsCallObjFun(token))
            c = kCallObjFun;
        else if (fnIsCommentOpen(token) || fnIsCommentClose(token))
            c = kCommentMarker;
        if (!c)
            continue;
        // Only cells still at 0 are painted, so a keyword inside a label or after ';' keeps the
        // label or comment colour.
        for (qsizetype k = start; k < i; ++k)
            if (colours[static_cast<size_t>(k)] == 0)
                colours[static_cast<size_t>(k)] = c;
    }
}

void CColorizer::fnLoadKeywordText(const QString& text) {
    QString t = text;
    t.remove(u'\r');
    // Text after the last line feed is dropped. "MOV\nADD\nSUB" loads MOV and ADD only, and text
    // with no line feed loads nothing. An empty line adds an empty word.
    const qsizetype lastBreak = t.lastIndexOf(u'\n');
    if (lastBreak < 0)
        return;
    for (const QString& word : t.left(lastBreak).split(u'\n')) {
        m_arrResourceKeywords << word;
        m_lstInstructions.insert(m_bIgnoreCase ? word.toUpper() : word);
    }
}

void CColorizer::fnLoadKeywords() {
    if (!m_pPou || !m_pPou->fnGetDevice())
        return;
    for (const tagINS_DB& ins : CZqMP::stFnGetInstance()->fnGetInsList()) {
        const QString name = QString::fromStdString(ins.strName);
        // With m_bSplitByLevel, instructions of a nonzero level go to the level set and take the
        // level colour; otherwise all go to the instruction set.
        if (m_bSplitByLevel && ins.nLevel != 0)
            m_lstLevelInstructions.insert(name);
        else
            m_lstInstructions.insert(name);
    }
    m_lstCallApi.insert(QStringLiteral("CALL_API"));
    m_lstCallObjFun.insert(QStringLiteral("CALL_OBJ_FUN"));
    m_lstCommentOpen.insert(QStringLiteral("/*"));
    m_lstCommentClose.insert(QStringLiteral("*/"));
}
