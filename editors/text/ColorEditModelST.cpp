#include "editors/text/ColorEditModelST.h"

CColorEditModelST::~CColorEditModelST() {
    if (CColorizer* p = fnGetColorizer())
        p->m_pfnRecolour = nullptr;
}

void CColorEditModelST::fnSetColorizer(CColorizer* p) {
    if (CColorizer* old = fnGetColorizer())
        old->m_pfnRecolour = nullptr;
    if (p) {
        p->fnAttachEditor(this);
        p->m_pfnRecolour = [this](int first, int last) { fnRecolourLines(first, last); };
    }
    CColorEditModel::fnSetColorizer(p);
}

void CColorEditModelST::fnTypeTab() {
    if (m_bSkipTab) {
        m_bSkipTab = false;
        return;
    }
    CColorEditModel::fnTypeTab();
}
