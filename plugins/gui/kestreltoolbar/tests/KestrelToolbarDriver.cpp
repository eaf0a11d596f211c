// The desktop application as a user starts it, with the firmware tool bar
// on a row of its own and its SDK selector shown, and an observer that tells the end-to-end test
// what the tool bar shows and where to point: "toolbar <device>|<port>|<sdk>" at each change of the
// three buttons, "select <x> <y>" for the block named KXTEST once the project is shown, "edit <x>
// <y>" for its "DeviceSdkName" field in the property dock once the dock shows it. Screen pixels; a
// real pointer and keyboard do the rest. Usage: BenchKestrelToolbarDriver <the application's
// arguments...>
#include "Bench/ApplicationLauncher.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LauncherMain.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/Testing/ScreenProbe.h"

#include <QLineEdit>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>

namespace
{

const char* const DeviceBlock = "KXTEST";
const char* const SdkProperty = "DeviceSdkName";

Bench::FilterElement* deviceBlock()
{
    for (Bench::FilterManagerElement* flow : Bench::Project::instance().getFilterManagers())
        if (Bench::FilterElement* block = flow->findFilter(DeviceBlock))
            return block;
    return nullptr;
}

QWidget* sdkField(Bench::MainWindow& window)
{
    QWidget* editor = Bench::Testing::propertyDockEditor(window, SdkProperty);
    if (!editor)
        return nullptr;
    auto* line = qobject_cast<QLineEdit*>(editor);
    return line ? line : editor->findChild<QLineEdit*>();
}

QString buttonText(QToolBar* bar, const char* name)
{
    auto* button = bar->findChild<QToolButton*>(name);
    return button ? button->text() : QString("-");
}

using Bench::Testing::tell;

int observe(const QStringList& arguments)
{
    QSettings().setValue("KestrelToolbar/ShowSdkMenu", true);
    int step = 0;
    bool broken = false;
    int settling = 25; // polls after the window shows: its layout moves the view meanwhile
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout,
                     [&]
                     {
                         Bench::MainWindow* window = Bench::MainWindow::instancePtr();
                         if (!window)
                             return;
                         // The device tool bar on a row of its own before the window shows,
                         // as a user would drag it there, so that it shows all its buttons.
                         auto* device = window->findChild<QToolBar*>("KestrelToolbar");
                         if (device && !broken)
                         {
                             window->insertToolBarBreak(device);
                             broken = true;
                         }
                         if (!window->isVisible() || settling-- > 0)
                             return;
                         if (auto* bar = window->findChild<QToolBar*>("KestrelToolbar"))
                         {
                             const QString now = buttonText(bar, "DeviceType") + "|" +
                                                 buttonText(bar, "SerialPort") + "|" +
                                                 buttonText(bar, "SdkSelector");
                             if (now != shown)
                             {
                                 std::printf("toolbar %s\n", qUtf8Printable(now));
                                 std::fflush(stdout);
                                 shown = now;
                             }
                         }
                         Bench::FilterElement* block = deviceBlock();
                         if (!block)
                             return;
                         if (step == 0)
                         {
                             const std::optional<QPoint> at =
                                 Bench::Testing::blockOnScreen(*window, block, true);
                             if (!at)
                                 return;
                             tell("select", *at);
                             step = 1;
                         }
                         else if (step == 1)
                         {
                             if (QWidget* field = sdkField(*window))
                             {
                                 tell("edit", field->mapToGlobal(field->rect().center()));
                                 step = 2;
                             }
                         }
                     });
    poll.start(20);
    return Bench::Launcher::runApplication(arguments);
}

} // namespace

int main(int argc, char** argv)
{
    return Bench::Launcher::runMain(argc, argv, true, &Bench::Launcher::setApplicationIdentity,
                                    &observe);
}
