// The welcome page's model: its change signals, the update states, the lists
// read from a temporary application folder, and the file choices.
#include "Bench/WelcomeScreenHelper.h"
#include "Bench/BenchVersion.h"
#include "Bench/HelpEngine.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace Bench
{
namespace
{

void writeWelcomeFile(const QString& path, const QByteArray& content = QByteArray())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

QStringList field(const QVariantList& list, const char* key)
{
    QStringList values;
    for (const QVariant& entry : list)
        values << entry.toMap().value(key).toString();
    return values;
}

TEST(WelcomeScreenHelperTest, SettersSignalOnlyRealChanges)
{
    WelcomeScreenHelper helper;
    struct Case
    {
        const char* signal;
        std::function<bool()> set;
    };
    const QVariantList list{QVariantMap{{"title", "a"}}};
    const Case cases[] = {
        {SIGNAL(updateInstallableChanged(bool)),
         [&] { return helper.update_updateInstallable(true); }},
        {SIGNAL(downloadProgressChanged(float)),
         [&] { return helper.update_downloadProgress(12.5f); }},
        {SIGNAL(currentVersionChanged(QString)),
         [&] { return helper.update_currentVersion("3.6"); }},
        {SIGNAL(templatesListChanged(QVariantList)),
         [&] { return helper.update_templatesList(list); }},
        {SIGNAL(getStartedTutorialUrlChanged(QString)),
         [&] { return helper.update_getStartedTutorialUrl("file:///t.qml"); }},
        {SIGNAL(objectsByNameChanged(QVariantMap)),
         [&] {
             return helper.set_objectsByName({{"x", QVariant::fromValue<QObject*>(&helper)}});
         }},
    };
    for (const Case& c : cases)
    {
        QSignalSpy spy(&helper, c.signal);
        EXPECT_TRUE(c.set()) << c.signal;
        EXPECT_FALSE(c.set()) << c.signal;
        EXPECT_EQ(spy.count(), 1) << c.signal;
    }
}

TEST(WelcomeScreenHelperTest, UpdateStatesFollowEachOtherAsTheUpdaterReports)
{
    struct State
    {
        bool updateDownloading, updateInstallable, newVersionDownloading, newVersionInstallable,
            downloadFailed, downloadRetrying;
        float progress;
    };
    struct Step
    {
        const char* name;
        std::function<void(WelcomeScreenHelper&)> apply;
        State expected;
    };
    // One session, each step starting from the state the previous one left.
    const Step steps[] = {
        {"update downloading",
         &WelcomeScreenHelper::setUpdateDownloading,
         {true, false, false, false, false, false, 0}},
        {"progress",
         [](WelcomeScreenHelper& h) { h.update_downloadProgress(42.f); },
         {true, false, false, false, false, false, 42}},
        {"update installable",
         &WelcomeScreenHelper::setUpdateInstallable,
         {false, true, false, false, false, false, 42}},
        {"new version downloading",
         &WelcomeScreenHelper::setNewVersionDownloading,
         {false, false, true, false, false, false, 42}},
        {"failed",
         &WelcomeScreenHelper::setDownloadFailed,
         {false, false, false, false, true, false, 0}},
        {"retry",
         &WelcomeScreenHelper::setDownloadRetrying,
         {false, false, false, false, false, true, 0}},
        {"failed again while retrying",
         &WelcomeScreenHelper::setDownloadFailed,
         {false, false, false, false, true, true, 0}},
        {"new version installable",
         &WelcomeScreenHelper::setNewVersionInstallable,
         {false, false, false, true, false, false, 0}},
    };
    WelcomeScreenHelper helper;
    for (const Step& step : steps)
    {
        step.apply(helper);
        const State& e = step.expected;
        EXPECT_EQ(helper.get_updateDownloading(), e.updateDownloading) << step.name;
        EXPECT_EQ(helper.get_updateInstallable(), e.updateInstallable) << step.name;
        EXPECT_EQ(helper.get_newVersionDownloading(), e.newVersionDownloading) << step.name;
        EXPECT_EQ(helper.get_newVersionInstallable(), e.newVersionInstallable) << step.name;
        EXPECT_EQ(helper.get_downloadFailed(), e.downloadFailed) << step.name;
        EXPECT_EQ(helper.get_downloadRetrying(), e.downloadRetrying) << step.name;
        EXPECT_EQ(helper.get_downloadProgress(), e.progress) << step.name;
    }
}

TEST(WelcomeScreenHelperTest, RefreshDerivesTheStateFromTheUpdater)
{
    struct Case
    {
        bool installing, hasUpdate, hasNewVersion;
        const char* expected; // the one flag set, or nullptr
    };
    const Case cases[] = {
        {true, true, false, "updateDownloading"},
        {true, false, false, "newVersionDownloading"},
        {true, false, true, "newVersionDownloading"},
        {false, true, true, "updateInstallable"},
        {false, false, true, "newVersionInstallable"},
        {false, false, false, nullptr},
    };
    const char* const flags[] = {"updateDownloading",     "updateInstallable",
                                 "newVersionDownloading", "newVersionInstallable",
                                 "downloadFailed",        "downloadRetrying"};
    for (const Case& c : cases)
    {
        WelcomeScreenHelper helper;
        helper.setDownloadFailed();
        helper.setDownloadRetrying();
        helper.update_downloadProgress(7.f);
        helper.refreshUpdateState(c.installing, c.hasUpdate, c.hasNewVersion);
        for (const char* flag : flags)
            EXPECT_EQ(helper.property(flag).toBool(), c.expected && QByteArray(flag) == c.expected)
                << flag << " for " << c.installing << c.hasUpdate << c.hasNewVersion;
        EXPECT_EQ(helper.get_downloadProgress(), 7.f);
    }
}

TEST(WelcomeScreenHelperTest, VersionAndRecentEntries)
{
    EXPECT_EQ(WelcomeScreenHelper::versionText(""), QString(BenchVersionName()));
    EXPECT_EQ(WelcomeScreenHelper::versionText("3.6.1 build 12"), "3.6.1 build 12");

    const QVariantList recent =
        WelcomeScreenHelper::recentList({"/p/one.flow", "/p/two.v2.flow", "/q/../p/x"});
    EXPECT_EQ(field(recent, "title"), QStringList({"one", "two.v2", "x"}));
    EXPECT_EQ(field(recent, "filePath"), QStringList({"/p/one.flow", "/p/two.v2.flow", "/p/x"}));
}

class WelcomeScreenListsTest : public ::testing::Test
{
protected:
    QString path(const QString& relative) const { return _folder.path() + "/" + relative; }
    QVariantList templates() const { return WelcomeScreenHelper::listTemplates(_folder.path()); }
    QVariantList samples() const { return WelcomeScreenHelper::listSamples(_folder.path()); }

    QTemporaryDir _folder;
};

TEST_F(WelcomeScreenListsTest, TemplatesComeFromSubFoldersInCaseInsensitiveOrder)
{
    EXPECT_TRUE(templates().isEmpty());
    writeWelcomeFile(path("templates/loose.flow"));
    writeWelcomeFile(path("templates/b/Zeta.flow"));
    writeWelcomeFile(path("templates/b/alpha.flow"));
    writeWelcomeFile(path("templates/b/notes.txt"));
    writeWelcomeFile(path("templates/A/My Board.flow"));
    writeWelcomeFile(path("templates/c/.hidden/x.flow"));
    writeWelcomeFile(path("templates/.private/y.flow"));
    QDir().mkpath(path("templates/c/sub.flow"));

    const QVariantList list = templates();
    EXPECT_EQ(field(list, "title"), QStringList({"My Board", "alpha", "Zeta"}));
    EXPECT_EQ(field(list, "filePath").first(), path("templates/A/My Board.flow"));
}

TEST_F(WelcomeScreenListsTest, SamplesGroupByDeviceThenLevelWithTheirSideFiles)
{
    EXPECT_TRUE(samples().isEmpty());
    const struct
    {
        const char* name;
        const char* json; // nullptr: no side file
    } files[] = {
        {"a1", R"({"title": "Small a", "device": "alpha", "level": 1})"},
        {"b9", R"({"title": "Big B expert", "device": "Beta", "level": 9})"},
        {"b2", R"({"title": "Big B", "device": "Beta", "level": 2})"},
        {"b5", R"({"title": "Big B five", "device": "Beta", "level": 5})"},
        {"empty", "{}"},
        {"untitled", R"({"level": "3", "description": "no title"})"},
        {"broken", "{ not json"},
        {"plain", nullptr},
        {"neg", R"({"title": "Negative", "level": -2})"},
    };
    for (const auto& f : files)
    {
        writeWelcomeFile(path(QString("samples/%1.flow").arg(f.name)));
        if (f.json)
            writeWelcomeFile(path(QString("samples/%1.json").arg(f.name)), f.json);
    }
    writeWelcomeFile(path("samples/plain.txt"), QString("Read me \u00e9").toUtf8());
    writeWelcomeFile(path("samples/other.json"), R"({"title": "no project"})");
    writeWelcomeFile(path("samples/deeper/x.flow"));

    const QVariantList list = samples();
    // No device first (levels 0 and below in file order), then "Beta" before "alpha".
    EXPECT_EQ(field(list, "title"),
              QStringList({"broken", "empty", "Negative", "plain", "", "Big B", "Big B five",
                           "Big B expert", "Small a"}));
    EXPECT_EQ(field(list, "filePath")[1], path("samples/empty.flow"));
    EXPECT_EQ(list[7].toMap().value("level").toInt(), 9);
    EXPECT_EQ(list[2].toMap().value("level").toInt(), -2);
    EXPECT_EQ(list[3].toMap().value("description").toString(), QString("Read me \u00e9"));
    EXPECT_EQ(list[4].toMap().value("description").toString(), "no title");
    EXPECT_EQ(list[4].toMap().value("level").toInt(), 0);
}

TEST(WelcomeScreenHelperTest, AcceptsOnlyLocalFlowFilesDroppedOnThePage)
{
    WelcomeScreenHelper helper;
    struct Case
    {
        QVariantList urls;
        QString expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{"file:///d/x.FLOW", "file:///d/old.tsc"}, ""},
        {{"http://host/x.flow", "file:///d/a.flow", "file:///d/b.flow"}, "/d/a.flow"},
        {{QUrl::fromLocalFile("/d/c d.flow")}, "/d/c d.flow"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper.firstAcceptableFilePath(c.urls), c.expected);
}

TEST(WelcomeScreenHelperTest, BrowseAsksForAProject)
{
    QTemporaryDir folder;
    const QString project = folder.filePath("p.flow");
    writeWelcomeFile(project);
    WelcomeScreenHelper helper;
    Testing::AnsweringPresenter presenter;
    presenter.answerFile(project);
    presenter.answerReject();
    EXPECT_EQ(helper.browserFileToOpen(), project);
    EXPECT_EQ(helper.browserFileToOpen(), "");
    ASSERT_EQ(presenter.presented().size(), 2u);
    EXPECT_EQ(presenter.presented()[0].className, "QFileDialog");
    EXPECT_EQ(presenter.presented()[0].title, "Open project");
}

} // namespace
} // namespace Bench
