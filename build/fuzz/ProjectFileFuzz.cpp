// libFuzzer target: the project file's root storage as the project reads it (version record,
// properties, device list with devices, tasks, POUs, tables and the watch list).

#include "build/TaskMgr.h"
#include "build/tests/ProjectSample.h"
#include "foundation/CoreContext.h"
#include "foundation/fuzz/FuzzSupport.h"

#include <QCoreApplication>

namespace {

// Loading marks the POUs for their views, and a save stamps marked POUs with the time; unmarked,
// two saves of the same project give the same bytes.
class CFuzzProject : public CProject {
public:
    HRESULT fnLoad(CStorage* pStorage, void* pContext = nullptr) override {
        const HRESULT hr = CProject::fnLoad(pStorage, pContext);
        for (CDeviceBase* d : fnGetDeviceList())
            if (auto* tm = static_cast<CTaskMgrBase*>(d->fnGetTaskMgr()))
                for (CPouList* list : {&tm->fnGetProgramList(), &tm->fnGetMacroList()})
                    for (CPOU_BASE* pou : *list)
                        pou->fnSetModifiedFlag(false);
        return hr;
    }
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

const fuzz::StorageReader<CFuzzProject>& fnReader() {
    static const fuzz::StorageReader<CFuzzProject> reader{
        [] { return std::make_unique<CFuzzProject>(); },
        fnProjectTree(-1),
    };
    return reader;
}

// A refused file is dropped whole by the file open (CProject::stFnOpenFile), which the project
// tests cover; the reader itself fills the project it is given, so only what it accepts is
// checked: its save loads again into the same bytes.
void fnRunOne(const std::uint8_t* data, std::size_t size) {
    const fuzz::StorageReader<CFuzzProject>& reader = fnReader();
    std::unique_ptr<CFuzzProject> project = reader.make();
    CStoragePtr input = fuzz::fnTreeFromBytes(data, size);
    if (fnFailed(project->fnLoad(input.get(), nullptr)))
        return;
    const QByteArray first = reader.saved(*project);
    fuzz::fnCheckSame(first, reader.saved(*reader.loaded(first)),
                      "save, load and save again gave other bytes");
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
    fnRunOne(data, size);
    return 0;
}
