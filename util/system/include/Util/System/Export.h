// Marks the utility layer's symbols for export from the library it is compiled into.
#pragma once

#define UTIL_SYSTEM_API __attribute__((visibility("default")))
