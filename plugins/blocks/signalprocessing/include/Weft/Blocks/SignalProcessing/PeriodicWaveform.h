// The waveform of the periodic generators: a phase within the period and a
// clock of generated time, both advanced by a step per value and never
// reset. The phase wraps with the remainder, so a step longer than the
// period keeps it inside the period.
#pragma once

namespace Weft
{
namespace Blocks
{

class PeriodicWaveform
{
public:
    // The index order is the stored order of the generators' choices.
    enum Shape
    {
        Sinusoid,
        Triangular,
        Rectangular,
        Continuous
    };

    // The value at the current phase; an unknown shape is a sinusoid.
    double value(int shape, double period, double amplitude, double offset) const;
    void advance(double step, double period);

    double getPhase() const { return _phase; }
    double getClock() const { return _clock; }

private:
    double _phase = 0.0;
    double _clock = 0.0;
};

} // namespace Blocks
} // namespace Weft
