// JSON documents as the helper layer reads them: any text parses or raises
// the syntax exception, and every value of a parsed document converts to
// each kind or raises that same exception naming where it sits; nothing of
// the JSON library's own escapes.
#include "FuzzCheck.h"

#include "Json/LocatedValue.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{

template <typename Convert> void tryConvert(const Json::LocatedValue& value, Convert convert)
{
    try
    {
        convert(value);
    }
    catch (const Json::syntax_exception&)
    {
    }
}

// Visits every value, depth first, to a bounded depth.
void visit(const Json::LocatedValue& value, int depth, int& budget)
{
    if (--budget < 0 || depth > 64)
        return;
    tryConvert(value, [](const Json::LocatedValue& v) { v.asString(); });
    tryConvert(value, [](const Json::LocatedValue& v) { v.asInt(); });
    tryConvert(value, [](const Json::LocatedValue& v) { v.asUInt(); });
    tryConvert(value, [](const Json::LocatedValue& v) { v.asInt64(); });
    tryConvert(value, [](const Json::LocatedValue& v) { v.asUInt64(); });
    tryConvert(value, [](const Json::LocatedValue& v) { v.asDouble(); });
    tryConvert(value, [](const Json::LocatedValue& v) { v.asBool(); });
    if (value.isObject())
    {
        for (const std::string& name : value.getMemberNames())
        {
            const Json::LocatedValue member = value[name];
            FUZZ_CHECK(member.hasName() && member.getName() == name);
            visit(member, depth + 1, budget);
        }
        // A missing member reads as null (the document may hold any name).
        const std::string absent = "\x01 absent";
        if (!value.isMember(absent))
            FUZZ_CHECK(value[absent].isNull());
    }
    else if (value.isArray())
    {
        for (Json::ArrayIndex i = 0; i < value.size(); ++i)
        {
            const Json::LocatedValue element = value[i];
            FUZZ_CHECK(element.hasIndex() && element.getIndex() == i);
            visit(element, depth + 1, budget);
        }
    }
    else if (!value.isNull())
        tryConvert(value, [](const Json::LocatedValue& v) { v["name"]; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::LocatedValue root;
    try
    {
        root = Json::LocatedValue::parse(text);
    }
    catch (const Json::syntax_exception&)
    {
        return 0;
    }
    int budget = 10000;
    visit(root, 0, budget);
    return 0;
}
