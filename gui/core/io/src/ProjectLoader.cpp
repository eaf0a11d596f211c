#include "Bench/ProjectLoader.h"
#include "Bench/Project.h"
#include "Bench/ProjectCode.h"
#include "Bench/ProjectReader.h"
#include "Bench/ProjectTrust.h"

#include "Util/System/ByteRangeStream.h"
#include "Util/System/CodeTrust.h"

#include <Poco/Exception.h>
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
    // One path for everything: a link elsewhere must not lend its folder
    // to the code of the project it names.
    const QString canonical = ProjectTrust::canonicalPath(path);
    // Read before anything changes: a missing file leaves the project alone.
    // Trust is decided on the very bytes that are read.
    const ProjectTrust::File file = ProjectTrust::open(canonical);
    _project->clean();
    const QFileInfo info(canonical);
    const std::string folder = info.absolutePath().toUtf8().toStdString();
    _digest = file.digest;
    _path = canonical;
    _untrustedCode.clear();
    // The files the code comes from are known once the project is read:
    // until then it is restricted.
    const bool everything = file.trusted && ProjectTrust::coversEverything(canonical);
    ProjectTrust::follow(QString());
    if (everything)
        Util::System::CodeTrust::trust(folder);
    else
        Util::System::CodeTrust::restrict(folder);
    _project->setPath(info.absolutePath());
    // Parsed where it was read and hashed: no copy of a large document.
    Util::System::ByteRangeStream stream(file.bytes.constData(),
                                         static_cast<std::size_t>(file.bytes.size()));
    load(stream, info.completeBaseName());
    if (everything)
        return;
    if (!file.trusted)
    {
        // Named as a changed module is: the code it holds is what changed.
        if (ProjectTrust::wasTrusted(canonical) && !ProjectCode::of(*_project).isEmpty())
            _untrustedCode.append(canonical);
        return;
    }
    _untrustedCode = ProjectTrust::untrustedCode(canonical, *_project);
    if (!_untrustedCode.isEmpty())
        return;
    ProjectTrust::follow(canonical);
    Util::System::CodeTrust::trust(folder);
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
