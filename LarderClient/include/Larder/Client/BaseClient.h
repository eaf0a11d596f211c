// The client of one package repository: queries its REST interface and hands
// artifacts to the install manager. Subclasses decide where artifacts go.
#pragma once

#include "Larder/Client/Artifact.h"
#include "Larder/Client/Channel.h"
#include "Larder/Client/HttpClient.h"
#include "Larder/Client/InstallManager.h"

#include <Poco/File.h>
#include <Poco/Logger.h>
#include <Poco/Notification.h>
#include <Poco/NotificationCenter.h>
#include <Poco/Path.h>
#include <Poco/URI.h>

#include <atomic>
#include <memory>
#include <string>

namespace Json
{
class Value;
}

namespace Larder
{
namespace Client
{

class ArtifactDownload;
class NotificationListener;
class RequestTarget;

class BaseClient
{
public:
    // Without an install manager the client makes its threaded one. logger
    // may be null: messages then go to the silent logger "null".
    explicit BaseClient(Poco::NotificationCenter& center,
                        std::unique_ptr<InstallManager> installManager = nullptr,
                        Poco::Logger* logger = nullptr);
    virtual ~BaseClient();
    BaseClient(const BaseClient&) = delete;
    BaseClient& operator=(const BaseClient&) = delete;

    virtual bool isInstalled(const Artifact& artifact);
    // Copies the downloaded file to the install path; the file stays its owner's.
    virtual void prepareInstall(const Artifact& artifact, const Poco::File& downloaded);
    virtual Poco::Path getInstallPath(const Artifact& artifact);
    // Empty: the system's temporary folder.
    virtual std::string getDownloadDirectory();
    // Whether an artifact the server offers no signature for may be installed.
    virtual bool acceptsUnsigned(const Artifact& artifact);

    void setChannel(Channel channel);
    Channel getChannel() const;
    void setServer(const std::string& url);
    std::string getServer() const;
    const Poco::URI& getServerUri() const;
    // base64 of "user:password"; never logged.
    void setCredentials(const std::string& credentials);
    Poco::Logger& getLogger() const;
    // The PEM public key that artifact signatures are checked against.
    void setSignatureKey(const std::string& publicKeyPem);
    const std::string& getSignatureKey() const;
    // Whether the file carries the server's signature for the artifact made
    // with the signature key. hasSignature is false when the server offers
    // none (404); any other failure of the request is thrown.
    bool verifySignature(const Artifact& artifact, const std::string& file, bool& hasSignature);
    HttpClient& getHttpClient();
    // Cuts every exchange with the server at once and refuses new ones: for shutting down.
    void cancel();
    // The most bytes one download may have.
    void setMaxDownloadSize(Poco::Int64 bytes);
    Poco::Int64 getMaxDownloadSize() const;
    // The longest one download may take.
    void setDownloadDeadline(const Poco::Timespan& deadline);

    // Poco::Exception NoKeyMessage when the artifact must be signed and no key is set.
    void checkCanVerify(const Artifact& artifact);
    // The server's SHA-1 of the artifact's file, 40 lower-case hexadecimal digits.
    std::string getChecksum(const Artifact& artifact);
    // Throws unless the file has the expected checksum ("Corrupted file, ...")
    // and the signature the artifact needs ("Bad signature").
    void checkFile(const Artifact& artifact, const ArtifactDownload& file,
                   const std::string& expectedSha1);
    // Copies the artifact's installed file into copy and checks it there,
    // against the server's checksum and signature: the copy is what may be used.
    void copyVerified(const Artifact& artifact, ArtifactDownload& copy);

    void searchArtifacts(Artifacts& artifacts, const std::string& type, const std::string& name,
                         const std::string& version, const Metadatas& query);
    void getUpdates(Artifacts& artifacts, int artifactId);
    void getDependencies(Artifacts& artifacts, int artifactId);
    void getMetadatas(Metadatas& metadatas, int artifactId);
    void getMetadatas(Metadatas& metadatas, const Artifact& artifact);

    // Dependencies (one level, in the order received) are queued before the artifact.
    void install(const Artifact& artifact, bool withDependencies);
    bool isInstalling() const;
    InstallManager& getInstallManager();
    // Remove a listener before it is destroyed.
    void addListener(NotificationListener& listener);
    void removeListener(NotificationListener& listener);
    void postNotification(Poco::Notification::Ptr notification);

    static constexpr size_t MaxSignatureSize = 16 * 1024;
    static constexpr Poco::Int64 DefaultMaxDownloadSize = Poco::Int64(2) << 30;
    static const char* const NoKeyMessage;

private:
    void request(Json::Value& answer, const RequestTarget& target, const std::string& method);
    void readArtifacts(Artifacts& artifacts, const RequestTarget& target);
    Artifact readArtifact(const Json::Value& object);

    Poco::Logger* _logger;
    Channel _channel = Stable;
    std::unique_ptr<InstallManager> _installManager;
    std::unique_ptr<HttpClient> _http;
    Poco::NotificationCenter& _center;
    Poco::URI _server;
    std::string _signatureKey;
    std::atomic<Poco::Int64> _maxDownloadSize{DefaultMaxDownloadSize};
};

} // namespace Client
} // namespace Larder
