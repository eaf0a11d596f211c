// A real project for tests that need Bench::Project: the settings it reads
// live in a temporary store, and the working directory is put back when it
// goes. Files it loads run their code unless a test says otherwise.
#pragma once

#include "Bench/Project.h"
#include "Bench/Settings.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace Bench
{
namespace Testing
{

class TestProject
{
public:
    // Names the application after the test program so stores never mix.
    explicit TestProject(const char* applicationName);
    ~TestProject();

    Project& operator*() const { return *_project; }
    Project* operator->() const { return _project.get(); }
    Project* get() const { return _project.get(); }

private:
    QTemporaryDir _store;
    QString _startup;
    std::unique_ptr<Settings> _settings;
    std::unique_ptr<Project> _project;
};

} // namespace Testing
} // namespace Bench
