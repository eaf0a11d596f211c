// The HTTP session against the repository server fixture: statuses, bodies,
// credentials, and streams that outlive later requests.
#include "LarderServer.h"

#include "Larder/Client/BaseClient.h"
#include "Larder/Client/HttpClientSingleSession.h"

#include <Poco/AutoPtr.h>
#include <Poco/Base64Encoder.h>
#include <Poco/Channel.h>
#include <Poco/Net/HTTPBasicCredentials.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/NetworkInterface.h>
#include <Poco/StreamCopier.h>

#include <json/json.h>

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

using Larder::Client::HttpClientSingleSession;
using Larder::Testing::LarderServer;

namespace
{

// What a request may end in. A 401 is kept apart from other failures, so that a caller can tell
// that credentials are needed.
enum class Failure
{
    None,
    NotAuthenticated,
    Protocol
};

// Sorts an exception by its type. In Poco, NotAuthenticatedException does not derive from
// ProtocolException, so a handler for the latter does not catch a 401.
Failure failureOf(const Poco::Exception& e)
{
    if (dynamic_cast<const Poco::Net::NotAuthenticatedException*>(&e))
        return Failure::NotAuthenticated;
    if (dynamic_cast<const Poco::ProtocolException*>(&e))
        return Failure::Protocol;
    // The failure recorded here fails the test, even for a row that expects None and would match
    // the value returned.
    ADD_FAILURE() << "unexpected " << e.displayText();
    return Failure::None;
}

// One row: what the server answers at /x, which of the two calls is made, and its outcome. For a
// requestJson that succeeds, text and length are not looked at; the parsed answer is checked
// instead.
struct SessionCase
{
    const char* label;
    LarderServer::Response response;
    bool json; // requestJson, else request
    Failure failure;
    std::string text;   // the exception's message, or the body read by request
    Poco::Int64 length; // content length given by request
};

// All rows share one server and one client, so each request also shows that the session still
// works after the failed, cut or oversized answer before it.
TEST(HttpSessionTest, ServerBehaviourGivesResult)
{
    // One byte above the limit, the smallest body that has to be refused; the message names the
    // limit itself, 1048576.
    const std::string big(HttpClientSingleSession::MaxBodySize + 1, 'x');
    const std::string longError(5000, 'e');
    // An error's message is the status line, then a newline, a space and at most 1024 bytes of the
    // body; a 401 gives the body alone. An empty 200 fails requestJson but is an ordinary empty
    // stream for request. A chunked answer announces no length, which request reports as -1, while
    // {"a":1} sent with its length gives 7.
    const SessionCase cases[] = {
        {"401 without body", {401, ""}, true, Failure::NotAuthenticated, "", 0},
        {"401 with body", {401, "who are you"}, true, Failure::NotAuthenticated, "who are you", 0},
        {"404", {404, "Not found"}, true, Failure::Protocol, "HTTP status 404\n Not found", 0},
        {"error text cut at 1 KiB",
         {500, longError},
         true,
         Failure::Protocol,
         "HTTP status 500\n " + longError.substr(0, 1024),
         0},
        {"200 empty, json", {200, ""}, true, Failure::Protocol, "Empty response from server", 0},
        {"200 empty, stream", {200, ""}, false, Failure::None, "", 0},
        {"content length", {200, "{\"a\":1}"}, false, Failure::None, "{\"a\":1}", 7},
        {"chunked", {200, "{\"a\":1}", true}, false, Failure::None, "{\"a\":1}", -1},
        {"chunked json", {200, "{\"a\":1}", true}, true, Failure::None, "", 0},
        {"json above 1 MiB",
         {200, big},
         true,
         Failure::Protocol,
         "Response from server larger than 1048576 bytes",
         0},
    };
    LarderServer server;
    HttpClientSingleSession client;
    const Poco::URI uri(server.url());
    for (const SessionCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        server.serve("/x", c.response);
        Failure failure = Failure::None;
        std::string message;
        try
        {
            if (c.json)
            {
                Json::Value answer;
                client.requestJson(answer, uri, "/x", "GET", "");
                // Inside the try block, so it is reached only when requestJson returns; rows that
                // expect a failure skip it.
                EXPECT_EQ(answer["a"].asInt(), 1);
            }
            else
            {
                // No row expects this value, so a length that request fails to set shows up in the
                // comparison.
                Poco::Int64 length = 12345;
                auto stream = client.request(uri, "/x", "GET", "", &length);
                std::string body;
                Poco::StreamCopier::copyToString(*stream, body);
                EXPECT_EQ(body, c.text);
                EXPECT_EQ(length, c.length);
            }
        }
        catch (const Poco::Exception& e)
        {
            failure = failureOf(e);
            message = e.message();
        }
        EXPECT_EQ(failure, c.failure);
        // On success text holds the expected body, already compared above, and there is no message
        // to compare it with.
        if (failure != Failure::None)
        {
            EXPECT_EQ(message, c.text);
        }
    }
}

TEST(HttpSessionTest, UnsupportedSchemeFailsBeforeConnecting)
{
    HttpClientSingleSession client;
    Json::Value answer;
    try
    {
        // The scheme alone decides, so the test needs no server on that port.
        client.requestJson(answer, Poco::URI("ftp://127.0.0.1:21"), "/apiv0/artifacts/stable",
                           "GET", "");
        // Only ProtocolException is caught below, so a refused connection, which is a
        // NetException, would leave the test as an error and show that a connection was tried.
        FAIL() << "no exception";
    }
    catch (const Poco::ProtocolException& e)
    {
        EXPECT_EQ(e.message(), "Unsupported scheme: ftp");
    }
}

// Every log line of the process, at every level.
class RecordingChannel : public Poco::Channel
{
public:
    void log(const Poco::Message& message) override
    {
        // Loggers may be written to from several threads, the server's among them, so the text is
        // guarded, and text() returns a copy made under the same lock.
        std::lock_guard<std::mutex> lock(_mutex);
        _text += message.getText() + "\n";
    }
    std::string text()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _text;
    }

private:
    std::mutex _mutex;
    std::string _text;
};

