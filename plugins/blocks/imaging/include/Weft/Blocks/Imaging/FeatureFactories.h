// The OpenCV detectors, extractors and matchers the feature blocks build by
// label, and the lazy holder that rebuilds them after a setting changed.
// Labels of extractors and detectors this OpenCV lacks stay in the lists, so
// that stored indexes load; building one fails.
#pragma once

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/ValueProperty.h"

#include <opencv2/features2d.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

// In index order: the index is what flow files store.
const std::vector<std::string>& detectorLabels();
const std::vector<std::string>& extractorLabels();
const std::vector<std::string>& matcherLabels();

// The labels of choices, in order, with the one named selected.
void addLabels(const Core::EnumProperty<std::string>& property,
               const std::vector<std::string>& labels, const std::string& selected);
const std::string& selectedLabel(const Core::EnumProperty<std::string>& property);

// Poco::NotImplementedException "<label> is not available in this build" for
// the labels that need OpenCV's extra features module.
cv::Ptr<cv::Feature2D> createExtractor(const std::string& label);
cv::Ptr<cv::DescriptorMatcher> createMatcher(const std::string& label, bool crossCheck);

// The detector choice and its parameters, shared by the blocks that detect.
class DetectorProperties
{
public:
    explicit DetectorProperties(Core::PropertyBag* bag);
    void setCallback(const Core::AbstractProperty::ChangeCallback& callback) const;
    // The selected detector with the current parameters.
    cv::Ptr<cv::Feature2D> create() const;

private:
    Core::EnumProperty<std::string> _detector;
    Core::ValueProperty<int> _thresholdFast;
    Core::ValueProperty<int> _thresholdBrisk;
    Core::ValueProperty<int> _octaveBrisk;
    Core::ValueProperty<double> _thresholdAkaze;
    Core::ValueProperty<int> _octaveAkaze;
    Core::ValueProperty<int> _maxCornersGFTT;
};

// A component built on the first use after a request. A build that fails
// leaves nothing and is not tried again before the next request, so a
// setting that cannot be built fails once and the block sends nothing.
template <class T> class Rebuilt
{
public:
    // Set from the setting thread while the flow is held.
    void request() { _requested = true; }

    // Null while nothing could be built.
    template <class Make> const T* get(Make make)
    {
        if (_requested)
        {
            _requested = false;
            _built.reset();
            _built = make();
            ++_builds;
        }
        return _built ? &*_built : nullptr;
    }

    // Successful builds so far.
    unsigned int getBuildCount() const { return _builds; }

private:
    std::optional<T> _built;
    bool _requested = true;
    unsigned int _builds = 0;
};

} // namespace Imaging
} // namespace Blocks
} // namespace Weft
