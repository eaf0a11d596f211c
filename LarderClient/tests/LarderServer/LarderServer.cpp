/*
 * Runs an HTTP or HTTPS server inside the test process and answers from a table that the test
 * fills. A connection thread turns each request into a log entry, gets a copy of the matching
 * response from answer() and sends it in the way its flags ask for. The table and the log are
 * shared by test and connection threads under one mutex. Events tie slow replies to the test and
 * to the destructor: one ends stalls and pauses at shutdown, the other two form the handshake
 * around a half-sent body.
 */
#include "LarderServer.h"

#include <Poco/Format.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/Net/ServerSocket.h>

namespace Larder
{
namespace Testing
{

namespace
{

class Handler : public Poco::Net::HTTPRequestHandler
{
public:
    explicit Handler(LarderServer& server) : _server(server) {}

    void handleRequest(Poco::Net::HTTPServerRequest& request,
                       Poco::Net::HTTPServerResponse& response) override
    {
        LarderServer::LoggedRequest logged;
        logged.method = request.getMethod();
        const std::string& uri = request.getURI();
        const size_t question = uri.find('?');
        // Without a "?" the position is npos and substr takes the whole URI. "/a?b=1" gives the
        // path "/a" and the query "b=1".
        logged.path = uri.substr(0, question);
        logged.query = question == std::string::npos ? std::string() : uri.substr(question + 1);
        for (const auto& header : request)
            logged.headers.add(header.first, header.second);

        // The answer is a copy, so the mutex is free again while the body is sent, and a later
        // serve() for this path does not change a reply under way.
        const LarderServer::Response answer = _server.answer(logged);
        if (answer.stall)
        {
            _server.waitWhileStalled();
            return;
        }
        response.setStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(answer.status));
        response.setContentType("application/json");
        // Tested before the framing below, so an endless or dripped reply ignores chunked,
        // announcedLength and holdAfter.
        if (answer.endless || answer.dripMs > 0)
        {
            sendSlowly(answer, response);
            return;
        }
        // Chunked wins over an announced length. An announcedLength of 0 counts as announced; only
        // a negative one falls back to the size of the body.
        if (answer.chunked)
            response.setChunkedTransferEncoding(true);
        else if (answer.announcedLength >= 0)
            response.setContentLength64(answer.announcedLength);
        else
            response.setContentLength64(static_cast<Poco::Int64>(answer.body.size()));
        std::ostream& out = response.send();
        // The default npos is not below any body size, so such a body goes out in one piece. With
        // 10 bytes and holdAfter 4, the client gets 4, and the other 6 follow after the hold; the
        // flush keeps the first 4 from sitting in the buffer meanwhile.
        if (answer.holdAfter < answer.body.size())
        {
            out.write(answer.body.data(), static_cast<std::streamsize>(answer.holdAfter));
            out.flush();
            _server.hold();
            out.write(answer.body.data() + answer.holdAfter,
                      static_cast<std::streamsize>(answer.body.size() - answer.holdAfter));
        }
        else
            out << answer.body;
    }

private:
    // Stops when the client has gone (a write fails) or the server goes away.
    void sendSlowly(const LarderServer::Response& answer, Poco::Net::HTTPServerResponse& response)
    {
        if (answer.endless)
            response.setChunkedTransferEncoding(true);
        else
            response.setContentLength64(static_cast<Poco::Int64>(answer.body.size()));
        std::ostream& out = response.send();
        // One pass sends the body once, whole or byte by byte. Only an endless reply repeats, and
        // the zero-length pause then just polls for shutdown between passes.
        do
        {
            if (answer.dripMs == 0)
                out.write(answer.body.data(), static_cast<std::streamsize>(answer.body.size()))
                    .flush();
            for (std::size_t i = 0; answer.dripMs > 0 && i < answer.body.size() && out; ++i)
            {
                out.put(answer.body[i]).flush();
                if (_server.pauseUnlessStopping(answer.dripMs))
                    return;
            }
        } while (answer.endless && out && !_server.pauseUnlessStopping(0));
    }

