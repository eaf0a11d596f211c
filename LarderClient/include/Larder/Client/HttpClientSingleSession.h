// The repository's HTTP client: a new session for every exchange, owned by
// the returned stream, with server certificates verified.
#pragma once

#include "Larder/Client/ExchangeWatch.h"
#include "Larder/Client/HttpClient.h"

#include <Poco/Mutex.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPBasicCredentials.h>

#include <atomic>

namespace Poco
{
namespace Net
{
class HTTPClientSession;
}
} // namespace Poco

namespace Larder
{
namespace Client
{

class HttpClientSingleSession : public HttpClient
{
public:
    // Bodies read whole (JSON answers and error texts) are bounded.
    static constexpr size_t MaxBodySize = 1024 * 1024;
    // Server text put into an exception message.
    static constexpr size_t MaxErrorText = 1024;
    // Each read waits at most this long.
    static constexpr long ReadTimeoutSeconds = 10;
    // A query's answer comes within this time, a download within the deadline.
    static constexpr long QueryDeadlineSeconds = 60;
    static constexpr long DefaultDeadlineSeconds = 3600;

    HttpClientSingleSession();
    ~HttpClientSingleSession() override;

    void requestJson(Json::Value& answer, const Poco::URI& server, const std::string& target,
                     const std::string& method, const std::string& body) override;
    std::unique_ptr<std::istream> request(const Poco::URI& server, const std::string& target,
                                          const std::string& method, const std::string& body,
                                          Poco::Int64* contentLength = nullptr) override;
    void setCredentials(const std::string& credentials) override;
    void setCredentials(const std::string& user, const std::string& password) override;
    void setDeadline(const Poco::Timespan& deadline) override;
    void cancel() override;

private:
    std::unique_ptr<std::istream> exchange(const Poco::URI& server, const std::string& target,
                                           const std::string& method, const std::string& body,
                                           Poco::Int64* contentLength, Poco::Timespan limit);
    std::unique_ptr<Poco::Net::HTTPClientSession> openSession(const Poco::URI& server) const;
    // Basic credentials travel only where nobody else can read them.
    static bool mayAuthenticate(const Poco::URI& server);

    Poco::Net::Context::Ptr _context; // this client's own TLS settings
    mutable Poco::FastMutex
        _mutex; // guards _credentials: set from one thread, read by every request
    std::unique_ptr<Poco::Net::HTTPBasicCredentials> _credentials;
    std::atomic<Poco::Timespan::TimeDiff> _deadline{DefaultDeadlineSeconds *
                                                    Poco::Timespan::SECONDS};
    ExchangeWatch _watch;
};

} // namespace Client
} // namespace Larder
