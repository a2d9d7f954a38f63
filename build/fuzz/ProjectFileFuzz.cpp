// libFuzzer target: the project file's root storage as the project reads it (version record,
// properties, device list with devices, tasks, POUs, tables and the watch list).

#include "build/TaskMgr.h"
#include "build/tests/ProjectSample.h"
#include "foundation/CoreContext.h"
#include "foundation/fuzz/FuzzSupport.h"

#include <QCoreApplication>

namespace {

// A refused file is dropped whole by the file open (CProject::stFnOpenFile), which the project
// tests cover; the reader itself fills the project it is given.
constexpr bool kRefusalKeepsProject = false;

QByteArray fnProjectTree(bool bFull) {
    sample::Size size;
    size.nPous = bFull ? 1 : 0;
    size.nLadderRows = 2;
    size.nTextLines = 2;
    size.nVariables = 3;
    auto project = sample::fnMakeProject(size);
    return fuzz::fnSavedTree(*project);
}

const fuzz::StorageReader<CProject>& fnReader() {
    static const fuzz::StorageReader<CProject> reader{
        [] { return std::make_unique<CProject>(); },
        [](CProject& p, CStorage* s) {
            const HRESULT hr = p.fnLoad(s, nullptr);
            // Loading marks the POUs for their views, and a save stamps marked POUs with the
            // time; unmarked, two saves of the same project give the same bytes.
            for (CDeviceBase* d : p.fnGetDeviceList())
                if (auto* tm = static_cast<CTaskMgrBase*>(d->fnGetTaskMgr()))
                    for (CPouList* list : {&tm->fnGetProgramList(), &tm->fnGetMacroList()})
                        for (CPOU_BASE* pou : *list)
                            pou->fnSetModifiedFlag(false);
            return hr;
        },
        [](CProject& p, CStorage* s) { return p.fnSave(s); },
        fnProjectTree(true),
        kRefusalKeepsProject,
    };
    return reader;
}

void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("two_devices"), fnProjectTree(true));
    fuzz::fnWriteSeed(QStringLiteral("no_pous"), fnProjectTree(false));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Devices read their model's files beside the program.
    static QCoreApplication app(*argc, *argv);
    fnInstallTaskMgrFactory();
    fuzz::fnInitialize(fnWriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::fnRunStorageReader(fnReader(), data, size);
    return 0;
}
