// The input pin of a block or a panel. While its owner is enabled it stands
// for the engine pin of the same name and mirrors the pin's buffer settings
// as the properties "Blocking", "BufferSize" and "BufferType"; the values
// outlive the engine pin and are handed to the next one. GUI thread only.
#pragma once

#include "Bench/PinElement.h"

#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Core
{
class AbstractInputPin;
}
} // namespace Weft

namespace Bench
{

class PinManagerElement;

class BENCH_CORE_API RealInputPinElement : public InputPinElement
{
public:
    static const unsigned Type = ElementType::RealInputPin;

    enum BufferType
    {
        Fifo = 0,
        Lifo = 1
    };

    RealInputPinElement(const QString& name, PinManagerElement* owner);
    ~RealInputPinElement() override;

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _name; }
    // The owner's engine object lists this very engine pin under the name.
    bool isValid() const override;
    bool isBlocking() const override;
    RealInputPinElement* getRealPin() const override
    {
        return const_cast<RealInputPinElement*>(this);
    }

    Weft::Core::AbstractInputPin* getInternalPin() const { return _internalPin; }
    // The owner hands over its engine pin when enabled, null when disabled.
    // The element takes the engine pin's name. A pin element that has never
    // had settings takes them from the engine pin; one that has hands its
    // own to the engine pin, so that no setting is lost when engine pins are
    // re-created.
    void updateInternalPin(Weft::Core::AbstractInputPin* pin);
    // Takes the settings of the engine pin; nothing without one.
    void updateProperties();

protected:
    const Weft::Core::PropertyBag* getPropertyBag() const override { return &_properties; }

    void onBlockedPinChanged();
    void onBufferStrategyChanged();

private:
    // Writes the settings to the engine pin while both flows of its link are held.
    void applyProperties(bool blocking, bool buffer);

    QString _name;
    // The same in the engine's encoding, for the validity test of every repaint.
    std::string _utf8Name;
    Weft::Core::AbstractInputPin* _internalPin = nullptr; // not owned
    Weft::Core::PropertyBag _properties;
    Weft::Core::ValueProperty<bool> _blocking{"Blocking", &_properties};
    Weft::Core::RangeProperty<int> _bufferSize{"BufferSize", &_properties};
    Weft::Core::EnumEnumProperty<BufferType, std::string> _bufferType{"BufferType", &_properties};
    // Set while the settings are taken from the engine pin: the handlers do nothing.
    bool _updating = false;
    // The values are the user's or came from an engine pin: from now on they
    // are handed to engine pins, never taken from them.
    bool _hasSettings = false;
};

} // namespace Bench
