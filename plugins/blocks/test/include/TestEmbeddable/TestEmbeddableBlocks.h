// The blocks of the test plug-in of embeddable groups that differ from the
// plug-ins it takes the others from: its own feedback and delay passes, and
// a C-code block that only carries its code and sizes for the code generator.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Flow/EmbeddableMemories.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ScriptProperty.h"

#include <string>

namespace TestEmbeddable
{

// "initial" (stamped now) in every pass until data arrives, and again after
// each reset; each data value at once, stamped now.
class BlockFeedback : public Weft::Blocks::BlockFeedback
{
public:
    WEFT_BLOCK_TYPE(BlockFeedback)
    explicit BlockFeedback(const std::string& name);
    void processData() override;
};

// Each new value sends the one before it, stamped with the pass's time.
class BlockDelay : public Weft::Blocks::BlockDelay
{
public:
    WEFT_BLOCK_TYPE(BlockDelay)
    explicit BlockDelay(const std::string& name);
    void processData() override;
};

// Runs no code: a pass does nothing.
class BlockCCode : public Weft::Core::Filter
{
public:
    WEFT_BLOCK_TYPE(BlockCCode)
    explicit BlockCCode(const std::string& name);
    void processData() override {}

private:
    Weft::Core::InputPin<CvxMatrixXd> _input;
    Weft::Core::OutputPin<CvxMatrixXd> _output;
    Weft::Core::ScriptProperty _implCode;
    Weft::Core::RangeProperty<unsigned int> _inputSize;
    Weft::Core::RangeProperty<unsigned int> _outputSize;
    Weft::Core::CommandProperty _reset;
};

} // namespace TestEmbeddable
