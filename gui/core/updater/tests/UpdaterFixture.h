// What the updater tests share: the repository server fixture, a temporary
// application folder (the application directory seam) and repository, a
// settings store of the test's own, the fixture's signing key, and an
// updater on a notification center of its own.
#pragma once

#include "LarderServer.h"
#include "TestSigner.h"

#include "Bench/HelpEngine.h"
#include "Bench/Testing/TestProject.h"
#include "Bench/UpdaterClient.h"

#include <Poco/DigestEngine.h>
#include <Poco/FileStream.h>
#include <Poco/Process.h>
#include <Poco/SHA1Engine.h>
#include <Poco/StreamCopier.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

inline std::string readFile(const std::string& path)
{
    Poco::FileInputStream in(path);
    std::string text;
    Poco::StreamCopier::copyToString(in, text);
    return text;
}

inline void writeFile(const std::string& path, const std::string& bytes)
{
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    Poco::FileOutputStream(path) << bytes;
}

inline int run(const std::string& program, const std::vector<std::string>& arguments)
{
    Poco::ProcessHandle process = Poco::Process::launch(program, arguments);
    return process.wait();
}

// Collects the Qt messages of a scope.
class MessageLog
{
public:
    MessageLog()
    {
        std::lock_guard<std::mutex> lock(mutex());
        current() = this;
        _previous = qInstallMessageHandler(&MessageLog::handle);
    }
    ~MessageLog()
    {
        qInstallMessageHandler(_previous);
        std::lock_guard<std::mutex> lock(mutex());
        current() = nullptr;
    }
    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(mutex());
        return _lines;
    }
    bool contains(const std::string& text) const
    {
        for (const std::string& line : lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static MessageLog*& current()
    {
        static MessageLog* log = nullptr;
        return log;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        std::lock_guard<std::mutex> lock(mutex());
        if (current())
            current()->_lines.push_back(message.toStdString());
    }
    QtMessageHandler _previous = nullptr;
    std::vector<std::string> _lines;
};

class UpdaterFixture : public ::testing::Test
{
protected:
    UpdaterFixture()
    {
        // No keyring of the developer's is touched: without a session bus
        // the credentials go to their file.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DISPLAY");
        qunsetenv("XDG_RUNTIME_DIR");
        // Test programs run side by side, and Qt's test mode puts every
        // one's configuration folder under one home: a name of their own
        // keeps each credentials file apart.
        QCoreApplication::setApplicationName(QCoreApplication::applicationName() + "-" +
                                             QString::number(QCoreApplication::applicationPid()));
        // The test project keeps the settings in a temporary store.
        QSettings().clear();
        QFile::remove(credentialsFile());

        appDir = _root.path().toStdString() + "/app";
        repoDir = _root.path().toStdString() + "/repo";
        QDir().mkpath(QString::fromStdString(appDir));
        HelpEngine::setApplicationDirectory(QString::fromStdString(appDir));
        writeFile(appDir + "/ProductVersion.txt", "3.6.0");

        QSettings settings;
        settings.setValue(UpdaterClient::ChannelKey, 0);
        settings.setValue(UpdaterClient::ServerKey, QString::fromStdString(server.url()));
        settings.setValue(UpdaterClient::RepoKey, QString::fromStdString(repoDir));
        settings.setValue(UpdaterClient::KeyKey, QString::fromStdString(publicKey()));
        settings.sync();
    }
    ~UpdaterFixture() override
    {
        if (updater)
        {
            updater->wait();
            updater->getInstallManager().wait();
            updater.reset();
        }
        HelpEngine::setApplicationDirectory(QString());
        QDir(QFileInfo(credentialsFile()).path()).removeRecursively();
    }

    UpdaterClient& makeUpdater()
    {
        updater = std::make_unique<UpdaterClient>(nullptr, true, center);
        return *updater;
    }

    // Waits for the check, then for the downloads it queued.
    void waitChecked()
    {
        ASSERT_TRUE(updater->wait(30000));
        updater->getInstallManager().wait(30000);
    }

    static std::string publicKey() { return Larder::Testing::TestSigner::publicKey(); }
    static std::string sign(const std::string& bytes)
    {
        return Larder::Testing::TestSigner::sign(bytes);
    }

    static std::string sha1Of(const std::string& bytes)
    {
        Poco::SHA1Engine engine;
        engine.update(bytes);
        return Poco::DigestEngine::digestToHex(engine.digest());
    }

    static QString credentialsFile()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
               "/updater-credentials";
    }

    static Json::Value artifact(int id, const std::string& type, const std::string& version,
                                const std::string& description = "")
    {
        Json::Value object = Larder::Testing::LarderServer::artifact(id, "a" + std::to_string(id));
        object["type"] = type;
        object["version"] = version;
        object["description"] = description;
        return object;
    }

    // The file, its checksum and its signature.
    void serveSigned(int id, const std::string& bytes)
    {
        server.serveFile(id, bytes);
        server.serveSha1(id, sha1Of(bytes));
        server.serve("/apiv0/artifact/" + std::to_string(id) + "/signature", {200, sign(bytes)});
    }

    // The installed product 3.6.0 is artifact 1.
    void serveProduct()
    {
        server.serveArtifacts(searchPath(), array({artifact(1, "bench-bundle", "3.6.0")}));
    }

    static Json::Value array(std::initializer_list<Json::Value> items)
    {
        Json::Value list(Json::arrayValue);
        for (const Json::Value& item : items)
            list.append(item);
        return list;
    }

    static std::string searchPath()
    {
        return "/apiv0/artifacts/stable/bench-bundle/Quillbench-setup/3.6.0";
    }

    std::vector<std::string> requestedPaths() const
    {
        std::vector<std::string> paths;
        for (const auto& request : server.requestLog())
            paths.push_back(request.path);
        return paths;
    }

    Testing::TestProject project{"UpdaterClientTest"};
    QTemporaryDir _root;
    std::string appDir;
    std::string repoDir;
    Larder::Testing::LarderServer server;
    Poco::NotificationCenter center;
    std::unique_ptr<UpdaterClient> updater;
};

} // namespace Testing
} // namespace Bench
