// What the network blocks share around opening and closing: endpoint
// properties read-only while open, "currentIp" refreshed, "autoOpen" opening
// the block, and the one error line of a pass.
#pragma once

#include "Weft/Core/Filter.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>

#include <string>

namespace Weft
{
namespace Blocks
{

// Each flip is announced, so that property editors follow.
template <class... Properties>
void setEndpointWritable(bool writable, const Properties&... endpoint)
{
    (endpoint.setIsWritable(writable), ...);
}

// Runs openStep; makes the endpoint read-only when it succeeds, writable
// again when it throws, and lets the error through.
template <class OpenStep, class... Properties>
void openEndpoint(OpenStep openStep, const Properties&... endpoint)
{
    try
    {
        openStep();
    }
    catch (...)
    {
        setEndpointWritable(true, endpoint...);
        throw;
    }
    setEndpointWritable(false, endpoint...);
}

// Stores the current-address rule's result in the read-only currentIp.
// Errors of the interface listing reach the caller.
void refreshCurrentIp(const Core::ValueProperty<std::string>& currentIp,
                      const std::string& fallback);

// The same at construction, where an error is logged: a block without an
// address shown still works.
void refreshCurrentIpOrLog(const Core::Filter& block,
                           const Core::ValueProperty<std::string>& currentIp,
                           const std::string& fallback);

// For the change callback of "autoOpen": sets open to true when autoOpen is
// true and open is false; an opening error reaches whoever set autoOpen.
void applyAutoOpen(const Core::ValueProperty<bool>& autoOpen,
                   const Core::ValueProperty<bool>& open);

// "Filter <name>: <display text>" at error level in the engine log.
void logNetError(const Core::Filter& block, const Poco::Exception& error);

} // namespace Blocks
} // namespace Weft
