/*
 * Routes the assembler's output pane and SuperUser mode through the shared core context; with no
 * pane picked, a local pane that drops every line and link stands in.
 */
#include "assembler/ZqMPServices.h"

#include "foundation/CoreContext.h"

namespace {

class CSilentOutput : public IZqMPOutput {
public:
    void fnAddLine(const QString&, bool) override {}
    void fnSetLastLineLink(IZqMPPou*, int) override {}
};

CSilentOutput g_silentOutput;

} // namespace

IZqMPOutput* fnGetZqMPOutput() {
    IZqMPOutput* p = CThreadZqMPOutput::stFnPick(fnGetCoreContext().pAssemblerOutput);
    return p ? p : &g_silentOutput;
}

IZqMPOutput* fnSetZqMPOutput(IZqMPOutput* pOutput) {
    return CThreadZqMPOutput::stFnReplace(fnGetCoreContext().pAssemblerOutput, pOutput);
}

bool fnIsSuperUserMode() {
    return fnGetCoreContext().bSuperUser;
}

void fnSetSuperUserMode(bool bOn) {
    CCoreContext& c = fnGetCoreContext();
    c.bSuperUser = bOn;
    // The flag is stored before the hook runs, so the rebuild already reads the new mode.
    if (c.superUserChanged)
        c.superUserChanged();
}

void fnSetSuperUserChangedHook(std::function<void()> hook) {
    fnGetCoreContext().superUserChanged = std::move(hook);
}
