// The base of the export-pin blocks, whose pins a composite block may adopt
// as its own. Before a pin goes, the block tells that composite, so that the
// composite never keeps a deleted pin.
#pragma once

#include "Weft/Core/Filter.h"

namespace Weft
{
namespace Blocks
{

class ExportPinBlock;

// A block that registered pins of an export-pin block as its own.
class PinAdopter
{
public:
    // Drops the block's current pins from the adopter's registries; the block
    // forgets the adopter.
    virtual void releasePins(ExportPinBlock& block) = 0;

protected:
    ~PinAdopter() = default;
};

class ExportPinBlock : public Core::Filter
{
public:
    explicit ExportPinBlock(const std::string& name) : Filter(name, true) {}

    void setAdopter(PinAdopter* adopter) { _adopter = adopter; }
    PinAdopter* getAdopter() const { return _adopter; }

protected:
    // Called by the block before it deletes its pins, while they are alive.
    void releaseFromAdopter()
    {
        if (_adopter)
            _adopter->releasePins(*this);
        _adopter = nullptr;
    }

private:
    PinAdopter* _adopter = nullptr;
};

} // namespace Blocks
} // namespace Weft
