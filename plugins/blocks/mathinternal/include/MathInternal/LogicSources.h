// Constant logic sources: every pass sends their 1x1 value stamped now.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"

#include <string>

// Carries the one pass both sources inherit, so a leaf adds only its type and constructor.
// Constructor and destructor are protected: a constant exists only inside a derived block, and
// outside code cannot delete it through this type.
class LogicConstant : public Weft::Core::Filter
{
public:
    void processData() override;

protected:
    LogicConstant(const std::string& name, const std::string& output, bool value);
    ~LogicConstant() override;

private:
    Weft::Core::OutputPin<CvxMatrixXd> _out;
};

class FilterTrue : public LogicConstant
{
public:
    explicit FilterTrue(const std::string& name);
    WEFT_BLOCK_TYPE(FilterTrue)
};

class FilterFalse : public LogicConstant
{
public:
    explicit FilterFalse(const std::string& name);
    WEFT_BLOCK_TYPE(FilterFalse)
};
