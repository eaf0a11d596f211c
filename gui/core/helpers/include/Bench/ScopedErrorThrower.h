// Lets an operation over many items go on after an item fails and still
// report every failure as one Poco::RuntimeException when the scope ends.
// Throwers nest: each level indents the text of the level below. When the
// scope is left by another exception, that one goes on and the recorded
// entries are dropped.
#pragma once

#include "Bench/Export.h"

#include <Poco/Exception.h>

#include <exception>
#include <string>

namespace Bench
{

class BENCH_CORE_API ScopedErrorThrower
{
public:
    explicit ScopedErrorThrower(const std::string& title);
    ScopedErrorThrower(const ScopedErrorThrower&) = delete;
    ScopedErrorThrower& operator=(const ScopedErrorThrower&) = delete;
    ~ScopedErrorThrower() noexcept(false);

    // With both: the context, ":" and the message indented below it. Marks a
    // failure even when both are empty.
    void pushError(const std::string& message, const std::string& context = std::string());
    // The message, or the display text when the message is empty.
    void pushException(const Poco::Exception& exception,
                       const std::string& context = std::string());
    void pushException(const std::exception& exception, const std::string& context = std::string());
    // Inside a catch block: the exception being handled, as above, or
    // "Unknown error" for one of no known kind.
    void pushCurrentException(const std::string& context = std::string());

private:
    std::string _title;
    std::string _text;
    bool _failed = false;
    int _uncaught;
};

} // namespace Bench
