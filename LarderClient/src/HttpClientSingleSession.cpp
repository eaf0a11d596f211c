#include "Larder/Client/HttpClientSingleSession.h"

#include <Poco/Exception.h>
#include <Poco/Format.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/IPAddress.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/RejectCertificateHandler.h>
#include <Poco/Net/SSLManager.h>

#include "Util/System/ScopeExit.h"

#include <json/json.h>

#include <algorithm>
#include <mutex>

namespace Larder
{
namespace Client
{

namespace
{

// The SSL library is set up once for the process and left running: other TLS
// users of the process may still need it when a client goes away.
void initialiseSslOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { Poco::Net::initializeSSL(); });
}

using Exchange = std::shared_ptr<ExchangeWatch::Exchange>;

// The failure of an exchange the watch cut, in place of what the cut socket gave.
void throwIfCut(const ExchangeWatch::Exchange& exchange, const Poco::Timespan& limit)
{
    switch (exchange.getCut())
    {
    case ExchangeWatch::Expired:
        throw Poco::TimeoutException(
            Poco::format("No complete answer from the server within %d s", limit.totalSeconds()));
    case ExchangeWatch::Cancelled:
        throw Poco::IOException("Cancelled");
    case ExchangeWatch::NotCut:
        break;
    }
}

// Reads the session's body and tells why it ended early when the watch cut it.
class WatchedBuffer : public std::streambuf
{
public:
    WatchedBuffer(std::streambuf* body, Exchange exchange, Poco::Timespan limit)
        : _body(body), _exchange(std::move(exchange)), _limit(limit)
    {
    }

protected:
    int_type underflow() override
    {
        std::streamsize count = 0;
        try
        {
            count = _body->sgetn(_buffer, sizeof(_buffer));
        }
        catch (...)
        {
            throwIfCut(*_exchange, _limit);
            throw;
        }
        if (count <= 0)
        {
            throwIfCut(*_exchange, _limit);
            return traits_type::eof();
        }
        setg(_buffer, _buffer, _buffer + count);
        return traits_type::to_int_type(_buffer[0]);
    }

private:
    std::streambuf* _body;
    Exchange _exchange;
    Poco::Timespan _limit;
    char _buffer[8192];
};

// The body stream of one exchange, owning the session it reads from. Read
// failures are thrown, not left as a stream state.
class ResponseStream : public std::istream
{
public:
    ResponseStream(std::unique_ptr<Poco::Net::HTTPClientSession> session, std::istream& body,
                   ExchangeWatch& watch, const Exchange& exchange, Poco::Timespan limit)
        : std::istream(nullptr), _session(std::move(session)), _watch(watch), _exchange(exchange),
          _buffer(body.rdbuf(), exchange, limit)
    {
        rdbuf(&_buffer);
        exceptions(std::ios::badbit);
    }
    ~ResponseStream() override { _watch.remove(_exchange); }

private:
    std::unique_ptr<Poco::Net::HTTPClientSession> _session;
    ExchangeWatch& _watch;
    Exchange _exchange;
    WatchedBuffer _buffer;
};

// Reads at most limit bytes; tooLong tells whether more were there.
std::string readBounded(std::istream& stream, size_t limit, bool& tooLong)
{
    std::string text;
    char buffer[8192];
    tooLong = false;
    while (stream)
    {
        stream.read(buffer, sizeof(buffer));
        const size_t count = static_cast<size_t>(stream.gcount());
        if (text.size() + count > limit)
        {
            text.append(buffer, limit - text.size());
            tooLong = true;
            break;
        }
        text.append(buffer, count);
    }
    return text;
}

} // namespace

HttpClientSingleSession::HttpClientSingleSession()
{
    initialiseSslOnce();
    // OpenSSL's default cipher list; chain, depth and host name are verified.
    // Strict: POCO skips the host-name check for loopback hosts otherwise; for
    // a client it adds nothing else to relaxed.
    _context = new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, "", "", "",
                                      Poco::Net::Context::VERIFY_STRICT, 9, true, "DEFAULT");
    _context->requireMinimumProtocol(Poco::Net::Context::PROTO_TLSV1_2);
    _context->setInvalidCertificateHandler(new Poco::Net::RejectCertificateHandler(false));
}

HttpClientSingleSession::~HttpClientSingleSession() = default;

void HttpClientSingleSession::setCredentials(const std::string& credentials)
{
    auto parsed = std::make_unique<Poco::Net::HTTPBasicCredentials>(credentials);
    Poco::FastMutex::ScopedLock lock(_mutex);
    _credentials = std::move(parsed);
}

void HttpClientSingleSession::setCredentials(const std::string& user, const std::string& password)
{
    auto credentials = std::make_unique<Poco::Net::HTTPBasicCredentials>(user, password);
    Poco::FastMutex::ScopedLock lock(_mutex);
    _credentials = std::move(credentials);
}

