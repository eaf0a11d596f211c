// makepilot --project <flow> --sdkdir <sdkdir> [--plugindir <paths>]... [--clean [--clean]]
//           [--trust]
#include "Bench/ConsoleTool.h"
#include "Bench/Makepilot.h"

#include <Poco/Exception.h>
#include <QCoreApplication>

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Bench::ConsoleTool::setProcessIdentity();
    Bench::Makepilot tool(&application);
    // An error once, on the standard error: the logger would print it again.
    try
    {
        tool.init(argc, argv);
        return tool.run();
    }
    catch (const Poco::Exception& e)
    {
        std::cerr << "ERROR: " << e.displayText() << std::endl;
    }
    catch (const std::exception& e)
    {
        std::cerr << "ERROR: " << e.what() << std::endl;
    }
    catch (...)
    {
        std::cerr << "ERROR: Something bad happened" << std::endl;
    }
    return Poco::Util::Application::EXIT_SOFTWARE;
}
