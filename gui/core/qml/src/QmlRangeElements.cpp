#include "QmlWidgetsAndLayouts/QmlRangeElements.h"

#include "QmlWidgetsAndLayouts/QmlElementKinds.h"

namespace
{

// Minimum, maximum, then the value of an element whose widget reports the
// user's changes: those and any clamping come back into value.
template <class Element, class Widget> void applyRange(Element* element)
{
    element->bind([element](Widget* widget) { widget->setMinimum(element->get_minimum()); },
                  &Element::minimumChanged);
    element->bind([element](Widget* widget) { widget->setMaximum(element->get_maximum()); },
                  &Element::maximumChanged);
    element->bind(
        [element](Widget* widget)
        {
            widget->setValue(element->get_value());
            // A clamp to the value the widget already had gives no signal.
            element->set_value(widget->value());
        },
        &Element::valueChanged);
}

template <class Element, class Widget> void feedValueBack(Element* element)
{
    if (Widget* widget = element->typed())
        QObject::connect(widget, QOverload<int>::of(&Widget::valueChanged), element,
                         &Element::set_value, Qt::UniqueConnection);
}

} // namespace

QmlProgressBar::QmlProgressBar() : QmlWrapper(WidgetType, QmlKind::ProgressBar) {}

void QmlProgressBar::createObject()
{
    setTyped(new QProgressBar(getParentWidget()), true);
}

void QmlProgressBar::applyProperties()
{
    bind([this](QProgressBar* bar) { bar->setOrientation(Qt::Orientation(get_orientation())); },
         &QmlProgressBar::orientationChanged);
    // Display only: the widget's clamping is not fed back.
    bind([this](QProgressBar* bar) { bar->setMinimum(get_minimum()); },
         &QmlProgressBar::minimumChanged);
    bind([this](QProgressBar* bar) { bar->setMaximum(get_maximum()); },
         &QmlProgressBar::maximumChanged);
    bind([this](QProgressBar* bar) { bar->setValue(get_value()); }, &QmlProgressBar::valueChanged);
}

QmlSlider::QmlSlider() : QmlWrapper(WidgetType, QmlKind::Slider) {}

void QmlSlider::createObject()
{
    setTyped(new QSlider(Qt::Orientation(get_orientation()), getParentWidget()), true);
}

void QmlSlider::applyProperties()
{
    applyRange<QmlSlider, QSlider>(this);
    feedValueBack<QmlSlider, QSlider>(this);
}

QmlSpinBox::QmlSpinBox() : QmlWrapper(WidgetType, QmlKind::SpinBox) {}

void QmlSpinBox::createObject()
{
    setTyped(new QSpinBox(getParentWidget()), true);
}

void QmlSpinBox::applyProperties()
{
    applyRange<QmlSpinBox, QSpinBox>(this);
    bind([this](QSpinBox* spin) { spin->setSingleStep(get_step()); }, &QmlSpinBox::stepChanged);
    bind([this](QSpinBox* spin) { spin->setPrefix(get_prefix()); }, &QmlSpinBox::prefixChanged);
    bind([this](QSpinBox* spin) { spin->setSuffix(get_suffix()); }, &QmlSpinBox::suffixChanged);
    feedValueBack<QmlSpinBox, QSpinBox>(this);
}