bool HttpClientSingleSession::mayAuthenticate(const Poco::URI& server)
{
    if (server.getScheme() == "https")
        return true;
    const std::string& host = server.getHost();
    Poco::Net::IPAddress address;
    return host == "localhost" ||
           (Poco::Net::IPAddress::tryParse(host, address) && address.isLoopback());
}

std::unique_ptr<Poco::Net::HTTPClientSession>
HttpClientSingleSession::openSession(const Poco::URI& server) const
{
    const std::string& scheme = server.getScheme();
    if (scheme == "http")
        return std::make_unique<Poco::Net::HTTPClientSession>(server.getHost(), server.getPort());
    if (scheme == "https")
        return std::make_unique<Poco::Net::HTTPSClientSession>(server.getHost(), server.getPort(),
                                                               _context);
    throw Poco::ProtocolException(Poco::format("Unsupported scheme: %s", scheme));
}

void HttpClientSingleSession::setDeadline(const Poco::Timespan& deadline)
{
    _deadline = deadline.totalMicroseconds();
}

void HttpClientSingleSession::cancel()
{
    _watch.cancel();
}

std::unique_ptr<std::istream> HttpClientSingleSession::request(const Poco::URI& server,
                                                               const std::string& target,
                                                               const std::string& method,
                                                               const std::string& body,
                                                               Poco::Int64* contentLength)
{
    return exchange(server, target, method, body, contentLength, Poco::Timespan(_deadline));
}

std::unique_ptr<std::istream>
HttpClientSingleSession::exchange(const Poco::URI& server, const std::string& target,
                                  const std::string& method, const std::string& body,
                                  Poco::Int64* contentLength, Poco::Timespan limit)
{
    if (_watch.isCancelled())
        throw Poco::IOException("Cancelled");
    const Poco::Timestamp deadline = Poco::Timestamp() + limit;
    std::unique_ptr<Poco::Net::HTTPClientSession> session = openSession(server);
    // Connecting is bounded by the time-out alone: the watch takes the socket once it is connected.
    session->setTimeout(std::min(Poco::Timespan(ReadTimeoutSeconds, 0), limit));

    Poco::Net::HTTPRequest request(method, target, Poco::Net::HTTPMessage::HTTP_1_1);
    if (mayAuthenticate(server))
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        if (_credentials)
            _credentials->authenticate(request);
    }
    if (!body.empty())
    {
        session->setKeepAlive(true);
        request.setKeepAlive(true);
        request.setContentType("application/x-www-form-urlencoded");
        request.setContentLength64(static_cast<Poco::Int64>(body.size()));
    }
    std::ostream& sent = session->sendRequest(request);
    const Exchange watched = _watch.add(session->socket().impl()->sockfd(), deadline);
    Util::System::ScopeExit unwatch([&] { _watch.remove(watched); });
    Poco::Net::HTTPResponse response;
    std::string text;
    try
    {
        sent << body;
        std::istream& received = session->receiveResponse(response);
        if (response.getStatus() == Poco::Net::HTTPResponse::HTTP_OK)
        {
            if (contentLength)
                *contentLength = response.getContentLength64();
            unwatch.dismiss();
            return std::make_unique<ResponseStream>(std::move(session), received, _watch, watched,
                                                    limit);
        }
        bool tooLong = false;
        text = readBounded(received, MaxBodySize, tooLong);
        throwIfCut(*watched, limit);
    }
    catch (...)
    {
        throwIfCut(*watched, limit);
        throw;
    }
    if (text.size() > MaxErrorText)
        text.resize(MaxErrorText);
    if (response.getStatus() == Poco::Net::HTTPResponse::HTTP_UNAUTHORIZED)
        throw Poco::Net::NotAuthenticatedException(text);
    throw Poco::ProtocolException(
        Poco::format("HTTP status %d\n %s", static_cast<int>(response.getStatus()), text));
}

void HttpClientSingleSession::requestJson(Json::Value& answer, const Poco::URI& server,
                                          const std::string& target, const std::string& method,
                                          const std::string& body)
{
    std::unique_ptr<std::istream> stream =
        exchange(server, target, method, body, nullptr,
                 std::min(Poco::Timespan(_deadline), Poco::Timespan(QueryDeadlineSeconds, 0)));
    bool tooLong = false;
    const std::string text = readBounded(*stream, MaxBodySize, tooLong);
    if (tooLong)
        throw Poco::ProtocolException(
            Poco::format("Response from server larger than %z bytes", MaxBodySize));
    if (text.empty())
        throw Poco::ProtocolException("Empty response from server");

    // A syntax error leaves what was read; the caller's member checks report it.
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &answer, &errors);
}

} // namespace Client
} // namespace Larder
