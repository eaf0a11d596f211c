// The committed fixture files of the format tests and small helpers on them.
#pragma once

#include <Poco/DateTime.h>
#include <Poco/DateTimeFormatter.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace SensorFileTest
{

inline std::string fixture(const std::string& name)
{
    // Binary mode keeps line ends as they are, since tests compare whole files byte by byte.
    std::ifstream in(std::string(SENSOR_FIXTURE_DIR) + "/" + name, std::ios::binary);
    if (!in)
        throw std::runtime_error("missing fixture " + name);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Each value is cut to one byte, so 0xFF becomes a single char. Zero bytes are kept because
// nothing here relies on a terminator.
inline std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int value : values)
        out.push_back(static_cast<char>(value));
    return out;
}

inline std::string dateText(const Poco::DateTime& value)
{
    return Poco::DateTimeFormatter::format(value, "%Y-%m-%d %H:%M:%S");
}

// 15 March 2017, 09:05:00, the date of most fixtures.
inline Poco::DateTime fixtureDate()
{
    return Poco::DateTime(2017, 3, 15, 9, 5, 0);
}

// A file that cannot be opened gives an empty string, whereas fixture throws.
inline std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A missing file is created. The temporary stream closes at the end of the statement, so the
// content can be read back on return.
inline void append(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << content;
}

} // namespace SensorFileTest
