// The embeddable gates, value sources and merge: blocks that pass a data
// value on, choose between two, send a value held in a property or a
// presence flag, or merge numbered inputs. A condition is a one-element
// value, true when that element differs from 0.0 (NaN is true, -0.0 false);
// any other condition is logged as "<block address>wrong condition data".
#pragma once

#include "Weft/Blocks/NumberedPins.h"

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

// Passes "data" on while the condition is true (BlockIf) or false (BlockElse).
class EmbeddableGate : public Core::Filter
{
public:
    void processData() final;

protected:
    EmbeddableGate(const std::string& name, const char* condition, bool passWhen);

private:
    Core::InputPin<CvxMatrixXd> _cond;
    Core::InputPin<CvxMatrixXd> _data;
    Core::OutputPin<CvxMatrixXd> _out;
    const bool _passWhen;
};

class BlockIf : public EmbeddableGate
{
public:
    WEFT_BLOCK_TYPE(BlockIf)
    explicit BlockIf(const std::string& name);
};

class BlockElse : public EmbeddableGate
{
public:
    WEFT_BLOCK_TYPE(BlockElse)
    explicit BlockElse(const std::string& name);
};

// "true" or "false" on "data", as the condition says; the other waits.
class BlockSwitch : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(BlockSwitch)
    explicit BlockSwitch(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _cond;
    Core::InputPin<CvxMatrixXd> _true;
    Core::InputPin<CvxMatrixXd> _false;
    Core::OutputPin<CvxMatrixXd> _out;
};

// "value" in every pass.
class BlockValue : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(BlockValue)
    explicit BlockValue(const std::string& name);
    void processData() override;

private:
    Core::OutputPin<CvxMatrixXd> _out;
    Core::ValueProperty<CvxMatrixXd> _value;
};

// "value" for each true condition.
class BlockValueIfTrue : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(BlockValueIfTrue)
    explicit BlockValueIfTrue(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _cond;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::ValueProperty<CvxMatrixXd> _value;
};

// "value" for each new condition value, whatever it holds.
class BlockValueIfExist : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(BlockValueIfExist)
    explicit BlockValueIfExist(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _cond;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::ValueProperty<CvxMatrixXd> _value;
};

// [1] in a pass in which "data" got a value, [0] in the others.
class BlockExist : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(BlockExist)
    explicit BlockExist(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _data;
    Core::OutputPin<CvxMatrixXd> _out;
};

// The data when it comes, "value" in the passes without.
class BlockForceValueIfEmpty : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(BlockForceValueIfEmpty)
    explicit BlockForceValueIfEmpty(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _data;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::ValueProperty<CvxMatrixXd> _value;
};

// One value per pass from "data#0" ... "data#<count - 1>", the lowest
// index first.
class BlockJoin : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(BlockJoin)
    explicit BlockJoin(const std::string& name);
    void processData() override;

private:
    // Runs with the flow paused, so a pass never sees the list change.
    void onCount();

    Core::OutputPin<CvxMatrixXd> _out;
    Core::RangeProperty<int> _count;
    NumberedPins<Core::InputPin<CvxMatrixXd>> _inputs;
};

} // namespace Blocks
} // namespace Weft
