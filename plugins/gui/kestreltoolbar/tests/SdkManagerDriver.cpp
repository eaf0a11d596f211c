// The program that the SDK manager's end-to-end test drives: the manager on
// the real display over an empty registry with its settings in a temporary
// store. It tells where the Add button is ("add <x> <y>"), saves the
// screenshot once a user has added an SDK and tells where to click before
// the last Return ("added <x> <y>"), then, once the manager is accepted,
// applies the new SDK as the tool bar does, and ends with 0 when the
// registry and its variable hold it ("registered <name> <location>").
// Usage: SdkManagerDriver <screenshot file>
#include "Bench/SdkManagerDialog.h"

#include "Hub/SdkEnvironment.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace
{

void tell(const char* what, QWidget* widget)
{
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    std::printf("%s %d %d\n", what, at.x(), at.y());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: SdkManagerDriver <screenshot file>\n");
        return 2;
    }
    const QString screenshot = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir store;
    QCoreApplication::setOrganizationName("QuillbenchTest");
    QCoreApplication::setApplicationName("SdkManagerDriver");
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());

    Bench::SdkMap registry;
    registry.load(true);
    Bench::SdkManagerDialog manager(registry, true);
    manager.move(100, 100);
    manager.show();
    if (!QTest::qWaitForWindowExposed(&manager))
    {
        std::fprintf(stderr, "sdk manager: the dialog was never shown\n");
        return 1;
    }
    tell("add", manager.findChild<QPushButton*>("btnAddSdk"));

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout,
                     [&]
                     {
                         // Until the add dialog has closed with an entry.
                         QWidget* modal = QApplication::activeModalWidget();
                         if (manager.getSdks().empty() || (modal && modal != &manager))
                             return;
                         poll.stop();
                         QTest::qWait(300); // the list repaints
                         if (!QGuiApplication::primaryScreen()->grabWindow(0).save(screenshot))
                             std::fprintf(stderr, "sdk manager: cannot save %s\n",
                                          qUtf8Printable(screenshot));
                         tell("added", manager.findChild<QTreeWidget*>("sdkListWidget"));
                     });
    poll.start(50);

    QObject::connect(
        &manager, &QDialog::finished,
        [&](int result)
        {
            int code = 1;
            if (result != QDialog::Accepted)
                std::fprintf(stderr, "sdk manager: the dialog was not accepted\n");
            else
            {
                for (const auto& [name, entry] : manager.getSdks())
                    if ((entry.changeFlags & Bench::SdkEntry::Added) &&
                        !(entry.changeFlags & Bench::SdkEntry::Removed))
                        registry.add(entry, true);
                registry.save();
                for (const auto& [name, entry] : registry)
                {
                    const auto published =
                        Hub::findEnvironmentVariable(Hub::makeSdkPathVariableName(name));
                    if (published == entry.sdkLocation)
                    {
                        std::printf("registered %s %s\n", name.c_str(), entry.sdkLocation.c_str());
                        code = 0;
                    }
                }
            }
            std::fflush(stdout);
            QCoreApplication::exit(code);
        });
    return QApplication::exec();
}
