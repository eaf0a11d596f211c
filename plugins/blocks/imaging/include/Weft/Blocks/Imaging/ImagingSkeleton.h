// What every imaging block's pass shares: take the inputs it needs, write the
// result into an output's held image, read enumerated settings. Nothing here
// catches: OpenCV's and the lookups' exceptions leave the pass.
//
//   if (!Imaging::allHeld(_inMat1, _inMat2))
//       return;
//   const cv::Mat& a = _inMat1.data(true);
//   const cv::Mat& b = _inMat2.data(true);
//   cv::add(a, b, Imaging::writable(_outMat));
//   _outMat.flush();
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/EnumKeyProperty.h"

#include <Poco/Exception.h>

#include <string>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

// Updates the inputs in order and stops at the first without a value, so
// that the earlier ones keep theirs, unconsumed, for the next pass.
template <class... Inputs> bool allHeld(Inputs&... inputs)
{
    return (inputs.updateData() && ...);
}

// The held image of out, ready to be written in place. A reader in another
// flow may still hold the previous result: while the buffer is shared, the
// held image lets go of it so that OpenCV allocates a new one.
inline CvMatDeriv_3_1_0& writable(ImageOutputPin& out)
{
    CvMatDeriv_3_1_0& held = out.data();
    // An atomic read: other threads change the count with atomic adds.
    if (held.u && CV_XADD(&held.u->refcount, 0) > 1)
        held.release();
    return held;
}

// 32-bit or 64-bit floats in one channel.
inline bool isFloatingSingleChannel(const cv::Mat& matrix)
{
    return matrix.type() == CV_32FC1 || matrix.type() == CV_64FC1;
}

// The key of the selected entry, passed to OpenCV as it is.
template <class K, int N> K selectedKey(const Core::EnumKeyProperty<K, std::string, N>& property)
{
    const unsigned int index = property.get();
    const auto& keys = property.getKeys();
    if (index >= keys.size())
        throw Poco::RangeException();
    return keys[index];
}

// The index of the selected label, as the block's enumeration.
template <class E> E selectedIndex(const Core::EnumEnumProperty<E, std::string>& property)
{
    return static_cast<E>(property.get());
}

// The key kind's entries, added in order.
template <class K, int N>
void addEntries(const Core::EnumKeyProperty<K, std::string, N>& property,
                std::initializer_list<std::pair<K, const char*>> entries)
{
    for (const auto& entry : entries)
        property.addChoice(entry.first, entry.second);
}

// OpenCV's interpolation codes, in order: a choice of them passes its
// position, and flow files store it.
enum Interpolation
{
    Nearest,
    Linear,
    Cubic,
    Area,
    Lanczos4
};

// The labels of the interpolation codes, each at its code's position.
inline void
addInterpolationLabels(const Core::EnumEnumProperty<Interpolation, std::string>& property)
{
    for (const char* label : {"NEAREST", "LINEAR", "CUBIC", "AREA", "LANCZOS4"})
        property.addChoice(label);
}

} // namespace Imaging
} // namespace Blocks
} // namespace Weft
