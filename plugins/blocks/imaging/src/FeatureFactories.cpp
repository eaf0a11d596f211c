/*
 * Turns the labels a user picks into OpenCV detectors, descriptor extractors and matchers. Label
 * lists fill the enumeration properties, selectedLabel maps a property's index back to its text,
 * and the create functions compare that text to choose a factory. DetectorProperties holds the
 * detector choice with the adjustable thresholds and octaves, and its create reads them at the
 * time of the call. Labels are offered whatever the build contains, so one without an
 * implementation fails only when its object is created.
 */
#include "Weft/Blocks/Imaging/FeatureFactories.h"

#include "Weft/Blocks/Imaging/SettingBounds.h"

#include <Poco/Exception.h>

#if __has_include(<opencv2/xfeatures2d.hpp>)
#include <opencv2/xfeatures2d.hpp>
// The xfeatures2d module is optional. Whether its header is found at compile time decides if
// labels such as FREAK, DAISY, MSD and STAR can be built or end in notAvailable.
#define QB_HAVE_XFEATURES2D 1
#endif

#include <algorithm>

namespace Weft
{
namespace Blocks
{

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. A label's position is the value its property holds: reordering the list changes what an
// index means.
const std::vector<std::string>& Imaging::detectorLabels()
{
    static const std::vector<std::string> labels = {"ORB",   "FAST", "MSER",  "BRISK", "KAZE",
                                                    "AKAZE", "GFTT", "AGAST", "MSD",   "STAR"};
    return labels;
}

const std::vector<std::string>& Imaging::extractorLabels()
{
    static const std::vector<std::string> labels = {"BRISK", "ORB",   "KAZE",  "AKAZE", "FREAK",
                                                    "BRIEF", "LUCID", "LATCH", "DAISY"};
    return labels;
}

const std::vector<std::string>& Imaging::matcherLabels()
{
    static const std::vector<std::string> labels = {"BruteForce", "BruteForce-L1",
                                                    "BruteForce-Hamming", "BruteForce-Hamming2"};
    return labels;
}

// Choices are added in list order so that the property's index equals the position in labels. With
// the detector labels, "BRISK" selects index 3; with the extractor labels, index 0. A selected
// text that is not in the list is a programming error and trips the assertion.
void Imaging::addLabels(const Core::EnumProperty<std::string>& property,
                        const std::vector<std::string>& labels, const std::string& selected)
{
    for (const std::string& label : labels)
        property.addChoice(label);
    const auto found = std::find(labels.begin(), labels.end(), selected);
    poco_assert(found != labels.end());
    property.set(static_cast<unsigned int>(found - labels.begin()));
}

// An index equal to or above the number of choices throws instead of reading past the list; with
// ten labels, 9 is the last one accepted.
const std::string& Imaging::selectedLabel(const Core::EnumProperty<std::string>& property)
{
    const unsigned int index = property.get();
    const auto& labels = property.getChoices();
    if (index >= labels.size())
        throw Poco::RangeException();
    return labels[index];
}

namespace
{

// Eight halvings divide a side by 256, so 640 pixels shrink to about 2.
constexpr int maxOctaves = 8;

// Being noreturn, it may end a function that has to return a value, which is how createExtractor
// and DetectorProperties::create finish when no label matched.
[[noreturn]] void notAvailable(const std::string& label)
{
    throw Poco::NotImplementedException(label + " is not available in this build");
}

// The factories' arguments are OpenCV's enumerations now; the numbers are
// those the labels always passed.
cv::Ptr<cv::Feature2D> createOrb()
{
    return cv::ORB::create(500, 1.2f, 8, 31, 0, 2, static_cast<cv::ORB::ScoreType>(0), 31, 20);
}

cv::Ptr<cv::Feature2D> createKaze()
{
    return cv::KAZE::create(false, false, 0.001f, 4, 4, static_cast<cv::KAZE::DiffusivityType>(1));
}

// Threshold and octaves are parameters because the detector passes its settings, while the
// extractor passes fixed values equal to those settings' defaults.
cv::Ptr<cv::Feature2D> createAkaze(float threshold, int octaves)
{
    return cv::AKAZE::create(static_cast<cv::AKAZE::DescriptorType>(5), 0, 3, threshold, octaves, 4,
                             static_cast<cv::KAZE::DiffusivityType>(1));
}

} // namespace

// Extractors take fixed parameters. The detector's threshold and octave settings do not reach
// them, even when both blocks use BRISK or AKAZE.
cv::Ptr<cv::Feature2D> Imaging::createExtractor(const std::string& label)
{
    if (label == "BRISK")
        return cv::BRISK::create(30, 3, 1.0f);
    if (label == "ORB")
        return createOrb();
    if (label == "KAZE")
        return createKaze();
    if (label == "AKAZE")
        return createAkaze(0.001f, 4);
#ifdef QB_HAVE_XFEATURES2D
    namespace x = cv::xfeatures2d;
    if (label == "FREAK")
        return x::FREAK::create(true, true, 22.0f, 4, std::vector<int>());
    if (label == "BRIEF")
        return x::BriefDescriptorExtractor::create(32, false);
    if (label == "LUCID")
        return x::LUCID::create(1, 2);
    if (label == "LATCH")
        return x::LATCH::create(32, true, 3);
    if (label == "DAISY")
        return x::DAISY::create(15.0f, 3, 8, 8, static_cast<x::DAISY::NormalizationType>(100),
                                cv::noArray(), true, false);
#endif
    notAvailable(label);
}

cv::Ptr<cv::DescriptorMatcher> Imaging::createMatcher(const std::string& label, bool crossCheck)
{
    const auto& labels = matcherLabels();
    // Runs parallel to matcherLabels: "BruteForce-Hamming" is found at position 2 and takes the
    // third norm. A label added there needs its norm at the same position here, or the lookup
    // reads the wrong entry or past the end.
    const int norms[] = {cv::NORM_L2, cv::NORM_L1, cv::NORM_HAMMING, cv::NORM_HAMMING2};
    const auto found = std::find(labels.begin(), labels.end(), label);
    if (found == labels.end())
        notAvailable(label);
    // With crossCheck, the matcher keeps a pair only if each descriptor is the other's best match.
    return cv::makePtr<cv::BFMatcher>(norms[found - labels.begin()], crossCheck);
}

Imaging::DetectorProperties::DetectorProperties(Core::PropertyBag* bag)
    : _detector("detector", bag), _thresholdFast("thresholdFast", bag),
      _thresholdBrisk("thresholdBrisk", bag), _octaveBrisk("octaveBrisk", bag),
      _thresholdAkaze("thresholdAkaze", bag), _octaveAkaze("octaveAkaze", bag),
      _maxCornersGFTT("maxCornersGFTT", bag)
{
    addLabels(_detector, detectorLabels(), "BRISK");
    _thresholdFast.set(10);
    _thresholdBrisk.set(30);
    _octaveBrisk.set(3);
    _thresholdAkaze.set(0.001);
    _octaveAkaze.set(4);
    _maxCornersGFTT.set(1000);
    // Each octave halves the image; more than these leave nothing to detect
    // on and take OpenCV's pyramids past what they handle.
    Imaging::boundInt(_octaveBrisk, 0, maxOctaves);
    Imaging::boundInt(_octaveAkaze, 1, maxOctaves);
}

// The properties differ in type, so the loop goes through pointers to their common base. Each one
// reports changes, including those the selected detector does not use: moving thresholdFast also
// fires the callback while BRISK is selected. A new property has to be added to this list, or its
// changes go unnoticed.
void Imaging::DetectorProperties::setCallback(
    const Core::AbstractProperty::ChangeCallback& callback) const
{
    for (const Core::AbstractProperty* property :
         std::initializer_list<const Core::AbstractProperty*>{
             &_detector, &_thresholdFast, &_thresholdBrisk, &_octaveBrisk, &_thresholdAkaze,
             &_octaveAkaze, &_maxCornersGFTT})
        property->setCallback(callback);
}

// Reads only the settings of the chosen detector. The other detectors get constants, so for them
// just the label matters.
cv::Ptr<cv::Feature2D> Imaging::DetectorProperties::create() const
{
    const std::string& label = selectedLabel(_detector);
    if (label == "ORB")
        return createOrb();
    if (label == "FAST")
        return cv::FastFeatureDetector::create(
            _thresholdFast.get(), true, static_cast<cv::FastFeatureDetector::DetectorType>(2));
    if (label == "MSER")
        return cv::MSER::create(5, 60, 14400, 0.25, 0.2, 200, 1.01, 0.003, 5);
    if (label == "BRISK")
        return cv::BRISK::create(_thresholdBrisk.get(), _octaveBrisk.get(), 1.0f);
    if (label == "KAZE")
        return createKaze();
    // The property holds a double but AKAZE takes a float, so the threshold is narrowed here.
    if (label == "AKAZE")
        return createAkaze(static_cast<float>(_thresholdAkaze.get()), _octaveAkaze.get());
    if (label == "GFTT")
        return cv::GFTTDetector::create(_maxCornersGFTT.get(), 0.01, 1.0, 3, false, 0.04);
    if (label == "AGAST")
        return cv::AgastFeatureDetector::create(
            10, true, static_cast<cv::AgastFeatureDetector::DetectorType>(3));
#ifdef QB_HAVE_XFEATURES2D
    namespace x = cv::xfeatures2d;
    if (label == "MSD")
        return x::MSDDetector::create(3, 5, 5, 0, 250.0f, 4, 1.25f, -1, false);
    if (label == "STAR")
        return x::StarDetector::create(45, 30, 10, 8, 5);
#endif
    notAvailable(label);
}

} // namespace Blocks
} // namespace Weft
