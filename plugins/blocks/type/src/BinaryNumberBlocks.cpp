#include "Weft/Blocks/BinaryNumberBlocks.h"

#include "Weft/Blocks/BinaryFormat.h"
#include "Weft/Blocks/ElementOrder.h"
#include "Weft/Blocks/IntRange.h"

#include <algorithm>
#include <cstring>

namespace Weft
{
namespace Blocks
{

FilterBinaryStringToNumber::FilterBinaryStringToNumber(const std::string& name)
    : Filter(name, true), _input("stringIn", this), _output("Out", this),
      _offset("offset", &properties()), _length("length", &properties()),
      _type("type", &properties()), _order("elementOrder", &properties()),
      _rows("matrix rows", &properties()), _cols("matrix cols", &properties()),
      _bigEndian("big endian", &properties())
{
    _output.data().setZero(1, 1);
    setIntRange(_offset, 0, 4095, 0);
    setIntRange(_length, 1, 8, 4);
    _type.addChoice("int");
    _type.addChoice("uint");
    _type.addChoice("double");
    _type.set(Int);
    addElementOrderChoices(_order);
    _order.set(Row);
    setIntRange(_rows, 1, 20, 1);
    setIntRange(_cols, 1, 20, 1);
    _bigEndian.set(false);
}

void FilterBinaryStringToNumber::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    _record = _input.data(true);
    // Settings are taken once, so one output never mixes two of them.
    const std::size_t offset = static_cast<std::size_t>(_offset.get());
    if (offset >= _record.size())
        return;
    const Eigen::Index rows = _rows.get();
    const Eigen::Index cols = _cols.get();
    const std::size_t length = static_cast<std::size_t>(_length.get());
    const std::int32_t kind = static_cast<std::int32_t>(_type.get());
    const bool byColumn = _order.get() == Col;
    const bool bigEndian = _bigEndian.get();

    CvxMatrixXd& out = _output.data();
    out.setZero(rows, cols);
    for (Eigen::Index r = 0; r < rows; ++r)
        for (Eigen::Index c = 0; c < cols; ++c)
        {
            const std::size_t number =
                static_cast<std::size_t>(byColumn ? c * rows + r : r * cols + c);
            const std::size_t start = number * length + offset;
            // Elements past the record's end stay 0.
            if (start >= _record.size())
                continue;
            const std::size_t size = std::min(length, _record.size() - start);
            // 3 bytes widen to 4 and 5 to 7 to 8, with zeros on the most
            // significant side.
            const std::size_t width = size == 3 ? 4 : size > 4 ? 8 : size;
            char element[8] = {};
            std::memcpy(element + (bigEndian ? width - size : 0), _record.data() + start, size);
            out(r, c) =
                readBinaryElement(element, static_cast<std::int32_t>(width), kind, bigEndian);
        }
    _output.flush(when);
}

FilterNumberToBinaryString::FilterNumberToBinaryString(const std::string& name)
    : Filter(name, true), _input("input", this), _output("stringOut", this),
      _byteLength("byteLength", &properties()), _type("type", &properties()),
      _order("elementOrder", &properties()), _bigEndian("bigEndian", &properties())
{
    for (int key : {1, 2, 4, 8})
        _byteLength.addChoice(key, std::to_string(key));
    _byteLength.setKey(1);
    _type.addChoice("int");
    _type.addChoice("uint");
    _type.addChoice("float");
    _type.set(Int);
    addElementOrderChoices(_order);
    _order.set(Row);
    _bigEndian.set(false);
}

void FilterNumberToBinaryString::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    const CvxMatrixXd& value = _input.data(true);
    const auto& keys = _byteLength.getKeys();
    const std::int32_t width = keys.at(_byteLength.get());
    const std::int32_t kind = static_cast<std::int32_t>(_type.get());
    const bool byColumn = _order.get() == Col;
    const bool bigEndian = _bigEndian.get();

    std::string& out = _output.data();
    out.clear();
    const Eigen::Index outer = byColumn ? value.cols() : value.rows();
    const Eigen::Index inner = byColumn ? value.rows() : value.cols();
    for (Eigen::Index o = 0; o < outer; ++o)
        for (Eigen::Index n = 0; n < inner; ++n)
            writeBinaryElement(out, byColumn ? value(n, o) : value(o, n), width, kind, bigEndian);
    _output.flush(when);
}

} // namespace Blocks
} // namespace Weft
