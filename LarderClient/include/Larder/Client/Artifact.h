// One repository artifact: the value copied between the client, the install
// queue and the notifications.
#pragma once

#include "Larder/Client/Channel.h"

#include <string>
#include <utility>
#include <vector>

namespace Larder
{
namespace Client
{

class BaseClient;

// (name, value) pairs in order: search query pairs and artifact metadata.
using Metadatas = std::vector<std::pair<std::string, std::string>>;

class Artifact
{
public:
    int id = 0;
    std::string type;
    std::string name;
    std::string version;
    std::string brief;
    std::string description;
    std::string filename;
    Channel channel = Stable;
    BaseClient* client = nullptr; // the client that read it; not owned

    // Asks the artifact's client; throws when it has none.
    void getMetadatas(Metadatas& metadatas) const;
};

using Artifacts = std::vector<Artifact>;

} // namespace Client
} // namespace Larder
