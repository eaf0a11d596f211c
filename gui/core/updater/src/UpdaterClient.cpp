#include "Bench/UpdaterClient.h"

namespace Bench
{

UpdaterClient::UpdaterClient(QObject* parent, bool readSettings) : QObject(parent)
{
    Q_UNUSED(readSettings)
}

UpdaterClient::~UpdaterClient() = default;

bool UpdaterClient::applyNewVersion()
{
    return false;
}

bool UpdaterClient::applyUpdates()
{
    return true;
}

void UpdaterClient::restart() {}

} // namespace Bench
