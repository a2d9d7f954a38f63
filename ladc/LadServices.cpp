#include "ladc/LadServices.h"

#include "assembler/MsmText.h"
#include "ladder/Ladder.h"
#include "pou/PouBase.h"
#include "pou/PouText.h"

bool CLadcServices::fnExpandMacro(const CLadder& ladder, const QString& name, int instance, QStringList& lines,
                                  CPOU_BASE*& pMacro, QString& error) {
    auto* owner = dynamic_cast<CPOU_BASE*>(ladder.fnGetOwner());
    CPOU_BASE* macro = owner ? owner->fnFindLadMacro(name) : nullptr;
    if (!macro) {
        error = QStringLiteral("Macro Name is not existed:%1").arg(name);
        return false;
    }
    macro->fnPullTextFromEditor();
    lines.clear();
    for (const QString& line : macro->fnGetMsmLines())
        lines << fnRemoveBlockComments(line);
    fnRenumberMacroLabels(lines, instance);
    pMacro = macro;
    return true;
}

void CLadcServices::fnRegisterTrigger(CPOU_BASE* pOwner, int task, const QString& target) {
    IPouDevice* device = pOwner ? pOwner->fnGetDevice() : nullptr;
    if (!device)
        return;
    if (CPOU_BASE* pTarget = device->fnFindPouByName(target))
        device->fnRegisterTaskTrigger(task, pTarget, pOwner);
}
