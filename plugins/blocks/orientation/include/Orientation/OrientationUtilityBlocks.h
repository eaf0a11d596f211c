// Orientation utilities: rotation matrices relative to a reference given on a
// pin or captured on command, and the direction cosine matrix of a quaternion.
#pragma once

#include "Orientation/RelativeAttitudeComputer.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

// "mat" relative to the last "ref" of nine elements, in the order "multOrder"
// had when that reference came; "mat" passes through until a "ref" comes.
class FilterRelativeAttitude : public Weft::Core::Filter
{
public:
    explicit FilterRelativeAttitude(const std::string& name);
    ~FilterRelativeAttitude() override;

    WEFT_BLOCK_TYPE(FilterRelativeAttitude)
    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _ref;
    Weft::Core::InputPin<CvxMatrixXd> _mat;
    Weft::Core::OutputPin<CvxMatrixXd> _rel;
    Weft::Core::EnumProperty<std::string> _multOrder;
    RelativeAttitudeComputer _computer;
};

// Passes 3x3 matrices through until "set"; the next one M0 then becomes the
// reference and every matrix M is sent as M0^T M until "clear". The commands
// run while the flow is paused, so the flags need no lock of their own.
class FilterSetReference : public Weft::Core::Filter
{
public:
    explicit FilterSetReference(const std::string& name);
    ~FilterSetReference() override;

    WEFT_BLOCK_TYPE(FilterSetReference)
    void processData() override;

private:
    void onSet();
    void onClear();

    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
    Weft::Core::CommandProperty _set;
    Weft::Core::CommandProperty _clear;
    CvxMatrixXd _reference;
    bool _passThrough = true;
    bool _capturePending = false;
};

// The rotation matrix of a quaternion (w, x, y, z), not normalised: |q|^2
// times that of q / |q|.
class FilterQuaternionToDCM : public Weft::Core::Filter
{
public:
    explicit FilterQuaternionToDCM(const std::string& name);
    ~FilterQuaternionToDCM() override;

    WEFT_BLOCK_TYPE(FilterQuaternionToDCM)
    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
};
