// graphmigrate [--help] [--permissive] [--plugindir <paths>] <inputflow> [<outputflow>]
#include "Bench/ConsoleTool.h"
#include "Bench/Graphmigrate.h"

#include <Poco/Exception.h>
#include <QCoreApplication>

#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Bench::ConsoleTool::setProcessIdentity();
    Bench::Graphmigrate tool;
    // Poco::Exception derives from std::exception, so its handler stands first: in the other order
    // a Poco failure of init would return EXIT_SOFTWARE instead of EXIT_CONFIG. run is reached
    // only when init returns normally.
    try
    {
        tool.init(argc, argv);
    }
    catch (const Poco::Exception& e)
    {
        tool.logger().log(e);
        return Poco::Util::Application::EXIT_CONFIG;
    }
    catch (const std::exception& e)
    {
        tool.logger().error(e.what());
        return Poco::Util::Application::EXIT_SOFTWARE;
    }
    return tool.run();
}
