// C names made from any text: one character per byte of the text, and every
// byte that may not stand at its place in a C identifier becomes "_".
#pragma once

#include <string>

namespace Util
{

// Letters and "_" stay, digits stay except in front; an empty text stays empty.
std::string toCIdentifier(const std::string& text);
// toCIdentifier with an upper-case first letter: state and availability types.
std::string toCTypeName(const std::string& text);
// toCIdentifier with a lower-case first letter: flows, nodes and pins.
std::string toCVariableName(const std::string& text);

} // namespace Util
