// A piece of script code with its language, which engines may compile once
// and cache. Engines are told to forget it before its code changes or it goes.
#pragma once

#include "Util/Scripting/Export.h"

#include <string>

namespace Util
{
namespace Scripting
{

class UTIL_SCRIPTING_API ScriptFunction
{
public:
    ScriptFunction();
    ScriptFunction(const ScriptFunction& other);
    ScriptFunction& operator=(const ScriptFunction& other);
    virtual ~ScriptFunction();

    void parse(const std::string& body, const std::string& language);
    void reset();

    bool isEmpty() const { return _body.empty(); }
    const std::string& body() const { return _body; }
    const std::string& languageName() const { return _languageName; }

private:
    std::string _body;
    std::string _languageName;
};

} // namespace Scripting
} // namespace Util
