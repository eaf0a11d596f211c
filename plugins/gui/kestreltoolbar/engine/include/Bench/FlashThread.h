// Puts the image the device block names on the chip: sets the block's
// "Connected" to true on a thread of its own, which makes the device
// plug-in check the image and load it. Reports through queued signals,
// exactly one of taskFinished and taskFailed per run; the plug-in's own
// time limit and messages hold.
#pragma once

#include "Bench/KestrelBuildExport.h"

#include <QString>
#include <QThread>

#include <atomic>

namespace Weft
{
namespace Core
{
template <typename T> class ValueProperty;
}
} // namespace Weft

namespace Hub
{
class BlockDeviceBase;
}

namespace Bench
{

class KESTREL_BUILD_API FlashThread : public QThread
{
    Q_OBJECT

public:
    // The device block must outlive the thread.
    explicit FlashThread(Hub::BlockDeviceBase& device, QObject* parent = nullptr);
    // Waits for a run to end.
    ~FlashThread() override;

    // Waits for a previous run to end, then starts another.
    void startFlash();
    // Whether the last run connected; read after the run has ended.
    bool hasSucceeded() const { return _bSucceeded; }

signals:
    void taskFailed(const QString& sReason);
    void taskFinished();

protected:
    void run() override;

private:
    const Weft::Core::ValueProperty<bool>* _pConnected; // the block's; not owned
    std::atomic<bool> _bSucceeded{false};
};

} // namespace Bench
