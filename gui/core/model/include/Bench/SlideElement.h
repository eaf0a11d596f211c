// One page of the slide show: a panel manager whose panels can be reordered,
// with a size, a title, a style sheet its panels inherit and three scripts
// that the slide viewer and the player run. Made and ordered by the project.
// GUI thread only.
#pragma once

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"
#include "Bench/PanelManager.h"

#include "QtUtil/CssProperty.h"
#include "QtUtil/HtmlProperty.h"

#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptFunction.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/ScriptProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Bench
{

class BENCH_CORE_API SlideElement : public ElementBase, public PanelManager
{
public:
    static const unsigned Type = ElementType::Slide;

    explicit SlideElement(const QString& name);
    ~SlideElement() override;

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _name; }
    // The title stays as it was.
    void setElementName(const QString& name) override;
    bool isRenamable() const override { return true; }
    QString getHelpContent(const QString& key) const override;

    ElementBase* toElement() override { return this; }
    bool isPanelSortable() const override { return true; }
    // The default style sheet, a line feed, then the slide's own.
    std::string getDefaultStyleSheet() const override;

    // The slide's place in the project's slide show.
    int getIndex() const;
    void setIndex(int index);

    // The project hands its style sheet down as this property's default.
    const QtUtil::CssProperty& getStyleSheetProperty() const { return _styleSheet; }

    // Holds the slide as "self".
    Util::Scripting::ScriptContext& scriptContext() { return _scriptContext; }
    const Util::Scripting::ScriptFunction& getStartingScript() const { return _startingScript; }
    const Util::Scripting::ScriptFunction& getReadyScript() const { return _readyScript; }
    const Util::Scripting::ScriptFunction& getEndingScript() const { return _endingScript; }

protected:
    const Weft::Core::PropertyBag* getPropertyBag() const override { return &_properties; }
    void destroyChildren() override;

    void onStyleSheetChanged();
    void validateStyleSheetId(const std::string& id);
    void onScriptChanged();

private:
    QString _name;
    Weft::Core::PropertyBag _properties;
    Util::Scripting::ScriptContext _scriptContext;
    Util::Scripting::ScriptFunction _startingScript;
    Util::Scripting::ScriptFunction _readyScript;
    Util::Scripting::ScriptFunction _endingScript;

    Weft::Core::ValueProperty<std::string> _title{"title", &_properties};
    Weft::Core::ValueProperty<int> _width{"width", &_properties};
    Weft::Core::ValueProperty<int> _height{"height", &_properties};
    QtUtil::HtmlProperty _description{"Description", &_properties};
    QtUtil::CssProperty _styleSheet{"StyleSheet", &_properties};
    Weft::Core::ValueProperty<std::string> _styleSheetId{"StyleSheetID", &_properties};
    Weft::Core::ScriptProperty _startingScriptText{"Starting Script", &_properties};
    Weft::Core::ScriptProperty _readyScriptText{"Ready Script", &_properties};
    Weft::Core::ScriptProperty _endingScriptText{"Ending Script", &_properties};
};

} // namespace Bench
