// One registered firmware SDK: its name, its folder and how the registry
// and the SDK manager treat it.
#pragma once

#include <string>

namespace Bench
{

struct SdkEntry
{
    // Change flags of the SDK manager's working copy.
    enum ChangeFlag : unsigned
    {
        Added = 1,
        Removed = 2,
        Edited = 4
    };

    std::string sdkName;
    std::string sdkLocation;
    bool isPersistent = true; // saved and editable; false for the tool bar's own SDKs
    unsigned changeFlags = 0; // always 0 in the registry itself
    bool isExported = false;  // its variable is set by this registry
};

} // namespace Bench
