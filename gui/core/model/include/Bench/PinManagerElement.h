// Base of blocks and panels: an instance of a factory element that has an
// engine object (a block, a panel) only while it is enabled. This is the
// factory side the plug-in elements rely on; pins and the values kept while
// disabled belong here too. GUI thread only.
#pragma once

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"
#include "Bench/MoveableElement.h"

namespace Weft
{
namespace Core
{
class PinManager;
}
} // namespace Weft

namespace Bench
{

class FactoryElement;

class BENCH_CORE_API PinManagerElement : public ElementBase, public MoveableElement
{
public:
    static const unsigned Type = ElementType::PinManager;

    // Does not register with the factory: the subclass calls attachFactory().
    explicit PinManagerElement(FactoryElement* factory);
    ~PinManagerElement() override;

    unsigned getType() const override { return Type; }
    ElementBase* toElement() override { return this; }

    // The engine object; null while disabled.
    virtual Weft::Core::PinManager* getInternal() const = 0;
    virtual void enable() = 0;
    virtual void disable() = 0;

    FactoryElement* getFactory() const { return _factory; }
    bool isEnabled() const { return getInternal() != nullptr; }
    void setEnabled(bool on);

protected:
    void attachFactory();
    void detachFactory();

private:
    FactoryElement* _factory; // never null; not owned
};

} // namespace Bench
