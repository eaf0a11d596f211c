/*
 * Turns a colon-separated parameter name into a number taken from the node's block. Accepted are
 * property:NAME for the value itself, and property:NAME or input:PIN followed by :size, :rows or
 * :cols for a dimension. Other forms end in a Poco::SyntaxException.
 */
#include "Bench/NodeMathParamCollection.h"

#include "Bench/AST/DataNode.h"
#include "Bench/PinManagerElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/PropertyReading.h"
#include "Bench/RealInputPinElement.h"

#include <Poco/Exception.h>

namespace Bench
{

namespace
{

[[noreturn]] void throwInvalidSyntax(const std::string& name)
{
    throw Poco::SyntaxException("Invalid syntax about parameter '" + name + "'");
}

bool isDimension(const std::string& attribute)
{
    return attribute == "size" || attribute == "rows" || attribute == "cols";
}

// Anything but rows or cols yields the product, so callers check isDimension first. A 3 by 4
// matrix gives 12 for size.
double dimensionOf(const std::string& attribute, long long rows, long long cols)
{
    if (attribute == "rows")
        return static_cast<double>(rows);
    if (attribute == "cols")
        return static_cast<double>(cols);
    return static_cast<double>(rows * cols);
}

} // namespace

double NodeMathParamCollection::getValue(const std::string& name) const
{
    // For "input:in:rows" the kind is "input", the target "in" and the attribute "rows".
    const std::string::size_type kindEnd = name.find(':');
    if (kindEnd == std::string::npos)
        throwInvalidSyntax(name);
    const std::string kind = name.substr(0, kindEnd);
    const std::string rest = name.substr(kindEnd + 1);
    const std::string::size_type nameEnd = rest.find(':');
    const QString target = QString::fromStdString(rest.substr(0, nameEnd));
    // Without a second colon nameEnd is npos, and npos + 1 wraps to 0, which would make the whole
    // rest the attribute.
    const std::string attribute =
        nameEnd == std::string::npos ? std::string() : rest.substr(nameEnd + 1);

    if (kind == "property")
    {
        const PropertyElement& property = _node.getBlock()->getProperty(target);
        // Testing nameEnd rather than the attribute rejects "property:gain:", whose attribute is
        // present but empty.
        if (nameEnd == std::string::npos)
            return readPropertyNumber(property);
        if (!isDimension(attribute))
            throwInvalidSyntax(name);
        const CvxMatrixXd matrix = getPropertyMatrix(property);
        return dimensionOf(attribute, matrix.rows(), matrix.cols());
    }
    if (kind == "input" && nameEnd != std::string::npos && isDimension(attribute))
    {
        const AST::DataSize& size =
            _node.getDataDefinition(_node.getBlock()->getInputPin(target)).size;
        return dimensionOf(attribute, size.rows, size.cols);
    }
    throwInvalidSyntax(name);
}

} // namespace Bench
