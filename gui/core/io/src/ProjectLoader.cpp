#include "Bench/ProjectLoader.h"
#include "Bench/Project.h"
#include "Bench/ProjectReader.h"
#include "Bench/ProjectTrust.h"

#include "Util/System/CodeTrust.h"

#include <Poco/Exception.h>
#include <QFileInfo>

#include <sstream>

namespace Bench
{

ProjectLoader::ProjectLoader(Project* project)
    : _project(project), _reader(std::make_unique<ProjectReader>(project))
{
}

ProjectLoader::~ProjectLoader() = default;

void ProjectLoader::load(const QString& path)
{
    // Read before anything changes: a missing file leaves the project alone.
    // Trust is decided on the very bytes that are read.
    const ProjectTrust::File file = ProjectTrust::open(path);
    _project->clean();
    const QFileInfo info(path);
    const std::string folder = info.absolutePath().toUtf8().toStdString();
    _digest = file.digest;
    if (file.trusted)
        Util::System::CodeTrust::trust(folder);
    else
        Util::System::CodeTrust::restrict(folder);
    _project->setPath(info.absolutePath());
    std::istringstream stream(file.bytes.toStdString());
    load(stream, info.completeBaseName());
}

void ProjectLoader::load(std::istream& stream, const QString& name)
{
    _reader->read(stream, "'" + name + "'");
    if (_reader->wasRefused())
    {
        const auto& errors = _reader->getErrors();
        throw Poco::DataFormatException(errors.empty()
                                            ? std::string("newer format")
                                            : errors.back().message + " (line " +
                                                  std::to_string(errors.back().line) + ")");
    }
    if (_project->getFileName().isEmpty())
        _project->setFileName(name);
}

QStringList ProjectLoader::getErrors() const
{
    return _reader->getStringErrors();
}

} // namespace Bench
