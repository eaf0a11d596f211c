#include "Bench/PropertyEditor.h"

#include "Bench/PropertyElement.h"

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

bool PropertyEditor::isEditing() const
{
    return false;
}

} // namespace Bench
