// The breakpoint: the current debug line of a POU as a code address of the device program in the
// drive.
#include "taskmgr/TaskMgr.h"

#include "assembler/ZqMP.h"
#include "foundation/DriveWait.h"
#include "foundation/ToolbarStatus.h"
#include "link/DriveCmdSet.h"
#include "model/DevAddr.h"
#include "pou/MsmCallText.h"
#include "pou/PouBase.h"
#include "pou/PouViews.h"
#include "pou/StBridge.h"
#include "project/DeviceBase.h"

namespace {

// The code address of a program line, -1 when the line produced no code.
int fnLineCode(int line) {
    if (line < 0 || line >= CZqMP::kMaxLines)
        return -1;
    return CZqMP::stFnGetInstance()->fnGetLineInfo(line).nCodeAddr;
}

} // namespace

bool CTaskMgrBase::fnApplyBreakpoint(bool bClear) {
    const CPOU_BASE* listings[2] = {m_pDebugPou.get(), m_pListingPou.get()};
    auto markListings = [&listings](int line) {
        for (const CPOU_BASE* p : listings)
            if (p)
                for (IPouFrame* v : fnGetPouViews().fnViewsOf(p))
                    v->fnSetExecMark(line);
    };
    markListings(-1);
    CDriveCmdSet* pCmd = m_pDevice ? m_pDevice->fnGetCmdSet() : nullptr;
    if (!CToolbarStatus::stFnGetInstance()->fnIsOnline() || !pCmd)
        return true;

    CPOU_BASE* pPou = CPOU_BASE::stFnGetCurrentDebugPou();
    const int line = CPOU_BASE::stFnGetCurrentDebugLine();
    bool bSet = false;
    bool bNoCode = false;
    int codeAddr = -1;
    if (!bClear && pPou && line >= 0) {
        if (pPou == listings[0] || pPou == listings[1]) {
            codeAddr = fnLineCode(line);
            bNoCode = codeAddr < 0;
        } else {
            int sourceLine = line;
            if (pPou->fnGetSubLang() == CPOU_BASE::LANG_ST) {
                const auto* pState = dynamic_cast<const CPouStState*>(pPou->fnGetCompileData());
                sourceLine = pState && line < static_cast<int>(pState->st2msm.size())
                                 ? pState->st2msm[static_cast<std::size_t>(line)]
                                 : -1;
            }
            const CCodeLineMap& map = fnGetCodeLineMap();
            bool bFound = false;
            for (int i = 0; sourceLine >= 0 && i < map.fnGetCount(); ++i) {
                const stCodeLine e = map.fnGet(i);
                if (e.pPou != pPou || e.nLine != sourceLine)
                    continue;
                bFound = true;
                markListings(i);
                // A source line may stand for several program lines (a call's expansion): the
                // first of them that produced code takes the breakpoint.
                codeAddr = fnLineCode(i);
                if (codeAddr >= 0)
                    break;
            }
            // A line the program does not hold cannot stop it either.
            bNoCode = !bFound || codeAddr < 0;
        }
        bSet = codeAddr >= 0 && !bNoCode;
    }
    const int base = m_pDevice->fnGetAreaBase(DEV_AREA_NONE, false);
    const auto address = static_cast<std::uint16_t>(bSet ? base + codeAddr : 0);
    const bool bOk = fnAwaitDrive([pCmd, bSet, address] { return pCmd->fnSetBreakpoint(bSet, address); });
    return bOk && !bNoCode;
}
