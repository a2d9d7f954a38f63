#pragma once

#include <QString>

// The batch build as the application's start-up sees it: a folder given on the command line is
// scanned for project files; when it holds any, the program builds them all, writes its report
// and closes by itself.
class IBatchBuild {
public:
    virtual ~IBatchBuild() = default;
    // Scans the folder; the number of project files found.
    virtual int fnScanFolder(const QString& folder) = 0;
    // Opens and builds every listed project in turn.
    virtual void fnBuildAll() = 0;
    virtual void fnWriteReport() = 0;
    // The batch build is running: transfers show no dialog and no message box.
    virtual bool fnIsRunning() const { return false; }
};

// The batch build of this program (null restores the built-in one); returns the previous one.
// The built-in one finds no project and says on the assembler's output that batch builds are not
// available in this version, so the program starts as without arguments.
IBatchBuild* fnGetBatchBuild();
IBatchBuild* fnSetBatchBuild(IBatchBuild* pBatch);
