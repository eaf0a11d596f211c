#include "Bench/PropertyEditor.h"

#include "Bench/PropertyElement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>

namespace Bench
{

PropertyEditor::PropertyEditor(PropertyElement& property, QWidget* parent)
    : QWidget(parent), _property(property)
{
}

PropertyEditor::~PropertyEditor() = default;

void PropertyEditor::refresh()
{
    showWritable(_property.isWritable());
    if (isEditing())
        return;
    _showing = true;
    try
    {
        showValue();
    }
    catch (...)
    {
        _showing = false;
        throw;
    }
    _showing = false;
}

void PropertyEditor::showWritable(bool writable)
{
    setEnabled(writable);
}

void PropertyEditor::hold(QWidget* widget)
{
    if (!layout())
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
    }
    layout()->addWidget(widget);
    if (widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
    widget->installEventFilter(this);
}

bool PropertyEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->hasFocus())
        return false;
    // Handed to the editor's parent, from where an unaccepted wheel goes up
    // to the scrolling view.
    if (QWidget* parent = parentWidget())
        QCoreApplication::sendEvent(parent, event);
    return true;
}

bool PropertyEditor::isEditing() const
{
    return false;
}

} // namespace Bench
