#include "Larder/Client/BaseClient.h"

#include "Larder/Client/ArtifactDownload.h"
#include "Larder/Client/HttpClientSingleSession.h"
#include "Larder/Client/InstallManagerThreaded.h"
#include "Larder/Client/JsonText.h"
#include "Larder/Client/NotificationListener.h"
#include "Larder/Client/RequestTarget.h"
#include "Larder/Client/SignatureCheck.h"

#include <Poco/Exception.h>
#include <Poco/Format.h>

#include <json/json.h>

namespace Larder
{
namespace Client
{

namespace
{

Poco::Logger& nullLogger()
{
    static Poco::Logger& logger = Poco::Logger::has("null")
                                      ? *Poco::Logger::has("null")
                                      : Poco::Logger::create("null", nullptr, 0);
    return logger;
}

std::string artifactPath(int artifactId)
{
    return Poco::format("/apiv0/artifact/%d", artifactId);
}

} // namespace

const char* const BaseClient::NoKeyMessage =
    "No update key is configured: updates cannot be verified";

BaseClient::BaseClient(Poco::NotificationCenter& center,
                       std::unique_ptr<InstallManager> installManager, Poco::Logger* logger)
    : _logger(logger), _installManager(std::move(installManager)),
      _http(std::make_unique<HttpClientSingleSession>()), _center(center)
{
    if (!_installManager)
        _installManager = std::make_unique<InstallManagerThreaded>(*this);
}

BaseClient::~BaseClient()
{
    // The worker may still use the HTTP client until it has stopped; cut
    // off, a download in progress ends at once.
    _http->cancel();
    _installManager->stop();
    _http.reset();
    _installManager.reset();
}

bool BaseClient::isInstalled(const Artifact& artifact)
{
    return Poco::File(getInstallPath(artifact)).exists();
}

void BaseClient::prepareInstall(const Artifact& artifact, const Poco::File& downloaded)
{
    const Poco::Path target = getInstallPath(artifact);
    Poco::File parent(target.parent());
    if (!parent.exists())
    {
        getLogger().debug("Creating " + parent.path());
        parent.createDirectories();
    }
    Poco::File(downloaded).copyTo(target.toString());
}

Poco::Path BaseClient::getInstallPath(const Artifact& artifact)
{
    return Poco::Path(artifact.filename);
}

std::string BaseClient::getDownloadDirectory()
{
    return std::string();
}

bool BaseClient::acceptsUnsigned(const Artifact&)
{
    return true;
}

void BaseClient::setSignatureKey(const std::string& publicKeyPem)
{
    _signatureKey = publicKeyPem;
}

const std::string& BaseClient::getSignatureKey() const
{
    return _signatureKey;
}

bool BaseClient::verifySignature(const Artifact& artifact, const std::string& file,
                                 bool& hasSignature)
{
    std::string signature;
    hasSignature = false;
    try
    {
        std::unique_ptr<std::istream> body = _http->request(
            _server, Poco::format("/apiv0/artifact/%d/signature", artifact.id), "GET", "");
        char buffer[8192];
        // A signature is small; more than this is not one.
        while (*body && signature.size() <= MaxSignatureSize)
        {
            body->read(buffer, sizeof(buffer));
            signature.append(buffer, static_cast<size_t>(body->gcount()));
        }
    }
    catch (const Poco::ProtocolException& e)
    {
        // Servers from before signatures answer 404.
        if (e.message().rfind("HTTP status 404\n", 0) != 0)
            throw;
        return false;
    }
    hasSignature = true;
    return signature.size() <= MaxSignatureSize &&
           SignatureCheck(_signatureKey).verify(file, signature);
}

void BaseClient::setChannel(Channel channel)
{
    getLogger().debug("Channel set to " + channelToString(channel));
    _channel = channel;
}

Channel BaseClient::getChannel() const
{
    return _channel;
}

void BaseClient::setServer(const std::string& url)
{
    getLogger().debug("Server set to " + url);
    _server = Poco::URI(url);
    if (_server.getScheme() == "http")
        getLogger().warning(
            "The repository server is reached over plain http: answers are not protected");
}

std::string BaseClient::getServer() const
{
    return _server.toString();
}

const Poco::URI& BaseClient::getServerUri() const
{
    return _server;
}

void BaseClient::setCredentials(const std::string& credentials)
{
    _http->setCredentials(credentials);
    getLogger().debug("Credentials changed");
}

Poco::Logger& BaseClient::getLogger() const
{
    return _logger ? *_logger : nullLogger();
}

HttpClient& BaseClient::getHttpClient()
{
    return *_http;
}

void BaseClient::cancel()
{
    _http->cancel();
}

void BaseClient::setMaxDownloadSize(Poco::Int64 bytes)
{
    _maxDownloadSize = bytes;
}

Poco::Int64 BaseClient::getMaxDownloadSize() const
{
    return _maxDownloadSize;
}

void BaseClient::setDownloadDeadline(const Poco::Timespan& deadline)
{
    _http->setDeadline(deadline);
}

void BaseClient::checkCanVerify(const Artifact& artifact)
{
    if (_signatureKey.empty() && !acceptsUnsigned(artifact))
        throw Poco::Exception(NoKeyMessage);
}

std::string BaseClient::getChecksum(const Artifact& artifact)
{
    Json::Value answer;
    _http->requestJson(answer, _server, Poco::format("/apiv0/artifact/%d/sha1", artifact.id), "GET",
                       "");
    if (!answer.isObject() || !answer.isMember("sha1") || !answer["sha1"].isString())
        throw Poco::ProtocolException("Invalid response from server", compactJson(answer));
    return answer["sha1"].asString();
}

void BaseClient::checkFile(const Artifact& artifact, const ArtifactDownload& file,
                           const std::string& expectedSha1)
{
    checkCanVerify(artifact);
    // Exact: the server's form is lower case.
    if (file.getSha1() != expectedSha1)
        throw Poco::ProtocolException(
            Poco::format("Corrupted file, expected hash=%s, got %s", expectedSha1, file.getSha1()));
    bool hasSignature = false;
    if (verifySignature(artifact, file.getFile().toString(), hasSignature))
        return;
    if (hasSignature || !acceptsUnsigned(artifact))
        throw Poco::Exception("Bad signature");
    getLogger().warning("No signature for " + artifact.name);
}

void BaseClient::copyVerified(const Artifact& artifact, ArtifactDownload& copy)
{
    checkCanVerify(artifact);
    if (artifact.id == 0)
        throw Poco::NotFoundException("No repository artifact to check " + artifact.filename +
                                      " against");
    copy.copy(getInstallPath(artifact).toString());
    checkFile(artifact, copy, getChecksum(artifact));
}

void BaseClient::request(Json::Value& answer, const RequestTarget& target,
                         const std::string& method)
{
    const std::string text = target.toString();
    getLogger().trace("--> [" + method + "] " + _server.getScheme() + "://" +
                      _server.getAuthority() + text);
    if (method != "GET")
        throw Poco::NotImplementedException("HTTP method " + method + " not supported yet");
    _http->requestJson(answer, _server, text, method, std::string());
}

Artifact BaseClient::readArtifact(const Json::Value& object)
{
    static const char* const keys[] = {"id",    "type",        "name",     "version",
                                       "brief", "description", "filename", "channel"};
    Artifact artifact;
    std::string channel;
    try
    {
        if (!object.isObject())
            throw Poco::ProtocolException("Bad value received from server", compactJson(object));
        for (const char* key : keys)
            if (!object.isMember(key))
                throw Poco::ProtocolException("Bad value received from server",
                                              compactJson(object));
        artifact.id = object["id"].asInt();
        artifact.type = object["type"].asString();
        artifact.name = object["name"].asString();
        artifact.version = object["version"].asString();
        artifact.brief = object["brief"].asString();
        artifact.description = object["description"].asString();
        artifact.filename = object["filename"].asString();
        channel = object["channel"].asString();
    }
    catch (const Json::Exception&)
    {
        throw Poco::ProtocolException("Bad value received from server", compactJson(object));
    }
    artifact.channel = channelFromString(channel);
    artifact.client = this;
    return artifact;
}

void BaseClient::readArtifacts(Artifacts& artifacts, const RequestTarget& target)
{
    Json::Value answer;
    request(answer, target, "GET");
    if (!answer.isObject() || !answer.isMember("artifacts") || !answer["artifacts"].isArray())
        throw Poco::ProtocolException("Invalid response from server", compactJson(answer));
    for (const Json::Value& object : answer["artifacts"])
        artifacts.push_back(readArtifact(object));
}

void BaseClient::searchArtifacts(Artifacts& artifacts, const std::string& type,
                                 const std::string& name, const std::string& version,
                                 const Metadatas& query)
{
    if (getLogger().debug())
    {
        std::string message = "Searching artifacts " + channelToString(_channel) + " of type '" +
                              type + "' with following metadatas:\n";
        for (const auto& pair : query)
            message += "\t" + pair.first + " = " + pair.second + "\n";
        getLogger().debug(message);
    }
    RequestTarget target("/apiv0/artifacts");
    target.addSegment(channelToString(_channel));
    if (!type.empty())
    {
        target.addSegment(type);
        if (!name.empty())
        {
            target.addSegment(name);
            if (!version.empty())
                target.addSegment(version);
        }
    }
    target.setQuery(query);
    readArtifacts(artifacts, target);
}

void BaseClient::getUpdates(Artifacts& artifacts, int artifactId)
{
    if (artifactId == 0)
        return;
    RequestTarget target(artifactPath(artifactId) + "/updates");
    target.addSegment(channelToString(_channel));
    readArtifacts(artifacts, target);
}

void BaseClient::getDependencies(Artifacts& artifacts, int artifactId)
{
    if (artifactId == 0)
        return;
    readArtifacts(artifacts, RequestTarget(artifactPath(artifactId) + "/dependencies"));
}

void BaseClient::getMetadatas(Metadatas& metadatas, int artifactId)
{
    if (artifactId == 0)
        return;
    Json::Value answer;
    request(answer, RequestTarget(artifactPath(artifactId) + "/metadatas"), "GET");
    if (!answer.isObject() || !answer.isMember("metadatas") || !answer["metadatas"].isArray())
        throw Poco::ProtocolException("Invalid response from server", compactJson(answer));
    for (const Json::Value& pair : answer["metadatas"])
    {
        if (!pair.isObject() || !pair.isMember("name") || !pair.isMember("value"))
            throw Poco::ProtocolException("Invalid response from server", compactJson(answer));
        try
        {
            metadatas.emplace_back(pair["name"].asString(), pair["value"].asString());
        }
        catch (const Json::Exception&)
        {
            throw Poco::ProtocolException("Invalid response from server", compactJson(answer));
        }
    }
}

void BaseClient::getMetadatas(Metadatas& metadatas, const Artifact& artifact)
{
    getMetadatas(metadatas, artifact.id);
}

void BaseClient::install(const Artifact& artifact, bool withDependencies)
{
    if (withDependencies)
    {
        Artifacts dependencies;
        getDependencies(dependencies, artifact.id);
        for (const Artifact& dependency : dependencies)
            install(dependency, false);
    }
    _installManager->install(artifact);
}

bool BaseClient::isInstalling() const
{
    return _installManager->isRunning();
}

InstallManager& BaseClient::getInstallManager()
{
    return *_installManager;
}

void BaseClient::addListener(NotificationListener& listener)
{
    listener.addTo(_center);
}

void BaseClient::removeListener(NotificationListener& listener)
{
    listener.removeFrom(_center);
}

void BaseClient::postNotification(Poco::Notification::Ptr notification)
{
    _center.postNotification(notification);
}

} // namespace Client
} // namespace Larder
