#include "ladc/LadServices.h"

#include "compiler/assembler/MsmText.h"
#include "compiler/ladder/Ladder.h"
#include "pou/PouBase.h"

void fnRenumberMacroLabels(QStringList& lines, int instance) {
    const QString n = QString::number(instance);
    for (QString& line : lines) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (line[0] != u' ' && line[0] != u';') {
            qsizetype end = 0;
            while (end < line.size() && line[end] != u' ' && line[end] != u':')
                ++end;
            line.insert(end, n);
        }
        const qsizetype dollar = line.indexOf(u'$');
        if (dollar < 0)
            continue;
        // The reference ends at the first ',', blank or ';': a comment after it is no part of it.
        qsizetype end = dollar + 1;
        while (end < line.size() && line[end] != u',' && line[end] != u' ' && line[end] != u';')
            ++end;
        const QStringView ref = QStringView(line).mid(dollar + 1, end - dollar - 1);
        if (ref.contains(u':'))
            continue;
        if (line.contains(QLatin1String("LAUNCH")))
            continue;
        line.insert(end, n);
    }
}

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
