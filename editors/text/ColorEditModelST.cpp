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
        // The colouriser asks only for lines whose state it has already brought up to date.
        p->m_pfnRecolour = [this](int first, int last) { fnDeferRecolour(first, last); };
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
