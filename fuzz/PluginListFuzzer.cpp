// The plug-in list reader on any bytes, as the application reads the user's
// list, into a fresh project whose plug-ins are never found. A read either
// ends normally or raises the parser's exception for malformed XML once it
// is recorded; nothing else escapes. Every plug-in element the list made has
// a name and version that fit a library file name, and is not loaded.
#include "BenchProject.h"
#include "FuzzCheck.h"

#include "Bench/PluginConfigReader.h"
#include "Bench/PluginElement.h"
#include "Bench/Project.h"

#include <Poco/Exception.h>
#include <Poco/XML/XMLException.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = BenchProject::writeInput("plugins.xml", data, size);
    BenchProject project;
    Bench::PluginConfigReader reader(project.get());
    try
    {
        reader.read(QString::fromStdString(file));
    }
    catch (const Poco::XML::XMLException& e)
    {
        if (reader.getErrors().isEmpty())
            std::fprintf(stderr, "not recorded: %s\n", e.displayText().c_str());
        FUZZ_CHECK(!reader.getErrors().isEmpty());
    }
    for (const QString& error : reader.getErrors())
        FUZZ_CHECK(!error.isEmpty());
    for (const Bench::PluginElement* plugin : project->getPlugins())
    {
        FUZZ_CHECK(!plugin->isLoaded());
        try
        {
            Bench::PluginElement::checkNameAndVersion(plugin->getElementName(),
                                                      plugin->getVersionName());
        }
        catch (const Poco::InvalidArgumentException& e)
        {
            std::fprintf(stderr, "plug-in element with a bad name: %s\n", e.displayText().c_str());
            FUZZ_CHECK(false);
        }
    }
    return 0;
}
