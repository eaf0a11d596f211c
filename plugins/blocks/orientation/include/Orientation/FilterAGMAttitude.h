// The four generations of the AGM attitude block. v5 holds its window in whole
// seconds and tests the field's inclination; v6 adds "Flag Static", the
// "Quaternion" output and the absolute frame of the window; v7 adds "Flag
// Saturation" and switches between the static and the dynamic noise; v8 adds
// relative norm tests and the locked mode, on its own problem.
#pragma once

#include "Orientation/AgmAttitudeBlock.h"

#include "Weft/Blocks/BlockType.h"

class FilterAGMAttitude_v5 : public AgmAttitudeBlock
{
public:
    explicit FilterAGMAttitude_v5(const std::string& name) : AgmAttitudeBlock(name, 5) {}
    WEFT_BLOCK_TYPE(FilterAGMAttitude_v5)
};

class FilterAGMAttitude_v6 : public AgmAttitudeBlock
{
public:
    explicit FilterAGMAttitude_v6(const std::string& name) : AgmAttitudeBlock(name, 6) {}
    WEFT_BLOCK_TYPE(FilterAGMAttitude_v6)
};

class FilterAGMAttitude_v7 : public AgmAttitudeBlock
{
public:
    explicit FilterAGMAttitude_v7(const std::string& name) : AgmAttitudeBlock(name, 7) {}
    WEFT_BLOCK_TYPE(FilterAGMAttitude_v7)
};

class FilterAGMAttitude_v8 : public AgmAttitudeBlock
{
public:
    explicit FilterAGMAttitude_v8(const std::string& name) : AgmAttitudeBlock(name, 8) {}
    WEFT_BLOCK_TYPE(FilterAGMAttitude_v8)
};
