/*
 * Runs a helper program with its standard output piped back, waits up to a deadline for the first
 * line it prints, and keeps that line as the device path and the child's pid for later signals.
 * fnStart calls fnStop first, so one object holds at most one child. Pause and resume send SIGSTOP
 * and SIGCONT, while fnStop resumes, terminates and reaps the child. fnLog filters the log that
 * fnStartSim places in the object's temporary folder.
 */
#include "PeerProcess.h"

#include "link/HCT_COMM_BASE.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

QString CPeerProcess::stFnSimProgram() {
    return QStringLiteral(MOVIK_BINARY_DIR "/drivesim/drivesim");
}

bool CPeerProcess::fnStart(const QString& program, const QStringList& args, int timeoutMs) {
    fnStop();
    int out[2];
    if (::pipe(out) != 0)
        return false;
    // argv points into these buffers, so they must outlive execv, and argv ends with the null that
    // execv requires.
    std::vector<QByteArray> store;
    store.push_back(program.toLocal8Bit());
    for (const QString& a : args)
        store.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : store)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    m_pid = pid;
    QByteArray line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!line.endsWith('\n')) {
        // Each poll gets only the time left: with timeoutMs 500 and 200 ms gone, it waits at most
        // 300 ms.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            break;
        pollfd pf{out[0], POLLIN, 0};
        if (::poll(&pf, 1, static_cast<int>(left)) <= 0)
            break;
        char c;
        if (::read(out[0], &c, 1) != 1)
            break;
        line += c;
    }
    ::close(out[0]);
    m_path = QString::fromLocal8Bit(line.trimmed());
    // Empty after a timeout, a failed read or an exit without output.
    if (m_path.isEmpty()) {
        fnStop();
        return false;
    }
    // A new peer at a path an earlier one had (the kernel gives pseudo-terminal numbers again)
    // owes nothing that the earlier one did.
    CHCT_COMM_BASE::stFnForgetOwedAnswers(m_path);
    return true;
}

bool CPeerProcess::fnStartSim(const QStringList& args) {
    m_logPath = m_dir.filePath(QStringLiteral("drivesim.log"));
    return fnStart(stFnSimProgram(), QStringList(args) << QStringLiteral("--log") << m_logPath);
}

bool CPeerProcess::fnPause() {
    return m_pid > 0 && ::kill(m_pid, SIGSTOP) == 0;
}

void CPeerProcess::fnResume() {
    if (m_pid > 0)
        ::kill(m_pid, SIGCONT);
}

void CPeerProcess::fnStop() {
    if (m_pid > 0) {
        // A paused helper must run again to end on the signal.
        ::kill(m_pid, SIGCONT);
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
}

QStringList CPeerProcess::fnLog(const QString& tag) const {
    QStringList lines;
    QFile f(m_logPath);
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    const QStringList all = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& l : all) {
        // With tag "REQ", the line "REQ 01 03" yields "01 03".
        if (l.startsWith(tag + QLatin1Char(' ')))
            lines << l.mid(tag.size() + 1);
    }
    return lines;
}
