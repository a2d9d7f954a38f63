#pragma once

#include "editors/text/ColorEditHost.h"

class CPOU_BASE;

// The POU as the owner of a text editor: an API item of a library that is not editable locks
// the editor; an edit marks the POU modified, and with it the open project modified and in need
// of a compile (unless the drive is being monitored).
class CPouEditOwner : public IColorEditOwner {
public:
    explicit CPouEditOwner(CPOU_BASE* pPou = nullptr) : m_pPou(pPou) {}
    void fnSetPou(CPOU_BASE* pPou) { m_pPou = pPou; }
    CPOU_BASE* fnGetPou() const { return m_pPou; }

    bool fnIsLocked() const override;
    bool fnIsProjectOpen() const override;
    bool fnIsMonitoring() const override;
    void fnMarkModified() override;

private:
    CPOU_BASE* m_pPou;
};
