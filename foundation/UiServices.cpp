#include "foundation/UiServices.h"

#include <cstdio>

namespace {
class CHeadlessUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
    bool fnAskYesNo(const QString&, bool bDefault) override { return bDefault; }
    bool fnBrowseFolder(const QString&, const QString&, QString& path) override {
        path.clear();
        return false;
    }
};

CHeadlessUi g_headless;
IUiServices* g_pUi = nullptr;
} // namespace

IUiServices* fnGetUiServices() {
    return g_pUi ? g_pUi : &g_headless;
}

IUiServices* fnSetUiServices(IUiServices* pUi) {
    IUiServices* prev = g_pUi;
    g_pUi = pUi;
    return prev;
}
