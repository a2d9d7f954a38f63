#pragma once

class CDriveCmdSet;

// The chain through which any object reaches the drive command set of its device. Every
// chain ends at a device, which answers with its own command set.
class ICmdImpl {
public:
    virtual ~ICmdImpl() = default;
    virtual ICmdImpl* fnSetCmdProvider(ICmdImpl* pProvider) {
        m_pProvider = pProvider;
        return pProvider;
    }
    virtual CDriveCmdSet* fnGetCmdSet() { return m_pProvider ? m_pProvider->fnGetCmdSet() : nullptr; }
    ICmdImpl* fnGetCmdProvider() const { return m_pProvider; }

protected:
    ICmdImpl* m_pProvider = nullptr;
};
