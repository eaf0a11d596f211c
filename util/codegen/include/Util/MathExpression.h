// An immutable node of a parsed arithmetic and logical expression; a tree of
// them evaluates to a double against named parameters. Nodes are shared
// through Ptr, so one tree may be evaluated from several threads at once.
#pragma once

#include <Poco/RefCountedObject.h>
#include <Poco/SharedPtr.h>

#include <map>
#include <ostream>
#include <set>
#include <string>

namespace Util
{

class ParamCollection;

class MathExpression : public Poco::RefCountedObject
{
public:
    // The node's lifetime follows this pointer's own atomic count; the count
    // inherited from RefCountedObject is not used.
    using Ptr = Poco::SharedPtr<MathExpression, Poco::ReferenceCounter,
                                Poco::ReleasePolicy<MathExpression>>;

    ~MathExpression() override = default;

    // Missing names raise Poco::NotFoundException "Unknown parameter '<name>'".
    double evaluate(const std::map<std::string, double>& params) const;
    double evaluate() const;
    virtual double evaluate(const ParamCollection& params) const = 0;

    // Inserts the name of every parameter the subtree references.
    virtual void collectParams(std::set<std::string>& names) const = 0;

    // Writes the subtree fully parenthesised, without spaces.
    virtual void print(std::ostream& out) const = 0;

protected:
    MathExpression() = default;
};

} // namespace Util
