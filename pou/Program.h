#pragma once

#include "foundation/FileIO.h"
#include "foundation/GenericList.h"
#include "pou/PouBase.h"

// A program of a device's program list: a POU of the program kind kept outside the task lists
// (the device also wraps a ladder POU in one to compile it alone). Everything beyond
// construction and persistence is the POU's.
class CProgram : public CPOU_BASE {
public:
    // An MSM program with the given variable table (owned) and lines.
    CProgram(ICmdImpl* pProvider, const QString& name, IPouDevice* pDevice, CVariableTableBase* pTable,
             const QStringList& lines);
    // An empty program about to be read from storage.
    explicit CProgram(IPouDevice* pDevice);

    HRESULT fnLoad(CStorage* pStorage, void* pContext) override;
    HRESULT fnSave(CStorage* pStorage) override;
};

// The device's list of programs: the stream "ProgListProp" (the count) and one storage
// "Prog%03d" per program in the POU storage format. The device keeps it in memory only.
class CProgramList : public IBasicDataIO, public CGenericList<CProgram> {
public:
    CProgramList() : CGenericList<CProgram>(false) {}
    ~CProgramList() override { fnDeleteAll(); }
    CProgramList(const CProgramList&) = delete;
    CProgramList& operator=(const CProgramList&) = delete;

    HRESULT fnSave(CStorage* pStorage) override;
    // The context is the device (an IPouDevice*) the programs belong to. A failure ends the
    // load; the programs read before it, and the one that failed, stay in the list.
    HRESULT fnLoad(CStorage* pStorage, void* pContext) override;
    int fnInitData() override { return 0; }
    int fnClearData() override {
        fnDeleteAll();
        return 0;
    }

    static constexpr int kMaxPrograms = 4096;
};
