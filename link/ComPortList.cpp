#include "link/ComPortList.h"

#include "foundation/CoreContext.h"
#include "link/ComPortPaths.h"

#include <QFileInfo>

#include <array>

namespace {
// The same file, whatever link leads to it.
QString fnCanonical(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? path : c;
}
} // namespace

namespace {
// The COM number of each port (0: none left), in the order given; numbers given here are kept
// for the running program.
QList<int> fnNumberPorts(const QList<stSystemPort>& ports, IComPortSource& source) {
    // What each number maps to now.
    std::array<QString, kMaxComPorts + 1> mapped;
    std::array<QString, kMaxComPorts + 1> mappedCanonical;
    for (int n = 1; n <= kMaxComPorts; ++n) {
        mapped[n] = CComPortPaths::stFnGetPath(n);
        mappedCanonical[n] = fnCanonical(mapped[n]);
    }
    std::array<bool, kMaxComPorts + 1> taken{};

    QList<int> numbers(ports.size(), 0);
    // A port keeps the number that already leads to it: by its stable name first, then by the
    // node itself.
    for (int i = 0; i < ports.size(); ++i) {
        const stSystemPort& p = ports[i];
        const QString node = fnCanonical(p.strPath);
        for (int n = 1; n <= kMaxComPorts && numbers[i] == 0; ++n)
            if (!taken[n] && !p.strById.isEmpty() && mapped[n] == p.strById)
                numbers[i] = n;
        for (int n = 1; n <= kMaxComPorts && numbers[i] == 0; ++n)
            if (!taken[n] && (mapped[n] == p.strPath || mappedCanonical[n] == node))
                numbers[i] = n;
        if (numbers[i] != 0)
            taken[numbers[i]] = true;
    }
    // The others take the lowest number that leads to nothing present.
    for (int i = 0; i < ports.size(); ++i) {
        if (numbers[i] != 0)
            continue;
        for (int n = 1; n <= kMaxComPorts; ++n) {
            if (!taken[n] && !source.fnIsPresent(mapped[n])) {
                numbers[i] = n;
                taken[n] = true;
                const stSystemPort& p = ports[i];
                CComPortPaths::stFnSetPath(n, p.strById.isEmpty() ? p.strPath : p.strById);
                break;
            }
        }
    }
    return numbers;
}
} // namespace

QList<stComPortEntry> fnEnumComPorts(IComPortSource& source) {
    QList<stSystemPort> ports = source.fnListPorts();
    if (ports.size() > kMaxComPorts)
        ports.resize(kMaxComPorts);
    const QList<int> numbers = fnNumberPorts(ports, source);
    QList<stComPortEntry> entries;
    for (int i = 0; i < ports.size(); ++i) {
        if (numbers[i] == 0)
            continue; // no number left
        stComPortEntry e;
        e.nPort = numbers[i];
        e.strPortName = QStringLiteral("COM%1").arg(e.nPort);
        e.strPath = CComPortPaths::stFnGetPath(e.nPort);
        e.strFriendlyName = ports[i].strFriendlyName;
        entries << e;
    }
    return entries;
}

int fnComPortForPath(const QString& path, IComPortSource& source) {
    QList<stSystemPort> ports = source.fnListPorts();
    if (ports.size() >= kMaxComPorts)
        ports.resize(kMaxComPorts - 1);
    ports << stSystemPort{path, QString(), QString()};
    return fnNumberPorts(ports, source).back();
}

bool IComPortSource::fnIsPresent(const QString& path) {
    return QFileInfo::exists(path);
}

IComPortSource* fnGetComPortSource() {
    return fnGetCoreContext().pComPortSource;
}

void fnSetComPortSource(IComPortSource* pSource) {
    fnGetCoreContext().pComPortSource = pSource;
}

bool fnIsDetectCandidate(const QString& friendlyName, int nModelIndex) {
    const QString name = friendlyName.toUpper();
    if (nModelIndex == 1)
        return name.contains(QLatin1String("VRKA-Q7"));
    if (nModelIndex == 0 || nModelIndex == 2)
        return name.contains(QLatin1String("SILICON"));
    return false;
}