    LarderServer& _server;
};

class Factory : public Poco::Net::HTTPRequestHandlerFactory
{
public:
    explicit Factory(LarderServer& server) : _server(server) {}
    Poco::Net::HTTPRequestHandler*
    createRequestHandler(const Poco::Net::HTTPServerRequest&) override
    {
        // The Poco server deletes the handler after the request; the LarderServer it refers to
        // outlives it because the destructor joins the threads.
        return new Handler(_server);
    }

private:
    LarderServer& _server;
};

std::string compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

} // namespace

LarderServer::LarderServer(Poco::Net::Context::Ptr tls, const std::string& host)
    : _tls(!tls.isNull())
{
    // Port 0 lets the system pick a free port, which port() reports afterwards.
    const Poco::Net::SocketAddress address(host, 0);
    // Poco sockets are handles to a shared implementation, so the TLS behaviour survives the
    // conversion to a plain ServerSocket.
    Poco::Net::ServerSocket socket = _tls ? Poco::Net::SecureServerSocket(address, 64, tls)
                                          : Poco::Net::ServerSocket(address, 64);
    auto* params = new Poco::Net::HTTPServerParams;
    params->setKeepAlive(false);
    // At most eight connections are served at once, so eight stalled replies keep a ninth request
    // waiting.
    params->setMaxThreads(8);
    // The Poco server takes over the factory and the parameters, so neither is deleted here.
    _server = std::make_unique<Poco::Net::HTTPServer>(new Factory(*this), _threads, socket, params);
    _server->start();
}

LarderServer::~LarderServer()
{
    // Every wait of a connection thread ends, no connection is taken any
    // more, and the threads are joined before the events and the table
    // they use go away.
    _released.set();
    // Stalled and held replies wait on different events, so both are set before the join;
    // otherwise joinAll() could block until their 60 second limits run out.
    _heldReleased.set();
    _server->stopAll(true);
    _threads.joinAll();
    _server.reset();
}

Poco::UInt16 LarderServer::port() const
{
    return _server->port();
}

std::string LarderServer::url() const
{
    return Poco::format("%s://127.0.0.1:%hu", std::string(_tls ? "https" : "http"), port());
}

// Replaces an earlier response for the same path; requests answered from then on see the new one.
void LarderServer::serve(const std::string& path, const Response& response)
{
    Poco::FastMutex::ScopedLock lock(_mutex);
    _responses[path] = response;
}

void LarderServer::serveJson(const std::string& path, const Json::Value& body)
{
    Response response;
    response.body = compact(body);
    serve(path, response);
}

void LarderServer::serveArtifacts(const std::string& path, const Json::Value& artifacts)
{
    Json::Value body(Json::objectValue);
    body["artifacts"] = artifacts;
    serveJson(path, body);
}

// The channel goes into the path unchanged, so one with special characters must be passed encoded.
// Id 7 and "stable" give "/apiv0/artifact/7/updates/stable".
void LarderServer::serveUpdates(int id, const std::string& channel, const Json::Value& artifacts)
{
    serveArtifacts(Poco::format("/apiv0/artifact/%d/updates/%s", id, channel), artifacts);
}

void LarderServer::serveDependencies(int id, const Json::Value& artifacts)
{
    serveArtifacts(Poco::format("/apiv0/artifact/%d/dependencies", id), artifacts);
}

void LarderServer::serveMetadatas(int id, const Json::Value& metadatas)
{
    Json::Value body(Json::objectValue);
    body["metadatas"] = metadatas;
    serveJson(Poco::format("/apiv0/artifact/%d/metadatas", id), body);
}

void LarderServer::serveSha1(int id, const std::string& sha1)
{
    Json::Value body(Json::objectValue);
    body["sha1"] = sha1;
    serveJson(Poco::format("/apiv0/artifact/%d/sha1", id), body);
}

// The bytes go out unchanged, though the handler still labels them application/json. With chunked
// set, the client is told no length in advance.
void LarderServer::serveFile(int id, const std::string& bytes, bool chunked)
{
    Response response;
    response.body = bytes;
    response.chunked = chunked;
    serve(Poco::format("/apiv0/artifact/%d", id), response);
}

std::vector<LarderServer::LoggedRequest> LarderServer::requestLog() const
{
    Poco::FastMutex::ScopedLock lock(_mutex);
    return _log;
}

void LarderServer::clearLog()
{
    Poco::FastMutex::ScopedLock lock(_mutex);
    _log.clear();
}

void LarderServer::releaseHeld()
{
    _heldReleased.set();
}

// Returns false on timeout. The event is not reset, so after the first held body every later call
// returns true at once.
bool LarderServer::waitHeld(long milliseconds)
{
    return _held.tryWait(milliseconds);
}

// Signals first, then waits, so a test that has seen waitHeld() succeed can act while the body is
// incomplete. A releaseHeld() also stays in force, so later holds pass straight through. Without
// one the body goes on after 60 seconds.
void LarderServer::hold()
{
    _held.set();
    _heldReleased.tryWait(60000);
}

Json::Value LarderServer::artifact(int id, const std::string& name, const std::string& channel)
{
    Json::Value object(Json::objectValue);
    object["id"] = id;
    object["type"] = "weftplugin";
    object["name"] = name;
    object["version"] = "1.0.0";
    object["brief"] = "brief of " + name;
    object["description"] = "changes of " + name;
    object["filename"] = name + ".zip";
    object["channel"] = channel;
    return object;
}

// Logs before checking anything, so refused and unknown requests appear in the log too. The path
// must match exactly, and the query plays no part in the lookup.
LarderServer::Response LarderServer::answer(const LoggedRequest& request)
{
    Poco::FastMutex::ScopedLock lock(_mutex);
    _log.push_back(request);
    if (request.method != "GET")
        return Response{405, "Method not allowed"};
    const auto found = _responses.find(request.path);
    if (found == _responses.end())
        return Response{404, "Not found"};
    return found->second;
}

// A timeout gives false, meaning carry on. Once the destructor has set the event, every call
// returns true without waiting.
bool LarderServer::pauseUnlessStopping(long milliseconds)
{
    return _released.tryWait(milliseconds);
}

// Gives up after 60 seconds at the latest; the handler then returns without having sent a
// response.
void LarderServer::waitWhileStalled()
{
    _released.tryWait(60000);
}

} // namespace Testing
} // namespace Larder
