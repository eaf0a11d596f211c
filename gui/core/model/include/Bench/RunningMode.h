// Where a block or group runs: blocks take it from their metadata, groups
// summarise their content.
#pragma once

namespace Bench
{

enum RunningMode
{
    UnknownRunningMode = 0,
    HostOnlyRunningMode = 1,
    EmbeddedOnlyRunningMode = 2,
    HostAndEmbeddedRunningMode = 3,
    MixedRunningMode = 4
};

} // namespace Bench
