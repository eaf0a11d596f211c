// "FileInput": a path typed on a slide or picked with a file or folder dialog;
// the path goes into Value and runs the panel's script. Filter, Folder and
// OpenMode also set how the property editor offers Default and Value.
// Environment references in Default are expanded in Value. No pins. GUI
// thread only.
#pragma once

#include "Bench/PanelBase.h"
#include "Bench/ScriptPanelHelper.h"

#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/FileNameProperty.h"

#include <string>

namespace Bench
{

class FileInputPanel : public PanelBase
{
public:
    static constexpr const char* TypeName = "FileInput";

    enum OpenMode
    {
        Load,
        Save
    };

    explicit FileInputPanel(const std::string& name);
    ~FileInputPanel() override;

    void processData() override {}
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    Util::Scripting::ScriptContext* scriptContext() override { return _helper.context(); }

    const Weft::Core::FileNameProperty& value() const { return _value; }
    std::string filter() const { return _filter.get(); }
    bool folder() const { return _folder.get(); }
    OpenMode openMode() const { return static_cast<OpenMode>(_openMode.get()); }
    bool relativePath() const { return _relativePath.get(); }

private:
    void onFilterChanged();
    void onFolderChanged();
    void onOpenModeChanged();

    ScriptPanelHelper _helper{*this};
    Weft::Core::FileNameProperty _default{"Default", &properties()};
    Weft::Core::FileNameProperty _value{"Value", &properties()};
    Weft::Core::ValueProperty<std::string> _filter{"Filter", &properties()};
    Weft::Core::ValueProperty<bool> _folder{"Folder", &properties()};
    Weft::Core::EnumEnumProperty<OpenMode, std::string> _openMode{"OpenMode", &properties()};
    Weft::Core::ValueProperty<bool> _relativePath{"relativePath", &properties()};
};

} // namespace Bench
