// The one reader of the hub's firmware image files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Hub
{

// The largest image file read: far above the chip's largest image (64 KiB),
// and the file is read whole.
constexpr std::uint64_t kLargestImageFile = 1u << 20;

// The image in the file: a text image (lines of comma-separated "0x"
// numbers) when the name ends exactly in ".txt", ".inc", ".cpp", ".c" or
// ".h", else the raw bytes. A failure throws through checkDriverStatus:
// "Image path is empty", "File does not exist", "Image file too large:
// <path>" (above kLargestImageFile, before reading), "Cannot read image file
// from disk" (also for a file without data).
std::vector<std::uint8_t> readImageFile(const std::string& path);

} // namespace Hub
