// Marks the build model's public classes for export from KestrelBuild.
#pragma once

#define KESTREL_BUILD_API __attribute__((visibility("default")))
