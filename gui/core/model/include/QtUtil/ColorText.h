// The text form of colours in project and flow files: "transparent",
// "#rrggbb" when opaque, "#aarrggbb" otherwise; any colour name Qt knows is
// read as well. Include this header wherever a ValueProperty<QColor> is
// used, so that its text form is this one.
#pragma once

#include "Bench/Export.h"

#include "Weft/Core/PropertyTextForm.h"
#include "Weft/Core/ValueProperty.h"
#include "Weft/Core/VectorProperty.h"

#include <QColor>

#include <iosfwd>
#include <string>

BENCH_CORE_API std::ostream& operator<<(std::ostream& out, const QColor& color);
// Reads the rest of the line; raises Poco::DataFormatException for a bad text.
BENCH_CORE_API std::istream& operator>>(std::istream& in, QColor& color);

namespace Weft
{
namespace Core
{

template <> struct BENCH_CORE_API PropertyTextForm<QColor>
{
    static void write(const QColor& value, std::string& text);
    // Leaves value untouched when the text does not parse.
    static void read(const std::string& text, QColor& value);
};

extern template class ValueProperty<QColor>;

// Colour lists grow by opaque white, not by Qt's invalid colour.
template <> struct VectorElementDefault<QColor>
{
    static QColor make() { return QColor(Qt::white); }
};

} // namespace Core
} // namespace Weft
