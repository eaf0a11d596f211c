// A named setting of an engine object: a typed value or an action, kept in a
// PropertyBag and guarded by that bag's synchronizer. All operations that
// change a property are const, so holders of the bag's const references can
// set values.
#pragma once

#include "Util/System/Functor.h"
#include "Util/System/Visitor.h"
#include "Weft/Core/Export.h"
#include "Weft/Core/NamedObject.h"

#include <Poco/Any.h>

#include <memory>
#include <string>

namespace Weft
{
namespace Core
{

class PropertyBag;
class Synchronizer;

// A visitor that handles neither a property's own class nor AbstractProperty.
class WEFT_CORE_API DefaultPropertyCatchAll
{
public:
    [[noreturn]] static void onUnknownVisitor(
        const Util::System::AbstractVisitable<void, void, DefaultPropertyCatchAll, 1>& visited,
        Util::System::AbstractVisitor& visitor);
};

class WEFT_CORE_API AbstractProperty
    : public Util::System::AbstractVisitable<void, void, DefaultPropertyCatchAll, 1>,
      public NamedObject
{
public:
    typedef Util::System::Functor<void, Util::System::NullType> ChangeCallback;

    // Runs the change callback when the scope ends, and tells the bag's observers
    // when asked to and anyone listens. Nothing runs when the scope is left by an
    // exception: then no value was stored.
    class WEFT_CORE_API ScopedChangeValueNotifier
    {
    public:
        ScopedChangeValueNotifier(const AbstractProperty* property, bool notify);
        ~ScopedChangeValueNotifier() noexcept(false);

        ScopedChangeValueNotifier(const ScopedChangeValueNotifier&) = delete;
        ScopedChangeValueNotifier& operator=(const ScopedChangeValueNotifier&) = delete;

    private:
        const AbstractProperty* _property;
        bool _notify;
        int _uncaughtExceptions;
    };

    // With a bag, registers itself there under its name.
    explicit AbstractProperty(const std::string& name, PropertyBag* bag = nullptr);
    ~AbstractProperty() override;

    AbstractProperty(const AbstractProperty&) = delete;
    AbstractProperty& operator=(const AbstractProperty&) = delete;

    void accept(Util::System::AbstractVisitor& visitor) const override;
    virtual bool isWritable() const = 0;
    virtual bool isSerializable() const = 0;
    virtual void serialize(std::string& text) const = 0;
    virtual void deSerialize(const std::string& text) const = 0;

protected:
    // Poco::Any of a const pointer to the value type; anything else is refused.
    virtual void setAny(const Poco::Any& value) const = 0;
    virtual Poco::Any getAny() const = 0;

public:
    PropertyBag* getBag() const { return _bag; }
    // The bag's synchronizer; null without a bag.
    Synchronizer* getSynchronizer() const;
    bool getIsWritable() const { return isWritable(); }
    bool getIsSerializable() const { return isSerializable(); }
    std::string serialize() const;
    // Executes a command property; value properties refuse it.
    void set() const;
    void setCallback(const ChangeCallback& callback) const;

protected:
    bool hasObservers() const;
    // Runs the callback; tells the observers when notify is set, also when the
    // callback fails, since the value is stored by then.
    void notifyValueChanged(bool notify) const;
    // A flag or list that the user interface shows has changed.
    void notifyAttributeChanged() const;

private:
    friend class PropertyBag;

    void runCallback() const;

    mutable PropertyBag* _bag = nullptr;
    mutable std::unique_ptr<ChangeCallback::Impl> _callback;
};

} // namespace Core
} // namespace Weft
