/*
 * Binds the general Larder client to a local repository folder and adds a strict search for
 * plug-in packages. The repository path set here decides where an artifact is installed and,
 * unless a download directory was given, where downloads are kept. The plug-in searches turn a
 * requirement into package name, type, build and environment, and throw unless exactly one
 * artifact matches.
 */
#include "Weft/Engine/LarderClient.h"

#include "Bench/Common.h"

#include <Poco/Exception.h>
#include <Poco/NotificationCenter.h>

namespace Weft
{
namespace Engine
{

LarderClient::LarderClient() : BaseClient(Poco::NotificationCenter::defaultCenter()) {}

LarderClient::LarderClient(Poco::NotificationCenter& center,
                           std::unique_ptr<Larder::Client::InstallManager> installManager)
    : BaseClient(center, std::move(installManager))
{
}

LarderClient::~LarderClient()
{
    // The worker calls this object's overrides: stop it while they still
    // exist, cutting off a download in progress.
    cancel();
    getInstallManager().stop();
}

void LarderClient::setRepositoryPath(const Poco::Path& path)
{
    _repositoryPath = path;
    // Marks the last part as a folder. Without it, "/data/repo" would have "repo" as its file
    // name, and getInstallPath would replace it instead of adding to it.
    _repositoryPath.makeDirectory();
}

Poco::Path LarderClient::getInstallPath(const Larder::Client::Artifact& artifact)
{
    Poco::Path path(_repositoryPath);
    path.setFileName(artifact.filename);
    return path;
}

std::string LarderClient::getDownloadDirectory()
{
    // An explicit directory wins. With neither that nor a repository folder the result is empty;
    // with "/data/repo/" it is "/data/repo/.cache/".
    if (!_downloadDirectory.empty() || _repositoryPath.depth() == 0)
        return _downloadDirectory;
    return Poco::Path(_repositoryPath).pushDirectory(".cache").toString();
}

Larder::Client::Artifact LarderClient::findPluginArtifact(const std::string& name,
                                                          const std::string& version,
                                                          const std::string& type,
                                                          const std::string& build,
                                                          const std::string& environment)
{
    Larder::Client::Artifacts artifacts;
    searchArtifacts(artifacts, type, name, version,
                    {{"build", build}, {"environment", environment}});
    // Several matches are refused just like none, since nothing here could choose between them.
    if (artifacts.size() == 1)
        return artifacts.front();
    Poco::NotFoundException error("Could not find plugin " + name + "-" + version +
                                  " in distant repository");
    getLogger().error(std::string(error.name()) + " Exception: " + error.message());
    throw error;
}

// The result keeps the order of the requirements, one artifact for each. The first one that cannot
// be found throws, so no partial list is returned.
std::vector<Larder::Client::Artifact>
LarderClient::findPluginArtifacts(const std::vector<PluginRequirement>& requirements)
{
    const std::string environment = Bench::Common::RepositoryEnvironment.toStdString();
    std::vector<Larder::Client::Artifact> artifacts;
    for (const PluginRequirement& requirement : requirements)
    {
        // The type picks both the name prefix and the package type; whatever is not "Filter" is
        // searched as a panel plug-in.
        const bool block = requirement.type == "Filter";
        const std::string name = (block ? Bench::Common::LibraryFilterPluginPrefix
                                        : Bench::Common::LibraryPanelPluginPrefix)
                                     .toStdString() +
                                 requirement.name;
        artifacts.push_back(findPluginArtifact(name, requirement.version,
                                               block ? "weftplugin" : "benchdesktopplugin",
                                               "release", environment));
    }
    return artifacts;
}

} // namespace Engine
} // namespace Weft
