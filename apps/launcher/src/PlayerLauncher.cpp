#include "Bench/PlayerLauncher.h"

#include "CallerFolder.h"
#include "LaunchFailure.h"
#include "LauncherResources.h"
#include "SplashWindow.h"

#include "Bench/CommandLineParser.h"
#include "Bench/DialogPresenter.h"
#include "Bench/FlowCallbackWatcher.h"
#include "Bench/Helpers.h"
#include "Bench/PlayerManager.h"
#include "Bench/PlayerScriptErrorHandler.h"
#include "Bench/Project.h"
#include "Bench/ProjectCode.h"
#include "Bench/ProjectLoader.h"
#include "Bench/ProjectTrust.h"
#include "Bench/ProjectTrustBar.h"
#include "Bench/QuitSignals.h"
#include "Bench/Settings.h"
#include "Bench/SlideViewerDialog.h"

#include "Util/Scripting/ScopedScriptElement.h"
#include "Util/Scripting/ScriptSession.h"
#include "Util/System/CodeTrust.h"

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Exception.h>
#include <Poco/LoggingFactory.h>
#include <Poco/XML/XMLException.h>

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <climits>
#include <memory>
#include <utility>

namespace Bench
{
namespace Launcher
{
namespace
{

int showBox(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    DialogPresenter::current().exec(box);
    return 1;
}

// The first slide: a number read as an index ("1,000" is 1000), else a name.
bool showFirstSlide(SlideViewerDialog& player, const QString& value)
{
    if (value.isNull())
        return player.setSlideIndex(0);
    QString digits = value;
    while (digits.startsWith(' ') || digits.startsWith('\t'))
        digits.remove(0, 1);
    digits.remove(',');
    bool number = !digits.isEmpty();
    for (const QChar c : digits)
        number = number && c >= '0' && c <= '9';
    if (!number)
        return player.setSlide(value);
    bool fits = false;
    const qulonglong index = digits.toULongLong(&fits);
    // Past the end either way: the project reports the index as not found.
    return player.setSlideIndex(fits && index <= INT_MAX ? int(index) : INT_MAX);
}

// What a load tells about the file's trust.
struct LoadedFile
{
    // The canonical path, which the trust is kept for.
    QString path;
    QString digest;
    QStringList changedCode;
};

// The loaded project, or the exit code of a failed load; errors gets the
// loader's error lines.
int load(Project& project, const QString& path, bool showErrors, QStringList& errors,
         LoadedFile& loaded)
{
    bool completed = false;
    try
    {
        ProjectLoader loader(&project);
        loader.load(path);
        errors = loader.getErrors();
        loaded = {loader.getPath(), loader.getDigest(), loader.getUntrustedCode()};
        completed = true;
    }
    catch (const Poco::FileNotFoundException&)
    {
        return showBox(QMessageBox::Critical, "Fatal error", "Could not find file:\n" + path);
    }
    catch (const Poco::XML::XMLException&)
    {
        return showBox(QMessageBox::Critical, "Fatal error", "Corrupted input file:\n" + path);
    }
    catch (...)
    {
        // Reported below as a load that did not complete.
    }
    if (showErrors && !errors.isEmpty())
    {
        Helpers::showParserErrors(
            nullptr, "Some errors occurred while opening '" + QFileInfo(path).fileName() + "'",
            errors, true);
        return 1;
    }
    if (!completed || !errors.isEmpty())
        return showBox(QMessageBox::Critical, "Fatal error", "Could not load the demo project");
    if (project.getSlides().isEmpty())
        return showBox(QMessageBox::Information, "Empty project",
                       "This project is not compatible with player because it does not contain "
                       "any slide!");
    return 0;
}

// A project that opened restricted and holds code runs it only when the
// user says so, before anything of it runs; so does one whose code files
// changed while it played (changed names them).
void askTrust(const Project& project, const LoadedFile& file, const QStringList& changed)
{
    if (Util::System::CodeTrust::isTrusted())
        return;
    const ProjectCode code = ProjectCode::of(project);
    if (code.isEmpty() && changed.isEmpty())
        Util::System::CodeTrust::trust(Util::System::CodeTrust::getFolder());
    else if (ProjectTrustBar::ask(nullptr, code, changed))
        ProjectTrust::grant(project, file.path, file.digest);
}

// Asks again, on the GUI thread, when a file of the trusted project's code
// changed while it plays; the worker whose load found it got an error, and a
// script's failure waits in errors for the answer.
class ChangeQuestion : public QObject
{
public:
    ChangeQuestion(const Project& project, const LoadedFile& file, PlayerScriptErrorHandler& errors)
        : _project(project), _file(file), _errors(errors),
          _listener(Util::System::CodeTrust::addFileListener(
              [this](const Util::System::CodeTrust::FileEvent& event)
              {
                  if (event.kind == Util::System::CodeTrust::FileEvent::Changed)
                      QMetaObject::invokeMethod(
                          this, [this] { ask(); }, Qt::QueuedConnection);
              }))
    {
    }
    ~ChangeQuestion() override { Util::System::CodeTrust::removeFileListener(_listener); }

