#pragma once

// A loaded machine for the tests and benchmarks that must hold under load: busy processes that
// spin until they are ended by their process ids. Made before any thread of the caller starts
// where it can be (a forked child of a threaded process only spins, it calls nothing).

#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace busyload {

// Two busy processes for each core of the machine.
inline int fnTwoPerCore() {
    return 2 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The number of busy processes an environment variable asks for: a count, or "2x" for two per
// core; 0 when it is not set or not a number.
inline int fnFromEnvironment(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v)
        return 0;
    const std::string s(v);
    if (s == "2x")
        return fnTwoPerCore();
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end && *end == '\0' && n > 0 && n <= 1024 ? static_cast<int>(n) : 0;
}

// Keeps the calling process (every thread it has now, and every thread and child it starts later)
// on one processor while it lives, and gives the threads their processors back after. A test
// that shows a case under load loads that processor alone: its busy processes then take one
// processor's time, not the whole machine's, and the test's threads meet the same contention.
class COneProcessor {
public:
    COneProcessor() {
        if (::sched_getaffinity(0, sizeof m_before, &m_before) != 0)
            return;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_before)) {
                CPU_ZERO(&m_one);
                CPU_SET(cpu, &m_one);
                m_bSet = fnApply(m_one);
                return;
            }
        }
    }
    ~COneProcessor() {
        if (m_bSet)
            fnApply(m_before);
    }
    COneProcessor(const COneProcessor&) = delete;
    COneProcessor& operator=(const COneProcessor&) = delete;
    // Whether the process runs on one processor now.
    bool fnIsSet() const { return m_bSet; }

private:
    // Sets the mask of every thread of the process.
    static bool fnApply(const cpu_set_t& mask) {
        DIR* dir = ::opendir("/proc/self/task");
        if (!dir)
            return ::sched_setaffinity(0, sizeof mask, &mask) == 0;
        bool ok = true;
        while (dirent* e = ::readdir(dir)) {
            const pid_t tid = static_cast<pid_t>(std::strtol(e->d_name, nullptr, 10));
            if (tid > 0 && ::sched_setaffinity(tid, sizeof mask, &mask) != 0)
                ok = false;
        }
        ::closedir(dir);
        return ok;
    }

    cpu_set_t m_before{};
    cpu_set_t m_one{};
    bool m_bSet = false;
};

class CBusyLoad {
public:
    explicit CBusyLoad(int count) {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            if (pid > 0)
                m_pids.push_back(pid);
        }
    }
    ~CBusyLoad() {
        for (pid_t pid : m_pids)
            ::kill(pid, SIGKILL);
        for (pid_t pid : m_pids)
            ::waitpid(pid, nullptr, 0);
    }
    CBusyLoad(const CBusyLoad&) = delete;
    CBusyLoad& operator=(const CBusyLoad&) = delete;
    int fnCount() const { return static_cast<int>(m_pids.size()); }

private:
    std::vector<pid_t> m_pids;
};

} // namespace busyload
