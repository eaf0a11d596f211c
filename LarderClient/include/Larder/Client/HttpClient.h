// One HTTP or HTTPS exchange with the repository server at a time per call.
#pragma once

#include <Poco/Timespan.h>
#include <Poco/Types.h>
#include <Poco/URI.h>

#include <istream>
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

class HttpClient
{
public:
    virtual ~HttpClient() = default;

    // server gives scheme, host and port; target is the request's encoded
    // path and query (a URI would decode an escaped "/" in a path segment).
    virtual void requestJson(Json::Value& answer, const Poco::URI& server,
                             const std::string& target, const std::string& method,
                             const std::string& body) = 0;
    // The response body; the stream owns its connection, so it stays readable
    // while other requests run. contentLength gets -1 when the server sent none.
    virtual std::unique_ptr<std::istream>
    request(const Poco::URI& server, const std::string& target, const std::string& method,
            const std::string& body, Poco::Int64* contentLength = nullptr) = 0;
    // base64 of "user:password"
    virtual void setCredentials(const std::string& credentials) = 0;
    virtual void setCredentials(const std::string& user, const std::string& password) = 0;
    // The longest one exchange may take, from connecting to the end of its body.
    virtual void setDeadline(const Poco::Timespan& deadline) = 0;
    // Cuts every open exchange and refuses new ones (Poco::IOException
    // "Cancelled"): for shutting down.
    virtual void cancel() = 0;
};

} // namespace Client
} // namespace Larder
