#pragma once

#include "editors/text/ColorEditModel.h"

// The Structured Text editor: its colouriser may ask for lines to be recoloured (comments that
// run across lines), and a TAB that accepted a completion inserts nothing.
class CColorEditModelST : public CColorEditModel {
public:
    explicit CColorEditModelST(IColorEditOwner* pOwner = nullptr) : CColorEditModel(pOwner, kStCtrlId) {}
    ~CColorEditModelST() override;

    void fnSetColorizer(CColorizer* p) override;
    void fnTypeTab() override;
    // MSM's field columns would tear Structured Text apart.
    bool fnHasAutoFormat() const override { return false; }

    // Set by the view while it handles a TAB that completed a word.
    bool m_bSkipTab = false;
};
