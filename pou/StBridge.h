#pragma once

// The host side of the Structured Text compiler `qel`: the two look-up callbacks that describe
// variables and functions to it in `var_info` and `func_info` records, the pre-compile of the ST
// library routines that a POU calls, and the per-build reset. CPOU_BASE::fnCompileST and
// CPOU_BASE::fnCompileUsedStApis (PouBase.h) run on top of it.
//
// Texts inside the records are allocated with malloc and freed with free; the compiler and the
// editor share one C run-time heap.

#include "pou/PouBase.h"
#include "project/DataType.h"
#include "project/VariableTable.h"
#include "qel/QelInfo.h"

#include <QString>
#include <QStringList>

#include <vector>

// The API items of the libraries on disk as the bridge looks them up; the disk library manager
// implements it. Names are handed over as the Structured Text names them.
class IApiLookup {
public:
    virtual ~IApiLookup() = default;
    // The item of a library, or null.
    virtual CPOU_BASE* fnFindApi(const QString& library, const QString& api) = 0;
    // An item of a BASIC library, found by its name alone; null when there is none.
    virtual CPOU_BASE* fnFindBasicApi(const QString& /*api*/) { return nullptr; }
    // The item's MSM lines with the references to its variables turned into stack-frame operands
    // (the library-call expansion's frame mapping).
    virtual QStringList fnMapApiFrame(CPOU_BASE* /*pItem*/, const QStringList& lines) { return lines; }
};

IApiLookup* fnGetApiLookup();
// Installs the look-up (null: no library item exists); returns the previous one.
IApiLookup* fnSetApiLookup(IApiLookup* pLookup);

// The "ST_Optimize" option that every compile passes on (0 or 1).
int fnGetStOptimize();
void fnSetStOptimize(int opt);

// What the bridge keeps for a POU: the compiled-function record of an API item and the two line
// tables of the last compile.
class CPouStState : public IPouCompileData {
public:
    ~CPouStState() override;
    func_info* pFuncInfo = nullptr;
    std::vector<int> st2msm; // ST line -> first MSM line, -1 for none
    std::vector<int> msm2st; // MSM line -> ST line
};

// The POU's state, made on first use; null for a null POU.
CPouStState* fnStStateOf(CPOU_BASE* pPou);

// --- the callbacks and their parts -------------------------------------------------------------
bool fnStLookupFunction(void* pou, char* name, func_info** out);
bool fnStLookupVariable(void* pou, char* name, var_info** out);
bool fnStFindVarInTable(const CVariableTableBase* pTable, const char* name, var_info** out);
void fnStFillVarInfo(CVariableTableBase::Var_UserDB* pVar, const char* name, var_info& info);
// Fields is_array, dim, size, data_type and type_name of a parameter record (type_name a new
// heap text or null).
void fnStGetVarTypeInfo(const CVariableTableBase::Var_UserDB* pVar, var_info& info);
// "INT" 1, "DINT" 2, "BOOL" 0, "REAL48" 3, any other 4.
int fnStGetTypeCode(const QString& type);
void fnStFillFuncParams(CPOU_BASE* pItem, func_info& info);
// A new heap text: the item's MSM lines as a called routine's body.
char* fnStBuildApiText(CPOU_BASE* pItem);
void fnStFillObjFunParams(const stClassFunInfo& fun, func_info& info);
// The POU's own table, then its device's global table; exact names.
CVariableTableBase::Var_UserDB* fnFindPouOrGlobalVar(CPOU_BASE* pPou, const QString& name);

// Start of a build: the compiler forgets its shared routines, and the member and object-function
// records of the previous build are freed.
void fnStResetShared();

// Frees a record's texts and parameter arrays (not the record itself); the name field is the
// compiler's and is left alone.
void fnStFreeFuncInfo(func_info& info);
