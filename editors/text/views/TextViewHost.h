#pragma once

#include "editors/text/views/MsmLineText.h"

#include <QString>
#include <QStringList>

#include <vector>

class CPOU_BASE;
class CPouViewModel;

// What a language view's rules ask of the window around them and of the application: the
// completion popup, the output pane, the search page, the variable views and the monitor pane.
// The widget implements it; tests put a recorder in.
class ITextViewHost {
public:
    virtual ~ITextViewHost() = default;
    // The completion list: moved below the caret, shown without taking the focus, hidden.
    virtual void fnPlaceList() {}
    virtual void fnShowList() {}
    virtual void fnHideList() {}
    // The output pane: its instruction-help tab (Ctrl+Backspace, activation), its build list in
    // front (a compile of this POU).
    virtual void fnShowHelpTab() {}
    virtual void fnShowBuildTab() {}
    // The search page shows a word and looks it up as a variable (Ctrl+Enter on a selection).
    virtual void fnFindVariable(const QString& /*word*/) {}
    // A global variable shown in the global variable view (go to definition).
    virtual void fnShowGlobalVar(const QString& /*name*/) {}
    // A watch entry for the monitor pane.
    virtual void fnAddToMonitor(const QString& /*text*/, const QString& /*address*/,
                                const QString& /*type*/) {}
    // The view takes back the focus (after a dialog).
    virtual void fnTakeFocus() {}
    // The task held at its breakpoint runs on (the CPU register pane's continue).
    virtual void fnContinueTask() {}
};

// The call dialogs that write call lines into a view: the API dialog and the object-function
// dialog. They are another window's; the application installs them (CPouViewModel::
// stFnSetCallDialogs). A dialog that is confirmed writes the call through the view's
// fnInsertApiCallText / fnInsertObjFunCallText and returns true.
struct stApiCallRequest {
    QString strLib;
    CPOU_BASE* pApi = nullptr;
    stCallArgs args;
    // The two values every caller hands on (1 and -1).
    int nValueA = 1;
    int nValueB = -1;
    int nTrigger = -1;
};
struct stObjFunCallRequest {
    QString strClass;
    QString strFunction;
    QString strObject;
    stCallArgs args;
};
class ITextCallDialogs {
public:
    virtual ~ITextCallDialogs() = default;
    virtual bool fnRunApiDialog(CPouViewModel& view, const stApiCallRequest& request) = 0;
    virtual bool fnRunObjFunDialog(CPouViewModel& view, const stObjFunCallRequest& request) = 0;
};

// The names a view offers in its completion list, from the POU, its device, the instruction
// databases and the library and class managers.
class ITextCompletionSource {
public:
    virtual ~ITextCompletionSource() = default;
    struct stAttr {
        QString strName;
        int nAttr = 0;
        QString strDataType;
    };
    struct stApiInfo {
        CPOU_BASE* pItem = nullptr;
        int nTriggerMode = 0;
        int nInputs = 0;
        int nOutputs = 0;
    };
    struct stObjFunInfo {
        QString strClass;
        int nInputs = 0;
        int nOutputs = 0;
    };
    // --- MSM -----------------------------------------------------------------------------------
    // The instruction names offered while the mnemonic is typed ("CALL_API" included).
    virtual QStringList fnInstructionNames() = 0;
    // The first-operand names of the instruction's group; empty when it has none.
    virtual QStringList fnOperandGroup(const QString& inst) = 0;
    // The second-operand names of the instruction's group (after ",").
    virtual QStringList fnSecondOperandNames(const QString& inst) = 0;
    // The register names; with bPointers only those that serve as pointers.
    virtual QStringList fnRegisterNames(bool bPointers) = 0;
    // The element addresses of the areas MH, MV, X, Y, T, CU and CD.
    virtual QStringList fnAddressNames() = 0;
    // The declarations of the global and the POU's tables for the instruction's data type
    // ("name" or "name(*comment*)").
    virtual QStringList fnDeclarations(const QString& inst) = 0;
    virtual bool fnIsInstReadOnly(const QString& inst) = 0;
    virtual QString fnGetInstDataType(const QString& inst) = 0;
    // The labels a jump of the POU may name.
    virtual QStringList fnLabels() = 0;
    // The attributes of an object variable's class; false when the name is no object.
    virtual bool fnObjectAttributes(const QString& object, std::vector<stAttr>& attrs) = 0;
    virtual QStringList fnLibraryNames() = 0;
    virtual QStringList fnApiNames(const QString& library) = 0;
    virtual bool fnFindApi(const QString& library, const QString& api, stApiInfo& info) = 0;
    virtual bool fnFindObjFun(const QString& object, const QString& function, stObjFunInfo& info) = 0;
    // --- Structured Text ---------------------------------------------------------------------
    virtual QStringList fnAliasNames() = 0;
    virtual QStringList fnLocalNames() = 0;
    virtual QStringList fnGlobalNames() = 0;
    // --- both ----------------------------------------------------------------------------------
    // An exact look-up of a variable: in the POU's table (bLocal true) or the global one.
    struct stVarInfo {
        bool bLocal = false;
        QString strAddress;
        QString strType;
    };
    virtual bool fnFindVariable(const QString& name, stVarInfo& info) = 0;
};
