// Names one field of a pod's register image, so that the pod operations stay
// the same for every generation whatever its register map.
#pragma once

namespace Tidelink
{

struct FieldId
{
    int registerNumber;
    int index;
};

} // namespace Tidelink
