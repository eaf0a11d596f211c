#include "Bench/PanelBase.h"

#include "Bench/Helpers.h"
#include "Bench/PanelObserver.h"
#include "Bench/PanelView.h"
#include "Bench/ScopedModifier.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Bench
{

namespace
{

const int MaximumSize = 2000;

using Callback = Weft::Core::AbstractProperty::ChangeCallback;

void initSize(const Weft::Core::RangeProperty<int>& property, int value, const Callback& callback)
{
    property.set(value);
    property.setCallback(callback);
    property.setMinimum(0);
    property.setMaximum(MaximumSize);
    const int current = property.get();
    if (current < 0 || current > MaximumSize)
        property.set(0);
}

} // namespace

bool PanelBase::_bSizeChanging = false;

PanelObserver::~PanelObserver() = default;

PanelBase::PanelBase(const std::string& name) : Weft::Core::PinManager(name, true)
{
    _visible.set(true);
    _x.set(0);
    _x.setSerializable(false);
    _x.setWritable(false);
    _y.set(0);
    _y.setSerializable(false);
    _y.setWritable(false);
    initSize(_width, 60, Callback(this, &PanelBase::onSizeChanged));
    initSize(_height, 50, Callback(this, &PanelBase::onSizeChanged));
    _styleSheetId.setValidator(
        Weft::Core::ValueProperty<std::string>::Validator(this, &PanelBase::validateStyleSheetId));
    _styleSheetId.setCallback(Callback(this, &PanelBase::onStyleSheetChanged));
    _styleSheet.setCallback(Callback(this, &PanelBase::onStyleSheetChanged));
    _tooltip.setCallback(Callback(this, &PanelBase::onPropertyChanged));
    updateViews(StyleSheetChanged);
}

PanelBase::~PanelBase()
{
    // The items that show the views may delete them later.
    for (PanelView* view : _views)
        view->_pPanel = nullptr;
}

WidgetPanelView* PanelBase::createWidgetView()
{
    return nullptr;
}

GraphicPanelView* PanelBase::createGraphicView()
{
    return nullptr;
}

void PanelBase::updateViews(unsigned flags)
{
    // A view may unregister itself or another while being updated.
    const std::vector<PanelView*> views = _views;
    for (PanelView* view : views)
    {
        if (std::find(_views.begin(), _views.end(), view) != _views.end())
            view->update(flags);
    }
}

Util::Scripting::ScriptContext* PanelBase::scriptContext()
{
    return nullptr;
}

void PanelBase::registerView(PanelView* view)
{
    if (std::find(_views.begin(), _views.end(), view) != _views.end())
        throw Poco::ExistsException("panel view is already regitered");
    _views.push_back(view);
}

void PanelBase::unregisterView(PanelView* view)
{
    _views.erase(std::remove(_views.begin(), _views.end(), view), _views.end());
}

QSize PanelBase::getSize() const
{
    return QSize(_width.get(), _height.get());
}

void PanelBase::resize(const QSize& size)
{
    if (size.width() < 0 || size.height() < 0 || size == getSize())
        return;
    ScopedModifier<1> changing(_bSizeChanging);
    _width.set(std::min(size.width(), _width.getMaximum()));
    _height.set(std::min(size.height(), _height.getMaximum()));
    updateViews(SizeChanged);
    if (_pObserver)
        _pObserver->onPanelResized();
}

void PanelBase::editProperty(const std::string& name, const std::string& value)
{
    if (_pObserver)
        _pObserver->onPropertyEdited(name, value);
    else
        properties().get(name).deSerialize(value);
}

void PanelBase::setName(const std::string& name)
{
    Weft::Core::PinManager::setName(name);
    updateViews(NameChanged);
}

void PanelBase::onPropertyChanged()
{
    updateViews(PropertiesChanged);
}

void PanelBase::onSizeChanged()
{
    if (_bSizeChanging)
        return;
    updateViews(SizeChanged);
    if (_pObserver)
        _pObserver->onPanelResized();
}

void PanelBase::onStyleSheetChanged()
{
    updateViews(StyleSheetChanged);
}

void PanelBase::validateStyleSheetId(const std::string& id)
{
    Helpers::validateCssId(id);
}

} // namespace Bench
