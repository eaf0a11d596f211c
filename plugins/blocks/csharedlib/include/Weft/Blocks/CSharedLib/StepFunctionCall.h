// The step function of a loaded user library with the adapter chosen for its
// pin counts. Owned by one block; used on its flow's worker and, while the
// flow is held, on the thread that loads or unloads.
#pragma once

#include "Weft/Blocks/CSharedLib/SignatureHandler.h"

#include <memory>

namespace Weft
{
namespace Blocks
{
namespace CSharedLib
{

class StepFunctionCall
{
public:
    // Drops the current adapter; with a function, takes the adapter for
    // inputs x outputs, or throws Poco::NotImplementedException "number of
    // I/O not supported yet" and keeps none.
    void set(void* function, int inputs, int outputs);
    void reset() { set(nullptr, 0, 0); }
    bool isSet() const { return _handler != nullptr; }
    // Only while set.
    int call(const double* const* inputs, double* const* outputs) const;

private:
    void* _function = nullptr;
    std::unique_ptr<SignatureHandlerBase> _handler;
};

} // namespace CSharedLib
} // namespace Blocks
} // namespace Weft
