// The build dialog on the KXTEST device, its generator's build command
// played by a stand-in: the console and status of a failed and of a
// successful build, builds into one folder whose tool made no image or
// failed and what the flash dialog offers after each, the buttons and
// results, the files generated reaching a receiver connected after
// construction, and a window that stays while the build runs.
#include "KestrelDialogFixture.h"

#include "Bench/BuildDialog.h"
#include "Bench/BuildThread.h"
#include "Bench/FlashDialog.h"
#include "Bench/Testing/GeneratorDouble.h"
#include "Bench/Testing/StandInTool.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

namespace Bench
{
namespace
{

class BuildDialogTest : public Testing::KestrelDialogFixture
{
public:
    BuildDialogTest()
    {
        _project->setPath(_root.path());
        _project->setFileName("demo");
        FilterElement* acc = sensor("Acc", 1);
        customSensor("C1", acc);
    }

    // The device's build command: the stand-in, in the root folder, writing
    // the image the flash dialog takes unless told not to.
    void buildWith(Testing::StandInTool tool, bool makesImage = true)
    {
        if (makesImage)
            tool.files.emplace_back(configuration().getBuildFirmwarePath(), 100);
        const std::string program = tool.write(_root.path().toStdString() + "/tools/build");
        dynamic_cast<Testing::GeneratorDouble&>(*device().getFirmwareGenerator())
            .setBuildCommand(program, {}, _root.path().toStdString());
    }
    std::unique_ptr<BuildDialog> open()
    {
        return std::make_unique<BuildDialog>(&configuration(), nullptr);
    }
    static bool waitForEnd(BuildDialog& dialog)
    {
        return QTest::qWaitFor(
            [&]
            {
                return child<QLabel>(dialog, "lblStatus").text() != "Building" &&
                       dialog.getBuildThread()->isFinished();
            },
            30000);
    }
    // The console's lines, each with its colour.
    static std::vector<std::pair<QString, QString>> console(QWidget& dialog)
    {
        std::vector<std::pair<QString, QString>> lines;
        const QTextDocument* document = child<QTextBrowser>(dialog, "txtConsole").document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        {
            const QString color =
                block.begin().atEnd()
                    ? QString()
                    : block.begin().fragment().charFormat().foreground().color().name();
            lines.emplace_back(block.text(), color);
        }
        return lines;
    }
    static bool enabled(QWidget& dialog, const char* button)
    {
        return child<QPushButton>(dialog, button).isEnabled();
    }
};

TEST_F(BuildDialogTest, FailedBuildEndsInRed)
{
    Testing::StandInTool failing;
    failing.exitCode = 2;
    buildWith(failing);
    auto dialog = open();
    EXPECT_FALSE(enabled(*dialog, "btnFlash"));
    EXPECT_FALSE(enabled(*dialog, "btnConfig"));
    EXPECT_EQ("Building", child<QLabel>(*dialog, "lblStatus").text());
    dialog->show();
    ASSERT_TRUE(waitForEnd(*dialog));

    const auto lines = console(*dialog);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ("Build started...", lines.front().first);
    const QString black = QColor(Qt::black).name();
    const std::size_t end = lines.size();
    EXPECT_EQ(std::make_pair(QString(26, '-'), black), lines[end - 3]);
    EXPECT_EQ(black, lines[end - 2].second);
    EXPECT_TRUE(lines[end - 2].first.contains("build")) << lines[end - 2].first.toStdString();
    EXPECT_EQ(std::make_pair(QString("Build failed"), QString("#ed4848")), lines[end - 1]);
    EXPECT_EQ("Failure", child<QLabel>(*dialog, "lblStatus").text());
    EXPECT_EQ("color:#ed4848", child<QLabel>(*dialog, "lblStatus").styleSheet());
    EXPECT_FALSE(enabled(*dialog, "btnFlash"));
    EXPECT_TRUE(enabled(*dialog, "btnConfig"));
    child<QPushButton>(*dialog, "btnConfig").click();
    EXPECT_EQ(2, dialog->result());
}

TEST_F(BuildDialogTest, SuccessfulBuildOffersFlash)
{
    buildWith(Testing::StandInTool());
    auto dialog = open();
    QLineEdit& name = child<QLineEdit>(*dialog, "fwNameEdit");
    EXPECT_EQ(QString::fromStdString(configuration().getFirmwareName()), name.text());
    EXPECT_FALSE(name.isEnabled());
    EXPECT_EQ(Qt::NoFocus, name.focusPolicy());
    // Connected after construction, as the tool bar does.
    QStringList files;
    QObject::connect(dialog->getBuildThread(), &BuildThread::fileGenerated, dialog.get(),
                     [&files](const QString& file, bool) { files.append(file); });
    dialog->show();
    ASSERT_TRUE(waitForEnd(*dialog));

    const auto lines = console(*dialog);
    EXPECT_EQ("Build started...", lines.front().first);
    EXPECT_EQ(std::make_pair(QString("Build successful"), QString("#4a9426")), lines.back());
    EXPECT_EQ(QString(26, '-'), lines[lines.size() - 2].first);
    EXPECT_EQ("Success", child<QLabel>(*dialog, "lblStatus").text());
    EXPECT_EQ("color:#4a9426", child<QLabel>(*dialog, "lblStatus").styleSheet());
    EXPECT_TRUE(enabled(*dialog, "btnFlash"));
    EXPECT_TRUE(enabled(*dialog, "btnConfig"));
    const QString build = QString::fromStdString(configuration().getBuildDirPath());
    EXPECT_TRUE(files.contains(build + "/C1_wrap.c")) << files.join(' ').toStdString();
    EXPECT_TRUE(files.contains(build + "/C1.inc")) << files.join(' ').toStdString();
    child<QPushButton>(*dialog, "btnFlash").click();
    EXPECT_EQ(1, dialog->result());
    EXPECT_FALSE(dialog->isVisible());
}

// Builds one after the other into one folder: only an image the build
// wrote counts. A build without one fails, naming it; a failed build puts
// back the image an earlier one left (the device block may name it) and the
// flash dialog offers it no more as the current build, until a build succeeds.
TEST_F(BuildDialogTest, OnlyAnImageTheBuildWroteCounts)
{
    const std::string image = configuration().getBuildFirmwarePath();
    const QString current =
        QFileInfo(QString::fromStdString(image)).fileName() + " (current build)";
    const QString noImage = "File not found: The build did not make the firmware image: " +
                            QString::fromStdString(image);
    const QString toolFailed =
        "Runtime exception: An error occurred when executing 'build' process (exit code: 2)";
    struct Case
    {
        const char* what;
        std::size_t written; // the image's size the tool writes, 0 for none
        int exitCode;
        QString reason; // empty: the build succeeds
        QStringList offered;
        qint64 left; // the image's size after the build, -1 for none
    };
    const Case cases[] = {
        {"no image, none before", 0, 0, noImage, {}, -1},
        {"image written", 100, 0, QString(), {current}, 100},
        {"no image, an earlier one", 0, 0, noImage, {}, 100},
        {"image written after a failure", 200, 0, QString(), {current}, 200},
        {"a failing tool that wrote an image", 300, 2, toolFailed, {}, 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Testing::StandInTool tool;
        tool.exitCode = c.exitCode;
        if (c.written)
            tool.files = {{image, c.written}};
        buildWith(tool, false);
        auto dialog = open();
        dialog->show();
        ASSERT_TRUE(waitForEnd(*dialog));

        const auto lines = console(*dialog);
        ASSERT_GE(lines.size(), 3u);
        const std::size_t end = lines.size();
        if (c.reason.isEmpty())
        {
            EXPECT_EQ("Build successful", lines[end - 1].first);
            EXPECT_EQ("Success", child<QLabel>(*dialog, "lblStatus").text());
        }
        else
        {
            EXPECT_EQ(c.reason, lines[end - 2].first);
            EXPECT_EQ(std::make_pair(QString("Build failed"), QString("#ed4848")), lines[end - 1]);
            EXPECT_FALSE(enabled(*dialog, "btnFlash"));
        }
        dialog.reset();
        const QFileInfo left(QString::fromStdString(image));
        EXPECT_EQ(c.left, left.exists() ? left.size() : -1);
        FlashDialog flash(&configuration(), _device, false, nullptr);
        EXPECT_EQ(c.offered, entries(flash));
    }
}

TEST_F(BuildDialogTest, StaysOpenWhileBuilding)
{
    Testing::StandInTool slow;
    slow.end = Testing::StandInTool::End::Sleep;
    slow.sleepSeconds = 1;
    buildWith(slow);
    auto dialog = open();
    dialog->show();
    ASSERT_TRUE(dialog->getBuildThread()->isRunning());
    dialog->close();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(waitForEnd(*dialog));
    EXPECT_EQ("Success", child<QLabel>(*dialog, "lblStatus").text());
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(0, dialog->result());
}

} // namespace
} // namespace Bench
