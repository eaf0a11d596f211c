/*
 * Represents a panel that can exist with or without its live widget. enable() has the factory
 * create the widget and then restores properties and pins; disable() saves size and properties,
 * takes the pins and property elements away and destroys it. In between, _size and the stored
 * properties stand in for the widget, so size changes work in both states. The flag _bResizing
 * marks a size change in progress and keeps its echoes from being handled as new ones.
 */
#include "Bench/PanelElement.h"

#include "Bench/ElementExceptionTexts.h"
#include "Bench/ElementNames.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelEvents.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelManager.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinManagerEvents.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/ScopedErrorThrower.h"
#include "Bench/ScopedModifier.h"
#include "Bench/ScopedRename.h"
#include "Bench/SlideElement.h"

#include "Util/Scripting/ScriptContext.h"
#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>

#include <algorithm>
#include <exception>

namespace Bench
{

namespace
{

const QString WidthName = "Width";
const QString HeightName = "Height";

// Runs one step of a longer operation, recording its failure.
template <typename Step> void attempt(ScopedErrorThrower& errors, Step step)
{
    try
    {
        step();
    }
    catch (...)
    {
        errors.pushCurrentException();
    }
}

// Turns "1,024" into "1024", so that a size written with group separators can be parsed.
std::string withoutSeparators(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

} // namespace

// Static, hence one flag for all panels, not one per panel.
bool PanelElement::_bResizing = false;

PanelElement::PanelElement(const QString& name, PanelFactoryElement* factory)
    : PinManagerElement(factory), _name(name)
{
    attachFactory();
}

PanelElement::~PanelElement()
{
    if (_panel)
    {
        // Observation ends first, so taking down the pins and the widget is not reported to a
        // half-destroyed element.
        _panel->properties().unregisterObserver(this);
        disablePins();
        destroyPanel();
    }
    detachFactory();
}

void PanelElement::setElementName(const QString& name)
{
    if (name == _name)
        return;
    ElementHelpers::ScopedRename rename(this);
    ElementHelpers::throwIfWrong(Type, name);
    // A panel outside a PanelManager has no siblings to clash with, so uniqueness is checked only
    // inside one.
    const PanelManager* container = getContainer();
    if (container && container->hasPanel(name))
        throw Poco::ExistsException(ElementHelpers::existExceptionText(Type, name, nullptr));
    // The widget goes first: if it throws, _name still holds the old name.
    if (_panel)
        _panel->setName(name.toUtf8().toStdString());
    rename.setPreviousName(_name);
    _name = name;
}

// Without a widget, a numeric width or height also updates _size. At 200x100, setting "Width" to
// "1,024" gives 1024x100, announces the change from 200x100 as not undoable and stores "1024".
// Text that is not a number takes the ordinary path.
void PanelElement::setProperty(const QString& name, const std::string& value)
{
    const bool isSize = name == WidthName || name == HeightName;
    if (isSize && _bResizing)
        return;
    int dimension = 0;
    if (isSize && !_panel && Poco::NumberParser::tryParse(withoutSeparators(value), dimension))
    {
        const QSize previous = _size;
        if (name == WidthName)
            _size.setWidth(dimension);
        else
            _size.setHeight(dimension);
        // While one side is still negative the size is incomplete and is not announced.
        if (_size.width() >= 0 && _size.height() >= 0)
            sendEvent(ResizeElementEvent(this, previous, false));
        // Kept plain, as the live panel's property reads it back.
        PinManagerElement::setProperty(name, std::to_string(dimension));
        return;
    }
    PinManagerElement::setProperty(name, value);
}

PanelManager* PanelElement::getContainer() const
{
    return dynamic_cast<PanelManager*>(tryGetParent());
}

// Like setStackOrder(), requires the parent to be a PanelManager.
int PanelElement::getStackIndex() const
{
    return getContainer()->getPanelIndex(this);
}

void PanelElement::setStackOrder(int index)
{
    getContainer()->movePanel(this, index);
}

PanelFactoryElement* PanelElement::getPanelFactory() const
{
    return static_cast<PanelFactoryElement*>(getFactory());
}

Weft::Core::PinManager* PanelElement::getInternal() const
{
    return _panel;
}

void PanelElement::enable()
{
    if (_panel)
        return;
    PanelPluginElement* plugin = getPanelFactory()->getPlugin();
    // Refused before any event is sent or widget made, so a failure here leaves the panel
    // disabled.
    if (!plugin->isLoaded())
        throw Poco::IllegalStateException(std::string("Cannot enable ") + this + " because the " +
                                          plugin + " is not loaded");
    sendEvent(EnablingElementEvent(this));
    _panel = getPanelFactory()->create(_name.toUtf8().toStdString());
    _panel->setObserver(this);
    if (Project* project = Project::instancePtr())
        project->installDefaultStyleSheet(plugin);
    if (PanelManager* container = getContainer())
        setDefaultStyleSheet(container->getDefaultStyleSheet());
    if (Util::Scripting::ScriptContext* context = _panel->scriptContext())
    {
        context->attachElement(this, typeid(PanelElement*), "self");
        if (tryGetParent() && tryGetParent()->is(SlideElement::Type))
            context->attachElement(static_cast<SlideElement*>(tryGetParent()),
                                   typeid(SlideElement*), "slide");
    }

    // From here on each step runs even if an earlier one failed, so one bad property does not cost
    // the panel its pins.
    ScopedErrorThrower errors("Unable to restore correctly the state of " +
                              ElementHelpers::whatIsIt(this, 1, ".").toUtf8().toStdString());
    attempt(errors, [this] { synchronizeProperties(); });
    attempt(errors,
            [this]
            {
                // Size changes reported during the restoring update _size but send no resize
                // event.
                ScopedModifier<1> resizing(_bResizing);
                restoreProperties();
            });
    // Registered after the restoring, so that restored values do not come back as changes.
    attempt(errors, [this] { _panel->properties().registerObserver(this); });
    attempt(errors, [this] { synchronizePins(); });
    onPanelSizeChanged();
    sendEvent(EnabledElementEvent(this));
}

void PanelElement::disable()
{
    if (!_panel)
        return;
    _panel->properties().unregisterObserver(this);
    // Size and properties must be saved while the widget still exists.
    _size = _panel->getSize();
    storeProperties();
    sendEvent(DisablingElementEvent(this));
    disablePins();
    // The stored values stand for them until the next enabling.
    const QList<PropertyElement*> properties = getProperties();
    // Walks a list of its own, last property first, so the removals do not disturb the iteration.
    for (auto it = properties.rbegin(); it != properties.rend(); ++it)
        removeProperty(*it);
    destroyPanel();
}

void PanelElement::destroyChildren()
{
    removePins();
    if (_panel)
        sendEvent(DisablingElementEvent(this));
    PinManagerElement::destroyChildren();
}

void PanelElement::setFactory(FactoryElement* factory)
{
    setFactoryOfKind(factory, ElementType::PanelFactory, "panel factory");
}

void PanelElement::setFactory(PanelFactoryElement* factory)
{
    PinManagerElement::setFactory(factory);
}

// Ignores negative and unchanged sizes, and calls made while a resize is running. Its event is
// marked undoable, unlike those for changes that the widget or a property brings about.
void PanelElement::setSize(const QSize& size)
{
    if (_bResizing || size.width() < 0 || size.height() < 0 || size == _size)
        return;
    ScopedModifier<1> resizing(_bResizing);
    // Taken before resize(), during which onPanelSizeChanged() may already overwrite _size.
    const QSize previous = _size;
    if (_panel)
    {
        _panel->resize(size);
        // Read back, because the widget may settle on another size than the one asked for.
        _size = _panel->getSize();
    }
    else
    {
        _size = size;
        storeProperty(WidthName, std::to_string(size.width()));
        storeProperty(HeightName, std::to_string(size.height()));
    }
    sendEvent(ResizeElementEvent(this, previous, true));
}

// Does nothing without a widget; enable() applies the container's sheet once there is one. Throws
// std::bad_cast if "StyleSheet" is not a CssProperty.
void PanelElement::setDefaultStyleSheet(const std::string& styleSheet)
{
    if (!_panel)
        return;
    dynamic_cast<const QtUtil::CssProperty&>(_panel->properties().get("StyleSheet"))
        .setDefaultStyleSheet(styleSheet);
}

void PanelElement::onPanelSizeChanged()
{
    if (!_panel)
        return;
    const QSize previous = _size;
    _size = _panel->getSize();
    if (!_bResizing && previous != _size)
        sendEvent(ResizeElementEvent(this, previous, false));
}

const Weft::Core::PropertyBag* PanelElement::getPropertyBag() const
{
    return _panel ? &_panel->properties() : nullptr;
}

void PanelElement::destroyPanel()
{
    PanelBase* panel = _panel;
    // Cleared first, so whatever runs during the destruction already sees the panel as disabled.
    _panel = nullptr;
    try
    {
        // Exceptions end here, because the destructor takes this path too.
        getPanelFactory()->destroy(panel);
    }
    catch (...)
    {
        qWarning("Deleting the panel of %s failed: %s",
                 ElementHelpers::whatIsIt(this, 1, ".").toUtf8().constData(),
                 Util::System::describeException(std::current_exception()).c_str());
    }
}

// Through the property element, so that the undo engine sees the change.
void PanelElement::onPropertyEdited(const std::string& name, const std::string& value)
{
    getProperty(QString::fromStdString(name)).set(value);
}

} // namespace Bench
