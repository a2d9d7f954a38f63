// Import of a variable CSV file of 10,000 rows into a device's global table, every row checked
// (name, address, type, initial value) as the import command does it: the target is 200 ms.
#include "bench/QtBenchMain.h"
#include "editors/variables/core/VarChecks.h"
#include "editors/variables/core/VarCodec.h"
#include "assembler/ZqMP.h"
#include "foundation/CoreContext.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Rows as a user's file holds them: mostly automatic variables, every fourth one at a fixed DV
// word, arrays with repeat groups, objects of no class (plain INT/DINT/REAL48), comments in
// Chinese with commas.
QByteArray fnMakeFile(int n, int lastDv) {
    QString text = QString::fromLatin1(varedit::kCsvHeader) + QStringLiteral("\r\n");
    for (int i = 0; i < n; ++i) {
        const QString address =
            i % 4 == 0 ? QStringLiteral("DV%1").arg((i / 4) % (lastDv - 8)) : QStringLiteral("AUTO");
        QString type, init;
        switch (i % 5) {
        case 0:
            type = QStringLiteral("INT");
            init = QString::number(i % 30000);
            break;
        case 1:
            type = QStringLiteral("DINT");
            init = QString::number(-i * 7);
            break;
        case 2:
            type = QStringLiteral("REAL48");
            init = QStringLiteral("%1.25").arg(i);
            break;
        case 3:
            type = QStringLiteral("ARRAY [8] OF INT");
            init = QStringLiteral("3(0),5,4(1)");
            break;
        default:
            type = QStringLiteral("ARRAY [4] OF DINT");
            init = QStringLiteral("1,2,3,4");
            break;
        }
        text += QStringLiteral("VAR,%1,V%2,%3,%4,\"%5\",第 %2 行, 速度\r\n")
                    .arg(i % 7 == 0 ? QStringLiteral("RETAIN") : QStringLiteral("N/A"))
                    .arg(i)
                    .arg(address, type, init);
    }
    return text.toUtf8();
}

void BM_ImportCsv10000(benchmark::State& state) {
    fnResetCoreContext();
    fnInstallTaskMgrFactory();
    CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T"));
    auto project = std::make_unique<CProject>(0, QStringLiteral("P"), QString());
    CDeviceBase* dev = project->fnGetCurDevice();
    CVariableTableBase* table = dev->fnGetGlobalVarTable();
    const int rows = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vars.csv"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(fnMakeFile(rows, dev->fnGetAreaLastIndex(DEV_AREA_DV)));
    f.close();
    const varedit::CVarChecker checker(dev, table, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        table->fnDeleteAll();
        state.ResumeTiming();
        const varedit::stVarReadResult r = varedit::fnImportCsvFile(path, *table, &checker);
        if (r.added.size() != rows) {
            state.SkipWithError(r.fnMessage().toStdString().c_str());
            break;
        }
    }
    state.SetLabel("target 200 ms");
    project.reset();
    fnResetCoreContext();
}
BENCHMARK(BM_ImportCsv10000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

MOVIK_QT_BENCHMARK_MAIN();
