/*
 * Holds a path setting with its filter, folder, open mode and relative path options. Changes to
 * the first three are copied to both Default and Value, so the two carry the same attributes, and
 * Default is tied to Value.
 */
#include "Bench/FileInputPanel.h"

#include "Bench/FileInputWidgetView.h"
#include "Bench/UserInputValues.h"

namespace Bench
{

using Weft::Core::AbstractProperty;

FileInputPanel::FileInputPanel(const std::string& name) : PanelBase(name)
{
    resize(100, 24);
    _default.setExpandVariables(true);
    _value.setExpandVariables(true);
    _filter.set("*");
    _folder.set(false);
    _openMode.addChoice("Load");
    _openMode.addChoice("Save");
    _openMode.set(Load);
    _relativePath.set(false);
    _filter.setCallback(AbstractProperty::ChangeCallback(this, &FileInputPanel::onFilterChanged));
    _folder.setCallback(AbstractProperty::ChangeCallback(this, &FileInputPanel::onFolderChanged));
    _openMode.setCallback(
        AbstractProperty::ChangeCallback(this, &FileInputPanel::onOpenModeChanged));
    _relativePath.setCallback(AbstractProperty::ChangeCallback(static_cast<PanelBase*>(this),
                                                               &PanelBase::onPropertyChanged));
    tieDefaultToValue(*this, _default, _value);
    // The initial values were set before the callbacks were installed, so the handlers are called
    // once by hand to give both paths their starting attributes.
    onFilterChanged();
    onFolderChanged();
    onOpenModeChanged();
    // Set after the tie so that the text also reaches Value.
    _default.set("File path...");
}

FileInputPanel::~FileInputPanel() = default;

WidgetPanelView* FileInputPanel::createWidgetView()
{
    return new FileInputWidgetView(this, nullptr);
}

void FileInputPanel::onFilterChanged()
{
    const std::string filter = _filter.get();
    _default.setFilter(filter);
    _value.setFilter(filter);
}

void FileInputPanel::onFolderChanged()
{
    const bool folder = _folder.get();
    _default.setIsDirectory(folder);
    _value.setIsDirectory(folder);
}

// Exactly one of input and output is true: Load gives input, and another mode, such as Save, gives
// output.
void FileInputPanel::onOpenModeChanged()
{
    const bool load = _openMode.get() == Load;
    for (const Weft::Core::FileNameProperty* property : {&_default, &_value})
    {
        property->setIsInput(load);
        property->setIsOutput(!load);
    }
}

} // namespace Bench
