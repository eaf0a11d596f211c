// An output pin of a block or group offered to the slides' panels under a
// project-wide name. It belongs to the project (made only by
// Project::createSharedPin) and goes with the pin it shares. GUI thread only.
#pragma once

#include "Bench/PinElement.h"

namespace Bench
{

class BENCH_CORE_API SharedOutputPinElement : public OutputPinElement
{
public:
    static const unsigned Type = ElementType::SharedOutputPin;

    // container is the project's pin manager; source is not owned.
    SharedOutputPinElement(const QString& name, OutputPinElement* source, PinManager* container);

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _name; }
    // Refuses an empty name and the name of another output pin of the project.
    void setElementName(const QString& name) override;
    bool isRenamable() const override { return true; }

    // The pin it shares.
    OutputPinElement* getSharedPin() const { return _source; }
    RealOutputPinElement* getRealPin() const override { return _source->getRealPin(); }
    bool isValid() const override { return _source->isValid(); }

private:
    QString _name;
    OutputPinElement* _source; // not owned
};

} // namespace Bench
