// A server that never answers fails the request after the session's 10 s.
#include "LarderServer.h"

#include "Larder/Client/HttpClientSingleSession.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

TEST(SessionTimeoutTest, StalledServerTimesOut)
{
    Larder::Testing::LarderServer server;
    Larder::Testing::LarderServer::Response stalled;
    stalled.stall = true;
    server.serve("/x", stalled);
    Larder::Client::HttpClientSingleSession client;
    Json::Value answer;
    EXPECT_THROW(client.requestJson(answer, Poco::URI(server.url()), "/x", "GET", ""),
                 Poco::TimeoutException);
}
