// An object with named input and output pins that takes part in a flow:
// blocks and panels. It is laid out in at most one layout manager (a flow),
// which decides whether its links are synchronous and when it is processed.
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/NamedObject.h"

#include "Util/System/Registry.h"

#include <Poco/Mutex.h>

#include <atomic>
#include <string>

namespace Weft
{
namespace Core
{

class AbstractInputPin;
class AbstractOutputPin;
class LayoutManager;
class Synchronizer;

class WEFT_CORE_API PinManager : public NamedObject
{
public:
    // Not owning: the pins are members or children of their pin manager.
    using InputPinContainer =
        Util::System::Registry<std::string, AbstractInputPin, 0, Poco::NullMutex>;
    using OutputPinContainer =
        Util::System::Registry<std::string, AbstractOutputPin, 0, Poco::NullMutex>;

    // With detachable false, detach() and detachSynchronous() do nothing.
    PinManager(const std::string& name, bool detachable);
    ~PinManager() override;

    // One processing step, called by the flow's worker.
    virtual void processData() = 0;
    // The flow's lock, or null when not laid out.
    virtual Synchronizer* getSynchronizer();

    const InputPinContainer& getInputPins() const { return _inputs; }
    const OutputPinContainer& getOutputPins() const { return _outputs; }
    bool hasInputPin(const std::string& name) const;
    bool hasOutputPin(const std::string& name) const;
    // Poco::NotFoundException when no pin of that name is registered.
    AbstractInputPin& getInputPin(const std::string& name) const;
    AbstractOutputPin& getOutputPin(const std::string& name) const;

    LayoutManager* getManager() const { return _manager.load(); }

    // Removes every link of the pins, in both directions.
    void detach();
    // Removes only the synchronous links (those inside the flow).
    void detachSynchronous();

    // Empty the registries; the pins stay alive and linked.
    void removeAllInputPins();
    void removeAllOutputPins();

protected:
    // Called only by the layout manager.
    virtual void setManager(LayoutManager* manager);

    // A name already taken keeps its first pin.
    void notifyCreated(const AbstractInputPin& pin);
    void notifyCreated(const AbstractOutputPin& pin);
    // Removes the pin's name only while the name stands for that pin.
    void notifyDestroyed(const AbstractInputPin& pin);
    void notifyDestroyed(const AbstractOutputPin& pin);

    static void notifyAttached(AbstractOutputPin& source, AbstractInputPin& target,
                               bool& synchronous);
    static void notifyDetached(AbstractOutputPin& source, AbstractInputPin& target);

private:
    friend class AbstractInputPin;
    friend class AbstractOutputPin;
    friend class LayoutManager;

    bool _detachable;
    InputPinContainer _inputs;
    OutputPinContainer _outputs;
    // Set under the disabler lock of the flow it leaves or joins; read by link
    // changes before they know which flows to lock.
    std::atomic<LayoutManager*> _manager{nullptr};
};

} // namespace Core
} // namespace Weft