std::string base64(const std::string& text)
{
    std::ostringstream out;
    Poco::Base64Encoder encoder(out);
    encoder << text;
    // Writes the last group and its padding. Without it the end of the text would be missing from
    // out: the 5 bytes of u:p:q give 8 characters, and the last 4 come from here.
    encoder.close();
    return out.str();
}

TEST(HttpSessionTest, CredentialsReachServerAndNothingElse)
{
    // The AutoPtr takes over the reference from new, and each logger holds one of its own, so the
    // channel stays valid for the root logger after this test ends.
    Poco::AutoPtr<RecordingChannel> channel(new RecordingChannel);
    Poco::Logger::root().setChannel(channel);
    Poco::Logger::root().setLevel(Poco::Message::PRIO_TRACE);
    Poco::Logger& logger = Poco::Logger::get("LarderTest");
    // A Poco logger takes channel and level from its parent only when it is created. Setting both
    // here makes the test independent of whether LarderTest existed before.
    logger.setChannel(channel);
    logger.setLevel(Poco::Message::PRIO_TRACE);

    LarderServer server;
    server.serveArtifacts("/apiv0/artifacts/stable", Json::Value(Json::arrayValue));
    // The three ids below fail in three ways: 1 with a 401, 2 with an answer of the wrong shape,
    // and 3, which is not served, with a 404. The text of each failure is searched for the
    // password later.
    server.serve("/apiv0/artifact/1/dependencies", {401, "Unauthorized"});
    server.serve("/apiv0/artifact/2/dependencies", {200, "{}"});
    Poco::NotificationCenter center;
    std::string texts;
    {
        Larder::Client::BaseClient anonymous(center, nullptr, &logger);
        anonymous.setServer(server.url());
        Larder::Client::Artifacts artifacts;
        anonymous.searchArtifacts(artifacts, "", "", "", {});
    }
    ASSERT_EQ(server.requestLog().size(), 1u);
    // A client without credentials sends no header at all, not an empty one.
    EXPECT_FALSE(server.requestLog()[0].headers.has("Authorization"));

    // The password contains a colon: only the first one separates it from the user name, so the
    // server has to see u and p:q.
    const std::string secret = base64("u:p:q");
    {
        Larder::Client::BaseClient client(center, nullptr, &logger);
        client.setServer(server.url());
        client.setCredentials(secret);
        Larder::Client::Artifacts artifacts;
        client.searchArtifacts(artifacts, "", "", "", {{"user", "u"}});
        for (int id : {1, 2, 3})
        {
            try
            {
                client.getDependencies(artifacts, id);
            }
            catch (const Poco::Exception& e)
            {
                texts += e.displayText() + "\n";
            }
        }
    }
    const auto log = server.requestLog();
    // One request from the anonymous client, then one search and three dependency requests; log[1]
    // is the first that carries credentials.
    ASSERT_EQ(log.size(), 5u);
    // Poco parses the logged header through a request of its own, so the check does not repeat the
    // decoding by hand.
    Poco::Net::HTTPRequest request;
    request.set("Authorization", log[1].headers.get("Authorization", ""));
    const Poco::Net::HTTPBasicCredentials seen(request);
    EXPECT_EQ(seen.getUsername(), "u");
    EXPECT_EQ(seen.getPassword(), "p:q");

    texts += channel->text();
    Poco::Logger::root().setLevel(Poco::Message::PRIO_INFORMATION);
    // These three show that errors and log lines really were collected; without them, the two
    // searches that must find nothing would also pass on an empty text.
    EXPECT_NE(texts.find("HTTP status 404"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Credentials changed"), std::string::npos) << texts;
    EXPECT_NE(texts.find("reached over plain http"), std::string::npos) << texts;
    // Both forms are searched for, since the encoded one gives the password away just as the plain
    // one does.
    EXPECT_EQ(texts.find("p:q"), std::string::npos) << texts;
    EXPECT_EQ(texts.find(secret), std::string::npos) << texts;
}

// Plain http carries the credentials only to this machine's loopback.
TEST(HttpSessionTest, CredentialsOverPlainHttpOnlyToLoopback)
{
    // An IPv4 address of this machine that is not loopback, or empty when it has none. It reaches
    // the same server by a route the client must not treat as local.
    std::string otherAddress;
    for (const auto& entry : Poco::Net::NetworkInterface::map(true, false))
        for (const auto& address : entry.second.addressList())
        {
            const Poco::Net::IPAddress& ip = address.get<Poco::Net::NetworkInterface::IP_ADDRESS>();
            if (otherAddress.empty() && !ip.isLoopback() &&
                ip.family() == Poco::Net::IPAddress::IPv4)
                otherAddress = ip.toString();
        }

    // Listens on all interfaces, so that the one server answers both under the loopback names and
    // under the other address.
    LarderServer server(nullptr, "0.0.0.0");
    server.serve("/x", {200, "{}"});
    HttpClientSingleSession client;
    client.setCredentials("u", "p");
    // Each host with whether the Authorization header has to arrive there.
    std::vector<std::pair<std::string, bool>> hosts = {{"localhost", true}, {"127.0.0.1", true}};
    if (!otherAddress.empty())
        hosts.emplace_back(otherAddress, false);
    for (const auto& host : hosts)
    {
        SCOPED_TRACE(host.first);
        Json::Value answer;
        const size_t before = server.requestLog().size();
        client.requestJson(answer,
                           Poco::URI("http://" + host.first + ":" + std::to_string(server.port())),
                           "/x", "GET", "");
        // The request to the other address is still sent and answered; only the header is left
        // out.
        ASSERT_EQ(server.requestLog().size(), before + 1);
        EXPECT_EQ(server.requestLog().back().headers.has("Authorization"), host.second);
    }
    // Comes last, so the loopback hosts have been checked even where the test is then reported as
    // skipped.
    if (otherAddress.empty())
        GTEST_SKIP() << "no address but loopback on this machine";
}

TEST(HttpSessionTest, DownloadStreamSurvivesQueriesOnAnotherThread)
{
    LarderServer server;
    const std::string file(3 * 1024 * 1024, 'z');
    server.serveFile(7, file);
    server.serveDependencies(7, Json::Value(Json::arrayValue));
    Poco::NotificationCenter center;
    Larder::Client::BaseClient client(center, nullptr);
    client.setServer(server.url());

    Poco::Int64 length = 0;
    // The returned stream is read while the same client makes other requests, so it must not
    // depend on a connection those requests use or close.
    auto download = client.getHttpClient().request(client.getServerUri(), "/apiv0/artifact/7",
                                                   "GET", "", &length);
    char head[1024];
    download->read(head, sizeof(head));
    // After this first 1 KiB nearly all of the 3 MiB is still to be read, so the download is open
    // while the queries run.
    ASSERT_EQ(download->gcount(), 1024);

    std::thread queries(
        [&]
        {
            for (int i = 0; i < 3; ++i)
            {
                Larder::Client::Artifacts artifacts;
                client.getDependencies(artifacts, 7);
            }
        });
    // Joined before the rest is read: the queries have to finish while the download stands still.
    // If they waited for its connection, the test would hang here.
    queries.join();

    std::string rest;
    Poco::StreamCopier::copyToString(*download, rest);
    EXPECT_EQ(length, static_cast<Poco::Int64>(file.size()));
    // Together with the announced length this shows that no part of the body was lost or mixed
    // with another answer.
    EXPECT_EQ(1024 + rest.size(), file.size());
    // The download and three queries.
    EXPECT_EQ(server.requestLog().size(), 4u);
}

} // namespace
