// What the tool bar's tests share: a settings store of their own (through
// the test project), a folder for stand-in tools and SDKs, the process
// environment put back after each test, and every dialog answered.
#pragma once

#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/TestProject.h"

#include "Hub/SdkEnvironment.h"
#include "HubTest/EnvironmentSnapshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace Bench
{
namespace Testing
{

class ToolbarTestFixture : public ::testing::Test
{
public:
    // A folder below the test's root, holding an empty file named program when given.
    QString folder(const QString& name, const char* program = nullptr) const
    {
        const QString path = _root.path() + "/" + name;
        QDir().mkpath(path);
        if (program)
        {
            QFile file(path + "/" + program);
            file.open(QIODevice::WriteOnly);
        }
        return path;
    }

    static std::optional<std::string> variable(const std::string& name)
    {
        return Hub::findEnvironmentVariable(name);
    }

    HubTest::EnvironmentSnapshot _environment;
    TestProject _project{"BenchKestrelToolbarTests"};
    QTemporaryDir _root;
    AnsweringPresenter _presenter;
};

} // namespace Testing
} // namespace Bench
