/*
 * Writes a text that user code traces to the application's log at information level, after the
 * owning block's name in brackets, or after empty brackets without an owner.
 */
#include "Hub/CCodeHostFunctions.h"

#include "Hub/CScriptEngine.h"

#include "Weft/Core/NamedObject.h"
#include "Weft/Core/Weft.h"

#include <string>

namespace Hub
{

void hostDebugTrace(void* engine, const char* text)
{
    const auto* owner = static_cast<const Weft::Core::NamedObject*>(
        static_cast<CScriptEngine*>(engine)->getUserData());
    std::string line = text ? text : "";
    // For a text of blanks alone the search gives npos, and npos + 1 is 0, so everything is
    // erased.
    line.erase(line.find_last_not_of(" \t\r\n\f\v") + 1);
    Weft::Core::Weft::log().information() << "[" << (owner ? owner->getName() : "") << "] " << line;
}

} // namespace Hub
