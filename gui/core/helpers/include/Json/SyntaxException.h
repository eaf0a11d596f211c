// The one exception of the GUI core's JSON reading: a value of the wrong
// type or out of range, named by where it was taken from.
#pragma once

#include "Bench/Export.h"

#include <stdexcept>
#include <string>

namespace Json
{

class LocatedValue;

class BENCH_CORE_API syntax_exception : public std::runtime_error
{
public:
    explicit syntax_exception(const std::string& reason);
    // The value's location prefix, then the reason.
    syntax_exception(const LocatedValue& value, const std::string& reason);
};

} // namespace Json
