// Applies the updater's downloaded updates on a thread of its own, so the GUI
// can show that it is busy meanwhile. Read the result once finished() came.
#pragma once

#include "Bench/Export.h"

#include <QThread>

#include <atomic>

namespace Bench
{

class UpdaterClient;

class BENCH_CORE_API AsyncUpdateInstaller : public QThread
{
    Q_OBJECT

public:
    AsyncUpdateInstaller(UpdaterClient* client, QObject* parent = nullptr);
    ~AsyncUpdateInstaller() override;

    // False until run() applied every update.
    bool getResult() const { return _result; }

protected:
    void run() override;

private:
    UpdaterClient* _client;
    std::atomic<bool> _result{false}; // written by the thread, read after it ends
};

} // namespace Bench
