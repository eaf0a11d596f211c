/*
 * Makes the folder and files that tests work with, and reads images back without an image codec.
 * writeBmp() and readBmp() handle 24-bit uncompressed BMP through put() and take(), which spell
 * numbers low byte first whatever the machine's own order. Both use rowBytes(), so their row
 * padding agrees. readBmp() answers a file of another format with an empty cv::Mat.
 */
#include "ImagingTest/TestFiles.h"

#include <Poco/File.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace ImagingTest
{

TempFolder::TempFolder() : _path(_folder.path())
{
    Poco::File(_path).createDirectories();
}

namespace
{

void put(std::ostream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t take(const std::vector<unsigned char>& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    // Works down from the highest byte: bytes 2 and 1 give 1 * 256 + 2 = 258. at() throws past the
    // end.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes.at(at + i);
    return value;
}

std::size_t rowBytes(int cols)
{
    // Rounds up to a multiple of four: 3 columns take 9 bytes, stored as 12.
    return (static_cast<std::size_t>(cols) * 3 + 3) / 4 * 4;
}

} // namespace

void writeBmp(const std::string& file, const cv::Mat& image)
{
    // Checked before the file is opened, so a wrong type leaves the disk untouched.
    CV_Assert(image.type() == CV_8UC3);
    const std::size_t stride = rowBytes(image.cols);
    const std::uint32_t pixels = static_cast<std::uint32_t>(stride * image.rows);
    std::ofstream out(file, std::ios::binary);
    out.put('B');
    out.put('M');
    put(out, 54 + pixels, 4);
    put(out, 0, 4);
    put(out, 54, 4);
    put(out, 40, 4);
    put(out, image.cols, 4);
    put(out, image.rows, 4);
    put(out, 1, 2);
    put(out, 24, 2);
    put(out, 0, 4);
    put(out, pixels, 4);
    put(out, 2835, 4);
    put(out, 2835, 4);
    put(out, 0, 4);
    put(out, 0, 4);
    // Bottom row first, blue green red, rows padded to four bytes.
    for (int r = image.rows - 1; r >= 0; --r)
    {
        out.write(reinterpret_cast<const char*>(image.ptr(r)), image.cols * 3);
        for (std::size_t pad = image.cols * 3; pad < stride; ++pad)
            out.put(0);
    }
}

cv::Mat readBmp(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // The length test comes first, as the others index into the header.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || take(bytes, 28, 2) != 24 ||
        take(bytes, 30, 4) != 0)
        return cv::Mat();
    const std::size_t offset = take(bytes, 10, 4);
    const int cols = static_cast<int>(take(bytes, 18, 4));
    const std::int32_t height = static_cast<std::int32_t>(take(bytes, 22, 4));
    const int rows = height < 0 ? -height : height;
    const std::size_t stride = rowBytes(cols);
    if (bytes.size() < offset + stride * rows)
        return cv::Mat();
    cv::Mat image(rows, cols, CV_8UC3);
    for (int r = 0; r < rows; ++r)
    {
        // A positive height means bottom row first: of 3 rows, image row 0 is stored row 2. A
        // negative height means top row first.
        const int stored = height < 0 ? r : rows - 1 - r;
        std::copy_n(&bytes[offset + stride * stored], cols * 3, image.ptr(r));
    }
    return image;
}

bool fileExists(const std::string& file)
{
    return Poco::File(file).exists();
}

} // namespace ImagingTest
