/*
 * Builds the exception's whole text at construction, so what() has nothing to format and just
 * returns the stored string.
 */
#include "serial/IOException.h"

namespace serial
{

// The text reads the member _file because the parameter has been moved from, which relies on _file
// being declared before _message.
IOException::IOException(std::string file, int line, const std::string& description)
    : _file(std::move(file)), _line(line), _message("IO Exception: " + description + ", file " +
                                                    _file + ", line " + std::to_string(line) + ".")
{
}

IOException::~IOException() = default;

const char* IOException::what() const noexcept
{
    return _message.c_str();
}

} // namespace serial
