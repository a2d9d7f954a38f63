#pragma once

// Starts a helper process (the drive simulator or the pymodbus server), reads the device path it
// prints as its first line, and stops it by its process id.

#include "foundation/tests/WaitFor.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

class CPeerProcess {
public:
    CPeerProcess() = default;
    ~CPeerProcess() { fnStop(); }
    CPeerProcess(const CPeerProcess&) = delete;
    CPeerProcess& operator=(const CPeerProcess&) = delete;

    // Runs program with arguments; true once it printed its first line within timeoutMs (a
    // program that ends before ends the wait).
    bool fnStart(const QString& program, const QStringList& args, int timeoutMs = testwait::kBoundMs);
    // drivesim with arguments plus a hex log in a private folder.
    bool fnStartSim(const QStringList& args);
    void fnStop();
    // Stops the helper where it is (SIGSTOP), as a drive that stops answering (a pulled cable)
    // does, and lets it go on (SIGCONT); fnStop ends a paused helper too.
    bool fnPause();
    void fnResume();
    pid_t fnPid() const { return m_pid; }
    QString fnPath() const { return m_path; }
    // The simulator's log lines starting with tag ("REQ", "REP", "IGN").
    QStringList fnLog(const QString& tag) const;

    static QString stFnSimProgram();

private:
    pid_t m_pid = -1;
    QString m_path;
    QTemporaryDir m_dir;
    QString m_logPath;
};
