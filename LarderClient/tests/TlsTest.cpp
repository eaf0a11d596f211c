// HTTPS to the repository: the test CA is trusted through SSL_CERT_FILE, so
// only servers with a certificate it signed for 127.0.0.1 pass.
#include "LarderServer.h"
#include "TestCertificates.h"

#include "Larder/Client/HttpClientSingleSession.h"

#include <Poco/Net/SSLException.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>

#include <gtest/gtest.h>

#include <cstdlib>

using Larder::Client::HttpClientSingleSession;
using Larder::Testing::LarderServer;
using Larder::Testing::TestCertificates;

namespace
{

// Shares one set of certificates between the tests; the environment variable is set once, before a
// test creates its first client.
class TlsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        certificates = new TestCertificates;
        // Read by OpenSSL's default paths when the client context is made.
        setenv("SSL_CERT_FILE", certificates->caFile().c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        delete certificates;
        certificates = nullptr;
    }

    static TestCertificates* certificates;
};

TestCertificates* TlsTest::certificates = nullptr;

// Runs one server per certificate kind and expects a JSON answer from the good one, and from each
// other one an SSLException with a matching text.
TEST_F(TlsTest, OnlyAVerifiedServerPasses)
{
    // (server, part of the error text; empty: it passes)
    const std::pair<TestCertificates::Server, std::string> cases[] = {
        {TestCertificates::Server::Trusted, ""},
        {TestCertificates::Server::SelfSigned, "certificate verify failed"},
        {TestCertificates::Server::OtherName, "application verification failure"},
        {TestCertificates::Server::Tls11Only, "protocol version"},
    };
    for (const auto& c : cases)
    {
        // Names the case in failure messages by the number of its Server value, since the loop
        // shares the same expectations.
        SCOPED_TRACE(static_cast<int>(c.first));
        LarderServer server(certificates->serverContext(c.first));
        server.serve("/x", {200, "{\"a\":1}"});
        HttpClientSingleSession client;
        Json::Value answer;
        if (c.second.empty())
        {
            client.requestJson(answer, Poco::URI(server.url()), "/x", "GET", "");
            EXPECT_EQ(answer["a"].asInt(), 1);
            continue;
        }
        try
        {
            client.requestJson(answer, Poco::URI(server.url()), "/x", "GET", "");
            // Records the failure without leaving the test, so the log check and the remaining
            // cases still run.
            ADD_FAILURE() << "no exception";
        }
        catch (const Poco::Net::SSLException& e)
        {
            EXPECT_NE(e.displayText().find(c.second), std::string::npos) << e.displayText();
        }
        // A refused server must not have seen the request at all: the connection has to fail in
        // the TLS handshake, before any HTTP is sent.
        EXPECT_TRUE(server.requestLog().empty());
    }
}

// kept is constructed before gone but makes its first request after gone is destroyed. If a
// session's destructor tore down TLS state that the others still need, that request would fail.
TEST_F(TlsTest, OneClientGoingAwayLeavesOthersWorking)
{
    LarderServer server(certificates->serverContext(TestCertificates::Server::Trusted));
    server.serve("/x", {200, "{\"a\":1}"});
    HttpClientSingleSession kept;
    {
        HttpClientSingleSession gone;
        Json::Value answer;
        gone.requestJson(answer, Poco::URI(server.url()), "/x", "GET", "");
    }
    Json::Value answer;
    kept.requestJson(answer, Poco::URI(server.url()), "/x", "GET", "");
    EXPECT_EQ(answer["a"].asInt(), 1);
}

// Talks to a Python HTTPS server in a separate process, so the client is also tried against a peer
// other than LarderServer.
TEST_F(TlsTest, IndependentPeer)
{
    Poco::Pipe output;
    Poco::ProcessHandle peer =
        Poco::Process::launch("python3",
                              {LARDER_TEST_DIR "/https_peer.py",
                               certificates->certificateFile(TestCertificates::Server::Trusted),
                               certificates->keyFile(TestCertificates::Server::Trusted)},
                              nullptr, &output, nullptr);
    Poco::PipeInputStream stream(output);
    std::string port;
    // Blocks until the script prints its port or closes its output; the port is thus known before
    // the client connects, and an empty line means the script did not start properly.
    std::getline(stream, port);
    ASSERT_FALSE(port.empty());

    HttpClientSingleSession client;
    Json::Value answer;
    // A Poco exception is kept as text instead of leaving the test, so the peer is killed and
    // reaped before the result is judged. An empty text means the request went through.
    std::string error;
    try
    {
        client.requestJson(answer, Poco::URI("https://127.0.0.1:" + port),
                           "/apiv0/artifacts/stable", "GET", "");
    }
    catch (const Poco::Exception& e)
    {
        error = e.displayText();
    }
    Poco::Process::kill(peer);
    peer.wait();
    EXPECT_EQ(error, "");
    EXPECT_TRUE(answer["artifacts"].isArray());
}

} // namespace
