// The flash dialog on the KXTEST device: which images it offers, browsing,
// the automatic flash with its outcome, a refused image location, and the
// window that stays while a flash runs.
#include "KestrelDialogFixture.h"

#include "Bench/FlashDialog.h"
#include "Bench/FlashThread.h"
#include "Weft/Core/FileNameProperty.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextBrowser>

#include <cstdlib>

namespace Bench
{
namespace
{

// Opens the flash dialog on a project in a temporary folder and reads the result from its widgets,
// the device block and the remembered image in QSettings. Images, SDK properties and remembered
// paths are written before open(), because the new dialog builds its list from them. The flash
// runs in a thread of its own, so tests that start one wait with waitForEnd() before they look at
// the outcome. How the device reacts is set through setConnectBehaviour(), also before the dialog
// opens.
class FlashDialogTest : public Testing::KestrelDialogFixture
{
public:
    FlashDialogTest()
    {
        // The chosen image is stored relative to this variable, so a flash fails before it starts
        // when the variable is missing.
        Poco::Environment::set("VLTN_CURRENT_SDK_PATH", _kit.getSdkDir());
        // The build goes to <root>/demo-build.
        _project->setPath(_root.path());
        _project->setFileName("demo");
    }
    // A successful flash leaves the flows running. They are stopped here because this destructor
    // runs before that of the base fixture, whose members they belong to.
    ~FlashDialogTest() override
    {
        for (FilterManagerElement* each : _project->getFilterManagers())
            each->stop();
    }

