// zqmp_as: the product's assembler front as a command, for timing it as a whole process beside GNU
// as on programs that name drive addresses, global variables and local variables.
//   zqmp_as [-v <variables>] <input.msm> [-o <output>]
// Builds what the editor's build has when it assembles one POU: a project with one device of the
// K-T model (its databases loaded as the device loads them), an MSM POU in its task manager whose
// local variables and the device's global variables come from the variables file (one a line:
// "L" or "G", the name, the type, the address), and the POU's lines from the input, handed to the
// POU as lines as the build hands the device program to the assembler; then CZqMP::fnCompile on
// the POU, in a Qt Core application as the editor's, and the code words written little-endian. The
// exit code is 0 on success, 1 on an assembly error, 2 on a usage or file error; the first error
// goes to standard error.
#include "assembler/ZqMP.h"
#include "foundation/CoreContext.h"
#include "model/VariableTable.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

class CFirstError : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool) override {
        if (m_first.isEmpty() && text.startsWith(QLatin1String("Error")))
            m_first = text;
    }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    QString m_first;
};

// A file of at most 64 MiB as text; false when it cannot be read.
bool fnReadText(const char* path, QString& text) {
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly) || f.size() > (qint64(64) << 20))
        return false;
    text = QString::fromUtf8(f.readAll());
    return true;
}

int fnUsage() {
    std::fprintf(stderr, "usage: zqmp_as [-v <variables>] <input.msm> [-o <output>]\n");
    return 2;
}

void fnAddVar(CVariableTableBase& t, const QString& name, const QString& type, const QString& address) {
    t.fnAddVar(false, name, CVarType::VT_VAR, address.isEmpty(), address, QString(), false, type, QString(),
               QString(), nullptr, 0, false, 0.0);
}

} // namespace

int main(int argc, char** argv) {
    // The device finds its model's files beside the program, as the editor does.
    QCoreApplication app(argc, argv);
    const char* input = nullptr;
    const char* vars = nullptr;
    const char* output = "a.out";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-v") && i + 1 < argc)
            vars = argv[++i];
        else if (!std::strcmp(argv[i], "-o") && i + 1 < argc)
            output = argv[++i];
        else if (argv[i][0] == '-' || input)
            return fnUsage();
        else
            input = argv[i];
    }
    if (!input)
        return fnUsage();
    QString program, declarations;
    if (!fnReadText(input, program) || (vars && !fnReadText(vars, declarations))) {
        std::fprintf(stderr, "zqmp_as: cannot read the input\n");
        return 2;
    }
    QStringList lines = program.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();

    CFirstError out;
    fnSetZqMPOutput(&out);
    fnInstallTaskMgrFactory();
    auto project = std::make_unique<CProject>(0, QStringLiteral("Bench"), QString());
    CDeviceBase& device = *project->fnGetCurDevice();
    auto& tm = *static_cast<CTaskMgrBase*>(device.fnGetTaskMgr());
    CPOU_BASE* pou = tm.fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("MAIN"), CPOU_BASE::LANG_MSM,
                                 CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    for (const QString& d : declarations.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = d.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() < 3)
            continue;
        CVariableTableBase& t =
            f[0] == QLatin1String("G") ? *device.fnGetGlobalVarTable() : *pou->fnGetVarTable();
        fnAddVar(t, f[1], f[2], f.size() > 3 ? f[3] : QString());
    }
    // The build hands the assembler the device program as lines (CTaskMgrBase::fnEmitTextPou adds
    // them one by one to the device program's POU): the program goes to the POU the same way.
    pou->fnSetMsmText(lines);
    CZqMP& assembler = *CZqMP::stFnGetInstance();
    const bool ok = assembler.fnCompile(pou);
    fnSetZqMPOutput(nullptr);
    if (!ok) {
        std::fprintf(stderr, "%s\n", out.m_first.toUtf8().constData());
        return 1;
    }
    const int words = assembler.fnGetCodeLength();
    const std::uint16_t* code = assembler.fnGetCodeBuffer();
    QByteArray bytes;
    bytes.reserve(2 * words);
    for (int i = 0; i < words; ++i) {
        bytes.append(static_cast<char>(code[i] & 0xFF));
        bytes.append(static_cast<char>(code[i] >> 8));
    }
    QFile f(QString::fromLocal8Bit(output));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
        std::fprintf(stderr, "zqmp_as: cannot write %s\n", output);
        return 2;
    }
    f.close();
    return f.error() == QFileDevice::NoError ? 0 : 2;
}
