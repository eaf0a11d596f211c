/*
 * Prepares and guards the engine for blocks that run user C. Before a compile it supplies the
 * common prelude, SDK paths and macros; after a failed one it moves the error into the user's
 * lines. At run time it checks trust and turns engine failures into texts for the user. It keeps
 * no state between calls beyond the constant prelude: the waiting flag belongs to the calling
 * block.
 */
#include "Hub/CCodeBlockSupport.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/ExceptionText.h"
#include "Weft/Core/Weft.h"

#include <algorithm>

namespace Hub
{
namespace
{

constexpr long kCallLimitMs = 3000;

// Counts an unfinished last line too and never returns less than 1: "a\nb" has 2 lines, "a\n" has
// 1, and empty code also 1.
int lineCount(const std::string& code)
{
    const auto newlines = std::count(code.begin(), code.end(), '\n');
    const bool openLast = !code.empty() && code.back() != '\n';
    return std::max(1, static_cast<int>(newlines + (openLast ? 1 : 0)));
}

} // namespace

const std::string& getLibraryPrelude()
{
    // The C library's headers are read with the compiler's own __GNUC__: with
    // the SDK's value they take paths that redefine the compiler's macros,
    // and every such warning fails the compile.
    static const std::string prelude =
        "#pragma push_macro(\"__GNUC__\")\n"
        "#undef __GNUC__\n"
        "#include <stdarg.h>\n"
        "#include <stdint.h>\n"
        "#include <stdio.h>\n"
        "#pragma pop_macro(\"__GNUC__\")\n"
        "static void dbg_printf(const char* f, ...) { char buf[1024]; va_list vl; va_start(vl,f); "
        "vsnprintf(buf, sizeof(buf), f, vl); va_end(vl); dbg_trace(buf); }\n";
    return prelude;
}

void compileDefaultImplementation(const std::string& blockName,
                                  const std::function<void()>& compile)
{
    try
    {
        compile();
    }
    catch (...)
    {
        Weft::Core::Weft::log().warning()
            << "[" << blockName << "] Cannot parse default implementation: "
            << Util::System::describeException(std::current_exception());
    }
}

void addSdkSettings(CScriptEngine& engine, std::string sdkPath, const SdkCompileSettings& settings)
{
    // The folders below are appended directly, so the path needs its closing slash.
    if (!sdkPath.empty() && sdkPath.back() != '/')
        sdkPath += '/';
    engine.addIncludePath(sdkPath + "sources/");
    engine.addIncludePath(sdkPath + "sources/tcc/include/");
    engine.addLibraryPath(sdkPath + "sources/tcc/lib/");
    engine.defineSymbol("VLTN_EMULATED_MODE", "");
    for (const auto& [name, value] : settings.coreMacros)
        engine.defineSymbol(name, value);
    // SDK headers see this value; the prelude sets it aside while it reads the C library's
    // headers.
    engine.defineSymbol("__GNUC__", "3");
    engine.addIncludePath(sdkPath + "sources/tcc/include/cmsisdsp/");
    for (const std::string& folder : settings.extraIncludes)
        engine.addIncludePath(sdkPath + folder);
}

Poco::SyntaxException withinUsersCode(const Poco::SyntaxException& error,
                                      const std::string& userCode)
{
    const int userLines = lineCount(userCode);
    if (error.code() <= userLines)
        return error;
    const std::string& message = error.message();
    const std::size_t colon = message.find(':');
    return Poco::SyntaxException("line " + std::to_string(userLines) +
                                     (colon == std::string::npos ? ":" : message.substr(colon)),
                                 userLines);
}

void callUserFunction(CScriptEngine& engine, const std::string& name,
                      CScriptEngine::FunctionCaller& caller)
{
    try
    {
        engine.call(name, caller, kCallLimitMs);
    }
    catch (const Poco::TimeoutException&)
    {
        // TimeoutException is itself a Poco::Exception, so it must be caught first to get its own
        // text.
        throw Poco::RuntimeException(
            "Execution takes too long and has been aborted. Please review your implementation");
    }
    catch (const Poco::Exception& e)
    {
        throw Poco::RuntimeException("Execution has been aborted (" + e.message() +
                                     "). Please review your implementation");
    }
}

bool waitsForTrust(const std::string& blockName, bool& waiting)
{
    if (Util::System::CodeTrust::isTrusted())
    {
        // Clearing the flag lets a later loss of trust be logged again.
        waiting = false;
        return false;
    }
    if (!waiting)
        Weft::Core::Weft::log().warning()
            << "[" << blockName << "] The C code does not run: the project is not trusted";
    waiting = true;
    return true;
}

} // namespace Hub
