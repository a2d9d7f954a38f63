// Compiling one POU: the entry every caller uses, and the device's default compile by language.

#include "assembler/MsmText.h"
#include "assembler/ZqMP.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"

namespace {

// The lines a ladder was converted to, as the assembler sees a program of the ladder POU's name
// with the POU's variables and its device's symbols.
class CLadderAsProgram : public IZqMPPou {
public:
    CLadderAsProgram(CPOU_BASE& pou, const QStringList& lines) : m_pou(pou), m_lines(lines) {}
    QString fnZqmpName() const override { return m_pou.fnGetName(); }
    int fnZqmpKind() const override { return CPOU_BASE::KIND_PROGRAM; }
    int fnZqmpLanguage() const override { return kLangTextual; }
    QStringList fnZqmpLines() const override { return m_lines; }
    QList<stZqMPVar> fnZqmpLocalVars() const override { return m_pou.fnZqmpLocalVars(); }
    IZqMPSymbols* fnZqmpSymbols() const override { return m_pou.fnZqmpSymbols(); }
    // The ladder's own labels are made local to it ("POU:label"); every other target (a
    // triggered POU, a library block, a task label) is defined by the device program.
    bool fnZqmpIsProgramLabel(const QString& label) const override {
        return !label.startsWith(m_pou.fnGetName() + u':');
    }

private:
    CPOU_BASE& m_pou;
    const QStringList& m_lines;
};

// Passes the assembler's lines on; a line linked to the stand-in program is linked to the ladder
// POU instead, at the row its MSM line came from, so that no link outlives the stand-in.
class CRowLinkOutput : public IZqMPOutput {
public:
    CRowLinkOutput(IZqMPOutput& out, const IZqMPPou* pProgram, CPOU_BASE* pPou, const std::vector<int>* pRows)
        : m_out(out), m_pProgram(pProgram), m_pPou(pPou), m_pRows(pRows) {}
    void fnAddLine(const QString& text, bool bSuperUserOnly) override {
        m_out.fnAddLine(text, bSuperUserOnly);
    }
    void fnSetLastLineLink(IZqMPPou* pPou, int line) override {
        if (pPou != m_pProgram) {
            m_out.fnSetLastLineLink(pPou, line);
            return;
        }
        const bool known = m_pRows && line >= 0 && line < static_cast<int>(m_pRows->size());
        m_out.fnSetLastLineLink(m_pPou, known ? (*m_pRows)[static_cast<size_t>(line)] : 0);
    }
    void fnShowOutputPane() override { m_out.fnShowOutputPane(); }
    void fnClear() override { m_out.fnClear(); }

private:
    IZqMPOutput& m_out;
    const IZqMPPou* m_pProgram;
    CPOU_BASE* m_pPou;
    const std::vector<int>* m_pRows;
};

// The labels an MSM text defines: the first token of every line that begins with neither a blank
// nor ';', comments removed.
QStringList labelsOf(const QStringList& lines) {
    QStringList labels;
    for (const QString& raw : lines) {
        const QString line = fnRemoveBlockComments(raw);
        if (line.isEmpty() || line[0] == u' ' || line[0] == u';')
            continue;
        qsizetype end = 0;
        while (end < line.size() && line[end] != u' ' && line[end] != u':' && line[end] != u'\n' &&
               line[end] != u';')
            ++end;
        if (end > 0)
            labels << line.left(end);
    }
    return labels;
}

} // namespace

bool IPouDevice::fnVerifyPou(CPOU_BASE* pPou) {
    if (!pPou)
        return false;
    if (pPou->fnGetLang() == CPOU_BASE::LANG_MSM)
        return CZqMP::stFnGetInstance()->fnCompile(pPou);
    if (pPou->fnGetLang() == CPOU_BASE::LANG_LD)
        return pPou->fnGetLadder() == nullptr;
    return false;
}

bool IPouDevice::fnCompilePouAsProgram(const QStringList& lines, CPOU_BASE* pPou,
                                       const std::vector<int>* pLineRows) {
    if (!pPou || pPou->fnGetLang() != CPOU_BASE::LANG_LD)
        return false;
    CLadderAsProgram program(*pPou, lines);
    CRowLinkOutput out(*fnGetZqMPOutput(), &program, pPou, pLineRows);
    IZqMPOutput* previous = fnSetZqMPOutput(&out);
    const bool ok = CZqMP::stFnGetInstance()->fnCompile(&program);
    fnSetZqMPOutput(previous);
    return ok;
}

bool CPOU_BASE::fnCompile() {
    if (m_nLang != LANG_LD)
        fnPullTextFromEditor();
    if (m_nLang != LANG_LD && m_nSubLang == LANG_ST && !fnCompileST())
        return false;
    // A POU without a device is compiled as the device's defaults would.
    static IPouDevice noDevice;
    IPouDevice* pDevice = m_pDevice ? m_pDevice : &noDevice;
    const bool ok = pDevice->fnVerifyPou(this);
    fnGetZqMPOutput()->fnScrollToLastLine();
    return ok;
}

void CPOU_BASE::fnCollectLabels(QStringList& labels) {
    if (m_nLang == LANG_LD)
        return;
    fnPullTextFromEditor();
    labels << labelsOf(m_msmLines.fnGet());
    if (m_nKind == KIND_TASK_ERR || m_nKind == KIND_ERR_CATCH || !m_pErrCatchList ||
        m_pErrCatchList->fnIsEmpty())
        return;
    CPOU_BASE* pCatch = m_pErrCatchList->fnGetHead();
    if (!pCatch)
        return;
    pCatch->fnPullTextFromEditor();
    for (const QString& label : labelsOf(pCatch->m_msmLines.fnGet()))
        labels << pCatch->fnGetName() + u':' + label;
}
