/*
 * Picks the UI services a caller gets, the thread's or process-wide ones through
 * CThreadUiServices; without either, a headless fallback prints messages to standard error,
 * answers with the default and cancels folder choice.
 */
#include "foundation/UiServices.h"

#include "foundation/CoreContext.h"

#include <cstdio>

namespace {
class CHeadlessUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
    bool fnAskYesNo(const QString&, bool bDefault) override { return bDefault; }
    bool fnBrowseFolder(const QString&, const QString&, QString& path) override {
        // Cancelling must also empty the path, as the interface promises.
        path.clear();
        return false;
    }
};

CHeadlessUi g_headless;
} // namespace

IUiServices* fnGetUiServices() {
    IUiServices* p = CThreadUiServices::stFnPick(fnGetCoreContext().pUi);
    return p ? p : &g_headless;
}

IUiServices* fnSetUiServices(IUiServices* pUi) {
    return CThreadUiServices::stFnReplace(fnGetCoreContext().pUi, pUi);
}
