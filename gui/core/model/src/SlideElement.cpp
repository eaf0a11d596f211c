#include "Bench/SlideElement.h"

#include "Bench/ElementEvents.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/HelpEngine.h"
#include "Bench/Helpers.h"
#include "Bench/Project.h"
#include "Bench/ScopedRename.h"

#include <Poco/Exception.h>

namespace Bench
{

namespace
{

const char* const SlideScriptLanguage = "lua";
using Callback = Weft::Core::AbstractProperty::ChangeCallback;

} // namespace

SlideElement::SlideElement(const QString& name)
    : ElementBase(nullptr), _name(name), _scriptContext(Util::Scripting::ScriptContext::Local)
{
    _properties.registerObserver(this);
    synchronizeProperties();
    _width.set(1024);
    _height.set(768);
    _title.set(name.toUtf8().toStdString());
    _styleSheet.setCallback(Callback(this, &SlideElement::onStyleSheetChanged));
    _styleSheetId.setValidator(Weft::Core::ValueProperty<std::string>::Validator(
        this, &SlideElement::validateStyleSheetId));
    _styleSheetId.setCallback(Callback(this, &SlideElement::onStyleSheetChanged));
    for (const Weft::Core::ScriptProperty* script :
         {&_startingScriptText, &_readyScriptText, &_endingScriptText})
    {
        script->setLanguage(SlideScriptLanguage);
        script->setCallback(Callback(this, &SlideElement::onScriptChanged));
    }
    _scriptContext.attachElement(this, typeid(SlideElement*), "self");
}

SlideElement::~SlideElement()
{
    _properties.unregisterObserver(this);
    destroyChildren();
}

void SlideElement::setElementName(const QString& name)
{
    if (name == _name)
        return;
    ElementHelpers::ScopedRename rename(this);
    ElementHelpers::throwIfWrong(Type, name);
    const Project* project = Project::instancePtr();
    if (project && project->hasSlide(name))
        throw Poco::ExistsException(ElementHelpers::existExceptionText(Type, name, nullptr));
    rename.setPreviousName(_name);
    _name = name;
}

QString SlideElement::getHelpContent(const QString& key) const
{
    static HelpEngine help("Slide", QString(), QString());
    return help.getValue("elementbase." + key);
}

std::string SlideElement::getDefaultStyleSheet() const
{
    return _styleSheet.getStyleSheet();
}

int SlideElement::getIndex() const
{
    return Project::instance().getSlideIndex(this);
}

void SlideElement::setIndex(int index)
{
    Project::instance().moveSlide(this, index);
}

void SlideElement::destroyChildren()
{
    removePanels();
    ElementBase::destroyChildren();
}

void SlideElement::onStyleSheetChanged()
{
    setDefaultStyleSheet(getDefaultStyleSheet());
    sendEvent(ChangeStyleSheetEvent(this));
}

void SlideElement::validateStyleSheetId(const std::string& id)
{
    Helpers::validateCssId(id);
}

void SlideElement::onScriptChanged()
{
    _startingScript.parse(_startingScriptText.get(), SlideScriptLanguage);
    _readyScript.parse(_readyScriptText.get(), SlideScriptLanguage);
    _endingScript.parse(_endingScriptText.get(), SlideScriptLanguage);
}

} // namespace Bench
