// The desktop application as a user starts it, with an observer that tells
// the end-to-end test where to point on the screen: the sample's generator
// once the project is shown ("select <x> <y>"), then the value field of the
// generator's row in the property dock once the dock shows it ("edit <x>
// <y>"), then each new value the generator takes ("value <text>") and each
// new line of the Console dock ("console <text>"), and the "Trust and run"
// button of the trust bar while it shows ("trust <x> <y>", again when it
// moves). Screen pixels; a
// real pointer and keyboard do the rest.
// Usage: BenchPropertyDockDriver <the application's arguments...>
#include "Bench/ApplicationLauncher.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LauncherMain.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/ScreenProbe.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{

const char* const Generator = "Generator";
const char* const Property = "value";

Bench::FilterElement* generator()
{
    for (Bench::FilterManagerElement* flow : Bench::Project::instance().getFilterManagers())
    {
        if (Bench::FilterElement* block = flow->findFilter(Generator))
            return block;
    }
    return nullptr;
}

// The editor of the generator's value in the property dock, when shown.
QWidget* valueField(Bench::MainWindow& window)
{
    QWidget* editor = Bench::Testing::propertyDockEditor(window, Property);
    return editor ? editor->findChild<QAbstractSpinBox*>() : nullptr;
}

// Prints the Console dock's lines from first on; returns the next line's row.
int printConsole(Bench::MainWindow& window, int first)
{
    auto* list = window.findChild<QAbstractItemView*>("logwidget");
    QAbstractItemModel* lines = list ? list->model() : nullptr;
    if (!lines)
        return first;
    const int count = lines->rowCount();
    for (int row = first; row < count; ++row)
        std::printf("console %s\n", qUtf8Printable(lines->index(row, 0).data().toString()));
    std::fflush(stdout);
    return std::max(first, count);
}

using Bench::Testing::tell;

int observe(const QStringList& arguments)
{
    int step = 0;
    int consoleLines = 0;
    QPoint trustTold(-1, -1);
    std::string lastValue;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout,
                     [&]
                     {
                         Bench::MainWindow* window = Bench::MainWindow::instancePtr();
                         if (!window || !window->isVisible())
                             return;
                         consoleLines = printConsole(*window, consoleLines);
                         // Told again whenever the layout moves it.
                         auto* trust = window->findChild<QPushButton*>("TrustAndRun");
                         const QPoint at = trust && trust->isVisible()
                                               ? trust->mapToGlobal(trust->rect().center())
                                               : QPoint(-1, -1);
                         if (at != trustTold && at != QPoint(-1, -1))
                             tell("trust", at);
                         trustTold = at;
                         Bench::FilterElement* block = generator();
                         if (!block)
                             return;
                         if (step == 0)
                         {
                             const std::optional<QPoint> at =
                                 Bench::Testing::blockOnScreen(*window, block);
                             if (!at)
                                 return;
                             tell("select", *at);
                             step = 1;
                         }
                         else if (step == 1)
                         {
                             if (QWidget* field = valueField(*window))
                             {
                                 tell("edit", field->mapToGlobal(field->rect().center()));
                                 step = 2;
                             }
                         }
                         const std::string value = block->getProperty(Property).get();
                         if (value != lastValue)
                         {
                             std::printf("value %s\n", value.c_str());
                             std::fflush(stdout);
                             lastValue = value;
                         }
                     });
    poll.start(100);
    return Bench::Launcher::runApplication(arguments);
}

} // namespace

int main(int argc, char** argv)
{
    return Bench::Launcher::runMain(argc, argv, true, &Bench::Launcher::setApplicationIdentity,
                                    &observe, Bench::Launcher::ApplicationUsage);
}
