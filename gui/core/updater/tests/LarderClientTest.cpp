// The product's repository client: plug-in look-ups and install paths,
// against the repository server fixture.
#include "LarderServer.h"
#include "RecordingInstallManager.h"

#include "Bench/Common.h"
#include "Weft/Engine/LarderClient.h"

#include <Poco/DigestEngine.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/NotificationCenter.h>
#include <Poco/SHA1Engine.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

using Larder::Testing::LarderServer;
using Weft::Engine::LarderClient;

namespace
{

// One look-up and what must come of it. An empty error means that exactly one artifact is found.
struct LookupCase
{
    const char* label;
    LarderClient::PluginRequirement requirement;
    std::string path; // the search request's path
    int answers;      // artifacts the server returns
    std::string error;
};

TEST(LarderClientTest, PluginLookups)
{
    const std::string query =
        "build=release&environment=" + Bench::Common::RepositoryEnvironment.toStdString();
    // Only the exact spelling "Filter" leads to the weftplugin type and the WeftPlugin prefix.
    // "filter", "Filters" and "Panel" all lead to benchdesktopplugin and BenchPlugin, so Plots
    // 1.0.0 is searched as BenchPluginPlots/1.0.0.
    const LookupCase cases[] = {
        {"block plug-in",
         {"Imaging", "0.2.0", "Filter"},
         "/apiv0/artifacts/stable/weftplugin/WeftPluginImaging/0.2.0",
         1,
         ""},
        {"lower-case type",
         {"Imaging", "0.2.0", "filter"},
         "/apiv0/artifacts/stable/benchdesktopplugin/BenchPluginImaging/0.2.0",
         1,
         ""},
        {"plural type",
         {"Imaging", "0.2.0", "Filters"},
         "/apiv0/artifacts/stable/benchdesktopplugin/BenchPluginImaging/0.2.0",
         1,
         ""},
        {"panel",
         {"Plots", "1.0.0", "Panel"},
         "/apiv0/artifacts/stable/benchdesktopplugin/BenchPluginPlots/1.0.0",
         1,
         ""},
        {"two answers",
         {"Imaging", "0.2.0", "Filter"},
         "/apiv0/artifacts/stable/weftplugin/WeftPluginImaging/0.2.0",
         2,
         "Could not find plugin WeftPluginImaging-0.2.0 in distant repository"},
        {"no answer",
         {"Imaging", "0.2.0", "Filter"},
         "/apiv0/artifacts/stable/weftplugin/WeftPluginImaging/0.2.0",
         0,
         "Could not find plugin WeftPluginImaging-0.2.0 in distant repository"},
    };
    for (const LookupCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        LarderServer server;
        Json::Value artifacts(Json::arrayValue);
        // The ids differ, 10 and 11 for two answers, so the second is a real rival and not a
        // repeat of the first.
        for (int i = 0; i < c.answers; ++i)
            artifacts.append(LarderServer::artifact(10 + i, "found"));
        server.serveArtifacts(c.path, artifacts);
        Poco::NotificationCenter center;
        std::vector<std::string> queued;
        // The recording manager stands in for the client's own, as this test is about the search
        // alone. The list it is given is declared before the client and so outlives it.
        LarderClient client(center,
                            std::make_unique<Larder::Testing::RecordingInstallManager>(queued));
        client.setServer(server.url());
        std::string error;
        std::vector<Larder::Client::Artifact> found;
        try
        {
            found = client.findPluginArtifacts({c.requirement});
        }
        catch (const Poco::NotFoundException& e)
        {
            error = e.message();
        }
        EXPECT_EQ(error, c.error);
        // The look-up wants exactly one answer: none and two end in the same exception, and found
        // then keeps its initial empty state.
        EXPECT_EQ(found.size(), c.error.empty() ? 1u : 0u);
        const auto log = server.requestLog();
        // One request per look-up, so a failed search is not tried again under another type. The
        // assertion stops the test before log[0] is read from an empty log.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].path, c.path);
        EXPECT_EQ(log[0].query, query);
    }
}

TEST(LarderClientTest, InstallsIntoTheRepositoryFolder)
{
    Poco::TemporaryFile temp;
    temp.createDirectories();
    const Poco::Path repo = Poco::Path(temp.path()).makeDirectory().pushDirectory("repo");
    LarderServer server;
    const std::string body = "zip bytes";
    Poco::SHA1Engine sha1;
    sha1.update(body);
    // The checksum is taken from the very bytes served as file 5, so the download can be verified.
    server.serveSha1(5, Poco::DigestEngine::digestToHex(sha1.digest()));
    server.serveFile(5, body);

    Poco::NotificationCenter center;
    // No manager is handed in here, yet getInstallManager() below must yield one that really
    // downloads.
    LarderClient client(center, nullptr);
    client.setServer(server.url());
    client.setRepositoryPath(repo);
    Larder::Client::Artifact artifact;
    artifact.id = 5;
    artifact.name = "update";
    artifact.filename = "update.zip";
    EXPECT_EQ(client.getInstallPath(artifact).toString(),
              Poco::Path(repo, "update.zip").toString());

    client.install(artifact, false);
    // The download may still be running when install() returns; the size can be checked only after
    // this wait.
    client.getInstallManager().wait(10000);
    EXPECT_EQ(Poco::File(Poco::Path(repo, "update.zip")).getSize(), body.size());
    // The download's private folder went under the repository's cache, and is gone.
    std::vector<std::string> left;
    // The cache folder may be missing altogether, which is as good as empty; listing it without
    // the check would throw.
    Poco::File cache(Poco::Path(repo).pushDirectory(".cache"));
    if (cache.exists())
        cache.list(left);
    EXPECT_TRUE(left.empty());
}

} // namespace
