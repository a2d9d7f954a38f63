/*
 * Carries the editor's language, port path and station to the download tool in its process
 * environment: the editor writes the variables and the tool reads them back.
 */
#include "ui/core/ToolHandOver.h"

namespace {
const QString kLang = QStringLiteral("VRKTOOLKIT_LANGUAGE");
const QString kPort = QStringLiteral("VRKTOOLKIT_PORT");
const QString kStation = QStringLiteral("VRKTOOLKIT_STATION");

int fnNumber(const QProcessEnvironment& env, const QString& name, int last) {
    bool ok = false;
    const int n = env.value(name).trimmed().toInt(&ok);
    // Example: language " 2 " gives 2, while language "3" (last is 2) or an absent variable gives
    // -1.
    return ok && n >= 0 && n <= last ? n : -1;
}
} // namespace

void fnWriteToolHandOver(const stToolHandOver& handOver, QProcessEnvironment& env) {
    // Inherited values are cleared first, so a field that is not given leaves no stale value
    // behind.
    for (const QString& name : {kLang, kPort, kStation})
        env.remove(name);
    if (handOver.nLang >= 0)
        env.insert(kLang, QString::number(handOver.nLang));
    if (!handOver.strPortPath.isEmpty())
        env.insert(kPort, handOver.strPortPath);
    if (handOver.nStation >= 0)
        env.insert(kStation, QString::number(handOver.nStation));
}

stToolHandOver fnReadToolHandOver(const QProcessEnvironment& env) {
    stToolHandOver h;
    h.nLang = fnNumber(env, kLang, 2);
    h.strPortPath = env.value(kPort).trimmed();
    h.nStation = fnNumber(env, kStation, 255);
    return h;
}
