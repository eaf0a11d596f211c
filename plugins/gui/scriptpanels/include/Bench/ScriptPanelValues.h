// The six "Value"/"Default" pairs of the Script panel, one per typed
// parameter type, created outside any bag: the panel registers the pair of
// its current type. Each Default copies every value it stores into its
// Value, so a loaded project rebuilds the Value from the saved Default.
#pragma once

#include "QtUtil/CustomEnumProperty.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Bench
{

class ScriptPanelValues
{
public:
    ScriptPanelValues();
    ScriptPanelValues(const ScriptPanelValues&) = delete;
    ScriptPanelValues& operator=(const ScriptPanelValues&) = delete;

    template <class T> struct Pair
    {
        Pair() : value("Value"), defaultValue("Default") {}
        T value;
        T defaultValue;
    };

    Pair<Weft::Core::ValueProperty<std::string>> string;
    Pair<Weft::Core::ValueProperty<double>> real;
    Pair<Weft::Core::ValueProperty<int>> integer;
    Pair<Weft::Core::ValueProperty<bool>> boolean;
    Pair<QtUtil::CustomEnumProperty> enumeration;
    Pair<Weft::Core::ValueProperty<CvxMatrixXd>> matrix;

private:
    void onStringDefault(const std::string& value);
    void onDoubleDefault(const double& value);
    void onIntegerDefault(const int& value);
    void onBooleanDefault(const bool& value);
    void onMatrixDefault(const CvxMatrixXd& value);
    void onEnumerationIndex(const unsigned int& index);
    void onEnumerationItems();
};

} // namespace Bench
