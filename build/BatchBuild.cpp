/*
 * Holds the program's batch build in the core context's pBatchBuild slot. fnGetBatchBuild returns
 * the installed one or, when none is set, a built-in object that finds no projects and only says
 * so on the assembler output.
 */
#include "build/BatchBuild.h"

#include "compiler/assembler/ZqMPServices.h"
#include "foundation/CoreContext.h"

#include <QDir>

namespace {

class CNoBatchBuild : public IBatchBuild {
public:
    int fnScanFolder(const QString& folder) override {
        if (IZqMPOutput* p = fnGetZqMPOutput())
            p->fnAddLine(QStringLiteral("Batch build of \"%1\": not available in this version.")
                             .arg(QDir::toNativeSeparators(folder)),
                         false);
        return 0;
    }
    void fnBuildAll() override {}
    void fnWriteReport() override {}
};

} // namespace

IBatchBuild* fnGetBatchBuild() {
    static CNoBatchBuild none;
    IBatchBuild* p = fnGetCoreContext().pBatchBuild;
    // A null slot, including one set by fnSetBatchBuild(nullptr), falls back to the function-local
    // static.
    return p ? p : &none;
}

IBatchBuild* fnSetBatchBuild(IBatchBuild* pBatch) {
    IBatchBuild* old = fnGetCoreContext().pBatchBuild;
    fnGetCoreContext().pBatchBuild = pBatch;
    return old;
}
