// The three plain C entry points every block plug-in library defines. A
// plug-in includes this header so that its definitions get C linkage and stay
// visible although the rest of the library is built with hidden symbols.
//
//   dllStartPlugin:    create the plug-in object once and install it with the
//                      flow manager's plug-in manager; a second call does nothing.
//   dllStopPlugin:     uninstall the plug-in object, delete and forget it.
//   dllGetWeftVersion: the engine version text the library was built against.
#pragma once

#define WEFT_PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C"
{
    WEFT_PLUGIN_EXPORT void dllStartPlugin();
    WEFT_PLUGIN_EXPORT void dllStopPlugin();
    WEFT_PLUGIN_EXPORT const char* dllGetWeftVersion();
}
