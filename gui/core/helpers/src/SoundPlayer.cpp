/*
 * Plays sounds through a replaceable player: an installed one gets the calls, QSound otherwise.
 * The installed player is not owned, so install null before it is destroyed.
 */
#include "Bench/SoundPlayer.h"

#include <QSound>
#include <QString>

namespace Bench
{

namespace
{

class QSoundPlayer : public SoundPlayer
{
public:
    void play(const QString& path) override { QSound::play(path); }
};

SoundPlayer* installed = nullptr;

} // namespace

SoundPlayer::~SoundPlayer() = default;

SoundPlayer& SoundPlayer::current()
{
    static QSoundPlayer speaker;
    return installed ? *installed : speaker;
}

void SoundPlayer::install(SoundPlayer* player)
{
    installed = player;
}

} // namespace Bench
