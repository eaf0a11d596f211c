// Downloads one artifact's file, or copies an installed one, into a private
// folder of its own (mode 0700, created exclusively) and computes its SHA-1
// on the way; the folder goes away with the object unless kept. What is
// checked and then used is this private copy, which nobody else can change.
#pragma once

#include "Larder/Client/Artifact.h"

#include <Poco/Path.h>

#include <functional>
#include <string>

namespace Larder
{
namespace Client
{

class BaseClient;

class ArtifactDownload
{
public:
    // parent: the folder to create the private folder in; empty: the system's temporary folder.
    explicit ArtifactDownload(const std::string& parent);
    ~ArtifactDownload();
    ArtifactDownload(const ArtifactDownload&) = delete;
    ArtifactDownload& operator=(const ArtifactDownload&) = delete;

    // Fetches the artifact's file; progress gets the percent received when the
    // server gave a length. Throws "Truncated download: ..." when fewer or more
    // bytes came than announced, and Poco::ProtocolException "Download of
    // <name> larger than <n> bytes" above the client's size limit.
    void run(BaseClient& client, const Artifact& artifact,
             const std::function<void(float)>& progress);
    // Copies a local file, never through a symbolic link at its last step.
    void copy(const std::string& file);
    // Leaves the folder in place, for a program started from it.
    void keep() { _keep = true; }

    // The SHA-1 of a file, as getSha1 gives it.
    static std::string sha1Of(const std::string& file);

    const Poco::Path& getFile() const { return _file; }
    // 40 lower-case hexadecimal digits.
    const std::string& getSha1() const { return _sha1; }

private:
    std::string _folder;
    Poco::Path _file;
    std::string _sha1;
    bool _keep = false;
};

} // namespace Client
} // namespace Larder
