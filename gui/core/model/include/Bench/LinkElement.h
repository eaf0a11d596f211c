// Links as the pins see them: the two ends of a link and the engine attach
// that follows their state, and the export links through which a group's
// exported pin stands for an inner pin. The concrete links (their scope,
// their creation and removal by the project) derive from these.
#pragma once

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"

namespace Bench
{

class InputPinElement;
class OutputPinElement;
class PinElement;

class BENCH_CORE_API LinkElement : public ElementBase
{
public:
    static const unsigned Type = ElementType::Link;

    explicit LinkElement(ElementBase* parent) : ElementBase(parent) {}
    unsigned getType() const override { return Type; }

    virtual OutputPinElement* getOutputPin() const = 0;
    virtual InputPinElement* getInputPin() const = 0;
    // Attaches the engine pins of both ends when both are valid; with detach
    // set, takes the engine link away.
    virtual void updateAttach(bool detach) = 0;

    // A link with the pin at either end.
    struct AnyPinPredicate
    {
        const PinElement* pin;
        bool operator()(const LinkElement* link) const;
    };
};

class BENCH_CORE_API ExportLinkElement : public ElementBase
{
public:
    static const unsigned Type = ElementType::ExportLink;

    explicit ExportLinkElement(ElementBase* parent) : ElementBase(parent) {}
    unsigned getType() const override { return Type; }

    // The group's exported pin that stands for the inner pin.
    virtual PinElement* getExportPin() const = 0;
};

} // namespace Bench
