// An engine property as an element: a child of the element that owns the
// property. It reads and writes the property in its text form and announces
// each change. Without an engine property it only holds a value text, so that
// values survive while their block or panel has no engine object.
#pragma once

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace Bench
{

class BENCH_CORE_API PropertyElement : public ElementBase
{
public:
    static const unsigned Type = ElementType::Property;

    // One change of the property, announced once: apply() touches only the
    // engine property (any thread, one at a time); announce() keeps the new
    // text and tells the observers (GUI thread), also after apply() failed.
    // The engine's own report of a change made by apply() is not passed on
    // to the GUI a second time. The text must outlive the change.
    class BENCH_CORE_API Change
    {
    public:
        Change(PropertyElement& element, const std::string& value);
        // A text change of a property that is not saved (a switch such as a
        // socket's "open"): set() refuses those, an editor may not.
        static Change unsaved(PropertyElement& element, const std::string& value);
        // A typed write of the element's engine property (setValueChecked
        // split in two); the element must have an engine property.
        static Change typed(PropertyElement& element, std::function<void()> write);

        void apply();
        void announce(const std::exception* failure);
        // Both halves on the calling thread; raises what apply() raised.
        void run();

    private:
        friend class PropertyElement;
        // A typed write; the element must have an engine property.
        Change(PropertyElement& element, std::function<void()> write);

        PropertyElement& _element;
        const Weft::Core::AbstractProperty* _internal; // as when the change began
        std::optional<std::string> _value;             // none for a typed write
        std::function<void()> _write;
        std::string _previous;
        bool _applied = false; // the engine property was written
        bool _checkSaved = true;
    };

    // Whether the calling thread is inside apply() of a change of property:
    // its owner then leaves the engine's report to the change.
    static bool isApplying(const Weft::Core::AbstractProperty& property);
    // Whether the calling thread is inside apply() of any change: the engine
    // object may be half way through reshaping its bag.
    static bool isApplyingAny();

    PropertyElement(ElementBase* parent, const Weft::Core::AbstractProperty* property);
    // Without an engine property; not visible.
    PropertyElement(ElementBase* parent, const QString& name, const std::string& value);

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _name; }

    // The engine property's text, or the value text without one.
    std::string get() const;
    // Announces the change; raises what the engine property raises, after
    // announcing a partial change.
    void set(const std::string& value);
    // set() unless the text is already the property's; false when it was.
    bool setIfChanged(const std::string& value);
    // Like set, without an event: for loading and copying.
    void restore(const std::string& value);
    // An engine-side change reached the GUI thread.
    void updateEvent();

    // The typed value of the engine property, read under its flow's lock;
    // Poco::IllegalStateException "Cannot get property 'name' (not enabled)"
    // without one, Poco::BadCastException when it holds another type.
    template <class T> T getValueChecked() const;
    // Typed set: nothing when not writable, otherwise like set; the same
    // refusals as getValueChecked, with "Cannot set".
    template <class T> void setValueChecked(const T& value);
    // The engine property; Poco::IllegalStateException "Cannot <verb> property
    // 'name' (not enabled)" without one.
    const Weft::Core::AbstractProperty& getEnabledInternal(const char* verb) const;
    // Runs a typed write of the engine property with the refusals and the
    // event of setValueChecked.
    void writeChecked(const std::function<void()>& write);

    const Weft::Core::AbstractProperty* getInternal() const { return _internal; }
    // No event.
    void updateInternal(const Weft::Core::AbstractProperty* property) { _internal = property; }
    bool isEnabled() const { return _internal != nullptr; }
    bool isWritable() const;
    bool isSerializable() const;
    // A command runs when set and has no value to read.
    bool isCommand() const;
    bool isVisible() const { return _visible; }
    PropertyMetadata getMetadata() const { return PropertyMetadata(this); }
    // Visible unless the owner's help marks the property hidden with a true value.
    static bool isVisible(const QString& hidden);

protected:
    QString translateHelpPath(const QString& key) const override;

private:
    friend class Change;

    // Raises when the engine property cannot be written as text.
    void checkSerializable() const;

    const Weft::Core::AbstractProperty* _internal; // not owned; may be null
    QString _name;
    std::string _value;
    bool _visible;
};

extern template BENCH_CORE_API int PropertyElement::getValueChecked<int>() const;
extern template BENCH_CORE_API void PropertyElement::setValueChecked<int>(const int& value);
extern template BENCH_CORE_API bool PropertyElement::getValueChecked<bool>() const;
extern template BENCH_CORE_API void PropertyElement::setValueChecked<bool>(const bool& value);
extern template BENCH_CORE_API std::string PropertyElement::getValueChecked<std::string>() const;

} // namespace Bench
