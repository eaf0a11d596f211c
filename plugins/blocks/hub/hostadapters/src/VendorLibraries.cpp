#include "Hub/AardvarkLibrary.h"
#include "Hub/CheetahLibrary.h"

namespace Hub
{
namespace
{

template <class Export> const char* textOf(Export& statusString, int status)
{
    const char* text = statusString(status);
    return text ? text : "";
}

} // namespace

AardvarkLibrary::AardvarkLibrary()
    : binding("QB_AARDVARK_LIBRARY", "aardvark.so", "c_aa_api_version", 0x050A)
{
}

AardvarkLibrary& AardvarkLibrary::instance()
{
    static AardvarkLibrary library;
    return library;
}

const char* AardvarkLibrary::statusText(int status)
{
    return textOf(c_aa_status_string, status);
}

CheetahLibrary::CheetahLibrary()
    : binding("QB_CHEETAH_LIBRARY", "cheetah.so", "c_ch_api_version", 0x0306)
{
}

CheetahLibrary& CheetahLibrary::instance()
{
    static CheetahLibrary library;
    return library;
}

const char* CheetahLibrary::statusText(int status)
{
    return textOf(c_ch_status_string, status);
}

} // namespace Hub
