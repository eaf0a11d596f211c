#include "Weft/Core/WeftVersion.h"

extern "C"
{
    Poco::UInt32 WeftVersion()
    {
        return 2560;
    }

    const char* WeftVersionName()
    {
        return Weft::Core::WeftVersionText;
    }
}
