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
// manager, the library manager and the build, in one place. The library calls are answered by
// the disk library manager and expanded into the build the current device installed (without
// one no CALL_API line of a macro is expanded); the tests derive from it to stand in for parts.
class CLadcServices : public ILadcServices {
public:
    ~CLadcServices() override = default;

    // The POU whose ladder is converted: the calling POU of the library calls of its macros.
    void fnSetOwner(CPOU_BASE* pOwner) { m_pOwner = pOwner; }
    CPOU_BASE* fnGetOwner() const { return m_pOwner; }

    // --- boxes -------------------------------------------------------------------------------
    // The owner's ladder macro of that name, after its data-type check, its lines with comments
    // removed and its labels and local references numbered with the instance.
    bool fnExpandMacro(const CLadder& ladder, const QString& name, int instance, QStringList& lines,
                       CPOU_BASE*& pMacro, QString& error) override;
    // The call of an API box: its item, argument lines, launch task and frame words; the API is
    // recorded as used and, written in Structured Text, compiled with the APIs it calls.
    int fnPrepareApiCall(const CLadder& ladder, int index, const QString& library, const QString& api,
                         stLadApiCall& call) override;

    // --- library manager ---------------------------------------------------------------------
    // The parameters of an API in declaration order; false when no library holds it.
    virtual bool fnFindApi(const QString& library, const QString& api, std::vector<stLadApiParam>& params);
    // Records the library APIs that a macro calls (recursively) as used and raises size to the
    // largest local data size among them; false when one cannot be compiled.
    virtual bool fnCollectUsedApis(CPOU_BASE* pMacro, int& size);
    // The expansion of one CALL_API or CALL_OBJ_FUN line of a macro body with its counter value;
    // false when it cannot be expanded.
    virtual bool fnExpandCallApi(const QString& line, int counter, QStringList& out);
    virtual bool fnExpandCallObjFun(const QString& line, int counter, QStringList& out);
    // The command check of a library API's body placed by a ladder.
    virtual bool fnCheckMsmCommands(CPOU_BASE* pApi);

    // --- task manager and build ----------------------------------------------------------------
    // Appends lines to the task manager's launch section.
    virtual void fnAddLaunchLines(const QStringList& lines);
    // The call the launch lines added from now on belong to: a POU and its line (a ladder's row);
    // null for none.
    virtual void fnSetLaunchSource(CPOU_BASE* pPou, int line);
    // Registers the trigger's target POU (found by name in the device's task manager) in the task.
    virtual void fnRegisterTrigger(CPOU_BASE* pOwner, int task, const QString& target);
    // Whether the batch build runs (it shows no message boxes).
    virtual bool fnIsBatchBuild() { return false; }

private:
    CPOU_BASE* m_pOwner = nullptr;
};

// The macro labels are numbered with fnRenumberMacroLabels (pou/PouText.h).
