#include "assembler/ZqMPServices.h"

#include "foundation/CoreContext.h"

#include <utility>

namespace {

class CSilentOutput : public IZqMPOutput {
public:
    void fnAddLine(const QString&, bool) override {}
    void fnSetLastLineLink(IZqMPPou*, int) override {}
};

CSilentOutput g_silentOutput;

} // namespace

IZqMPOutput* fnGetZqMPOutput() {
    IZqMPOutput* p = fnGetCoreContext().pAssemblerOutput;
    return p ? p : &g_silentOutput;
}

IZqMPOutput* fnSetZqMPOutput(IZqMPOutput* pOutput) {
    return std::exchange(fnGetCoreContext().pAssemblerOutput, pOutput);
}

bool fnIsSuperUserMode() {
    return fnGetCoreContext().bSuperUser;
}

void fnSetSuperUserMode(bool bOn) {
    CCoreContext& c = fnGetCoreContext();
    c.bSuperUser = bOn;
    if (c.superUserChanged)
        c.superUserChanged();
}

void fnSetSuperUserChangedHook(std::function<void()> hook) {
    fnGetCoreContext().superUserChanged = std::move(hook);
}
