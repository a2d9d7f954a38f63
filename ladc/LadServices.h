#pragma once

#include "ladc/LadToIL.h"

#include <QString>
#include <QStringList>

#include <vector>

class CLadder;
class CPOU_BASE;

// One parameter of a library API as the pre-check reads it.
struct stLadApiParam {
    enum { CLASS_INPUT = 2, CLASS_OUTPUT = 3, CLASS_IN_OUT = 4 };
    int nClass = CLASS_INPUT;
    QString strName;
    QString strType;   // the declared type
    bool bBit = false; // a bit parameter: checked as BOOL
    // The parameter's named values {text, replacement}: an argument equal to a text stands for
    // its replacement.
    std::vector<std::pair<QString, QString>> defs;
};

// Everything the ladder conversion needs of the POU that owns the ladder, its device, its task
// manager, the library manager and the build, in one place. The defaults answer from the owner
// POU alone; what needs the library manager or the build finds nothing there: a library call
// does not exist, a CALL_API or CALL_OBJ_FUN line of a macro cannot be expanded, the used APIs of
// a macro are none. The build and the tests derive from it to supply the rest.
class CLadcServices : public ILadcServices {
public:
    ~CLadcServices() override = default;

    // --- boxes -------------------------------------------------------------------------------
    // The owner's ladder macro of that name, its lines with comments removed and its labels and
    // local references numbered with the instance.
    bool fnExpandMacro(const CLadder& ladder, const QString& name, int instance, QStringList& lines,
                       CPOU_BASE*& pMacro, QString& error) override;

    // --- library manager ---------------------------------------------------------------------
    // The parameters of an API in declaration order; false when no library holds it.
    virtual bool fnFindApi(const QString& /*library*/, const QString& /*api*/, std::vector<stLadApiParam>& /*params*/) {
        return false;
    }
    // Records the library APIs that a macro calls (recursively) as used and raises size to the
    // largest local data size among them; false when one cannot be compiled.
    virtual bool fnCollectUsedApis(CPOU_BASE* /*pMacro*/, int& /*size*/) { return true; }
    // The expansion of one CALL_API or CALL_OBJ_FUN line of a macro body with its counter value;
    // false when it cannot be expanded.
    virtual bool fnExpandCallApi(const QString& /*line*/, int /*counter*/, QStringList& /*out*/) { return false; }
    virtual bool fnExpandCallObjFun(const QString& /*line*/, int /*counter*/, QStringList& /*out*/) { return false; }
    // The command check of a library API's body placed by a ladder.
    virtual bool fnCheckMsmCommands(CPOU_BASE* /*pApi*/) { return true; }

    // --- task manager and build ----------------------------------------------------------------
    // Appends lines to the task manager's launch section.
    virtual void fnAddLaunchLines(const QStringList& /*lines*/) {}
    // Registers the trigger's target POU (found by name in the device's task manager) in the task.
    virtual void fnRegisterTrigger(CPOU_BASE* pOwner, int task, const QString& target);
    // Whether the batch build runs (it shows no message boxes).
    virtual bool fnIsBatchBuild() { return false; }
};

// Numbers a macro's labels and local "$" references with the instance number, in place.
void fnRenumberMacroLabels(QStringList& lines, int instance);