    // Asks about the changes found so far, once for each set of them.
    void ask()
    {
        // One box at a time: more changes wait for its answer.
        if (_asking)
            return;
        const QStringList changed = ProjectTrust::changedCode();
        if (!changed.isEmpty() && changed != _declined)
        {
            _asking = true;
            askTrust(_project, _file, changed);
            _asking = false;
            const bool trusted = Util::System::CodeTrust::isTrusted();
            _declined = trusted ? QStringList() : changed;
            _trustedAgain = _trustedAgain || trusted;
        }
        _errors.releaseHeldFailures();
    }

    // After a start that met a changed file: whether the user trusted the
    // project again since the last call, asked now or in a box before.
    bool trustedAgain()
    {
        ask();
        return std::exchange(_trustedAgain, false);
    }

private:
    const Project& _project;
    const LoadedFile& _file;
    PlayerScriptErrorHandler& _errors;
    QStringList _declined;
    bool _asking = false;
    bool _trustedAgain = false;
    int _listener;
};

// As the window's close button ends the player: its ending scripts run, and
// the flows stop once the loop is left.
void endPlayer(SlideViewerDialog& player)
{
    if (player.isVisible())
        player.close();
    QCoreApplication::exit(0);
}

// From the first slide to the end of the event loop: the exit code.
int play(SlideViewerDialog& player, SplashWindow& splash, const CommandLineParser& parser,
         const QString& slide, bool noSplash, ChangeQuestion& changeQuestion,
         const QuitSignals& quitSignals)
{
    // A file the start reached changed since the trust, so that what came
    // after it did not run: once the user trusts the project again, the
    // starting scripts run again, as at the next start.
    bool ran = showFirstSlide(player, slide);
    while ((!ran || !ProjectTrust::changedCode().isEmpty()) && changeQuestion.trustedAgain())
        ran = player.runProjectStartingScript() && player.runSlideStartingScript();
    if (!ran)
        return 1;
    if (!noSplash)
        splash.waitMinimumTime();
    splash.close();
    player.show();
    if (parser.hasValue("lua"))
    {
        if (!mayRunCommandLineScript())
            return 1;
        Util::Scripting::ScriptSession session("Command line script", nullptr);
        if (!session.eval(parser.getValue("lua").toStdString(), "lua"))
            return 1;
    }
    // A signal that a start-up question's loop took ended only that loop.
    if (quitSignals.getReceived())
    {
        endPlayer(player);
        return 0;
    }
    return QApplication::exec();
}

} // namespace

void setPlayerIdentity()
{
    setProcessIdentity("Quillbench Player", ":/Bench/PlayerIcon");
}

int runPlayer(const QStringList& arguments)
{
    initLauncherResources();
    const CallerFolder caller;
    // Declared in the order of creation, so that they go in the reverse
    // order: nothing a script can reach outlives what it points to, and the
    // script listener hears the failures of the window's ending scripts.
    CommandLineParser parser;
    std::unique_ptr<Settings> settings;
    QString path;
    std::unique_ptr<SplashWindow> splash;
    std::unique_ptr<PlayerScriptErrorHandler> errorHandler;
    Poco::AutoPtr<Poco::Channel> logChannel;
    std::unique_ptr<Project> project;
    LoadedFile file;
    std::unique_ptr<ChangeQuestion> changeQuestion;
    QStringList errors;
    std::unique_ptr<SlideViewerDialog> player;
    std::unique_ptr<QuitSignals> quitSignals;
    std::unique_ptr<PlayerManager> manager;
    std::unique_ptr<FlowCallbackWatcher> flowCallbacks;
    std::unique_ptr<Util::Scripting::ScopedScriptElement> attachment;
    bool noSplash = false;
    QString slide;
    try
    {
        // "--trust file.flow" and "file.flow --trust" both open the file.
        parser.setFlags({"trust"});
        parser.parse(arguments);
        settings = std::make_unique<Settings>();
        settings->set_plugins_forcedLocations(caller.absolute(parser.getValues("plugin-dir")));
        path = caller.absolute(parser.getValue(QString(), QString()));
        if (path.isEmpty())
            path = Helpers::showOpenFileDialog(nullptr, "Open a Bench demo project", "./samples");
        if (path.isEmpty())
            return 1;
        noSplash = parser.hasOption("nosplash");
        const bool showErrors = parser.hasOption("show-errors");
        if (parser.hasValue("slide"))
            slide = parser.getValue("slide");
        splash =
            std::make_unique<SplashWindow>(":/Bench/SplashScreenPlayerEX", splashVersionText());
        if (!noSplash)
            splash->show();
        errorHandler = std::make_unique<PlayerScriptErrorHandler>();
        logChannel = Poco::LoggingFactory::defaultFactory().createChannel("ConsoleChannel");
        project = std::make_unique<Project>();
        project->attachLogChannel(logChannel.get());
        if (parser.hasOption("trust"))
            ProjectTrust::setTrustEverything(true);
        if (const int failed = load(*project, path, showErrors, errors, file))
            return failed;
        // The question stands alone: the splash would cover part of it.
        if (!Util::System::CodeTrust::isTrusted() && !ProjectCode::of(*project).isEmpty())
            splash->close();
        askTrust(*project, file, file.changedCode);
        changeQuestion = std::make_unique<ChangeQuestion>(*project, file, *errorHandler);
    }
    catch (...)
    {
        showFatalError(nullptr, std::current_exception());
        return 1;
    }

    int result = 1;
    try
    {
        player = std::make_unique<SlideViewerDialog>();
        // Ctrl+C or kill from a terminal ends the player as its window does.
        quitSignals = std::make_unique<QuitSignals>();
        QObject::connect(quitSignals.get(), &QuitSignals::received, player.get(),
                         [&player] { endPlayer(*player); });
        manager = std::make_unique<PlayerManager>(player.get());
        // The scripts start the flows here: their callbacks follow.
        flowCallbacks = std::make_unique<FlowCallbackWatcher>(*project, player.get());
        attachment = std::make_unique<Util::Scripting::ScopedScriptElement>(
            project->scriptContext(), manager.get(), "player");
        result = play(*player, *splash, parser, slide, noSplash, *changeQuestion, *quitSignals);
    }
    catch (...)
    {
        showFatalError(player && player->isVisible() ? player.get() : nullptr,
                       std::current_exception());
        result = 1;
    }
    // However the player ended, its flows stop while the scripts and the
    // player they may use are still there, so that "onStop" hears it.
    if (flowCallbacks)
        flowCallbacks->stopFlows();
    return result;
}

} // namespace Launcher
} // namespace Bench
