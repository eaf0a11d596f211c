// Marks the engine's public classes and globals for export from WeftCore.
#pragma once

#define WEFT_CORE_API __attribute__((visibility("default")))
