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

// A project of one device of the model, or of none (model -1). Each device read costs its model
// set-up, so the seeds keep to one.
QByteArray fnProjectTree(int nModel) {
    sample::Size size;
    size.nPous = 1;
    size.nLadderRows = 2;
    size.nTextLines = 2;
    size.nVariables = 3;
    if (nModel < 0) {
        CProject project;
        project.fnSetName(QStringLiteral("Empty"));
        project.fnGetWatchList().fnItems().push_back({QStringLiteral("w"), QStringLiteral("DV1"), QString(), 2, 0, 1});
        return fuzz::fnSavedTree(project);
    }
    CProject project(nModel, QStringLiteral("Line1"), QStringLiteral("one drive"));
    sample::fnFillDevice(*project.fnGetCurDevice(), size, 1);
    return fuzz::fnSavedTree(project);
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
        fnProjectTree(-1),
        kRefusalKeepsProject,
    };
    return reader;
}

void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("kt_device"), fnProjectTree(0));
    fuzz::fnWriteSeed(QStringLiteral("q7_device"), fnProjectTree(1));
    fuzz::fnWriteSeed(QStringLiteral("no_devices"), fnProjectTree(-1));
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
