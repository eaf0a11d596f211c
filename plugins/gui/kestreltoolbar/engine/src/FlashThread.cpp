#include "Bench/FlashThread.h"

#include "Hub/BlockDeviceBase.h"
#include "Util/System/ExceptionText.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>

namespace Bench
{

FlashThread::FlashThread(Hub::BlockDeviceBase& device, QObject* parent)
    : QThread(parent), _pConnected(&device.getConnectedProperty())
{
}

FlashThread::~FlashThread()
{
    wait();
}

void FlashThread::startFlash()
{
    wait();
    start(QThread::InheritPriority);
}

void FlashThread::run()
{
    _bSucceeded = false;
    try
    {
        // The block's validator connects and loads the image, or throws.
        _pConnected->set(true);
        _bSucceeded = true;
        emit taskFinished();
    }
    catch (const Poco::Exception& e)
    {
        emit taskFailed(QString::fromStdString(Util::System::messageOf(e)));
    }
    catch (const std::exception& e)
    {
        emit taskFailed(QString::fromStdString(e.what()));
    }
}

} // namespace Bench
