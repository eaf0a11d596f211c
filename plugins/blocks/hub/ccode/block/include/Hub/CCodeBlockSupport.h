// What the blocks that run the user's C share: the SDK's paths and macros
// for a compile, a call under the time limit with the texts the user sees,
// and the wait for the project's trust.
#pragma once

#include "Hub/CScriptEngine.h"

#include <Poco/Exception.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Hub
{

// The C library's headers (stdarg, stdint, stdio) and dbg_printf, which the
// texts compiled around user code start with.
const std::string& getLibraryPrelude();

// Runs compile for a block's first compile: a failure is logged as the
// warning "Cannot parse default implementation: " and the reason.
void compileDefaultImplementation(const std::string& blockName,
                                  const std::function<void()>& compile);

// What sets a plug-in's compiles apart: the macros of the hub's core and
// SDK header folders (relative to the SDK) added after the others.
struct SdkCompileSettings
{
    std::vector<std::pair<std::string, std::string>> coreMacros;
    std::vector<std::string> extraIncludes;
};

// The SDK's include and library paths and the hub's macros, for sdkPath.
void addSdkSettings(CScriptEngine& engine, std::string sdkPath, const SdkCompileSettings& settings);

// A compile error of a text made of the user's code and a block's own text
// after it: an error that lies in the block's text is moved to the user's
// last line, where the code ends unfinished.
Poco::SyntaxException withinUsersCode(const Poco::SyntaxException& error,
                                      const std::string& userCode);

// Calls name with at most 3 s; every failure becomes Poco::RuntimeException
// "Execution takes too long and has been aborted. Please review your
// implementation" or "Execution has been aborted (<reason>). Please review
// your implementation".
void callUserFunction(CScriptEngine& engine, const std::string& name,
                      CScriptEngine::FunctionCaller& caller);

// True while the project is not trusted: the block's C code does not run.
// The first pass of a wait logs it; waiting remembers that.
bool waitsForTrust(const std::string& blockName, bool& waiting);

} // namespace Hub
