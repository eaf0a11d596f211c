// The USB adapters against their stand-in vendor libraries, with the driver
// log captured: the exception kind an adapter throws, and each stand-in
// loaded, selected and reset around a test.
#pragma once

#include "Hub/HostAdapter.h"
#include "HubFake/DriverLog.h"

#include "FakeFtd2xx/FakeLibrary.h"
#include "FakeUsb/StandIn.h"

#include "DeviceIOTest/Bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace HubUsbTest
{

// The most derived adapter exception that f throws, "none" or "other".
inline std::string thrownKind(const std::function<void()>& f)
{
    try
    {
        f();
        return "none";
    }
    catch (const Hub::HostAdapter::NotFoundExcept&)
    {
        return "NotFoundExcept";
    }
    catch (const Hub::HostAdapter::OpenExcept&)
    {
        return "OpenExcept";
    }
    catch (const Hub::HostAdapter::TransportExcept&)
    {
        return "TransportExcept";
    }
    catch (const Hub::HostAdapter::Except&)
    {
        return "Except";
    }
    catch (...)
    {
        return "other";
    }
}

// The call log without the version checks of a first load.
inline std::vector<std::string> withoutVersion(std::vector<std::string> lines)
{
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line)
                               { return line.find("_api_version") != std::string::npos; }),
                lines.end());
    return lines;
}

// A stand-in vendor library that the adapters use while the test lives; it
// plays no device before the test sets some, and none after.
class SelectedStandIn : public FakeUsb::StandIn
{
public:
    SelectedStandIn(const std::string& path, const char* variable) : FakeUsb::StandIn(path)
    {
        select(variable);
    }
    ~SelectedStandIn() { reset(); }
};

// The FTDI stand-in, selected for the FTDI binding, listing no device
// after the test.
class SelectedFtd2xx : public FakeFtd2xx::FakeLibrary
{
public:
    SelectedFtd2xx()
    {
        select();
        configure({});
    }
    ~SelectedFtd2xx() { configure({}); }

    std::vector<std::string> calls(const std::string& entryPoint) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : callLog())
        {
            if (line.compare(0, entryPoint.size(), entryPoint) == 0)
                lines.push_back(line);
        }
        return lines;
    }
};

// The two interfaces of one FT4222 as the FTDI library lists them.
inline std::vector<FakeFtd2xx::Device> ft4222Interfaces()
{
    return {{"", "FT4222 A", 2, 10, 0x0403601c, 0x11}, {"", "FT4222 B", 2, 10, 0x0403601c, 0x12}};
}

} // namespace HubUsbTest
