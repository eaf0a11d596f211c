#include "Weft/Core/WeftVersion.h"

extern "C"
{
    Poco::UInt32 WeftVersion()
    {
        return (QB_WEFT_VERSION_MAJOR << 16) | (QB_WEFT_VERSION_MINOR << 8) | QB_WEFT_VERSION_PATCH;
    }

    const char* WeftVersionName()
    {
        return Weft::Core::WeftVersionText;
    }
}
