// The layout of a record of sensor values, read from a short format text such
// as "f@3 *f@3 u8": one item per value or filler, in record order, and the
// decoding of such a record's bytes into values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Util
{

class DataFormat
{
public:
    enum Kind : std::int32_t
    {
        Unsigned = 0,
        Signed = 1,
        Float = 2
    };

    struct Item
    {
        Kind kind = Unsigned;
        std::int32_t size = 0;         // bytes: 4 or 8 for floats, 1 to 8 for integers
        std::int32_t fractionBits = 0; // fixed-point "q" number, 0 when not fixed-point
        bool prefixed = false;         // a filler: written as zeros, carries no value
        std::int32_t bigEndian = 0;    // 1 for the "be" suffix
    };

    // A format text comes from project files and device plug-ins, so a record
    // is bounded: at most this many bytes (fillers included), and a fixed-point
    // item has no more fraction bits than it has bits.
    static constexpr std::int64_t maxRecordBytes = 65535;

    // Replaces the items with those of the text; an empty or blank text gives
    // none. On the first token that is not a valid item (or would exceed the
    // bounds above) returns false and leaves no items.
    bool parse(const std::string& spec);

    // Like parse, but a text that gives no item (empty, blank, only zero
    // counts) is refused too: an event record always holds a value.
    bool parseEvent(const std::string& spec);

    // The number of items that carry a value (fillers excluded).
    int getValueCount() const;

    // Bytes one record takes, fillers included.
    std::size_t getByteSize() const;

    // One decoded value; which member holds it follows from kind.
    struct DataValue
    {
        Kind kind = Unsigned;
        union
        {
            std::uint64_t u;
            std::int64_t s;
            double d;
        } value{};

        double toDouble() const;
    };

    // Decodes the items in order from bytes[0..size) into values (replaced),
    // stopping before the first item that does not fit; returns the bytes
    // consumed. Fixed-point items always give doubles, other integers only
    // when asDouble is set.
    std::size_t decode(const std::uint8_t* bytes, std::size_t size, std::vector<DataValue>& values,
                       bool asDouble) const;

    std::vector<Item> items;
};

} // namespace Util
