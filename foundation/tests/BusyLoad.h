#pragma once

// A loaded machine for the tests and benchmarks that must hold under load: busy processes that
// spin until they are ended by their process ids. Made before any thread of the caller starts
// where it can be (a forked child of a threaded process only spins, it calls nothing).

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
