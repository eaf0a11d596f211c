// What sets the built-in firmware projects of the Hubline boards apart: the
// SDK's board folder of templates and images, how the Makefile lists are
// written, and how the flasher is given the image. Each plug-in build uses
// one of them (hbxBoard()); the project code takes it as an argument.
#pragma once

namespace Hub
{

struct HbxBoard
{
    enum class ListStyle
    {
        Quoted,           // " -I\"dir\"" on the template's line
        ContinuationLines // " \\\n\t-Idir", one entry a line, unquoted
    };

    const char* boardDirectory;
    ListStyle listStyle;
    // Whether the image path stands in double quotes in the flash command.
    bool quoteImage;
};

inline constexpr HbxBoard kHbxBoard{"kx3602-linaro-cm4-fpu-nucleo", HbxBoard::ListStyle::Quoted,
                                    true};
inline constexpr HbxBoard kHbx4048Board{"kx3648-linaro-cm4-fpu-nucleo",
                                        HbxBoard::ListStyle::ContinuationLines, false};
inline constexpr HbxBoard kHbx4090Board{"linaro-cm4-nucleo", HbxBoard::ListStyle::Quoted, true};

} // namespace Hub
