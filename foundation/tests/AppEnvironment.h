#pragma once

// For test programs whose code reads files beside the program (the model databases, the system
// libraries): an application object for the whole run, so that the program's folder is known.
// Register it once per test program:
//     const auto* g_env = ::testing::AddGlobalTestEnvironment(new CAppEnvironment("name_tests"));

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class CAppEnvironment : public ::testing::Environment {
public:
    explicit CAppEnvironment(const char* programName) : m_name(programName) {}
    void SetUp() override {
        m_argv[0] = m_name.data();
        m_app = std::make_unique<QCoreApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::string m_name;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};
