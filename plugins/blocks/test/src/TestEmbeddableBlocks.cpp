#include "TestEmbeddable/TestEmbeddableBlocks.h"

namespace TestEmbeddable
{

BlockFeedback::BlockFeedback(const std::string& name) : Weft::Blocks::BlockFeedback(name) {}

void BlockFeedback::processData()
{
    // The has-previous flag stands for "data has arrived since the reset".
    if (_reset->takeReset())
        _hasPrevious = false;
    if (_data.forceUpdateNewData())
    {
        _out.data() = _data.data(true);
        _hasPrevious = true;
        _out.flush();
        return;
    }
    if (_hasPrevious)
        return;
    _out.data() = _initial.get();
    _out.flush();
}

BlockDelay::BlockDelay(const std::string& name) : Weft::Blocks::BlockDelay(name) {}

void BlockDelay::processData()
{
    if (_reset->takeReset())
        _hasPrevious = false;
    if (!_data.forceUpdateNewData())
        return;
    // The previous value waits in the block, not in the output: a consumer
    // may still read the output's value after this pass.
    if (_hasPrevious)
    {
        _out.data() = _previous;
        _out.flush();
    }
    _previous = _data.data(true);
    _hasPrevious = true;
}

namespace
{

void setSizeRange(const Weft::Core::RangeProperty<unsigned int>& size)
{
    size.setMinimum(1);
    size.setMaximum(32767);
    size.setStep(0);
    size.set(1);
}

} // namespace

BlockCCode::BlockCCode(const std::string& name)
    : Filter(name, true), _input("input", this), _output("output", this),
      _implCode("ImplCode", &properties()), _inputSize("InputSize", &properties()),
      _outputSize("OutputSize", &properties()), _reset("Reset", &properties())
{
    _implCode.setLanguage("C");
    _implCode.set(std::string());
    setSizeRange(_inputSize);
    setSizeRange(_outputSize);
}

} // namespace TestEmbeddable
