// Expression texts: parsing gives a tree or one of its two errors; a tree
// evaluates or reports a missing parameter or a division by zero, and its
// printed form reads back to a tree that prints the same.
#include "FuzzCheck.h"

#include "Util/MathExpressionParser.h"

#include <Poco/Exception.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>

using Util::MathExpression;
using Util::MathExpressionParser;

namespace
{

bool parse(const MathExpressionParser& parser, const std::string& text, MathExpression::Ptr& tree)
{
    try
    {
        tree = parser.parse(text);
        FUZZ_CHECK(!tree.isNull());
        return true;
    }
    catch (const Poco::SyntaxException& e)
    {
        FUZZ_CHECK(e.message() == "Cannot parse expression '" + text + "'");
    }
    catch (const Poco::NotFoundException& e)
    {
        FUZZ_CHECK(e.message().rfind("Unknown ", 0) == 0);
    }
    return false;
}

std::string printed(const MathExpression::Ptr& tree)
{
    std::ostringstream out;
    tree->print(out);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const MathExpressionParser parser;
    MathExpression::Ptr tree;
    if (!parse(parser, text, tree))
        return 0;

    std::set<std::string> names;
    tree->collectParams(names);
    std::map<std::string, double> values;
    for (const std::string& name : names)
        values[name] = static_cast<double>(name.size());
    try
    {
        tree->evaluate(values);
    }
    catch (const Poco::LogicException& e)
    {
        FUZZ_CHECK(e.message() == "Division by zero");
    }
    if (!names.empty())
    {
        try
        {
            tree->evaluate();
        }
        catch (const Poco::NotFoundException&)
        {
        }
        catch (const Poco::LogicException&)
        {
        }
    }

    // Printing adds parentheses, which may take the text over the bounds.
    const std::string once = printed(tree);
    MathExpression::Ptr again;
    if (parse(parser, once, again))
        FUZZ_CHECK(printed(again) == once);
    return 0;
}
