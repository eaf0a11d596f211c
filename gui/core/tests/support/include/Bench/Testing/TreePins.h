// Pins on a tree of test elements, for tests where only the tree matters: a
// pin holder standing for a block, panel or group, and pins that no engine
// pin ever backs.
#pragma once

#include "Bench/PinElement.h"
#include "Bench/PinManager.h"
#include "Bench/Testing/TestElement.h"

namespace Bench
{
namespace Testing
{

class PinHolder : public TestElement, public PinManager
{
public:
    PinHolder(const QString& name, TestElement* parent, unsigned type = ElementType::Filter)
        : TestElement(name, type, parent)
    {
    }
    ElementBase* toElement() override { return this; }
};

class TreeInput : public InputPinElement
{
public:
    explicit TreeInput(PinHolder* holder) : InputPinElement(holder) {}
    QString getElementName() const override { return "in"; }
    bool isValid() const override { return false; }
    bool isBlocking() const override { return false; }
    RealInputPinElement* getRealPin() const override { return nullptr; }
};

class TreeOutput : public OutputPinElement
{
public:
    explicit TreeOutput(PinHolder* holder, unsigned type = ElementType::OutputPin)
        : OutputPinElement(holder), _type(type)
    {
    }
    unsigned getType() const override { return _type; }
    QString getElementName() const override { return "out"; }
    bool isValid() const override { return false; }
    RealOutputPinElement* getRealPin() const override { return nullptr; }

private:
    unsigned _type;
};

} // namespace Testing
} // namespace Bench
