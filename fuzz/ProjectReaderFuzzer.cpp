// The project loader on any bytes, as Open reads a file, into a fresh
// project whose plug-ins are never found. A load either ends normally, or
// raises the parser's exception for malformed XML once the reader has
// recorded it as a syntax problem, or refuses the document with the reader's
// own text; nothing else escapes. Every recorded problem has a text and a
// line. The project is then emptied as New does and must hold nothing.
#include "BenchProject.h"
#include "FuzzCheck.h"

#include "Bench/FilterManagerElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectLoader.h"
#include "Bench/ProjectReader.h"

#include <Poco/Exception.h>
#include <Poco/XML/XMLException.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

using Bench::ProjectReader;

namespace
{

void checkErrors(const ProjectReader& reader)
{
    for (const ProjectReader::XMLError& error : reader.getErrors())
    {
        FUZZ_CHECK(error.level >= ProjectReader::Info && error.level <= ProjectReader::Syntax);
        FUZZ_CHECK(!error.message.empty());
        FUZZ_CHECK(error.line >= 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = BenchProject::writeInput("fuzz.flow", data, size);
    BenchProject project;
    Bench::ProjectLoader loader(project.get());
    ProjectReader& reader = loader.getReader();
    try
    {
        loader.load(QString::fromStdString(file));
        FUZZ_CHECK(!reader.wasRefused());
    }
    catch (const Poco::XML::XMLException& e)
    {
        // Malformed XML: recorded as the last problem before it was raised.
        if (reader.getErrors().empty() || reader.getErrors().back().level != ProjectReader::Syntax)
            std::fprintf(stderr, "not recorded: %s\n", e.displayText().c_str());
        FUZZ_CHECK(!reader.getErrors().empty());
        FUZZ_CHECK(reader.getErrors().back().level == ProjectReader::Syntax);
    }
    catch (const Poco::DataFormatException&)
    {
        // A newer format, another kind of document or too deep: refused.
        FUZZ_CHECK(reader.wasRefused());
        FUZZ_CHECK(!reader.getErrors().empty());
    }
    checkErrors(reader);
    FUZZ_CHECK(loader.getErrors().size() == static_cast<int>(reader.getErrors().size()));

    // What New does before the next project, on whatever was built.
    project->clean();
    FUZZ_CHECK(project->getFilterManagers().isEmpty());
    FUZZ_CHECK(project->getSlides().isEmpty());
    FUZZ_CHECK(project->getLinks().isEmpty());
    FUZZ_CHECK(project->getSharedPins().isEmpty());
    return 0;
}
