// The texts of exceptions about elements: an element is named by its kind word
// and its name in single quotes, optionally followed by the container it was
// sought in. All texts are UTF-8.
#pragma once

#include "Bench/Export.h"

#include <Poco/Exception.h>
#include <QString>

#include <string>

namespace Bench
{

class ElementBase;

namespace ElementHelpers
{

// Replaces the first "@" by the kind word of type and the name in quotes.
// With a container other than the project, the next "@" names the container
// ("@*": by its path below the project) and the brackets after the first "@"
// go, their content stays; without one, the bracketed part goes. A template
// without "@" comes back unchanged.
BENCH_CORE_API std::string formatText(const QString& textTemplate, unsigned type,
                                      const QString& name, const ElementBase* container);
BENCH_CORE_API std::string formatText(const QString& textTemplate, const ElementBase* element,
                                      const ElementBase* container);

BENCH_CORE_API std::string nullExceptionText(unsigned type);
// Thrown as Poco::ExistsException by the callers.
BENCH_CORE_API std::string existExceptionText(unsigned type, const QString& name,
                                              const ElementBase* container);
// Thrown as Poco::NotFoundException by the callers.
BENCH_CORE_API std::string notFoundExceptionText(unsigned type, const QString& name,
                                                 const ElementBase* container);

[[noreturn]] BENCH_CORE_API void throwExistsException(const ElementBase* element,
                                                      const ElementBase* container);
// Built for the caller to throw.
BENCH_CORE_API Poco::NotFoundException NotFoundException(const ElementBase* element,
                                                         const ElementBase* container);

// Poco::IllegalStateException for an empty name, and for a block or plain
// group name that holds the name separator.
BENCH_CORE_API void throwIfWrong(unsigned type, const QString& name);

} // namespace ElementHelpers

// text, then the element's kind word and display name in quotes.
BENCH_CORE_API std::string operator+(const std::string& text, const ElementBase* element);
// text, then whatIsIt(element, 0, ".").
BENCH_CORE_API QString operator+(const QString& text, const ElementBase* element);

} // namespace Bench
