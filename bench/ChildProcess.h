#pragma once

// Memory figures are taken in a child process of their own: its resident memory starts from the
// benchmark's state, rises only with what the measured step allocates, and is handed back to the
// system when the child ends.

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

namespace benchchild {

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:", "RssAnon:"); 0 when it is not there.
inline long fnStatusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return 0;
}

// Forks, runs child(result) in the child, which fills the N longs of result, and copies them back
// into result: false when there is no pipe or the child did not hand back all of them.
template <std::size_t N, typename Child> bool fnRunInChild(long (&result)[N], Child child) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        long r[N];
        std::memcpy(r, result, sizeof r);
        child(r);
        if (write(fds[1], r, sizeof r) != static_cast<ssize_t>(sizeof r))
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    const bool ok = pid > 0 && read(fds[0], result, sizeof result) == static_cast<ssize_t>(sizeof result);
    close(fds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return ok;
}

} // namespace benchchild
