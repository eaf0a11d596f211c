// The latch that the "Open" command of the pin test plug-in's FilterLatched
// blocks waits on, reached in the loaded plug-in library. It is opened again
// when this object goes, so no worker stays stuck after a test.
#pragma once

#include <string>

namespace Bench
{
namespace Testing
{

class CommandLatch
{
public:
    // The library must be loaded already.
    explicit CommandLatch(const std::string& pluginPath);
    ~CommandLatch();
    CommandLatch(const CommandLatch&) = delete;
    CommandLatch& operator=(const CommandLatch&) = delete;

    void close() const { _close(); }
    void open() const { _open(); }

private:
    void* _library;
    void (*_close)();
    void (*_open)();
};

} // namespace Testing
} // namespace Bench
