// Every test and benchmark program gets a settings profile, a data folder and a runtime folder of
// its own, never the user's: the folders are set before anything else of the program runs, so
// whatever the program does it writes no setting, autosave, library, clipboard side file or
// port-release socket of the user's (nor asks the user's running editor to let go of a port).
// Under ctest they lie below the build's test profile folder (MOVIK_TEST_PROFILE_ROOT), so tests
// that run at the same time never read or overwrite each other's files nor reach each other's
// sockets; a program run by hand puts them in the temporary folder.
// Programs the test or benchmark starts (the drive simulator, the editor) inherit the variables
// and so share its profile; a test program started by another test keeps its parent's. A forked
// child (a death test's) that ends through exit runs the destructor it inherited: only the process
// that made the folders removes them.
#include <cstdio>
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
        const char* base = std::getenv("MOVIK_TEST_PROFILE_ROOT");
        std::error_code ec;
        const std::string root = (base && *base) ? base : std::filesystem::temp_directory_path(ec).string();
        std::filesystem::create_directories(root, ec);
        std::string templ = root + "/run-XXXXXX";
        if (root.empty() || !::mkdtemp(templ.data())) {
            // Rather no run than one in the user's profile.
            std::fprintf(stderr, "no private profile folder in '%s'\n", root.c_str());
            std::_Exit(2);
        }
        m_dir = templ;
        ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
        // The user's data (libraries, autosaves) likewise, never the real home's.
        ::setenv("XDG_DATA_HOME", (m_dir + "/data").c_str(), 1);
        // And a runtime folder of its own (made private, as the system makes one): the clipboard
        // side files and the port-release sockets live there, and programs that shared the
        // user's (or, with none, the temporary folder) would paste each other's clipboard and ask
        // each other to let go of their ports.
        const std::string runtime = m_dir + "/runtime";
        if (::mkdir(runtime.c_str(), 0700) != 0) {
            std::fprintf(stderr, "no private runtime folder in '%s'\n", m_dir.c_str());
            std::_Exit(2);
        }
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("MOVIK_TEST_PROFILE", m_dir.c_str(), 1);
    }
    ~CTestProfile() {
        if (!m_dir.empty() && ::getpid() == m_pid) {
            std::error_code ec;
            std::filesystem::remove_all(m_dir, ec);
        }
    }
};

// Before the program's other static objects, which may already read a setting.
const CTestProfile g_testProfile __attribute__((init_priority(101)));

} // namespace
