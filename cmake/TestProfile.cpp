// Every test program gets a settings profile and a data folder of its own below the build's test
// profile folder, so tests that ctest runs at the same time never read or overwrite each other's files.
// Programs the test starts inherit the variables and so share the test's profile; a test program
// started by another test keeps its parent's.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

struct CTestProfile {
    std::string m_dir;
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
            ::setenv("MOVIK_TEST_PROFILE", m_dir.c_str(), 1);
        }
    }
    ~CTestProfile() {
        if (!m_dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_dir, ec);
        }
    }
};

const CTestProfile g_testProfile;

} // namespace
