// The one-line JSON text that protocol errors quote.
#pragma once

#include <string>

namespace Json
{
class Value;
}

namespace Larder
{
namespace Client
{

// Compact, always ending with a line end.
std::string compactJson(const Json::Value& value);

} // namespace Client
} // namespace Larder
