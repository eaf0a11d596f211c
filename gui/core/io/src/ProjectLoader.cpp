#include "Bench/ProjectLoader.h"
#include "Bench/Project.h"
#include "Bench/ProjectReader.h"

#include <Poco/Exception.h>
#include <Poco/FileStream.h>
#include <QFileInfo>

namespace Bench
{

ProjectLoader::ProjectLoader(Project* project)
    : _project(project), _reader(std::make_unique<ProjectReader>(project))
{
}

ProjectLoader::~ProjectLoader() = default;

void ProjectLoader::load(const QString& path)
{
    // Opened before anything changes: a missing file leaves the project alone.
    Poco::FileInputStream stream(path.toUtf8().toStdString(), std::ios::in | std::ios::binary);
    _project->clean();
    const QFileInfo info(path);
    _project->setPath(info.absolutePath());
    load(stream, info.completeBaseName());
    stream.close();
}

void ProjectLoader::load(std::istream& stream, const QString& name)
{
    _reader->read(stream, "'" + name + "'");
    if (_reader->wasRefused())
    {
        const auto& errors = _reader->getErrors();
        throw Poco::DataFormatException(errors.empty() ? std::string("newer format")
                                                       : errors.back().message + " (line " +
                                                             std::to_string(errors.back().line) +
                                                             ")");
    }
    if (_project->getFileName().isEmpty())
        _project->setFileName(name);
}

QStringList ProjectLoader::getErrors() const
{
    return _reader->getStringErrors();
}

} // namespace Bench
