#include "pou/PouBase.h"

#include "compiler/assembler/ZqMPServices.h"

bool CPOU_BASE::fnCompile() {
    fnPullTextFromEditor();
    if (m_nLang != LANG_LD && m_nSubLang == LANG_ST && !fnCompileST())
        return false;
    const bool ok = m_pDevice && m_pDevice->fnVerifyPou(this);
    if (IZqMPOutput* pOut = fnGetZqMPOutput())
        pOut->fnScrollToLastLine();
    return ok;
}
