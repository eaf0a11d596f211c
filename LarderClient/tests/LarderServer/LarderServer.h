// A package repository server for tests: in-process on 127.0.0.1 with an
// ephemeral port, plain or TLS, serving GET from a per-test table and
// keeping a log of every request.
#pragma once

#include <Poco/Event.h>
#include <Poco/Mutex.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/NameValueCollection.h>
#include <Poco/ThreadPool.h>

#include <json/json.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Poco
{
namespace Net
{
class HTTPServer;
}
} // namespace Poco

namespace Larder
{
namespace Testing
{

class LarderServer
{
public:
    struct Response
    {
        int status = 200;
        std::string body;
        bool chunked = false;
        // Sends nothing until the server goes away.
        bool stall = false;
        // Sends this many bytes of the body, then waits for releaseHeld().
        std::string::size_type holdAfter = std::string::npos;
        // Announces this length instead of the body's, so the body ends early.
        Poco::Int64 announcedLength = -1;
        // Sends the body again and again, chunked, until the client goes away.
        bool endless = false;
        // Sends the body one byte at a time, this many milliseconds apart.
        long dripMs = 0;
    };

    struct LoggedRequest
    {
        std::string method;
        std::string path;  // as sent, still encoded
        std::string query; // raw, without "?"
        Poco::Net::NameValueCollection headers;
        // When the server took it, for tests of delays: the test thread
        // notices it later, by however long it was kept from running.
        std::chrono::steady_clock::time_point received = std::chrono::steady_clock::now();
    };

    // With a context the server speaks TLS; host "0.0.0.0" listens on every interface.
    explicit LarderServer(Poco::Net::Context::Ptr tls = nullptr,
                          const std::string& host = "127.0.0.1");
    ~LarderServer();

    // "http://127.0.0.1:<port>" or "https://..."
    std::string url() const;
    Poco::UInt16 port() const;

    // Answers GET <path> (encoded, without query); anything unknown gets 404 "Not found".
    void serve(const std::string& path, const Response& response);
    void serveJson(const std::string& path, const Json::Value& body);
    void serveArtifacts(const std::string& path, const Json::Value& artifacts);
    void serveUpdates(int id, const std::string& channel, const Json::Value& artifacts);
    void serveDependencies(int id, const Json::Value& artifacts);
    void serveMetadatas(int id, const Json::Value& metadatas);
    void serveSha1(int id, const std::string& sha1);
    void serveFile(int id, const std::string& bytes, bool chunked = false);

    std::vector<LoggedRequest> requestLog() const;
    void clearLog();
    // Lets held bodies go on; waitHeld() returns once a body is held.
    void releaseHeld();
    bool waitHeld(long milliseconds);

    // An artifact object with every member the client reads.
    static Json::Value artifact(int id, const std::string& name,
                                const std::string& channel = "stable");

    // Used by the request handlers.
    Response answer(const LoggedRequest& request);
    void waitWhileStalled();
    void hold();
    // Waits that long; true when the server is going away meanwhile.
    bool pauseUnlessStopping(long milliseconds);

private:
    bool _tls;
    // The events come first: the connection threads wait on them until the
    // destructor has joined them.
    Poco::Event _released{false};
    Poco::Event _held{false};
    Poco::Event _heldReleased{false};
    // The server's own connection threads, so that the destructor can wait
    // for them (the process-wide pool is never joined).
    Poco::ThreadPool _threads{2, 16};
    std::unique_ptr<Poco::Net::HTTPServer> _server;
    mutable Poco::FastMutex
        _mutex; // guards _responses and _log: request threads read and write them
    std::map<std::string, Response> _responses;
    std::vector<LoggedRequest> _log;
};

} // namespace Testing
} // namespace Larder
