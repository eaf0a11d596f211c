// Marks the script interface's public classes for export from WeftScript.
#pragma once

#define UTIL_SCRIPTING_API __attribute__((visibility("default")))
