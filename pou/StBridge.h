#pragma once

// The host side of the Structured Text compiler `qel`: the two look-up callbacks that describe
// variables and functions to it in `var_info` and `func_info` records, the pre-compile of the ST
// library routines that a POU calls, and the per-build reset. CPOU_BASE::fnCompileST and
// CPOU_BASE::fnCompileUsedStApis (PouBase.h) run on top of it.
//
// Texts inside the records are allocated with malloc and freed with free; the compiler and the
// editor share one C run-time heap.

#include "pou/PouBase.h"
#include "model/VariableTable.h"
#include "qel/QelInfo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The library-call expansion's frame mapping: an API item's MSM lines with the references to its
// variables turned into stack-frame operands. The bridge starts with fnMapApiFrame
// (pou/ApiExpand.h); tests may install another one (null leaves the lines as they are).
using StApiFrameMapper = std::function<QStringList(CPOU_BASE* pItem, const QStringList& lines)>;
void fnSetStApiFrameMapper(StApiFrameMapper mapper);

// The "ST_Optimize" option that every compile passes on (0 or 1).
int fnGetStOptimize();
void fnSetStOptimize(int opt);

// What the bridge keeps for a POU: the compiled-function record of an API item and the two line
// tables of the last compile.
struct CClassFun;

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
void fnStFillObjFunParams(const CClassFun& fun, func_info& info);
// The POU's own table, then its device's global table; exact names.
CVariableTableBase::Var_UserDB* fnFindPouOrGlobalVar(CPOU_BASE* pPou, const QString& name);

// Start of a build: the compiler forgets its shared routines, and the member and object-function
// records of the previous build are freed.
void fnStResetShared();
// The text of the shared routines the compiler collected since the last reset (UTF-8, lines
// split by line feeds); never null.
const char* fnStGetSharedText();

// Frees a record's texts and parameter arrays (not the record itself); the name field is the
// compiler's and is left alone.
void fnStFreeFuncInfo(func_info& info);
