// The failure of a serial port, naming the source position that raised it.
#pragma once

#include <exception>
#include <string>

namespace serial
{

class IOException : public std::exception
{
public:
    IOException(std::string file, int line, const std::string& description);
    ~IOException() override;

    // "IO Exception: " + description + ", file " + file + ", line " + line + "."
    const char* what() const noexcept override;
    int getErrorNumber() const { return _errorNumber; }

private:
    std::string _file;
    int _line;
    std::string _message;
    int _errorNumber = 0;
};

} // namespace serial

#define SERIAL_THROW_IO(description) throw ::serial::IOException(__FILE__, __LINE__, (description))
