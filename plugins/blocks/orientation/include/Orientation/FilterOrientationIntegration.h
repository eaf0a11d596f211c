// Integrates a body-frame angular rate into an attitude quaternion, by the
// exact step of the current rate (order 0) or of a rate moving linearly from
// the previous one (order 1). A reset restarts from "quat_0" or the identity;
// "quat_t-1" replaces the state in the pass it arrives.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <atomic>
#include <string>

class FilterOrientationIntegration : public Weft::Core::Filter
{
public:
    explicit FilterOrientationIntegration(const std::string& name);
    ~FilterOrientationIntegration() override;

    WEFT_BLOCK_TYPE(FilterOrientationIntegration)
    void processData() override;

private:
    void onReset();
    // The state from "quat_0", else the identity.
    void takeStartAttitude(double* q);

    Weft::Core::OutputPin<CvxMatrixXd> _quat;
    Weft::Core::InputPin<CvxMatrixXd> _omega;
    Weft::Core::InputPin<CvxMatrixXd> _start;
    Weft::Core::InputPin<CvxMatrixXd> _replacement;
    Weft::Core::InputPin<CvxMatrixXd> _reset;
    Weft::Core::RangeProperty<int> _order;
    Weft::Core::CommandProperty _resetCommand;

    // Set by the command on the setting thread.
    std::atomic<bool> _resetPending{true};
    double _previousOmega[3] = {0, 0, 0};
    double _previousTime = -1.0;
};
