// Tells on which side a device lies from accelerometer triads in counts of
// about 64 per g, through the fixed-point flip detector: "Side" is 1 when it
// is not face up. Each block owns its detector, so flows running at the same
// time never mix their answers.
#pragma once

#include "Orientation/FlipDetector.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <atomic>
#include <string>

class FilterFlipDetectionLib : public Weft::Core::Filter
{
public:
    explicit FilterFlipDetectionLib(const std::string& name);
    ~FilterFlipDetectionLib() override;

    WEFT_BLOCK_TYPE(FilterFlipDetectionLib)
    void processData() override;

private:
    void onInit();

    Weft::Core::InputPin<CvxMatrixXd> _acc;
    Weft::Core::InputPin<CvxMatrixXd> _init;
    Weft::Core::OutputPin<CvxMatrixXd> _side;
    Weft::Core::CommandProperty _initCommand;

    FlipDetectorState _detector;
    std::atomic<bool> _initPending{true};
};
