// What a node of the code generator's model keeps beside its pins: its state,
// its init function with the arguments the block's self structure is made
// from, and its update functions with the pins they read and write.
#pragma once

#include "Bench/AST/DataDefinition.h"

#include "Weft/Core/CvxMatrixXd.h"

#include <string>
#include <vector>

namespace Bench
{

class RealInputPinElement;
class RealOutputPinElement;

namespace AST
{

struct StateDefinition
{
    DataDefinition definition;
    CvxMatrixXd value;
    bool optional = false;
};

struct InitArgument
{
    std::string name;   // from the metadata
    std::string symbol; // unique C name
    CvxMatrixXd value;  // of a property or constant argument
    bool isBuffer = false;
    DataType type;
    DataSize size;
};

struct InitFunction
{
    enum Kind
    {
        Generated = 0, // a C-code block's
        SelfClass = 1  // a block described by its self class
    };

    std::string selfClass;
    std::string name;
    std::vector<InitArgument> arguments;
    int kind = Generated;
};

struct UpdateArgument
{
    RealInputPinElement* input = nullptr;
    RealOutputPinElement* output = nullptr;
    bool optional = false;
    bool unconnected = false; // an input without incoming or an output without outgoing edge
};

struct UpdateFunction
{
    std::string name;
    std::vector<UpdateArgument> arguments;
    bool someRequiredInputMissing = false;
    bool hasRequiredInput = false;
};

struct UpdateFunctionSet
{
    std::vector<UpdateFunction> functions;
    std::string baseName; // a C-code block's node name, which its files are named after
};

} // namespace AST
} // namespace Bench
