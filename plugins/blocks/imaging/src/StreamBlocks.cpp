/*
 * Controls when images move through a flow: passing, copying, repeating, delaying, thinning out or
 * gating them, or reporting that one arrived. Each processData() asks updateData() whether an
 * input is held, and data(true) then takes it. Whether a block takes an image it does not forward
 * is what sets several of them apart.
 */
#include "Weft/Blocks/Imaging/StreamBlocks.h"

namespace Weft
{
namespace Blocks
{

namespace
{

// Data set and at least one element.
bool hasPixels(const cv::Mat& image)
{
    return image.data && image.total() > 0;
}

} // namespace

FilterImagingIdentity::FilterImagingIdentity(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this)
{
}

void FilterImagingIdentity::processData()
{
    if (!_in.updateData())
        return;
    _out.setData(_in.data(true));
    _out.flush();
}

FilterImagingClone::FilterImagingClone(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this)
{
}

void FilterImagingClone::processData()
{
    if (_in.updateData())
        _out.setData(_in.data(true).clone());
    // Outside the condition on purpose of the flow: the output is flushed on each pass, with or
    // without a new image.
    _out.flush();
}

FilterImagingReemit::FilterImagingReemit(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this)
{
}

void FilterImagingReemit::processData()
{
    if (_in.updateData())
        _out.setData(_in.data(true).clone());
    // Repeats the last copy on passes without a new image, but stays silent until the output holds
    // pixels.
    if (hasPixels(_out.data()))
        _out.flush();
}

FilterImagingDelay::FilterImagingDelay(const std::string& name)
    : Filter(name, true), _imageDelayed("imageDelayed", this), _image("image", this)
{
}

void FilterImagingDelay::processData()
{
    if (!_image.updateData())
        return;
    const CvMatDeriv_3_1_0& image = _image.data(true);
    // The stored image must go out before it is replaced. For inputs A then B, the second pass
    // sends A and stores B, and A leaves with B's time.
    _imageDelayed.setData(_previous);
    // A copy, so that later writes to the input's buffer cannot change the stored image.
    _previous = image.clone();
    _imageDelayed.flush(_image.getWhen());
}

FilterImagingOnce::FilterImagingOnce(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this), _reset("Reset", &properties())
{
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterImagingOnce::onReset));
}

void FilterImagingOnce::onReset()
{
    _armed = true;
}

void FilterImagingOnce::processData()
{
    if (!_in.updateData())
        return;
    // Read before the armed test, so images arriving after the first are taken and dropped rather
    // than left waiting. A change of Reset lets one more through.
    const CvMatDeriv_3_1_0& image = _in.data(true);
    if (!_armed)
        return;
    _out.setData(image);
    _out.flush();
    _armed = false;
}

FilterImagingDecimate::FilterImagingDecimate(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this),
      _decimateFactor("decimateFactor", &properties())
{
    _decimateFactor.setMinimum(1);
    _decimateFactor.setMaximum(1000);
    _decimateFactor.setStep(1);
    _decimateFactor.set(1);
}

void FilterImagingDecimate::processData()
{
    if (!_in.updateData())
        return;
    // Counts passes with an image held; the held one waits unconsumed.
    if (++_counter < _decimateFactor.get())
        return;
    _counter = 0;
    _out.setData(_in.data(true));
    _out.flush();
}

FilterImagingEnable::FilterImagingEnable(const std::string& name)
    : Filter(name, true), _in("in", this), _enable("Enable", this), _out("out", this),
      _enabled("Enabled", &properties())
{
    // A control value from another flow never makes the block wait.
    _enable.setIsBlocking(false);
    _enabled.set(false);
}

void FilterImagingEnable::processData()
{
    // A local copy: a control value overrides the property for this pass only and leaves the
    // property unchanged.
    bool enabled = _enabled.get();
    if (_enable.updateData())
    {
        const CvxMatrixXd& control = _enable.data(true);
        // Only a single element counts as control; zero disables and anything else enables. Other
        // sizes leave the property's choice in force.
        if (control.size() == 1)
            enabled = !(control(0, 0) == 0.0);
    }
    if (!_in.updateData())
        return;
    // Taken even when disabled, so that no old image is waiting when the block is enabled again.
    const CvMatDeriv_3_1_0& image = _in.data(true);
    if (!enabled)
        return;
    _out.setData(image);
    _out.flush();
}

FilterImagingAny::FilterImagingAny(const std::string& name)
    : Filter(name, true), _in("in", this), _any("any", this),
      _alwaysFlush("alwaysFlush", &properties()), _onlyNotEmptyMat("onlyNotEmptyMat", &properties())
{
    _any.data().resize(1, 1);
    _any.data()(0, 0) = 0.0;
    _alwaysFlush.set(true);
    _onlyNotEmptyMat.set(false);
}

void FilterImagingAny::send(double value)
{
    _any.data()(0, 0) = value;
    _any.flush();
}

void FilterImagingAny::processData()
{
    if (!_in.updateData())
    {
        // alwaysFlush governs only passes without an image; an empty image refused below sends 0
        // regardless.
        if (_alwaysFlush.get())
            send(0.0);
        return;
    }
    if (_onlyNotEmptyMat.get() && !hasPixels(_in.data(true)))
    {
        send(0.0);
        return;
    }
    // The image's content is not needed, so the pin is cleared without reading it.
    _in.clearData();
    send(1.0);
}

} // namespace Blocks
} // namespace Weft
