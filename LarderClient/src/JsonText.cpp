#include "Larder/Client/JsonText.h"

#include <json/json.h>

namespace Larder
{
namespace Client
{

std::string compactJson(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value) + "\n";
}

} // namespace Client
} // namespace Larder
