#include "Bench/PropertyEditor.h"

#include "Bench/PropertyElement.h"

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
}

bool PropertyEditor::isEditing() const
{
    return false;
}

} // namespace Bench
