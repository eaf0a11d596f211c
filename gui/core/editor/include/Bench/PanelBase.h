// Base of every panel a GUI plug-in provides: an engine pin manager that flows
// push data into, a property bag of settings, and the model behind the views
// that show it. The update flags tell the views what changed. GUI thread only;
// flow workers only push into the panel's input pins.
#pragma once

#include "Bench/Export.h"

#include "QtUtil/CssProperty.h"

#include "Weft/Core/PinManager.h"
#include "Weft/Core/PropertyBagOwner.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <QSize>

#include <string>
#include <vector>

namespace Util
{
namespace Scripting
{
class ScriptContext;
}
} // namespace Util

namespace Bench
{

class GraphicPanelView;
class PanelObserver;
class PanelView;
class WidgetPanelView;

class BENCH_CORE_API PanelBase : public Weft::Core::PinManager, public Weft::Core::PropertyBagOwner
{
public:
    // Bits of the flags given to updateViews and PanelView::update; the other
    // bits are free for derived panels.
    enum UpdateFlag : unsigned
    {
        PropertiesChanged = 0x2,
        NameChanged = 0x4,
        SizeChanged = 0x8,
        StyleSheetChanged = 0x20,
        AllChanged = ~0u
    };

    explicit PanelBase(const std::string& name);
    // Views still registered are not deleted: the items that show them own them.
    ~PanelBase() override;

    PanelBase(const PanelBase&) = delete;
    PanelBase& operator=(const PanelBase&) = delete;

    // The panel type name.
    virtual std::string getType() const = 0;
    // Null in the base: the panel has no view of that kind.
    virtual WidgetPanelView* createWidgetView();
    virtual GraphicPanelView* createGraphicView();
    // Updates every registered view, in registration order.
    virtual void updateViews(unsigned flags);
    virtual Util::Scripting::ScriptContext* scriptContext();

    // Poco::ExistsException when the view is registered already.
    void registerView(PanelView* view);
    void unregisterView(PanelView* view);
    bool hasViews() const { return !_views.empty(); }

    QSize getSize() const;
    // Clamped into the size range; a negative dimension changes nothing.
    void resize(const QSize& size);
    void resize(int width, int height) { resize(QSize(width, height)); }

    void setObserver(PanelObserver* observer) { _pObserver = observer; }
    // A value the user typed into a view: through the observer (one undo
    // step), or straight into the property when there is none.
    void editProperty(const std::string& name, const std::string& value);
    void setName(const std::string& name);
    const std::string& requiredViewport() const { return _requiredViewport; }
    void setRequiredViewport(const std::string& viewport) { _requiredViewport = viewport; }

    // Public so that derived panels can bind it to their own properties.
    void onPropertyChanged();

protected:
    void onSizeChanged();
    void onStyleSheetChanged();
    void validateStyleSheetId(const std::string& id);

private:
    friend class WidgetPanelView; // reads the size and style properties

    static bool _bSizeChanging; // set while resize runs; GUI thread only

    Weft::Core::ValueProperty<bool> _visible{"Visible", &properties()};
    Weft::Core::ValueProperty<int> _x{"X", &properties()};
    Weft::Core::ValueProperty<int> _y{"Y", &properties()};
    Weft::Core::RangeProperty<int> _width{"Width", &properties()};
    Weft::Core::RangeProperty<int> _height{"Height", &properties()};
    Weft::Core::ValueProperty<std::string> _styleSheetId{"StyleSheetID", &properties()};
    QtUtil::CssProperty _styleSheet{"StyleSheet", &properties()};
    Weft::Core::ValueProperty<std::string> _tooltip{"Tooltip", &properties()};

    std::vector<PanelView*> _views; // not owned, registration order
    std::string _requiredViewport;
    PanelObserver* _pObserver = nullptr; // not owned
};

} // namespace Bench
