// The repository client's requests and its reading of answers, against the
// repository server fixture.
#include "LarderServer.h"
#include "RecordingInstallManager.h"

#include "Larder/Client/BaseClient.h"
#include "Larder/Client/RequestTarget.h"

#include <Poco/Exception.h>
#include <Poco/URI.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using Larder::Client::Artifacts;
using Larder::Client::BaseClient;
using Larder::Client::Channel;
using Larder::Testing::LarderServer;

namespace
{

// Starts from an array value, so an empty list gives [] and not null.
Json::Value list(std::initializer_list<Json::Value> items)
{
    Json::Value array(Json::arrayValue);
    for (const Json::Value& item : items)
        array.append(item);
    return array;
}

// The client comes last among the members because its constructor takes center and queued, which
// must exist by then; it also goes first, before the server it points to. The install manager
// records the names it is given in queued and installs nothing.
class BaseClientTest : public ::testing::Test
{
protected:
    BaseClientTest()
        : client(center, std::make_unique<Larder::Testing::RecordingInstallManager>(queued))
    {
        client.setServer(server.url());
    }

    LarderServer server;
    Poco::NotificationCenter center;
    std::vector<std::string> queued;
    BaseClient client;
};

// One row of the table below: serve prepares the server, call makes one client call, and the other
// fields say what the server must have logged and what the caller must have caught.
struct CallCase
{
    const char* label;
    std::function<void(LarderServer&)> serve;
    std::function<void(BaseClient&)> call;
    std::string path;  // of the one request logged; empty: nothing sent
    std::string query; // raw
    // Empty means that the call has to return normally.
    std::string error; // expected exception message
};

// Runs each row against its own server and client. That keeps the log at one request per row, and
// keeps the channel one row sets from reaching the next.
TEST(BaseClientCallTest, CallGivesRequestOrError)
{
    const Json::Value noArtifacts(Json::arrayValue);
    Json::Value withoutBrief = LarderServer::artifact(5, "a");
    withoutBrief.removeMember("brief");
    Json::Value stringId = LarderServer::artifact(5, "a");
    // Text where a number is due is refused. The opposite is accepted: a number in a text field is
    // read as its text, as the version in ReadsArtifactsAndKeepsThoseBeforeABadOne shows.
    stringId["id"] = "5";
    // The segments after artifacts are channel, type, name and version. No channel is set for this
    // row, so stable is the client's default.
    const std::string bundle = "/apiv0/artifacts/stable/bench-bundle/Quillbench-setup/3.6.0";
    const CallCase cases[] = {
        {"full search path", [&](LarderServer& s) { s.serveArtifacts(bundle, noArtifacts); },
         [](BaseClient& c)
         {
             Artifacts a;
             c.searchArtifacts(a, "bench-bundle", "Quillbench-setup", "3.6.0", {});
         },
         bundle, "", ""},
        {"no type, no name",
         [&](LarderServer& s) { s.serveArtifacts("/apiv0/artifacts/stable", noArtifacts); },
         [](BaseClient& c)
         {
             Artifacts a;
             // The path ends at the first empty part: without a type, the name and version are
             // dropped even though they are given, since their place in the path would otherwise
             // be taken for the type.
             c.searchArtifacts(a, "", "Quillbench-setup", "3.6.0", {});
         },
         "/apiv0/artifacts/stable", "", ""},
        {"name without version",
         [&](LarderServer& s) { s.serveArtifacts("/apiv0/artifacts/stable/t/n", noArtifacts); },
         [](BaseClient& c)
         {
             Artifacts a;
             c.searchArtifacts(a, "t", "n", "", {});
         },
         "/apiv0/artifacts/stable/t/n", "", ""},
        {"query pairs",
         [&](LarderServer& s) { s.serveArtifacts("/apiv0/artifacts/stable/t", noArtifacts); },
         [](BaseClient& c)
         {
             Artifacts a;
             // The pairs go out in the order given, joined by & and after a single question mark
             // that the logged query leaves out.
             c.searchArtifacts(a, "t", "", "", {{"build", "release"}, {"environment", "X"}});
         },
         "/apiv0/artifacts/stable/t", "build=release&environment=X", ""},
        {"reserved characters stay data",
         [&](LarderServer& s)
         { s.serveArtifacts("/apiv0/artifacts/stable/a%2Fb/c%3Fd", noArtifacts); },
         [](BaseClient& c)
         {
             Artifacts a;
             // Each part is encoded by itself, so its separators cannot split the path or query:
             // a/b becomes the one segment a%2Fb, and the pair x&y, 1=2 becomes x%26y=1%3D2. A
             // space becomes %20, not a plus sign. The server is set up under the encoded path,
             // because it compares the path as sent.
             c.searchArtifacts(a, "a/b", "c?d", "", {{"x&y", "1=2"}, {"q", "a b#"}});
         },
         "/apiv0/artifacts/stable/a%2Fb/c%3Fd", "x%26y=1%3D2&q=a%20b%23", ""},
        {"empty object",
         [&](LarderServer& s) {
             // Valid JSON of the wrong shape: the answer has no artifacts list, so it is refused
             // and not read as an empty result.
             s.serve("/apiv0/artifacts/stable", {200, "{}"});
         },
         [](BaseClient& c)
         {
             Artifacts a;
             c.searchArtifacts(a, "", "", "", {});
         },
         "/apiv0/artifacts/stable", "", "Invalid response from server: {}\n"},
        {"not JSON",
         [&](LarderServer& s) {
             // For a body that is not JSON the message shows null and not the text received.
             s.serve("/apiv0/artifacts/stable", {200, "<html>"});
         },
         [](BaseClient& c)
         {
             Artifacts a;
             c.searchArtifacts(a, "", "", "", {});
         },
         "/apiv0/artifacts/stable", "", "Invalid response from server: null\n"},
        {"artifact without brief",
         [&](LarderServer& s)
         { s.serveArtifacts("/apiv0/artifacts/stable", list({withoutBrief})); },
         [](BaseClient& c)
         {
             // The message quotes the whole offending artifact. Its keys stand in alphabetical
             // order, since a Json::Value object keeps them sorted, and not in the order the
             // server wrote them.
             Artifacts a;
             c.searchArtifacts(a, "", "", "", {});
         },
         "/apiv0/artifacts/stable", "",
         "Bad value received from server: {\"channel\":\"stable\",\"description\":\"changes of "
         "a\",\"filename\":\"a."
         "zip\",\"id\":5,\"name\":\"a\",\"type\":\"weftplugin\",\"version\":\"1.0.0\"}\n"},
        {"string id",
         [&](LarderServer& s) { s.serveArtifacts("/apiv0/artifacts/stable", list({stringId})); },
         [](BaseClient& c)
         {
             Artifacts a;
             c.searchArtifacts(a, "", "", "", {});
         },
         "/apiv0/artifacts/stable", "",
         "Bad value received from server: {\"brief\":\"brief of "
         "a\",\"channel\":\"stable\",\"description\":\"changes "
         "of "
         "a\",\"filename\":\"a.zip\",\"id\":\"5\",\"name\":\"a\",\"type\":\"weftplugin\","
         "\"version\":\"1.0.0\"}\n"},
        {"unknown channel",
         [&](LarderServer& s) {
             // The request asks for stable, but the channel of an artifact is read from its own
             // field, so an unknown one there fails the call with the message channelFromString
             // gives.
             s.serveArtifacts("/apiv0/artifacts/stable",
                              list({LarderServer::artifact(5, "a", "beta")}));
         },
         [](BaseClient& c)
         {
             Artifacts a;
             c.searchArtifacts(a, "", "", "", {});
         },
         "/apiv0/artifacts/stable", "", "Bad Channel value: beta"},
        {"updates on the client's channel",
         [&](LarderServer& s) { s.serveUpdates(9, "dev", noArtifacts); },
         [](BaseClient& c)
         {
             Artifacts a;
             // The channel is state of the client and ends up as the last segment of the updates
             // path; getUpdates has no parameter for it.
             c.setChannel(Channel::Dev);
             c.getUpdates(a, 9);
         },
         "/apiv0/artifact/9/updates/dev", "", ""},
        {"updates of id 0", [](LarderServer&) {},
         [](BaseClient& c)
         {
             Artifacts a;
             // Id 0 means no artifact: the call returns normally and sends nothing, which the
             // empty path and empty error of this row check together.
             c.getUpdates(a, 0);
         },
         "", "", ""},
        {"dependencies of id 0", [](LarderServer&) {},
         [](BaseClient& c)
         {
             Artifacts a;
             c.getDependencies(a, 0);
         },
         "", "", ""},
        {"metadata without value",
         [&](LarderServer& s) {
             // A pair needs both name and value. The message quotes the whole answer here, where a
             // bad artifact is quoted alone.
             s.serve("/apiv0/artifact/4/metadatas", {200, "{\"metadatas\":[{\"name\":\"n\"}]}"});
         },
         [](BaseClient& c)
         {
             Larder::Client::Metadatas m;
             c.getMetadatas(m, 4);
         },
         "/apiv0/artifact/4/metadatas", "",
         "Invalid response from server: {\"metadatas\":[{\"name\":\"n\"}]}\n"},
    };
    for (const CallCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        LarderServer server;
        Poco::NotificationCenter center;
        std::vector<std::string> queued;
        BaseClient client(center,
                          std::make_unique<Larder::Testing::RecordingInstallManager>(queued));
        client.setServer(server.url());
        c.serve(server);
        // Stays empty when the call returns, so the one comparison below covers success and
        // failure alike.
        std::string error;
        try
        {
            c.call(client);
        }
        catch (const Poco::Exception& e)
        {
            // The bare message: displayText would put the exception's class name in front of it.
            error = e.message();
        }
        EXPECT_EQ(error, c.error);
        const auto log = server.requestLog();
        // With nothing sent there is no log[0] to look at, so these rows end here.
        if (c.path.empty())
        {
            EXPECT_TRUE(log.empty());
            continue;
        }
        // Has to be an ASSERT, since the lines after it index the log. It leaves the whole test,
        // so the rows that follow do not run.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].method, "GET");
        EXPECT_EQ(log[0].path, c.path);
        EXPECT_EQ(log[0].query, c.query);
    }
}

// Takes Poco::URI as the reference for encoding: "a b" has to give /p/a%20b?name=a%20b&other=a%20b
// from both. The values contain no & or =, because URI::setQuery takes those as separators while
// RequestTarget encodes them as data.
TEST(RequestTargetTest, PlainTextIsEncodedAsAUriWouldEncodeIt)
{
    for (const std::string value : {"release", "a b", "x+y", "über", "a/b:c;d@e", "(1,2)"})
    {
        SCOPED_TRACE(value);
        Poco::URI uri("http://h");
        uri.setPath("/p/" + value);
        uri.setQuery("name=" + value + "&other=" + value);
        Larder::Client::RequestTarget target("/p");
        target.addSegment(value);
        target.setQuery({{"name", value}, {"other", value}});
        // A slash in the value is a separator to setPath but data to addSegment, which writes %2F,
        // so for "a/b:c;d@e" the paths differ by design and only the part from the question mark
        // on is compared.
        if (value.find('/') == std::string::npos)
            EXPECT_EQ(target.toString(), uri.getPathAndQuery());
        else
            EXPECT_EQ(target.toString().substr(target.toString().find('?')),
                      uri.getPathAndQuery().substr(uri.getPathAndQuery().find('?')));
    }
}

TEST_F(BaseClientTest, ReadsArtifactsAndKeepsThoseBeforeABadOne)
{
    Json::Value first = LarderServer::artifact(1, "first", "rc");
    first["id"] = 1.9;    // a real number is truncated
    first["version"] = 2; // a number is read as its text
    first["extra"] = "ignored";
    // The second element is a number and not an object, so reading fails after the first artifact
    // has been read.
    server.serveArtifacts("/apiv0/artifacts/stable", list({first, Json::Value(3)}));
    Artifacts artifacts;
    // Artifacts are added to the caller's vector one by one as they are read, so a failure leaves
    // those before it in place. A caller that catches the exception has to expect a partly filled
    // vector.
    EXPECT_THROW(client.searchArtifacts(artifacts, "", "", "", {}), Poco::ProtocolException);
    ASSERT_EQ(artifacts.size(), 1u);
    EXPECT_EQ(artifacts[0].id, 1);
    EXPECT_EQ(artifacts[0].version, "2");
    EXPECT_EQ(artifacts[0].channel, Channel::Rc);
    EXPECT_EQ(artifacts[0].filename, "first.zip");
    // The artifact keeps a plain pointer to the client that read it.
    EXPECT_EQ(artifacts[0].client, &client);

    server.serveMetadatas(1, list({Json::Value(Json::objectValue)}));
    Json::Value pair(Json::objectValue);
    pair["name"] = "build";
    pair["value"] = "release";
    server.serveMetadatas(1, list({pair}));
    Larder::Client::Metadatas metadatas;
    // Goes through that pointer, so the client has to outlive the artifacts it returned.
    artifacts[0].getMetadatas(metadatas);
    EXPECT_EQ(metadatas, (Larder::Client::Metadatas{{"build", "release"}}));
}

TEST_F(BaseClientTest, InstallQueuesDependenciesFirst)
{
    server.serveDependencies(
        1, list({LarderServer::artifact(2, "D1"), LarderServer::artifact(3, "D2")}));
    Larder::Client::Artifact a;
    a.id = 1;
    a.name = "A";
    // With true, the client asks for the artifact's dependencies and hands them to the install
    // manager before the artifact itself, so they are in place when it is installed.
    client.install(a, true);
    EXPECT_EQ(queued, (std::vector<std::string>{"D1", "D2", "A"}));
    // Dependencies of dependencies are not followed.
    EXPECT_EQ(server.requestLog().size(), 1u);

    queued.clear();
    // The dependencies are fetched before anything is queued, so when that request fails the
    // artifact is not queued either.
    server.serve("/apiv0/artifact/1/dependencies", {500, "down"});
    EXPECT_THROW(client.install(a, true), Poco::ProtocolException);
    EXPECT_TRUE(queued.empty());
    // With false the dependencies are not asked for, so the server's 500 for them has no effect.
    client.install(a, false);
    EXPECT_EQ(queued, (std::vector<std::string>{"A"}));
}

// The texts are what the repository paths and the artifact's channel field carry, so both
// directions have to agree exactly.
TEST(ChannelTest, TextsBothWays)
{
    const std::pair<Channel, const char*> texts[] = {{Channel::Stable, "stable"},
                                                     {Channel::Rc, "rc"},
                                                     {Channel::Dev, "dev"},
                                                     {Channel::All, "all"}};
    for (const auto& entry : texts)
    {
        EXPECT_EQ(Larder::Client::channelToString(entry.first), entry.second);
        EXPECT_EQ(Larder::Client::channelFromString(entry.second), entry.first);
        std::ostringstream stream;
        stream << entry.first;
        EXPECT_EQ(stream.str(), entry.second);
    }
    // A value outside the enumeration gives a text and no exception.
    EXPECT_EQ(Larder::Client::channelToString(static_cast<Channel>(7)), "unknown");
    // Matching is exact: capitals are not folded, and an empty text does not stand for a default
    // channel.
    for (const char* bad : {"Stable", "beta", ""})
    {
        try
        {
            Larder::Client::channelFromString(bad);
            // Reached only when no exception came. ADD_FAILURE notes the text and lets the loop go
            // on to the next one.
            ADD_FAILURE() << bad;
        }
        catch (const Poco::Exception& e)
        {
            EXPECT_EQ(e.message(), std::string("Bad Channel value: ") + bad);
        }
    }
}

} // namespace
