// libFuzzer target: the project file's root storage as the project reads it (version record,
// properties, device list with devices, tasks, POUs, tables and the watch list).

#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/ProjectSample.h"
#include "foundation/CoreContext.h"
#include "foundation/fuzz/FuzzSupport.h"

#include <QCoreApplication>

namespace {

// The project as a file open reads it: into a new project that replaces the held one only when
// all of it read, the held one staying the open project otherwise.
struct ProjectFile {
    std::unique_ptr<CProject> project = std::make_unique<CProject>();

    HRESULT fnLoad(CStorage* pStorage, void*) {
        auto fresh = std::make_unique<CProject>();
        const HRESULT hr = fresh->fnLoad(pStorage, nullptr);
        if (fnFailed(hr)) {
            fresh.reset();
            project->fnActivate();
            return hr;
        }
        // Loading marks the POUs for their views, and a save stamps marked POUs with the time;
        // unmarked, two saves of the same project give the same bytes.
        for (CDeviceBase* d : fresh->fnGetDeviceList())
            if (auto* tm = static_cast<CTaskMgrBase*>(d->fnGetTaskMgr()))
                for (CPouList* list : {&tm->fnGetProgramList(), &tm->fnGetMacroList()})
                    for (CPOU_BASE* pou : *list)
                        pou->fnSetModifiedFlag(false);
        project = std::move(fresh);
        return hr;
    }
    HRESULT fnSave(CStorage* pStorage) { return project->fnSave(pStorage); }
};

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
        project.fnGetWatchList().fnItems().push_back(
            {QStringLiteral("w"), QStringLiteral("DV1"), QString(), 2, 0, 1});
        return fuzz::fnSavedTree(project);
    }
    CProject project(nModel, QStringLiteral("Line1"), QStringLiteral("one drive"));
    sample::fnFillDevice(*project.fnGetCurDevice(), size, 1);
    return fuzz::fnSavedTree(project);
}

const fuzz::StorageReader<ProjectFile>& fnReader() {
    static const fuzz::StorageReader<ProjectFile> reader{
        [] { return std::make_unique<ProjectFile>(); },
        fnProjectTree(-1),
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
    fnReader().run(data, size);
    return 0;
}
