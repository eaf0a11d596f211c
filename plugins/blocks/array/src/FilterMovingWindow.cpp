#include "ArrayBlocks/FilterMovingWindow.h"

#include <algorithm>
#include <cmath>

namespace ArrayBlocks
{

using Weft::Core::AbstractProperty;

SampleWindow::SampleWindow(Weft::Core::PropertyBag& bag, int maximum)
    : _command("Reset", &bag), _size("WindowSize", &bag)
{
    _size.setMinimum(1);
    _size.setMaximum(maximum);
    _size.setStep(1);
    _size.set(40);
    // A new size, even the same one, starts the window afresh.
    const AbstractProperty::ChangeCallback onReset(&reset, &ResetRequest::request);
    _command.setCallback(onReset);
    _size.setCallback(onReset);
}

void SampleWindow::push(const CvxMatrixXd& x)
{
    const bool requested = reset.take();
    if (requested || (!_samples.empty() &&
                      (_samples.front().rows() != x.rows() || _samples.front().cols() != x.cols())))
        _samples.clear();
    const std::size_t size = std::size_t(_size.get());
    while (_samples.size() >= size)
        _samples.pop_front();
    // A copy: upstream blocks overwrite their values in place.
    _samples.push_back(x);
}

FilterMean::FilterMean(const std::string& name)
    : Filter(name, true), _input("input", this), _reset("reset", this), _mean("mean", this),
      _window(properties(), 20000)
{
    // An idle reset source in another flow must not hold the block up.
    _reset.setIsBlocking(false);
}

void FilterMean::processData()
{
    _window.reset.readInput(_reset);
    if (!_input.updateData())
        return;
    const CvxMatrixXd& x = _input.data(true);
    if (x.rows() < 1 || x.cols() < 1)
        return;
    _window.push(x);
    const std::deque<CvxMatrixXd>& samples = _window.samples();
    CvxMatrixXd& mean = _mean.data();
    mean = x;
    // Newest to oldest, the newest being x itself.
    for (auto sample = std::next(samples.rbegin()); sample != samples.rend(); ++sample)
        mean += *sample;
    mean /= double(samples.size());
    _mean.flush(_input.getWhen());
}

FilterMedian::FilterMedian(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this), _window(properties(), 1000)
{
}

void FilterMedian::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& x = _in.data(true);
    _window.push(x);
    const std::deque<CvxMatrixXd>& samples = _window.samples();
    const std::size_t n = samples.size();
    _work.resize(n);
    CvxMatrixXd& median = _out.data();
    median.resize(x.rows(), x.cols());
    // A total order: NaN after every number (< alone is no order over NaN).
    const auto before = [](double a, double b)
    { return a < b || (!std::isnan(a) && std::isnan(b)); };
    for (Eigen::Index k = 0; k < x.size(); ++k)
    {
        for (std::size_t s = 0; s < n; ++s)
            _work[s] = samples[s].data()[k];
        std::sort(_work.begin(), _work.end(), before);
        median.data()[k] =
            n % 2 == 1 ? _work[(n - 1) / 2] : (_work[n / 2 - 1] + _work[n / 2]) / 2.0;
    }
    _out.flush(_in.getWhen());
}

} // namespace ArrayBlocks
