// The tool bar's firmware actions: build configuration, build, flash, debug
// and device information, each in one guard that shows what failed, and the
// follow-up of generated sources edited outside the application.
#include "Bench/KestrelToolbar.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildDebugger.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/DialogPresenter.h"
#include "Bench/FilterElement.h"
#include "Bench/Helpers.h"
#include "Bench/InfoDialog.h"
#include "Bench/KestrelDialogs.h"
#include "Bench/KestrelHelper.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/ProjectCode.h"
#include "Bench/ProjectTrustBar.h"
#include "Bench/SensorBlockHelper.h"
#include "Bench/SettingsDialog.h"

#include "Hub/BlockDesignerBase.h"
#include "Hub/BlockDeviceBase.h"
#include "Hub/FirmwareGeneratorBase.h"
#include "Util/System/CodeTrust.h"
#include "Util/System/ExceptionText.h"
#include "Weft/Core/Synchronizer.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <QCoreApplication>
#include <QTimer>
#include <QtDebug>

#include <functional>

namespace Bench
{

namespace
{

// Runs an action; whatever it throws ends it in one warning box.
void guarded(QWidget* parent, const QString& title, const QString& prefix,
             const std::function<void()>& action)
{
    // Qt does not support exceptions passing through its event loop, and these actions are started
    // from slots and timers, so the failure has to end here.
    try
    {
        action();
    }
    catch (...)
    {
        // std::current_exception() is set only while a handler runs, so the text is made here. The
        // prefix holds the action's own bold headline, and the description follows it in the same
        // box.
        DialogPresenter::warning(
            parent, title,
            prefix + QString::fromUtf8(
                         Util::System::describeException(std::current_exception()).c_str()));
    }
}

// Turns an element into the typed device or throws with the element's name. A null from the lookup
// and a block of another type end alike, since dynamic_cast of null gives null. Callers need a
// handler around it: guarded() shows the text in its box, onFileChanged() logs it.
Hub::BlockDeviceBase& deviceOf(FilterElement* element)
{
    auto* device = dynamic_cast<Hub::BlockDeviceBase*>(KestrelHelper::asDeviceBlock(element));
    if (!device)
        throw Poco::IllegalStateException("The device block '" +
                                          element->getElementName().toStdString() +
                                          "' is not a sensor-hub device block");
    return *device;
}

} // namespace

// Returns true only when both conditions of trusted() hold. The question comes up only with an
// open project. Build, flash and debug call this before they fetch the configuration, and on false
// they end without a box of their own.
bool KestrelToolbar::confirmTrust()
{
    // The tools run on the folders and files the project names: a project
    // from elsewhere is asked about even when it holds no code.
    MainWindow& window = MainWindow::instance();
    // A lambda and not a stored value, because the state has to be read again after the question.
    const auto trusted = [&window]
    { return Util::System::CodeTrust::isTrusted() && window.isProjectFileTrusted(); };
    if (trusted())
        return true;
    const Project* project = window.getProject();
    if (project && ProjectTrustBar::ask(this, ProjectCode::of(*project)))
        window.trustProject();
    // A yes to the question is not enough by itself: trustProject() concerns the project, while
    // CodeTrust::isTrusted() is a second condition. If that one still fails, the tools stay
    // blocked.
    if (trusted())
        return true;
    Weft::Core::Weft::logger().information(
        "The firmware tools do not run: the project is not trusted");
    return false;
}

// The action opens the configuration first; the build dialog is reached only from there.
void KestrelToolbar::on_BuildAction_triggered()
{
    showBuildConfig();
}

// First step of the chain configuration, build, flash. Each step queues the next one, and the
// build step can also lead back here.
void KestrelToolbar::showBuildConfig()
{
    guarded(this, tr("Configuring custom firmware"),
            tr("<b>Cannot configure the build of the custom firmware:</b>\n"),
            [this]
            {
                if (!confirmTrust())
                    return;
                FilterElement* element = getDeviceElement();
                // The tool bar owns this object and deletes it when the SDK environment is renewed
                // or the device block reset. Each action therefore fetches it anew instead of
                // keeping the pointer.
                BuildConfiguration* configuration = getBuildConfiguration();
                configuration->initialize(element);
                std::unique_ptr<QDialog> dialog =
                    KestrelDialogs::current().makeBuildConfigDialog(*configuration, this);
                // Any result but 0 leads on to the build. The zero timer runs showBuild() from the
                // event loop, after this lambda has ended and its dialog is destroyed; a direct
                // call would nest the next modal dialog inside this one and report its failures
                // under this title as well.
                if (DialogPresenter::current().exec(*dialog) != 0)
                    QTimer::singleShot(0, this, &KestrelToolbar::showBuild);
            });
}

void KestrelToolbar::showBuild()
{
    guarded(this, tr("Building custom firmware"), tr("<b>Cannot build the custom firmware:</b>\n"),
            [this]
            {
                // Checked again because this step runs later, from the event loop. With trust
                // already given, confirmTrust() returns at once without a question.
                if (!confirmTrust())
                    return;
                Hub::BlockDeviceBase& device = deviceOf(getDeviceElement());
                BuildConfiguration* configuration = getBuildConfiguration();
                // Comes before the build dialog opens: a source file rewritten while still watched
                // would reach onFileChanged() and be asked about as an outside edit.
                unwatchFiles();
                SensorBlockHelper::BlockDesignerList designers;
                SensorBlockHelper::getDesignerBlocks(device, designers);
                // Brings each designer's enabled property in line with the configuration. With A
                // and B both enabled and only A selected, B is set to false and A is not written.
                for (Hub::BlockDesignerBase* designer : designers)
                {
                    const bool selected = configuration->isDesignerBlockSelected(designer);
                    const Weft::Core::ValueProperty<bool>& enabled = designer->getEnabledProperty();
                    KestrelHelper::asElement(*designer);
                    bool current;
                    {
                        // The flow's worker may be changing the property, so it is read under the
                        // flow's lock. The inner scope ends the lock before set() is called below;
                        // keep the write outside it.
                        Weft::Core::Synchronizer::DisablerLocker lock(enabled.getSynchronizer(),
                                                                      nullptr);
                        current = enabled.get();
                    }
                    if (current != selected)
                        enabled.set(selected);
                }
                std::unique_ptr<QDialog> dialog =
                    KestrelDialogs::current().makeBuildDialog(*configuration, *this);
                Weft::Core::Weft::logger().information("Generating project...");
                const int result = DialogPresenter::current().exec(*dialog);
                // Result 1 goes on to flashing with auto start, 2 goes back to the configuration,
                // and any other value ends the chain. Both steps are queued so that this dialog is
                // gone before the next one opens.
                if (result == 1)
                    QTimer::singleShot(0, this, &KestrelToolbar::showAutoFlash);
                else if (result == 2)
                    QTimer::singleShot(0, this, &KestrelToolbar::showBuildConfig);
            });
}

// Takes no argument, so that the timer in showBuild() can call it as a plain slot; the flash
// action uses the same path without auto start.
void KestrelToolbar::showAutoFlash()
{
    showFlash(true);
}

void KestrelToolbar::on_FlashAction_triggered()
{
    showFlash(false);
}

void KestrelToolbar::showFlash(bool bAutoStart)
{
    guarded(this, tr("Flashing firmware"),
            tr("<b>Cannot flash the firmware of the plugged device:</b>\n"),
            [this, bAutoStart]
            {
                if (!confirmTrust())
                    return;
                // getBuildConfiguration() runs checkDevice(), so the block taken straight from
                // _pDevices below is read after that check. Keep this order, or the dialog may get
                // a block from before it.
                BuildConfiguration* configuration = getBuildConfiguration();
                std::unique_ptr<QDialog> dialog = KestrelDialogs::current().makeFlashDialog(
                    *configuration, _pDevices->getDeviceBlock(), bAutoStart, this);
                DialogPresenter::current().exec(*dialog);
            });
}

void KestrelToolbar::on_DebugAction_triggered()
{
    guarded(this, tr("Debugging custom firmware"), tr("<b>Cannot launch the debugger:</b>\n"),
            [this]
            {
                if (!confirmTrust())
                    return;
                BuildConfiguration* configuration = getBuildConfiguration();
                // Tested before the tool locations, so that a missing image is reported without
                // first sending the user through the settings.
                if (!Poco::File(configuration->getBuildFirmwarePath()).exists())
                    throw Poco::NotFoundException("No firmware to debug. Please build and flash "
                                                  "your project before debugging.");
                // Eclipse is needed for every device, J-Link only for the Kx51xx ones. With
                // Eclipse found and J-Link missing, ready is false for a Kx51xx device and true
                // for any other. The && skips the J-Link check once Eclipse has failed.
                bool ready = _pDebugger->checkEclipseLocation(_pDebugger->getEclipseLocation());
                if (configuration->getEnvironment()->isKx51xxDevice())
                    ready = ready && _pDebugger->checkJLinkLocation(_pDebugger->getJlinkLocation());
                if (!ready)
                {
                    // The settings open only when a location failed its check. Leaving them
                    // without accepting ends the action with no warning, as that is the user's
                    // choice and not an error.
                    SettingsDialog settings(_pDebugger, this);
                    if (DialogPresenter::current().exec(settings) != QDialog::Accepted)
                        return;
                }
                std::unique_ptr<QDialog> dialog =
                    KestrelDialogs::current().makeDebugDialog(*configuration, _pDebugger, this);
                DialogPresenter::current().exec(*dialog);
            });
}

void KestrelToolbar::on_InfoAction_triggered()
{
    guarded(this, tr("Retrieving device information"),
            tr("<b>Cannot retrieve information about the plugged device:</b>\n"),
            [this]
            {
                Hub::BlockDeviceBase& device = deviceOf(getDeviceElement());
                // A device that is not connected is an expected state, so it gets its own hint;
                // thrown as an exception, it would appear under the "Cannot retrieve" headline.
                if (!device.getConnectedProperty().get())
                {
                    DialogPresenter::warning(this, tr("Device information"),
                                             tr("You should connect a device first in order to "
                                                "retrieve its information."));
                    return;
                }
                const QString name =
                    QString::fromUtf8(device.getFirmwareGenerator()->getDeviceName());
                const QString firmware =
                    QString::fromStdString(device.getFirmwareVersionProperty().get());
                InfoDialog dialog(name, firmware, this);
                DialogPresenter::current().exec(dialog);
            });
}

// Offers to take a source file edited outside into the block it was generated for. Only an
// explicit Ok changes the block; Cancel is the default button.
void KestrelToolbar::onFileChanged(QString path)
{
    // The question below is modal and runs its own event loop, so another save of the same file
    // could open a second question on top. The path is watched again at the end, also after a
    // failure, because the handler below lets nothing caught there leave.
    _watcher.removePath(path);
    try
    {
        // Without a device there is no block to update; the change is passed over and the file is
        // watched again.
        if (FilterElement* element = tryGetDeviceElement())
        {
            const std::string file = path.toUtf8().toStdString();
            // The designer is looked up by file name alone: for "/out/src/Foo.cpp" the search gets
            // "Foo.cpp".
            Hub::BlockDesignerBase* designer = KestrelHelper::getDesignerBlockFromSourceFile(
                deviceOf(element), Poco::Path(file).getFileName());
            if (designer)
            {
                const QString application = QCoreApplication::applicationName();
                // Both texts go into one arg() call, which fills the places in a single pass. With
                // two chained calls, a path that itself contains "%2" would have that part
                // replaced by the block name.
                const QString question =
                    tr("<html>File <i>'%1'</i> has been modified outside of this "
                       "application.<br/>Do "
                       "you want to update the block '%2' with this new file content?")
                        .arg(path, QString::fromStdString(designer->getName()));
                if (DialogPresenter::information(this,
                                                 tr("File modified outside of %1").arg(application),
                                                 question, QMessageBox::Ok | QMessageBox::Cancel,
                                                 QMessageBox::Cancel) == QMessageBox::Ok)
                    guarded(this, tr("Updating source code..."),
                            tr("<b>Cannot update the source code property of block '%1'</b>:\n")
                                .arg(QString::fromStdString(designer->getName())),
                            [designer, &file]
                            {
                                // Capturing the local file name by reference works because
                                // guarded() runs the action before it returns; a queued action
                                // would need a copy.
                                const std::string text = Helpers::readFromFile(file);
                                KestrelHelper::asElement(*designer);
                                setStringPropertyIfChanged(designer->getImplCodeProperty(), text);
                            });
            }
        }
    }
    catch (...)
    {
        // Reached by failures around the question, such as deviceOf() throwing. A failure of the
        // update itself has already been shown by guarded() and does not arrive here.
        qWarning() << "Cannot follow the change of" << path << ":"
                   << Util::System::describeException(std::current_exception()).c_str();
    }
    _watcher.addPath(path);
}

} // namespace Bench
