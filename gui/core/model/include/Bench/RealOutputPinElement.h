// The output pin of a block or a panel: while its owner is enabled it stands
// for the engine pin of the same name. GUI thread only.
#pragma once

#include "Bench/PinElement.h"

#include <string>

namespace Weft
{
namespace Core
{
class AbstractOutputPin;
}
} // namespace Weft

namespace Bench
{

class PinManagerElement;

class BENCH_CORE_API RealOutputPinElement : public OutputPinElement
{
public:
    static const unsigned Type = ElementType::RealOutputPin;

    RealOutputPinElement(const QString& name, PinManagerElement* owner);

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _name; }
    bool isValid() const override;
    RealOutputPinElement* getRealPin() const override
    {
        return const_cast<RealOutputPinElement*>(this);
    }

    Weft::Core::AbstractOutputPin* getInternalPin() const { return _internalPin; }
    // The owner hands over its engine pin when enabled, null when disabled;
    // the element takes the engine pin's name.
    void updateInternalPin(Weft::Core::AbstractOutputPin* pin);

private:
    QString _name;
    // The same in the engine's encoding, for the validity test of every repaint.
    std::string _utf8Name;
    Weft::Core::AbstractOutputPin* _internalPin = nullptr; // not owned
};

} // namespace Bench
