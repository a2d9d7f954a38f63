/*
 * Holds process-wide state: an output sink that falls back to one that drops every line, so
 * callers never get null, and a super-user flag whose every set runs the optional change hook.
 */
#include "compiler/assembler/ZqMPServices.h"

#include <utility>

namespace {

class CSilentOutput : public IZqMPOutput {
public:
    void fnAddLine(const QString&, bool) override {}
    void fnSetLastLineLink(IZqMPPou*, int) override {}
};

CSilentOutput g_silentOutput;
IZqMPOutput* g_pOutput = nullptr;
bool g_bSuperUser = false;

std::function<void()>& fnHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

IZqMPOutput* fnGetZqMPOutput() {
    return g_pOutput ? g_pOutput : &g_silentOutput;
}

// Returns the previous sink so a caller can put it back; null brings back the silent one.
IZqMPOutput* fnSetZqMPOutput(IZqMPOutput* pOutput) {
    IZqMPOutput* prev = g_pOutput;
    g_pOutput = pOutput;
    return prev;
}

bool fnIsSuperUserMode() {
    return g_bSuperUser;
}

void fnSetSuperUserMode(bool bOn) {
    g_bSuperUser = bOn;
    if (fnHook())
        fnHook()();
}

void fnSetSuperUserChangedHook(std::function<void()> hook) {
    fnHook() = std::move(hook);
}
