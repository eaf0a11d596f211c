// Runs a console tool as a script would: its own process, an argument list,
// a working folder, settings under a folder of the test's (HOME and
// XDG_CONFIG_HOME), no display; both output streams kept apart.
#pragma once

#include "Bench/Testing/EnvironmentGuard.h"
#include "ProcessRun.h"

#include <Poco/Process.h>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace ConsoleTest
{

// A temporary folder for the files of one test, which is also the folder the
// tools start from and the home of their settings.
class ToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_folder.isValid());
        ::unsetenv("DISPLAY");
    }

    QString path(const QString& name) const { return _folder.filePath(name); }

    TestSupport::SeparateProcessResult runIn(const std::string& program,
                                             const std::vector<std::string>& args,
                                             const QString& folder,
                                             std::map<std::string, std::string> variables = {})
    {
        variables["HOME"] = path("home").toStdString();
        variables["XDG_CONFIG_HOME"] = path("home/.config").toStdString();
        return TestSupport::runProcessApart(program, args, folder.toStdString(),
                                            Poco::Process::Env(variables.begin(), variables.end()));
    }

    Bench::Testing::EnvironmentGuard _environment;
    QTemporaryDir _folder;
};

} // namespace ConsoleTest
