// Doc comments of scripts: the parser either describes functions or raises
// its syntax error, and what it describes is well formed.
#include "FuzzCheck.h"

#include "Util/Scripting/ScriptDescriptorParser.h"

#include <Poco/Exception.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

using namespace Util::Scripting;

// Runs one parser twice over the same text, first as "lua" and then as "python", with both runs
// reporting into the same functions vector. The descriptors are checked between the two runs,
// because the second has to leave that vector empty.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<FunctionDescriptor> functions;
    ScriptDescriptorParser parser(functions);
    try
    {
        parser.parse(text, "lua");
    }
    catch (const Poco::SyntaxException& e)
    {
        FUZZ_CHECK(e.message().rfind("Script doxygen parsing error: ", 0) == 0);
    }
    // Also reached after a syntax error, so whatever the parser left in the vector by then must be
    // well formed too.
    for (const FunctionDescriptor& function : functions)
    {
        FUZZ_CHECK(!function.getName().empty());
        std::set<std::string> names;
        for (const ArgumentDescriptor& argument : function.getArgs())
        {
            FUZZ_CHECK(!argument.getName().empty());
            // insert gives false for a name already in the set, so a repeated argument fails; the
            // set is new for each function.
            FUZZ_CHECK(names.insert(argument.getName()).second);
        }
    }

    parser.parse(text, "python");
    FUZZ_CHECK(functions.empty());
    return 0;
}
