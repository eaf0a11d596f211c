#include "Bench/Testing/TestProject.h"
#include "Bench/ProjectTrust.h"

#include "Util/System/CodeTrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace Bench
{
namespace Testing
{

TestProject::TestProject(const char* applicationName) : _startup(QDir::currentPath())
{
    QCoreApplication::setOrganizationName("QuillbenchTest");
    QCoreApplication::setApplicationName(applicationName);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, _store.path());
    _settings = std::make_unique<Settings>();
    _project = std::make_unique<Project>();
    // Test files run their code, as with --trust; the trust tests turn it off.
    ProjectTrust::setTrustEverything(true);
}

TestProject::~TestProject()
{
    _project.reset();
    _settings.reset();
    ProjectTrust::setTrustEverything(false);
    Util::System::CodeTrust::trust("");
    QDir::setCurrent(_startup);
}

} // namespace Testing
} // namespace Bench
