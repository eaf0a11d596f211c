// The subtype numbers of the module's elements within their wrapper kind.
// Numbers are shared by an element and the reference to one, so containers
// treat both alike.
#pragma once

namespace QmlKind
{

// Widgets (wrapper type 1). 0 is any plain widget wrapped outside the module.
enum Widget
{
    PlainWidget = 0,
    MainWindow = 1,
    Frame = 2,
    Label = 3,
    PushButton = 4,
    CheckBox = 5,
    ComboBox = 6,
    LineEdit = 7,
    TextEdit = 8,
    Slider = 9,
    ProgressBar = 10,
    ToolBar = 11,
    MenuBar = 14,
    Menu = 15,
    RadioButton = 16,
    GroupBox = 17,
    SpinBox = 18,
    DockWidget = 19,
    TabWidget = 20,
    StackedWidget = 21,
    Splitter = 22,
    ListView = 23,
    TreeView = 24
};

// Layouts (wrapper type 2).
enum Layout
{
    BoxLayout = 1,
    GridLayout = 2
};

// Action-like elements (wrapper type 0).
enum ActionLike
{
    Action = 1,
    Section = 2,
    Separator = 3,
    ActionGroup = 4
};

} // namespace QmlKind
