/*
 * Translates the panel types, property names and pin names that a reader meets into the names that
 * replace them. The constructor fills nested maps, keyed first by a panel, block or element type
 * and then by the name read; after that the tables are reached through const lookups. Most lookups
 * hand an unlisted name back unchanged, so a caller can pass any name through without asking
 * first. The panel property tables are keyed by the replaced type names, so panelType() has to be
 * applied before panelProperty(): "Pie Chart" becomes "PieChart", and only under that key does
 * "Index Dock" become "ShowLegend".
 */
#include "Bench/ReaderCompatibilityTables.h"
#include "Bench/ElementRole.h"

#include <QStringList>

namespace Bench
{
namespace
{

// Looks up the type, then the name within it, and falls back to the name itself if either is
// absent. For "Reshape", "rowsNb" gives "rows", while a name without an entry comes back as it
// was. One step is taken: a result is not looked up again.
template <class Key>
QString lookUp(const QMap<Key, ReaderCompatibilityTables::Renames>& table, const Key& key,
               const QString& name)
{
    const auto inner = table.constFind(key);
    return inner == table.constEnd() ? name : inner->value(name, name);
}

// Merges into the table: operator[] makes a type's inner map on first use and later calls add to
// it. "Add" collects "arrayA" and "arrayB" from two calls this way. Repeating a type with the same
// read name replaces the earlier entry.
void addForTypes(QMap<QString, ReaderCompatibilityTables::Renames>& table, const QStringList& types,
                 const QString& read, const QString& given)
{
    for (const QString& type : types)
        table[type][read] = given;
}

// Filled before main, so that no reader ever sees the tables change.
const ReaderCompatibilityTables tables;

} // namespace

const ReaderCompatibilityTables& ReaderCompatibilityTables::instance()
{
    return tables;
}

ReaderCompatibilityTables::ReaderCompatibilityTables()
{
    // "TextBox" and "HtmlBox" both lead to "Html", so one set of property renames under "Html"
    // serves the two. Since lookups take a single step, each old name has to point straight at the
    // final one.
    _panelTypeRenames = {{"2DTrajectory", "Trajectory2D"},
                         {"3DTrajectory", "Trajectory3D"},
                         {"Pie Chart", "PieChart"},
                         {"TextBox", "Html"},
                         {"HtmlBox", "Html"},
                         {"Image Camera", "Pixmap"},
                         {"NewConsole", "Console"}};
    _movedPanelTypes = {
        {"Cursor", "OsInputPanels"}, {"Joystick", "OsInputPanels"}, {"Script", "ScriptPanels"}};

    // These assignments replace the whole inner map of a type. A second one for the same type
    // would discard the first, unlike addForTypes(), which adds.
    _panelPropertyRenames["PieChart"] = {{"Index Dock", "ShowLegend"}};
    _panelPropertyRenames["Trajectory2D"] = {{"TrailLength", "SampleNumber"}, {"Grid", "ShowGrid"}};
    _panelPropertyRenames["Curves"] = {
        {"Grid", "ShowGrid"}, {"Index Dock", "ShowLegend"}, {"StaticMode", ""}};
    // "Custom" and "DefaultValue" share one target, so either spelling ends up as "Default".
    _panelPropertyRenames["Script"] = {{"Custom", "Default"},
                                       {"DefaultValue", "Default"},
                                       {"ActiveInputRow", ""},
                                       {"ActiveInputColumn", ""},
                                       {"Hide Script", ""}};
    _panelPropertyRenames["Html"] = {{"Text Content", "Text"}, {"Background Color", ""}};
    _panelPropertyRenames["Color"] = {{"ActiveInputRow", ""}, {"ActiveInputColumn", ""}};

    _filterPropertyRenames["Reshape"] = {{"rowsNb", "rows"}, {"colsNb", "cols"}};
    _filterPropertyRenames["ColSlice"] = {{"col", "index"}};
    _filterPropertyRenames["RowSlice"] = {{"row", "index"}};

    // Keyed by the element type's number, not by a type name as the other tables are, because
    // these renames hold for every slide.
    _elementPropertyRenames[ElementType::Slide] = {{"fullscreen", ""}, {"maximized", ""}};

    _panelInputPinRenames["Cube"] = {{"input#1", "Rotate"}, {"input#2", "Translate"}};

    // The three lists gather block types whose pins were renamed alike. A type missing from its
    // list keeps its old pin names untranslated.
    const QStringList unary = {"Abs",  "ACos", "ASin", "ATan",  "Ceil", "Cos",
                               "Cosh", "Exp",  "Ln",   "Floor", "Not",  "Round",
                               "Sin",  "Sinh", "Sqr",  "Sqrt",  "Tan",  "Tanh"};
    const QStringList reductions = {"ColWiseMax", "ColWiseMin", "ColWiseSum",
                                    "RowWiseMax", "RowWiseMin", "RowWiseSum"};
    const QStringList binary = {"Add",          "ATan2", "Div",       "Equal", "Greater",
                                "GreaterEqual", "Less",  "LessEqual", "Mod",   "Mult",
                                "NotEqual",     "Pow",   "Sub"};
    // Unary blocks and reductions share the input name: "arrayIn" becomes "in" for "Sin" as well
    // as for "ColWiseMax". Binary blocks have two inputs and need two calls.
    addForTypes(_filterInputPinRenames, unary + reductions, "arrayIn", "in");
    addForTypes(_filterInputPinRenames, binary, "arrayA", "a");
    addForTypes(_filterInputPinRenames, binary, "arrayB", "b");
    addForTypes(_filterInputPinRenames, {"ArrayMax", "ArrayMin", "ColSlice", "RowSlice"}, "array",
                "in");
    addForTypes(_filterInputPinRenames, {"Reshape", "Size"}, "array", "data");
    addForTypes(_filterInputPinRenames, {"Reemit", "Delay"}, "signal", "data");
    addForTypes(_filterInputPinRenames, {"SlidingWindow", "Window"}, "array", "input");
    // Here "in" is the name being replaced, while for the unary blocks it is the replacement. That
    // does not clash, because entries are kept per block type.
    addForTypes(_filterInputPinRenames, {"FastFourierTransform"}, "in", "data");

    // Outputs have a table of their own, so an input and an output of one block may receive the
    // same name: for "Size", input "array" and output "size" both become "data".
    addForTypes(_filterOutputPinRenames, unary + binary + reductions, "arrayOut", "out");
    addForTypes(_filterOutputPinRenames, {"ArrayMax", "ArrayMin"}, "value", "out");
    addForTypes(_filterOutputPinRenames, {"ArrayMax", "ArrayMin"}, "index", "");
    _filterOutputPinRenames["Reshape"]["arrayReshaped"] = "data";
    _filterOutputPinRenames["ColSlice"]["selectedCol"] = "out";
    _filterOutputPinRenames["RowSlice"]["selectedRow"] = "out";
    _filterOutputPinRenames["Size"]["size"] = "data";
    _filterOutputPinRenames["Reemit"]["signalRepeated"] = "data";
    _filterOutputPinRenames["Delay"]["signalDelayed"] = "data";
    _filterOutputPinRenames["FastFourierTransform"]["powerSpectrum"] = "psd";
}

QString ReaderCompatibilityTables::panelInputPin(const QString& panelType, const QString& pin) const
{
    return lookUp(_panelInputPinRenames, panelType, pin);
}

QString ReaderCompatibilityTables::filterInputPin(const QString& blockType,
                                                  const QString& pin) const
{
    return lookUp(_filterInputPinRenames, blockType, pin);
}

QString ReaderCompatibilityTables::filterOutputPin(const QString& blockType,
                                                   const QString& pin) const
{
    return lookUp(_filterOutputPinRenames, blockType, pin);
}

QString ReaderCompatibilityTables::panelProperty(const QString& panelType,
                                                 const QString& property) const
{
    return lookUp(_panelPropertyRenames, panelType, property);
}

QString ReaderCompatibilityTables::filterProperty(const QString& blockType,
                                                  const QString& property) const
{
    return lookUp(_filterPropertyRenames, blockType, property);
}

QString ReaderCompatibilityTables::elementProperty(unsigned elementType,
                                                   const QString& property) const
{
    return lookUp(_elementPropertyRenames, elementType, property);
}

// A flat table: the default argument returns an unlisted type unchanged.
QString ReaderCompatibilityTables::panelType(const QString& type) const
{
    return _panelTypeRenames.value(type, type);
}

// Without a default argument an unlisted type gives an empty string, which tells the caller that
// the type has not moved. "Joystick" gives "OsInputPanels".
QString ReaderCompatibilityTables::movedPanelType(const QString& type) const
{
    return _movedPanelTypes.value(type);
}

} // namespace Bench
