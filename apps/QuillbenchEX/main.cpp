// The desktop application.
#include "Bench/ApplicationLauncher.h"
#include "Bench/BenchVersion.h"

#include <Poco/Exception.h>
#include <Poco/NamedMutex.h>

#include <QApplication>

#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv)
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
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication application(argc, argv);
    Bench::Launcher::setApplicationIdentity();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromUtf8(argv[i]));
    return Bench::Launcher::runApplication(arguments);
}
