/*
 * Keeps the installed application host in one file-local pointer, null until set.
 */
#include "ui/AppHost.h"

namespace {
IAppHost* g_pAppHost = nullptr;
} // namespace

IAppHost* fnGetAppHost() {
    return g_pAppHost;
}

void fnSetAppHost(IAppHost* pHost) {
    g_pAppHost = pHost;
}
