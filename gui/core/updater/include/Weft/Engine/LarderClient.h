// The product's package repository client: installs every artifact into one
// repository folder and knows how plug-ins are named in the repository.
#pragma once

#include "Bench/Export.h"

#include "Larder/Client/BaseClient.h"

#include <Poco/Path.h>

#include <string>
#include <vector>

namespace Weft
{
namespace Engine
{

class BENCH_CORE_API LarderClient : public Larder::Client::BaseClient
{
public:
    // A plug-in a project requires; type "Filter" names a block plug-in, any other a GUI plug-in.
    struct PluginRequirement
    {
        std::string name;
        std::string version;
        std::string type;
    };

    // Posts to the process's default notification center.
    LarderClient();
    // For tests: another center and install manager.
    LarderClient(Poco::NotificationCenter& center,
                 std::unique_ptr<Larder::Client::InstallManager> installManager);
    ~LarderClient() override;

    void setRepositoryPath(const Poco::Path& path);
    Poco::Path getInstallPath(const Larder::Client::Artifact& artifact) override;
    // Downloads go under the repository's cache folder.
    std::string getDownloadDirectory() override;

    // Throws Poco::NotFoundException "Could not find plugin <name>-<version> in
    // distant repository" unless exactly one artifact matches.
    virtual Larder::Client::Artifact
    findPluginArtifact(const std::string& name, const std::string& version, const std::string& type,
                       const std::string& build, const std::string& environment);
    virtual std::vector<Larder::Client::Artifact>
    findPluginArtifacts(const std::vector<PluginRequirement>& requirements);

private:
    Poco::Path _repositoryPath;
    std::string _downloadDirectory;
};

} // namespace Engine
} // namespace Weft
