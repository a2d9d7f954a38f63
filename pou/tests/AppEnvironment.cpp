#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {
// The system's library folders lie beside the program, so the test program needs an application
// object to know its folder.
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "pou_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_app;
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new AppEnvironment);
} // namespace
