// Plays sound files for the panels that sound: through QSound, which returns
// at once and plays in the background, unless another player was installed
// (tests record instead of playing). GUI thread only.
#pragma once

#include "Bench/Export.h"

class QString;

namespace Bench
{

class BENCH_CORE_API SoundPlayer
{
public:
    virtual ~SoundPlayer();

    virtual void play(const QString& path) = 0;

    // The installed player, else the QSound one.
    static SoundPlayer& current();
    // Not owned; null puts QSound back.
    static void install(SoundPlayer* player);
};

} // namespace Bench
