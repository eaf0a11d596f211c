/*
 * Hands out colours by stepping the hue from a seed, in batches of five made on demand. The first
 * colour is already one step from the seed; after reset() the same sequence starts again.
 */
#include "Plot/ColorGenerator.h"

ColorGenerator::ColorGenerator(const QColor& seed, int step) : _seed(seed), _step(step)
{
    generate(5);
}

void ColorGenerator::generate(int n)
{
    for (int i = 0; i < n; ++i)
    {
        // With step 30, hue 350 becomes 20.
        const QColor previous = _colors.isEmpty() ? _seed : _colors.last();
        // Qt gives an achromatic colour the hue -1, which keeps it grey here.
        const int hue = (previous.hsvHue() + _step) % 360;
        _colors.append(QColor::fromHsv(hue < 0 ? hue + 360 : hue, previous.hsvSaturation(),
                                       previous.value(), 255));
    }
}

QColor ColorGenerator::next()
{
    if (_index >= _colors.size())
        generate(5);
    return _colors.at(_index++);
}

void ColorGenerator::reset()
{
    _colors.clear();
    _index = 0;
}
