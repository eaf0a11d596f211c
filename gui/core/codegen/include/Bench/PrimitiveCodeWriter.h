// Writes a finished code-generation model as the C of a virtual sensor: the
// state structure and its init function, per input an update function and
// the raw update that decodes its bytes and encodes the result, and the
// firmware entry points. Only reads the model.
#pragma once

#include "Bench/CVariable.h"
#include "Bench/Export.h"

#include <string>

namespace Util
{
class IndentOutputStream;
}

namespace Bench
{

struct NodeContext;

namespace AST
{
class Dataflow;
struct DataInput;
struct UpdateFunction;
} // namespace AST

// The names the generated functions and types are given.
BENCH_CORE_API std::string stateTypeName(const AST::Dataflow& model);
BENCH_CORE_API std::string initFunctionName(const AST::Dataflow& model);
BENCH_CORE_API std::string updateFunctionName(const AST::Dataflow& model,
                                              const AST::DataInput& input);
BENCH_CORE_API std::string rawUpdateFunctionName(const AST::Dataflow& model,
                                                 const AST::DataInput& input);
BENCH_CORE_API std::string availabilityName(const std::string& name);

class BENCH_CORE_API PrimitiveCodeWriter
{
public:
    // model must outlive the writer.
    PrimitiveCodeWriter(const AST::Dataflow& model, const std::string& outDir);
    virtual ~PrimitiveCodeWriter();

    // The unaligned-safe loads and stores of raw sample items, once per
    // generated file after its includes.
    static void writeAccessHelpers(Util::IndentOutputStream& out);

    void writeStateStruct(Util::IndentOutputStream& out) const;
    void writeInitFunction(Util::IndentOutputStream& out) const;
    void writeUpdateFunction(Util::IndentOutputStream& out, const AST::DataInput& input) const;
    void writeRawUpdate(Util::IndentOutputStream& out, const AST::DataInput& input) const;
    void writeSensorWrappers(Util::IndentOutputStream& out) const;
    void writeDataEvent(Util::IndentOutputStream& out, const CVariable& self,
                        const AST::DataInput& input) const;
    void writePeriodEvent(Util::IndentOutputStream& out, const CVariable& self,
                          const AST::DataInput& input) const;
    void writeAvailabilityStruct(Util::IndentOutputStream& out, const AST::DataInput& input,
                                 const std::string& typeName) const;
    void writeFunctionCall(Util::IndentOutputStream& out, const AST::UpdateFunction& function,
                           const NodeContext& context) const;
    void writeNodeUpdate(Util::IndentOutputStream& out, const NodeContext& context) const;

    const std::string& getOutDir() const { return _outDir; }

private:
    CVariable resultVariable() const;

    const AST::Dataflow* _model; // not owned
    std::string _outDir;
};

} // namespace Bench
