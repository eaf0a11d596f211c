// The in-memory compiles of this plug-in build: the hub's Cortex-M0 without
// FPU unless Hub/PluginConfig.h defines HUB_CORTEX_M4, and the SDK header
// folders HUB_DESIGNER_SDK_INCLUDES lists for the designer.
#pragma once

#include "Hub/CCodeBlockSupport.h"
#include "Hub/PluginConfig.h"

namespace Hub
{

inline SdkCompileSettings pluginCompileSettings(bool designer)
{
    SdkCompileSettings settings;
#ifdef HUB_CORTEX_M4
    settings.coreMacros = {{"ARM_MATH_CM4", "1"}};
#else
    settings.coreMacros = {{"ARM_MATH_CM0", "1"}, {"__FPU_PRESENT", "0"}};
#endif
#ifdef HUB_DESIGNER_SDK_INCLUDES
    if (designer)
        settings.extraIncludes = {HUB_DESIGNER_SDK_INCLUDES};
#else
    (void)designer;
#endif
    return settings;
}

} // namespace Hub
