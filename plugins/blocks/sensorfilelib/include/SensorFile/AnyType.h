// The value formatter of one C++ type. Binary bytes are big-endian like every
// other field of the file.
#pragma once

#include "SensorFile/AbstractType.h"

#include <Poco/ByteOrder.h>
#include <Poco/Exception.h>

#include <cstdint>
#include <cstring>
#include <locale>
#include <sstream>
#include <type_traits>

namespace SensorFile
{

// Turns a dynamic value into T and then into file bytes or text. Both public methods go through
// convert, which reports failure as false, so a value that does not fit ends as an empty string or
// an untouched target.
template <typename T> class AnyType : public AbstractType
{
public:
    std::string toString(const Poco::Dynamic::Var& value, unsigned short precision,
                         bool binary) const override
    {
        T converted;
        if (!convert(value, converted))
            return std::string();
        return binary ? bytesOf(converted) : textOf(converted, precision);
    }

    void fromVar(const Poco::Dynamic::Var& value, void* target) const override
    {
        // Left unset until convert succeeds, so it may be read only after a true result.
        T converted;
        if (convert(value, converted))
            *static_cast<T*>(target) = converted;
    }

private:
    static bool convert(const Poco::Dynamic::Var& value, T& out)
    {
        try
        {
            // A value already of type T is taken as it is; others go through Poco's conversion,
            // which throws when it fails.
            out = value.type() == typeid(T) ? value.extract<T>() : value.convert<T>();
            return true;
        }
        catch (const Poco::Exception&)
        {
            return false;
        }
    }

    static std::string bytesOf(T value)
    {
        if constexpr (std::is_same_v<T, bool>)
            return std::string(1, value ? '\1' : '\0');
        else
        {
            typedef std::conditional_t<
                sizeof(T) == 1, std::uint8_t,
                std::conditional_t<
                    sizeof(T) == 2, std::uint16_t,
                    std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>
                Bits;
            // An unsigned integer as wide as T, at most eight bytes, carries the bit pattern for
            // the byte swap: the 16-bit value 258 becomes the bytes 1, 2.
            Bits bits;
            std::memcpy(&bits, &value, sizeof(T));
            if constexpr (sizeof(T) > 1)
                bits = Poco::ByteOrder::toBigEndian(bits);
            return std::string(reinterpret_cast<const char*>(&bits), sizeof(T));
        }
    }

    static std::string textOf(T value, unsigned short precision)
    {
        std::ostringstream text;
        // Keeps the decimal point and leaves out digit grouping whatever the global locale; 1.5
        // with precision 3 gives 1.500.
        text.imbue(std::locale::classic());
        text.precision(precision);
        text << std::fixed;
        if constexpr (std::is_same_v<T, bool>)
            text << (value ? '1' : '0');
        else
            text << value;
        return text.str();
    }
};

} // namespace SensorFile
