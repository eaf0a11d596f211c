// The common base of blocks and panels: an instance of a factory that has an
// engine object only while it is enabled, and looks the same in the tree
// either way. It keeps the factory, brings its pin elements in line with the
// engine object's pins (keeping the elements, and so their links, wherever it
// can), and keeps the property values while there is no engine object.
// GUI thread only.
#pragma once

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"
#include "Bench/MoveableElement.h"
#include "Bench/PinManager.h"

#include <QList>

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
class RealInputPinElement;
class RealOutputPinElement;

class BENCH_CORE_API PinManagerElement : public ElementBase,
                                         public MoveableElement,
                                         public PinManager
{
public:
    static const unsigned Type = ElementType::PinManager;

    // Does not register with the factory: the subclass calls attachFactory().
    explicit PinManagerElement(FactoryElement* factory);
    ~PinManagerElement() override;

    unsigned getType() const override { return Type; }
    ElementBase* toElement() override { return this; }

    // The engine object, null while disabled.
    virtual Weft::Core::PinManager* getInternal() const = 0;
    virtual void enable() = 0;
    virtual void disable() = 0;
    // Disables, switches and announces, and enables again when the element
    // was enabled and the new factory's plug-in is loaded.
    virtual void setFactory(FactoryElement* factory);
    FactoryElement* getFactory() const { return _factory; }
    bool isEnabled() const { return getInternal() != nullptr; }
    void setEnabled(bool on);

    // In the order of the engine object's pins.
    const QList<RealInputPinElement*>& getInputPins() const { return _realInputPins; }
    const QList<RealOutputPinElement*>& getOutputPins() const { return _realOutputPins; }
    RealInputPinElement* getInputPin(const QString& name) const;
    RealOutputPinElement* getOutputPin(const QString& name) const;

    // A pin without engine pin for a disabled element, so that links can be
    // attached before the engine object exists; nothing when enabled or when
    // the name is taken.
    void prepareEmptyInputPin(const QString& name);
    void prepareEmptyOutputPin(const QString& name);

    // Matches the pin elements to the engine pins, by name, or by position
    // when no name matches; creates, renames and destroys elements as needed.
    // Nothing while disabled. All failures come as one Poco::RuntimeException.
    void synchronizePins();

    // For an element moved to a block type of another kind (another chip's):
    // at its next enabling, kept values of properties the new type lacks are
    // dropped instead of reported, as they belonged to the old type alone.
    void restoreKnownPropertiesOnly() { _knownPropertiesOnly = true; }

    // While disabled, the kept values stand for the properties.
    PropertyElement* tryGetProperty(const QString& name) const override;
    void setProperty(const QString& name, const std::string& value) override;
    QList<QPair<QString, std::string>> getPropertyValues() const override;

    // The factory's help.
    QString getHelpContent(const QString& key) const override;
    QStringList getHelpKeys(const QString& key) const override;

protected:
    // A property change of this enabled element re-synchronises its
    // properties and pins: a block with a count of inputs changes its pins,
    // and the properties that go with each, with a property.
    void childEvent(const ElementEvent& event) override;

    void attachFactory();
    void detachFactory();
    // setFactory for subclasses that take one kind of factory only: refuses
    // a null factory and one without all the type bits of kind.
    void setFactoryOfKind(FactoryElement* factory, unsigned kind, const char* kindName);

    void addInputPin(RealInputPinElement* pin);
    void addOutputPin(RealOutputPinElement* pin);
    void removeInputPin(RealInputPinElement* pin);
    void removeOutputPin(RealOutputPinElement* pin);
    // Last first, inputs then outputs.
    void removePins();
    // The pin elements let go of the engine pins.
    void disablePins();

    // Called while the engine object still exists: every property child's
    // value that has a text (getPropertyValues) is kept, and every child is
    // detached from its engine property.
    void storeProperties();
    void storeProperty(const QString& name, const std::string& text);
    // Called once the engine object and the property children exist: the
    // kept values are written back, in their order, and dropped; the
    // property children follow each, so that the properties a count makes
    // are there for the values after it. Failures do not stop the others and
    // come as one Poco::RuntimeException.
    void restoreProperties();
    void restoreProperty(const QString& name, const std::string& text);

private:
    void synchronizeInputPins();
    void synchronizeOutputPins();
    PropertyElement* findStoredProperty(const QString& name) const;

    FactoryElement* _factory; // not owned; never null
    QList<RealOutputPinElement*> _realOutputPins;
    QList<RealInputPinElement*> _realInputPins;
    // Value-only property elements, owned; never announced as children.
    QList<PropertyElement*> _storedProperties;
    bool _knownPropertiesOnly = false; // until the next restoreProperties
};

} // namespace Bench
