// One entry of a ranged list: the value (a colour, an image or sound path, a
// text) that applies while a number lies between two bounds, given in either
// order. Ranged panels look their input up in such lists; projects store the
// lists in the text form "{value;min;max}, {value;min;max}" (";" in a value
// doubled, numbers with six significant digits).
#pragma once

#include "Bench/Export.h"

#include "QtUtil/ColorText.h"

#include "Weft/Core/PropertyTextForm.h"
#include "Weft/Core/VectorProperty.h"

#include <QColor>

#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace QtUtil
{

template <typename T> class BENCH_CORE_API RangeValue
{
public:
    using ValueType = T;

    RangeValue() : value(initialValue()) {}
    RangeValue(const T& v, double lower, double upper) : value(v), min(lower), max(upper) {}
    RangeValue(const RangeValue&) = default;
    RangeValue& operator=(const RangeValue&) = default;
    virtual ~RangeValue() = default;

    // Bounds inclusive, in either order; a NaN lies in no range.
    bool contains(double v) const { return (min <= v && v <= max) || (max <= v && v <= min); }
    // Non-negative values only in ascending (or equal) bounds, negative values
    // only in descending ones.
    bool containsBySign(double v) const
    {
        return (v >= 0 && min <= v && v <= max) || (v < 0 && max <= v && v <= min);
    }

    bool operator==(const RangeValue& other) const
    {
        return min == other.min && max == other.max && value == other.value;
    }
    bool operator!=(const RangeValue& other) const { return !(*this == other); }

    T value;
    double min = 0.0;
    double max = 0.0;

private:
    static T initialValue()
    {
        if constexpr (std::is_same<T, QColor>::value)
            return QColor(Qt::white);
        else
            return T();
    }
};

using ColorRangeValue = RangeValue<QColor>;

enum class RangeRule
{
    Bounds,       // contains()
    BoundsAndSign // containsBySign()
};

// The first entry, in list order, that holds v; null when none does.
template <typename T>
const RangeValue<T>* findRange(const std::vector<RangeValue<T>>& list, double v,
                               RangeRule rule = RangeRule::Bounds)
{
    for (const RangeValue<T>& entry : list)
        if (rule == RangeRule::Bounds ? entry.contains(v) : entry.containsBySign(v))
            return &entry;
    return nullptr;
}

namespace RangeText
{

// The entry's value as text and back; a colour uses the colour text and
// raises Poco::DataFormatException for a bad one.
BENCH_CORE_API std::string valueText(const std::string& value);
BENCH_CORE_API std::string valueText(const QColor& value);
BENCH_CORE_API void readValueText(const std::string& text, std::string& value);
BENCH_CORE_API void readValueText(const std::string& text, QColor& value);

BENCH_CORE_API void writeEntry(std::ostream& out, const std::string& value, double min, double max);
// Reads one entry after whatever precedes its "{"; Poco::DataFormatException
// when the text holds no complete entry.
BENCH_CORE_API void readEntry(std::istream& in, std::string& value, double& min, double& max);
// Past the next ", " that follows an entry; false at the end of the text.
BENCH_CORE_API bool skipSeparator(std::istream& in);

template <typename T> std::string write(const std::vector<RangeValue<T>>& list)
{
    std::ostringstream out;
    Weft::Core::Private::useClassicLocale(out);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (i > 0)
            out << ", ";
        writeEntry(out, valueText(list[i].value), list[i].min, list[i].max);
    }
    return out.str();
}

template <typename T> std::vector<RangeValue<T>> read(const std::string& text)
{
    std::vector<RangeValue<T>> list;
    std::istringstream in(text);
    Weft::Core::Private::useClassicLocale(in);
    bool more = !text.empty();
    while (more)
    {
        RangeValue<T> entry;
        std::string value;
        readEntry(in, value, entry.min, entry.max);
        readValueText(value, entry.value);
        more = skipSeparator(in);
        list.push_back(entry);
    }
    return list;
}

} // namespace RangeText

} // namespace QtUtil

namespace Weft
{
namespace Core
{

template <typename T, typename A> struct PropertyTextForm<std::vector<QtUtil::RangeValue<T>, A>>
{
    static void write(const std::vector<QtUtil::RangeValue<T>, A>& value, std::string& text)
    {
        text = QtUtil::RangeText::write(value);
    }

    static void read(const std::string& text, std::vector<QtUtil::RangeValue<T>, A>& value)
    {
        value = QtUtil::RangeText::read<T>(text);
    }
};

extern template class ValueProperty<std::vector<QtUtil::RangeValue<QColor>>>;
extern template class VectorProperty<QtUtil::RangeValue<QColor>>;
extern template class ValueProperty<std::vector<QtUtil::RangeValue<std::string>>>;
extern template class VectorProperty<QtUtil::RangeValue<std::string>>;

} // namespace Core
} // namespace Weft

namespace QtUtil
{
using ColorRangeListProperty = Weft::Core::VectorProperty<RangeValue<QColor>>;
}
