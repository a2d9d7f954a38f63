// Every test program gets a settings profile, a data folder and a runtime folder of its own below
// the build's test profile folder, so tests that ctest runs at the same time never read or
// overwrite each other's files nor reach each other's sockets.
// Programs the test starts inherit the variables and so share the test's profile; a test program
// started by another test keeps its parent's. A forked child (a death test's) that ends through
// exit runs the destructor it inherited: only the process that made the folders removes them.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct CTestProfile {
    std::string m_dir;
    pid_t m_pid = ::getpid();
    CTestProfile() {
        if (std::getenv("MOVIK_TEST_PROFILE"))
            return;
        const char* base = std::getenv("XDG_CONFIG_HOME");
        const std::string root = (base && *base) ? base : std::filesystem::temp_directory_path().string();
        std::error_code ec;
        std::filesystem::create_directories(root, ec);
        std::string templ = root + "/run-XXXXXX";
        if (::mkdtemp(templ.data())) {
            m_dir = templ;
            ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
            // The user's data (libraries, autosaves) likewise, never the real home's.
            ::setenv("XDG_DATA_HOME", (m_dir + "/data").c_str(), 1);
            // And a runtime folder of its own (made private, as the system makes one): the
            // clipboard side files and the port-release sockets live there, and test programs
            // that shared the user's (or, with none, the temporary folder) would paste each
            // other's clipboard and ask each other to let go of their ports.
            const std::string runtime = m_dir + "/runtime";
            if (::mkdir(runtime.c_str(), 0700) == 0)
                ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            ::setenv("MOVIK_TEST_PROFILE", m_dir.c_str(), 1);
        }
    }
    ~CTestProfile() {
        if (!m_dir.empty() && ::getpid() == m_pid) {
            std::error_code ec;
            std::filesystem::remove_all(m_dir, ec);
        }
    }
};

const CTestProfile g_testProfile;

} // namespace
