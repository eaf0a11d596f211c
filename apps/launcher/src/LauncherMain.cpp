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

int runMain(int argc, char** argv, bool highDpi, Identity identity, StartUp startUp)
{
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
