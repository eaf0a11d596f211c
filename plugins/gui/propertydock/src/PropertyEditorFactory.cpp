/*
 * Picks the editor widget that suits a property's type. The registry is asked first, so an editor
 * registered there takes precedence; otherwise the engine's property accepts the factory as a
 * visitor, and the visit overload for its type leaves the new editor in _made. Limits, choices and
 * file kinds are passed as functions that read the property when called, so an editor follows
 * later changes. Those functions keep plain pointers to the engine's property, which must outlive
 * the editor.
 */
#include "Bench/PropertyEditorFactory.h"

#include "Bench/PropertyDialogEditors.h"
#include "Bench/PropertyEditorRegistry.h"
#include "Bench/PropertyEditors.h"
#include "Bench/PropertyElement.h"
#include "Bench/PropertyListEditors.h"

#include "QtUtil/CustomEnumProperty.h"
#include "QtUtil/RangeListProperties.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ScriptProperty.h"
#include "Weft/Core/VectorProperty.h"

#include <Poco/Bugcheck.h>

#include <limits>

namespace Bench
{

PropertyEditor* PropertyEditorFactory::make(PropertyElement& property, QWidget* parent)
{
    // A property element without an engine property cannot be visited; the check throws, and the
    // dock logs it and leaves out the row.
    poco_check_ptr(property.getInternal());
    PropertyEditor* editor = PropertyEditorRegistry::instance().make(property, parent);
    if (!editor)
    {
        PropertyEditorFactory factory(property, parent);
        property.getInternal()->accept(factory);
        editor = factory._made;
    }
    // Done here for registered and visited editors alike, so that a caller receives one that
    // already shows its value.
    editor->refresh();
    return editor;
}

PropertyEditorFactory::PropertyEditorFactory(PropertyElement& property, QWidget* parent)
    : _property(property), _parent(parent)
{
}

void PropertyEditorFactory::visit(const Weft::Core::ValueProperty<bool>&)
{
    _made = new CheckEditor(_property, _parent);
}

void PropertyEditorFactory::visit(const Weft::Core::ValueProperty<std::string>&)
{
    _made = new TextLineEditor(_property, _parent);
}

void PropertyEditorFactory::visit(const Weft::Core::ValueProperty<int>&)
{
    // No limits of its own, so the whole range of the type is given; the arrows then stop only at
    // its ends.
    _made = new IntegerEditor(
        _property,
        [] {
            return std::make_pair(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        },
        _parent);
}

void PropertyEditorFactory::visit(const Weft::Core::ValueProperty<double>&)
{
    _made = new RealEditor(
        _property,
        [] {
            // The lowest double is -max(); min() would be the smallest positive normal number.
            return std::make_pair(-std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::max());
        },
        _parent);
}

void PropertyEditorFactory::visit(const Weft::Core::ValueProperty<QColor>&)
{
    _made = new ColorEditor(_property, _parent);
}

void PropertyEditorFactory::visit(const Weft::Core::ValueProperty<CvxMatrixXd>&)
{
    // A matrix is edited in its text form and committed as one line.
    _made = new TextLineEditor(_property, _parent);
}

void PropertyEditorFactory::visit(const QtUtil::CssProperty&)
{
    // The language selects the widget in TextDialogEditor: anything but "html" opens the code
    // editor.
    _made = new TextDialogEditor(_property, "css", _parent);
}

void PropertyEditorFactory::visit(const Weft::Core::RangeProperty<int>& property)
{
    const auto* range = &property;
    // The limits are fetched each time the value is shown, so a range that is changed later
    // reaches the arrows at the next refresh.
    _made = new IntegerEditor(
        _property, [range] { return std::make_pair(range->getMinimum(), range->getMaximum()); },
        _parent);
}

void PropertyEditorFactory::visit(const Weft::Core::RangeProperty<double>& property)
{
    const auto* range = &property;
    _made = new RealEditor(
        _property, [range] { return std::make_pair(range->getMinimum(), range->getMaximum()); },
        _parent);
}

void PropertyEditorFactory::visit(const Weft::Core::VectorProperty<double>&)
{
    _made = new TextLineEditor(_property, _parent);
}

void PropertyEditorFactory::visit(const Weft::Core::EnumProperty<std::string>& property)
{
    const auto* choices = &property;
    ChoiceEditor::Choices form;
    form.labels = [choices]
    {
        QStringList labels;
        // Held while the labels are copied, so that the list cannot change halfway; the editor
        // then works on its own copy.
        Weft::Core::Synchronizer::DisablerLocker lock(choices->getSynchronizer(), nullptr);
        for (const std::string& label : choices->getChoices())
            labels << QString::fromStdString(label);
        return labels;
    };
    form.index = [choices] { return static_cast<int>(choices->get()); };
    // What is committed for a picked entry: by default its position, so the third entry is written
    // as "2".
    form.text = [](int index) { return QString::number(index); };
    // Keyed entries (a device's sensor list) are written as their key.
    using IntKeys = Weft::Core::EnumKeyProperty<int, std::string, 0>;
    // With the keys 7 and 12, picking the second entry (index 1) writes "12", not "1". An index
    // beyond the keys is written as itself, which also covers an empty key list.
    if (const auto* keyed = dynamic_cast<const IntKeys*>(&property))
        form.text = [keyed](int index)
        {
            Weft::Core::Synchronizer::DisablerLocker lock(keyed->getSynchronizer(), nullptr);
            const IntKeys::Keys& keys = keyed->getKeys();
            return index < static_cast<int>(keys.size()) ? QString::number(keys[index])
                                                         : QString::number(index);
        };
    _made = new ChoiceEditor(_property, std::move(form), _parent);
}

void PropertyEditorFactory::visit(const QtUtil::CustomEnumProperty&)
{
    _made = new CustomEnumEditor(_property, _parent);
}

void PropertyEditorFactory::visit(const Weft::Core::FileNameProperty& property)
{
    const auto* path = &property;
    // The editor asks for this when its button is clicked, so the filter and both flags are those
    // of that moment.
    _made = new FileNameEditor(
        _property,
        [path]
        {
            return FileNameEditor::Kind{QString::fromStdString(path->getFilter()),
                                        path->isDirectory(), path->isOutput()};
        },
        _parent);
}

void PropertyEditorFactory::visit(const Weft::Core::CommandProperty&)
{
    _made = new CommandEditor(_property, _parent);
}

void PropertyEditorFactory::visit(const QtUtil::HtmlProperty&)
{
    _made = new TextDialogEditor(_property, "html", _parent);
}

void PropertyEditorFactory::visit(const Weft::Core::ScriptProperty& property)
{
    // The language is read once, when the editor is made. A script whose language is "html" would
    // get the rich text editor as well.
    _made = new TextDialogEditor(_property, property.getLanguage(), _parent);
}

void PropertyEditorFactory::visit(const QtUtil::ColorRangeListProperty&)
{
    // The file filter stays empty because only File entries open a file dialog.
    _made = new RangeListEditor(_property, RangeListEditor::Entry::Color, QString(), _parent);
}

// The image and sound lists offer the files their panels can show or play.
void PropertyEditorFactory::visit(const QtUtil::ImageRangeListProperty&)
{
    // Two semicolons separate the filters in Qt's file dialogs; the last one lets the user pick a
    // file with another ending.
    _made = new RangeListEditor(
        _property, RangeListEditor::Entry::File,
        "Image files (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff);;Any files (*)", _parent);
}

void PropertyEditorFactory::visit(const QtUtil::SoundRangeListProperty&)
{
    _made = new RangeListEditor(_property, RangeListEditor::Entry::File,
                                "Sound files (*.wav);;Any files (*)", _parent);
}

void PropertyEditorFactory::visit(const QtUtil::TextRangeListProperty&)
{
    // Text entries are typed straight into the table, which gets no chooser button.
    _made = new RangeListEditor(_property, RangeListEditor::Entry::Text, QString(), _parent);
}

void PropertyEditorFactory::visit(const Weft::Core::AbstractProperty&)
{
    // The fallback for types without an overload of their own: their text form in a plain line.
    _made = new TextLineEditor(_property, _parent);
}

} // namespace Bench