    // The name follows the project's file name, so it must be asked for after the constructor has
    // set that. With "demo" the result is <root>/demo-build/bin/demo.bin.
    std::string buildImage() const
    {
        const std::string name = BuildConfiguration::getDefaultFirmwareName();
        return _root.path().toStdString() + "/" + name + "-build/bin/" + name + ".bin";
    }
    // The folder is made first, as QFile does not create it. The file closes when the function
    // returns, so the dialog finds it complete.
    std::string writeBuildImage() const
    {
        const std::string path = buildImage();
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::WriteOnly);
        file.write("image");
        return path;
    }
    // Gives the dialog no parent, so the returned pointer is its only owner. With autoStart the
    // flash begins inside this call, and later changes to the set-up come too late for it.
    std::unique_ptr<FlashDialog> open(bool autoStart = false)
    {
        return std::make_unique<FlashDialog>(&configuration(), _device, autoStart, nullptr);
    }
    static QString status(QWidget& dialog) { return child<QLabel>(dialog, "lblStatus").text(); }
    // qWaitFor() keeps the event loop running, which lets the thread's signals reach the dialog; a
    // plain sleep would block them. Any status other than "Flashing" ends the wait, a failure or a
    // flash that never started included, so callers still have to check which one it is. False
    // means that 10 seconds went by.
    static bool waitForEnd(QWidget& dialog)
    {
        return QTest::qWaitFor([&] { return status(dialog) != "Flashing"; }, 10000);
    }
    // Reads plain text, in which formatting is lost. Bold tags that still appear here were
    // therefore shown as characters and not taken as markup.
    static QString console(QWidget& dialog)
    {
        return child<QTextBrowser>(dialog, "txtConsole").toPlainText();
    }
    // The stored text with its variable unexpanded; get() would give the full path.
    std::string imagePath() const { return device().getFirmwareImagePathProperty().getRaw(); }
};

TEST_F(FlashDialogTest, OffersTheImagesThatExist)
{
    // No image at all: nothing offered.
    EXPECT_TRUE(entries(*open()).isEmpty());

    const QString build = QString::fromStdString(writeBuildImage());
    const QString name = QFileInfo(build).fileName();
    // The SDK's default is the build's own image: listed once.
    _kit.writeSdkProperties("sdk.fw-image-default.path = " + build.toStdString() + "\n");
    EXPECT_EQ(QStringList{name + " (current build)"}, entries(*open()));
    _configuration.reset();
    _kit.writeSdkProperties();
    const QString standard = QString::fromStdString(_kit.writeImage("default.bin"));

    struct Case
    {
        std::string remembered; // below the SDK, written as an image
        bool offered;
    };
    // A remembered image is offered only when it lies exactly three folders below the SDK. The
    // first row has a, b and c above the file; the others have one folder too few and one too
    // many.
    const Case cases[] = {
        {"a/b/c/old.bin", true},
        {"a/b/old.bin", false},
        {"a/b/c/d/old.bin", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.remembered);
        const QString remembered = QString::fromStdString(_kit.write(c.remembered, "old"));
        // Stored before open(), as the dialog looks up the previous image while it fills its list.
        QSettings().setValue(FlashDialog::LastImageKey, remembered);
        auto dialog = open();
        // The order matters beyond the look of the list: the automatic start takes the first
        // entry, so the current build goes before the default and the previous image.
        QStringList expected{name + " (current build)", "default.bin (default image)"};
        if (c.offered)
            expected.append("old.bin (previous image)");
        EXPECT_EQ(expected, entries(*dialog));
        // The entry shows just the file name, so the tool tip carries the full path.
        EXPECT_EQ(standard,
                  child<QComboBox>(*dialog, "lstFirmware").itemData(1, Qt::ToolTipRole).toString());
    }
    // Outside the SDK, and a remembered image that is listed already.
    const Testing::TemporaryFolder outside;
    // The first path has the same three folders as the accepted row above, so only its place
    // outside the SDK can rule it out. The second is the default image, which would otherwise be
    // listed twice.
    for (const std::string& remembered :
         {outside.write("a/b/c/old.bin", "x"), standard.toStdString()})
    {
        QSettings().setValue(FlashDialog::LastImageKey, QString::fromStdString(remembered));
        EXPECT_EQ(2, entries(*open()).size());
    }
}

TEST_F(FlashDialogTest, BrowsingSelectsOrAddsTheFile)
{
    const QString build = QString::fromStdString(writeBuildImage());
    const QString other = QString::fromStdString(_kit.writeImage("other.bin"));
    _kit.writeSdkProperties("sdk.fw-image-default.path = " + other.toStdString() + "\n");
    auto dialog = open();
    QComboBox& list = child<QComboBox>(*dialog, "lstFirmware");
    QStringList filters;
    // Queues the answer for one file dialog, so it is called before each click that should pick a
    // file. The path is captured by value because the answer runs after this lambda has returned;
    // filters is a reference so that the test can read it afterwards.
    const auto answerWith = [&](const QString& path)
    {
        _presenter.answer(
            [&filters, path](QDialog& shown)
            {
                // The cast to a reference throws when some other dialog appears, so a wrong dialog
                // cannot pass unnoticed.
                auto& files = dynamic_cast<QFileDialog&>(shown);
                filters = files.nameFilters();
                files.selectFile(path);
                // Called through the QDialog reference, as done() is protected in QFileDialog.
                shown.done(QDialog::Accepted);
                return shown.result();
            });
    };
    answerWith(other);
    child<QPushButton>(*dialog, "btnFwBrowse").click();
    EXPECT_EQ(QStringList{"KXTEST image (*.bin)"}, filters);
    EXPECT_EQ("Opening existing flash image", _presenter.presented().at(0).title);
    // The file is the default image, already at index 1, so it is selected there and the list
    // keeps its two entries.
    EXPECT_EQ(1, list.currentIndex());
    EXPECT_EQ(2, list.count());

    const Testing::TemporaryFolder folder;
    const QString outside = QString::fromStdString(folder.write("my.bin", "x"));
    answerWith(outside);
    child<QPushButton>(*dialog, "btnFwBrowse").click();
    // A file that is not listed yet goes to the end, index 2. Unlike a remembered image, one
    // picked by hand may lie outside the SDK.
    EXPECT_EQ(3, list.count());
    EXPECT_EQ(2, list.currentIndex());
    EXPECT_EQ("my.bin", list.currentText());
    // A cancelled dialog changes nothing.
    child<QPushButton>(*dialog, "btnFwBrowse").click();
    // No answer was queued for the last click, so the file dialog counts as cancelled and the
    // earlier choice stays.
    EXPECT_EQ(2, list.currentIndex());
    EXPECT_EQ(build, list.itemData(0).toString());
}

TEST_F(FlashDialogTest, AutomaticStartFlashesTheFirstImage)
{
    const std::string build = writeBuildImage();
    _kit.writeImage("default.bin");
    auto dialog = open(true);
    // Already flashing when the caller gets the dialog.
    EXPECT_EQ("Flashing", status(*dialog));
    // The list is locked while the flash runs, so the image shown stays the one being written.
    EXPECT_FALSE(child<QComboBox>(*dialog, "lstFirmware").isEnabled());
    ASSERT_TRUE(waitForEnd(*dialog));

    EXPECT_EQ("Success", status(*dialog));
    EXPECT_EQ("color:#4a9426;", child<QLabel>(*dialog, "lblStatus").styleSheet());
    EXPECT_EQ(QString("Flash started...\nFlashing firmware from %1...\nFlash successful")
                  .arg(QString::fromStdString(build)),
              console(*dialog));
    // After a success Close takes the place of Flash; after a failure it is the other way round,
    // so that the user can try again.
    EXPECT_FALSE(child<QPushButton>(*dialog, "btnClose").isHidden());
    EXPECT_TRUE(child<QPushButton>(*dialog, "btnFlash").isHidden());
    EXPECT_TRUE(device().getConnectedProperty().get());
    // The path is stored relative to the SDK even for an image that is not below it;
    // relativeFilePath() then starts with "../" steps.
    EXPECT_EQ("${VLTN_CURRENT_SDK_PATH}/" + QDir(QString::fromStdString(_kit.getSdkDir()))
                                                .relativeFilePath(QString::fromStdString(build))
                                                .toStdString(),
              imagePath());
    // Remembered as a full path, unlike the block's property, so it does not depend on the SDK in
    // use.
    EXPECT_EQ(QString::fromStdString(build), QSettings().value(FlashDialog::LastImageKey));
    for (FilterManagerElement* each : _project->getFilterManagers())
        EXPECT_TRUE(each->isStarted()) << each->getElementName().toStdString();

    // Another image: ready again.
    child<QComboBox>(*dialog, "lstFirmware").setCurrentIndex(1);
    // The success belonged to the image flashed before, so choosing another one hides the status
    // and brings Flash back.
    EXPECT_TRUE(child<QPushButton>(*dialog, "btnClose").isHidden());
    EXPECT_FALSE(child<QPushButton>(*dialog, "btnFlash").isHidden());
    EXPECT_TRUE(child<QLabel>(*dialog, "lblStatus").isHidden());
}

TEST_F(FlashDialogTest, FailuresLeaveFlashAvailable)
{
    writeBuildImage();
    // With a default image the SDK can flash, and the image is stored.
    _kit.writeImage("default.bin");
    struct Case
    {
        const char* behaviour;
        bool sdkKnown;
        QString reason;
    };
    const Case cases[] = {
        // Markup in a reason is shown as it is.
        {"fail:The adapter <b>FT232R</b> did not answer", true,
         "The adapter <b>FT232R</b> did not answer"},
        // The image cannot be stored: no thread is started.
        {"ok", false, "Not found: VLTN_CURRENT_SDK_PATH"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.behaviour);
        // Set before open(), because the automatic start connects to the device right away.
        Testing::KxTestProject::setConnectBehaviour(c.behaviour);
        // The variable is not set again afterwards, so this row has to stay the last one in the
        // table.
        if (!c.sdkKnown)
            ::unsetenv("VLTN_CURRENT_SDK_PATH");
        auto dialog = open(true);
        ASSERT_TRUE(waitForEnd(*dialog));
        // Only the end is compared, since the lines before it depend on how far the flash got. In
        // the second row the reason is Poco's text for a missing environment variable.
        EXPECT_TRUE(console(*dialog).endsWith(c.reason + "\nFlash failed"))
            << console(*dialog).toStdString();
        EXPECT_EQ("Failure", status(*dialog));
        EXPECT_EQ("color:#ed4848;", child<QLabel>(*dialog, "lblStatus").styleSheet());
        EXPECT_TRUE(child<QPushButton>(*dialog, "btnFlash").isEnabled());
        EXPECT_FALSE(child<QPushButton>(*dialog, "btnFlash").isHidden());
        EXPECT_TRUE(child<QPushButton>(*dialog, "btnClose").isHidden());
        EXPECT_TRUE(child<QComboBox>(*dialog, "lstFirmware").isEnabled());
        EXPECT_FALSE(device().getConnectedProperty().get());
    }
}

TEST_F(FlashDialogTest, TheBuildsImageIsListedWhateverTheSdksSuffix)
{
    const QString build = QString::fromStdString(writeBuildImage());
    // The suffix may come with a dot, as a file pattern or as the bare extension; each form has to
    // find the build's .bin file.
    for (const char* suffix : {".bin", "*.bin", "bin"})
    {
        SCOPED_TRACE(suffix);
        // Dropped so that open() below works with a configuration made for this row's suffix and
        // not with the one from the row before.
        _configuration.reset();
        _kit.writeSdkProperties(std::string("sdk.fw-image-suffix = ") + suffix + "\n");
        auto dialog = open();
        EXPECT_EQ(QStringList{QFileInfo(build).fileName() + " (current build)"}, entries(*dialog));
        // The entry is also the selected one, so Flash would use it without a further choice.
        EXPECT_EQ(build, child<QComboBox>(*dialog, "lstFirmware").currentData().toString());
    }
}

TEST_F(FlashDialogTest, FlashWithNoImageChosenSaysSoAndTouchesNothing)
{
    const std::string before = imagePath();
    // Both ways to start a flash are covered: with true the dialog tries by itself in open(), with
    // false the test clicks Flash.
    for (bool autoStart : {true, false})
    {
        SCOPED_TRACE(autoStart);
        auto dialog = open(autoStart);
        if (!autoStart)
            child<QPushButton>(*dialog, "btnFlash").click();
        EXPECT_EQ("No firmware image chosen: build the firmware first, or choose an image with "
                  "\"...\". Nothing was flashed.",
                  console(*dialog));
        EXPECT_EQ("No image", status(*dialog));
        EXPECT_FALSE(child<QLabel>(*dialog, "lblStatus").isHidden());
        EXPECT_FALSE(dialog->findChild<FlashThread*>("flashThread")->isRunning());
        EXPECT_TRUE(child<QPushButton>(*dialog, "btnFlash").isEnabled());
        EXPECT_TRUE(child<QPushButton>(*dialog, "btnFwBrowse").isEnabled());
        // The fallback "unset" comes back only when the key was never written, which tells that
        // apart from a stored empty path.
        EXPECT_EQ("unset", QSettings().value(FlashDialog::LastImageKey, "unset").toString());
        EXPECT_EQ(before, imagePath());
        EXPECT_FALSE(device().getConnectedProperty().get());
    }
}

TEST_F(FlashDialogTest, StaysOpenWhileFlashing)
{
    writeBuildImage();
    // Makes the device take its time to connect, so the flash is still running while the test
    // tries to close the window.
    Testing::KxTestProject::setConnectBehaviour("sleep:1000");
    auto dialog = open();
    // isVisible() is false for a dialog that was never shown, so the check after the closing
    // attempts needs this.
    dialog->show();
    child<QPushButton>(*dialog, "btnFlash").click();
    // Escape, reject() and close() are separate ways to dismiss a dialog, and each must be ignored
    // during the flash.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    dialog->reject();
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(waitForEnd(*dialog));
    EXPECT_EQ("Success", status(*dialog));
    // The same key works once the flash has ended, so the window is held only for as long as the
    // flash runs.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
} // namespace Bench
