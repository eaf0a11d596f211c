/*
 * Packs a matrix of doubles into a byte string and unpacks such strings again. A record is two
 * signed four-byte counts, rows then columns, followed by eight-byte floats row by row, all in the
 * byte order chosen by a property. The packing block can leave the counts out, but the unpacking
 * block always expects them, so both ends must agree on SaveSize and byte order.
 */
#include "Weft/Blocks/RawMatrixBlocks.h"

#include "Weft/Blocks/BinaryFormat.h"
#include "Weft/Blocks/DataSizedMatrix.h"

#include <Poco/Platform.h>

#include <cstdint>

namespace Weft
{
namespace Blocks
{

namespace
{

// Label order is the flow file format.
void addByteOrders(const Core::EnumProperty<std::string>& order)
{
    order.addChoice("Native");
    order.addChoice("Big Endian");
    order.addChoice("Little Endian");
    order.set(0);
}

// Takes the choice index from addByteOrders. Index 0 follows the machine, so a big-endian build
// answers true for 0 and 1, and any other build only for 1.
bool isBigEndian(unsigned int order)
{
#if defined(POCO_ARCH_BIG_ENDIAN)
    return order != 2;
#else
    return order == 1;
#endif
}

const std::int64_t sizeBytes = 8;
const std::int64_t elementBytes = 8;

} // namespace

FilterMatrixToBinaryString::FilterMatrixToBinaryString(const std::string& name)
    : Filter(name, true), _input("in", this), _output("out", this),
      _byteOrder("Byte Order", &properties()), _saveSize("SaveSize", &properties())
{
    addByteOrders(_byteOrder);
    _saveSize.set(true);
}

void FilterMatrixToBinaryString::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    const CvxMatrixXd& value = _input.data(true);
    const bool bigEndian = isBigEndian(_byteOrder.get());
    const bool saveSize = _saveSize.get();

    std::string& record = _output.data();
    // Elements are added one after another, so the record has to start empty.
    record.clear();
    // A 2 by 3 matrix gives 8 + 6 * 8 = 56 bytes with the counts and 48 without them.
    if (saveSize)
    {
        writeBinaryElement(record, static_cast<double>(value.rows()), 4, binarySigned, bigEndian);
        writeBinaryElement(record, static_cast<double>(value.cols()), 4, binarySigned, bigEndian);
    }
    // Row-major storage is the record's element order.
    for (Eigen::Index i = 0; i < value.size(); ++i)
        writeBinaryElement(record, value.data()[i], 8, binaryFloat, bigEndian);
    _output.flush(when);
}

FilterBinaryStringToMatrix::FilterBinaryStringToMatrix(const std::string& name)
    : Filter(name, true), _input("in", this), _output("out", this),
      _byteOrder("Byte Order", &properties())
{
    addByteOrders(_byteOrder);
}

void FilterBinaryStringToMatrix::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    const std::string& record = _input.data(true);
    const bool bigEndian = isBigEndian(_byteOrder.get());

    // A record too short for its own counts is dropped: nothing is sized from
    // it and nothing past its end is read.
    if (static_cast<std::int64_t>(record.size()) < sizeBytes)
        return;
    // The length test above guarantees the eight bytes that these two reads need.
    const auto rows =
        static_cast<std::int64_t>(readBinaryElement(record.data(), 4, binarySigned, bigEndian));
    const auto cols =
        static_cast<std::int64_t>(readBinaryElement(record.data() + 4, 4, binarySigned, bigEndian));
    // Both counts are below 2^31, so their product fits 64 bits.
    if (rows < 0 || cols < 0 ||
        rows * cols > (static_cast<std::int64_t>(record.size()) - sizeBytes) / elementBytes)
        return;
    // From here the elements are known to fit: 56 bytes have room for (56 - 8) / 8 = 6, so counts
    // of 2 by 3 pass and 2 by 4 do not. Spare bytes after the last element are ignored.
    CvxMatrixXd& value = _output.data();
    if (!zeroMatrixFromData(value, rows, cols, getName()))
        return;
    const char* bytes = record.data() + sizeBytes;
    for (Eigen::Index i = 0; i < value.size(); ++i, bytes += elementBytes)
        value.data()[i] = readBinaryElement(bytes, 8, binaryFloat, bigEndian);
    _output.flush(when);
}

} // namespace Blocks
} // namespace Weft
