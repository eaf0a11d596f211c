// Text form of property values, as stored in flow and project files, and the
// equality that decides whether a set really changed a value. Both are traits
// so that other libraries can add their own value types by specialisation.
#pragma once

#include <Poco/Exception.h>

#include <cmath>
#include <cstddef>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Weft
{
namespace Core
{

namespace Private
{

// A dense matrix of doubles with run-time size (rows(), cols(), resize, (r, c)).
template <typename M, typename = void> struct IsDoubleMatrix : std::false_type
{
};

template <typename M>
struct IsDoubleMatrix<M, std::void_t<typename M::Scalar, decltype(std::declval<const M&>().rows()),
                                     decltype(std::declval<const M&>().cols()),
                                     decltype(std::declval<M&>().resize(0, 0)),
                                     decltype(std::declval<const M&>()(0, 0))>>
    : std::is_same<typename M::Scalar, double>
{
};

// Files are read and written the same way whatever locale the host set.
inline void useClassicLocale(std::ios& stream)
{
    stream.imbue(std::locale::classic());
}

// What the stream writes for values without a finite form and cannot read
// back: "nan", "inf", each with an optional sign.
template <typename T> bool readNonFinite(std::istream& in, T& value)
{
    bool negative = false;
    if (in.peek() == '-' || in.peek() == '+')
        negative = in.get() == '-';
    char word[3] = {};
    if (!in.read(word, 3))
        return false;
    const std::string text(word, 3);
    if (text == "nan")
        value = std::numeric_limits<T>::quiet_NaN();
    else if (text == "inf")
        value = std::numeric_limits<T>::infinity();
    else
        return false;
    value = std::copysign(value, negative ? T(-1) : T(1));
    return true;
}

// Reads one value as the stream does, except that numbers take back every
// text the stream writes for them, and unsigned numbers refuse negative text,
// which the stream would wrap around.
template <typename T> bool readValue(std::istream& in, T& value)
{
    if constexpr (std::is_arithmetic<T>::value && !std::is_same<T, bool>::value)
    {
        in >> std::ws;
        if (in.peek() == std::char_traits<char>::eof())
            return false;
        if constexpr (std::is_floating_point<T>::value)
        {
            const std::istream::pos_type start = in.tellg();
            if (in >> value)
                return true;
            in.clear();
            in.seekg(start);
            return readNonFinite(in, value);
        }
        else if constexpr (std::is_unsigned<T>::value)
        {
            if (in.peek() == '-')
                return false;
        }
    }
    in >> value;
    return !in.fail();
}

} // namespace Private

// Default: the standard stream form of the type.
template <typename T, typename Enable = void> struct PropertyTextForm
{
    static void write(const T& value, std::string& text)
    {
        std::ostringstream out;
        Private::useClassicLocale(out);
        out << value;
        if (out.fail())
            throw Poco::DataFormatException();
        text = out.str();
    }

    // Leaves value untouched when the text does not parse.
    static void read(const std::string& text, T& value)
    {
        std::istringstream in(text);
        Private::useClassicLocale(in);
        T parsed{};
        if (!Private::readValue(in, parsed))
            throw Poco::DataFormatException();
        value = std::move(parsed);
    }
};

template <> struct PropertyTextForm<std::string>
{
    static void write(const std::string& value, std::string& text) { text = value; }
    static void read(const std::string& text, std::string& value) { value = text; }
};

// Lists: element forms joined by ",", without escaping.
template <typename T, typename A> struct PropertyTextForm<std::vector<T, A>>
{
    static void write(const std::vector<T, A>& value, std::string& text)
    {
        std::string joined;
        std::string element;
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            if (i > 0)
                joined += ',';
            PropertyTextForm<T>::write(value[i], element);
            joined += element;
        }
        text = std::move(joined);
    }

    static void read(const std::string& text, std::vector<T, A>& value)
    {
        std::vector<T, A> parsed;
        if (!text.empty())
        {
            std::string::size_type start = 0;
            for (;;)
            {
                const std::string::size_type comma = text.find(',', start);
                T element{};
                PropertyTextForm<T>::read(text.substr(start, comma - start), element);
                parsed.push_back(std::move(element));
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        }
        value = std::move(parsed);
    }
};

// Matrices: rows, columns, then the elements row by row, blank-separated.
template <typename M>
struct PropertyTextForm<M, std::enable_if_t<Private::IsDoubleMatrix<M>::value>>
{
    static void write(const M& value, std::string& text)
    {
        std::ostringstream out;
        Private::useClassicLocale(out);
        const long long cols = static_cast<long long>(value.cols());
        const long long count = static_cast<long long>(value.rows()) * cols;
        out << value.rows() << ' ' << value.cols();
        for (long long i = 0; i < count; ++i)
            out << ' ' << static_cast<double>(value(i / cols, i % cols));
        if (out.fail())
            throw Poco::DataFormatException();
        text = out.str();
    }

    static void read(const std::string& text, M& value)
    {
        std::istringstream in(text);
        Private::useClassicLocale(in);
        long long rows = 0;
        long long cols = 0;
        in >> rows >> cols;
        if (in.fail())
            throw Poco::DataFormatException();
        M parsed;
        if (rows <= 0 && cols <= 0)
        {
            parsed.resize(0, 0);
            value = std::move(parsed);
            return;
        }
        if (rows < 0 || cols < 0)
            throw Poco::DataFormatException();
        // Each side on its own: with the other side 0 there are no elements
        // to bound it. Script matrices count rows and columns in an int.
        const long long mostPerSide = std::numeric_limits<int>::max();
        if (rows > mostPerSide || cols > mostPerSide)
            throw Poco::DataFormatException();
        // Every element takes at least a separator and a digit, so the text bounds
        // the count: a file cannot ask for more memory than it is long.
        const long long count = rows * cols;
        if (count > static_cast<long long>(text.size() / 2))
            throw Poco::DataFormatException();
        parsed.resize(rows, cols);
        for (long long i = 0; i < count; ++i)
        {
            double element = 0.0;
            if (!Private::readValue(in, element))
                throw Poco::DataFormatException();
            parsed(i / cols, i % cols) = element;
        }
        value = std::move(parsed);
    }
};

// Default: the type's own operator==.
template <typename T, typename Enable = void> struct PropertyValueEquality
{
    static bool equal(const T& a, const T& b) { return a == b; }
};

// Matrices of different shapes are different; otherwise element by element.
template <typename M>
struct PropertyValueEquality<M, std::enable_if_t<Private::IsDoubleMatrix<M>::value>>
{
    static bool equal(const M& a, const M& b)
    {
        if (a.rows() != b.rows() || a.cols() != b.cols())
            return false;
        for (long long r = 0; r < static_cast<long long>(a.rows()); ++r)
            for (long long c = 0; c < static_cast<long long>(a.cols()); ++c)
                if (!(a(r, c) == b(r, c)))
                    return false;
        return true;
    }
};

} // namespace Core
} // namespace Weft
