// Blocks that steer the stream of images without changing pixels: pass on,
// copy, delay, let through once, every n-th time or while enabled, and tell
// whether an image arrived.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

// Passes each image on, shared.
class FilterImagingIdentity : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingIdentity)
    explicit FilterImagingIdentity(const std::string& name);
    void processData() override;

private:
    ImageInputPin _in;
    ImageOutputPin _out;
};

// Sends a copy of the last image on every pass, an empty one before the first.
class FilterImagingClone : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingClone)
    explicit FilterImagingClone(const std::string& name);
    void processData() override;

private:
    ImageInputPin _in;
    ImageOutputPin _out;
};

// Sends a copy of the last image on every pass once there is one.
class FilterImagingReemit : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingReemit)
    explicit FilterImagingReemit(const std::string& name);
    void processData() override;

private:
    ImageInputPin _in;
    ImageOutputPin _out;
};

// Sends each image one step late, stamped with the time of the one that
// pushed it out.
class FilterImagingDelay : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingDelay)
    explicit FilterImagingDelay(const std::string& name);
    void processData() override;

private:
    ImageOutputPin _imageDelayed;
    ImageInputPin _image;
    // An independent copy, so that later writes upstream cannot reach it.
    CvMatDeriv_3_1_0 _previous;
};

// Lets one image through, then one more after each "Reset".
class FilterImagingOnce : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingOnce)
    explicit FilterImagingOnce(const std::string& name);
    void processData() override;

private:
    void onReset();

    ImageInputPin _in;
    ImageOutputPin _out;
    Core::CommandProperty _reset;
    // Set on the setting thread while the flow is held.
    bool _armed = true;
};

// Sends after "decimateFactor" passes with an image held.
class FilterImagingDecimate : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingDecimate)
    explicit FilterImagingDecimate(const std::string& name);
    void processData() override;

private:
    ImageInputPin _in;
    ImageOutputPin _out;
    Core::RangeProperty<int> _decimateFactor;
    int _counter = 0;
};

// Lets images through while enabled, by property or by a 1 x 1 control value.
class FilterImagingEnable : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingEnable)
    explicit FilterImagingEnable(const std::string& name);
    void processData() override;

private:
    ImageInputPin _in;
    Core::InputPin<CvxMatrixXd> _enable;
    ImageOutputPin _out;
    Core::ValueProperty<bool> _enabled;
};

// Sends 1.0 when an image arrived, 0.0 otherwise.
class FilterImagingAny : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingAny)
    explicit FilterImagingAny(const std::string& name);
    void processData() override;

private:
    void send(double value);

    ImageInputPin _in;
    Core::OutputPin<CvxMatrixXd> _any;
    Core::ValueProperty<bool> _alwaysFlush;
    Core::ValueProperty<bool> _onlyNotEmptyMat;
};

} // namespace Blocks
} // namespace Weft
