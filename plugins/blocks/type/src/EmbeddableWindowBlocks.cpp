#include "Weft/Blocks/EmbeddableWindowBlocks.h"
#include "Weft/Blocks/BlockLog.h"

#include "Weft/Core/Weft.h"

namespace Weft
{
namespace Blocks
{

EmbeddableWindowBlock::EmbeddableWindowBlock(const std::string& name)
    : Filter(name, true), _input("input", this), _window("window", this),
      _windowSize("windowSize", &properties())
{
    _windowSize.setMinimum(1);
    _windowSize.setMaximum(1000);
    _windowSize.setStep(1);
    _windowSize.set(16);
}

void EmbeddableWindowBlock::finishConstruction()
{
    reinitialize();
    _windowSize.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &EmbeddableWindowBlock::reinitialize));
}

void EmbeddableWindowBlock::reinitialize()
{
    _kernelReady = false;
    const std::ptrdiff_t size = _windowSize.get();
    const std::ptrdiff_t n = _in.size();
    if (size * n != _buffer.size())
        _buffer.resize(1, size * n);
    if (size != _out.rows())
        _out.resize(size, n);
    if (!_buffer.data() || !_in.data())
        return;
    initKernel();
    _kernelReady = true;
}

void EmbeddableWindowBlock::processData()
{
    bool reinit = false;
    bool fresh = false;
    if (_input.updateData())
    {
        const CvxMatrixXd& value = _input.data(true);
        const std::ptrdiff_t n = value.size();
        if (n != _in.size())
        {
            _in.resize(1, n);
            reinit = true;
        }
        _in.assign(value.data(), 1, n);
        fresh = _in.data() != nullptr;
    }
    const std::ptrdiff_t size = _windowSize.get();
    const std::ptrdiff_t n = _in.size();
    if (size * n != _buffer.size())
    {
        _buffer.resize(1, size * n);
        reinit = true;
    }
    if (n != _out.cols())
        _out.resize(size, n);
    if (reinit)
        reinitialize();
    if (!_kernelReady || !fresh)
        return;

    std::uint8_t ready = 0;
    if (update(ready) != 0)
    {
        logBlockError(*this, "Unkown error");
        return;
    }
    if (!ready)
        return;
    _out.copyTo(_window.data());
    _window.flush();
}

BlockSlidingWindow::BlockSlidingWindow(const std::string& name)
    : EmbeddableWindowBlock(name), _waitFull("waitFull", &properties()),
      _reset("reset", &properties())
{
    _waitFull.set(false);
    finishConstruction();
    const Core::AbstractProperty::ChangeCallback callback(this, &BlockSlidingWindow::reinitialize);
    _waitFull.setCallback(callback);
    _reset.setCallback(callback);
}

void BlockSlidingWindow::initKernel()
{
    sliding_window_init(&_state, _out.rows(), _in.size(), _buffer.data(), _waitFull.get());
}

std::uint8_t BlockSlidingWindow::update(std::uint8_t& ready)
{
    return sliding_window_update(&_state, _in.data(), _in.size(), _out.data(), &ready);
}

BlockWindow::BlockWindow(const std::string& name)
    : EmbeddableWindowBlock(name), _reset("reset", &properties())
{
    finishConstruction();
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &BlockWindow::reinitialize));
}

void BlockWindow::initKernel()
{
    block_window_init(&_state, _out.rows(), _in.size(), _buffer.data());
}

std::uint8_t BlockWindow::update(std::uint8_t& ready)
{
    return block_window_update(&_state, _in.data(), _in.size(), _out.data(), &ready);
}

} // namespace Blocks
} // namespace Weft
