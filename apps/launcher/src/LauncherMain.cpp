/*
 * Prepares the process for a launcher and passes the arguments to its start-up function. A request
 * for help is answered first, then the mutex, the application object and the identity follow in
 * that order. The mutex and the application object are locals of runMain, so both last until
 * startUp has returned.
 */
#include "Bench/LauncherMain.h"

#include "Bench/BenchVersion.h"

#include <Poco/Exception.h>
#include <Poco/NamedMutex.h>

#include <QApplication>

#include <iostream>
#include <memory>
#include <string>

namespace Bench
{
namespace Launcher
{

namespace
{

// The arguments after a lone "--" are the scripts'.
bool asksForHelp(int argc, char** argv)
{
    // Starts at 1 because argv[0] is the program.
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--")
            return false;
        if (argument == "--help" || argument == "-h")
            return true;
    }
    return false;
}

} // namespace

int runMain(int argc, char** argv, bool highDpi, Identity identity, StartUp startUp,
            const char* usage)
{
    if (asksForHelp(argc, argv))
    {
        std::cout << usage;
        return 0;
    }
    // Created, never locked: it only marks that an instance runs.
    std::unique_ptr<Poco::NamedMutex> instanceMutex;
    try
    {
        instanceMutex =
            std::make_unique<Poco::NamedMutex>(std::string("Quill.bench.") + BenchVersionName());
    }
    catch (const Poco::Exception& e)
    {
        std::cerr << "Cannot create the instance mutex: " << e.displayText() << std::endl;
        return 1;
    }
    // Qt needs this attribute before the application object is constructed; set later, it would
    // have no effect.
    if (highDpi)
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication application(argc, argv);
    identity();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromUtf8(argv[i]));
    return startUp(arguments);
}

} // namespace Launcher
} // namespace Bench
