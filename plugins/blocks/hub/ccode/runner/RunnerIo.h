// The runner's end of the protocol: whole frames read from and written to
// its two descriptors, blocking.
#pragma once

#include <string>

namespace Hub
{

class RunnerIo
{
public:
    RunnerIo(int in, int out) : _in(in), _out(out) {}
    // False when the engine closed its end.
    bool read(std::string& frame);
    void write(const std::string& frame);

private:
    int _in;
    int _out;
    std::string _buffer;
};

} // namespace Hub
