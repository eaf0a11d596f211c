#include "Hub/HostAdapterClient.h"

#include "Hub/AardvarkI2cAdapter.h"
#include "Hub/CheetahAdapter.h"
#include "Hub/Ft4222SpiAdapter.h"
#include "Hub/UartSpiBridgeAdapter.h"

namespace Hub
{

HostAdapterClient::HostAdapterClient(std::unique_ptr<HostAdapter> adapter)
    : _adapter(std::move(adapter))
{
    setCurrentHostAdapter(_adapter.get());
    fillRecords();
}

HostAdapterClient::~HostAdapterClient()
{
    if (_opened)
    {
        try
        {
            _adapter->close();
        }
        catch (...)
        {
            // A destructor cannot report; the adapter's own destructor closes again.
        }
        _opened = false;
    }
    _adapter.reset();
    setCurrentHostAdapter(nullptr);
}

void HostAdapterClient::fillRecords()
{
    fillHostSerif(*_adapter, _serif);
    fillHostSerifGlobal(_serifGlobal);
}

void HostAdapterClient::open()
{
    if (_opened)
        return;
    try
    {
        _adapter->open();
    }
    catch (const HostAdapter::NotFoundExcept&)
    {
        throw NotFoundException();
    }
    catch (const HostAdapter::OpenExcept&)
    {
        throw OpenException();
    }
    catch (const HostAdapter::Except&)
    {
        throw ProtocolException();
    }
    catch (...)
    {
        throw std::runtime_error("Unknown exception");
    }
    // The limits are known only once the adapter is open.
    fillRecords();
    _opened = true;
}

HostAdapterClientUartSpiBridge::HostAdapterClientUartSpiBridge()
    : HostAdapterClient(std::make_unique<UartSpiBridgeAdapter>())
{
}

void HostAdapterClientUartSpiBridge::setPort(const std::string& port)
{
    static_cast<UartSpiBridgeAdapter&>(getAdapter()).setPort(port);
}

HostAdapterClientAardvark::HostAdapterClientAardvark()
    : HostAdapterClient(std::make_unique<AardvarkI2cAdapter>())
{
}

HostAdapterClientCheetah::HostAdapterClientCheetah()
    : HostAdapterClient(std::make_unique<CheetahAdapter>())
{
}

HostAdapterClientFt4222Spi::HostAdapterClientFt4222Spi()
    : HostAdapterClient(std::make_unique<Ft4222SpiAdapter>())
{
}

namespace
{

template <class Client> std::unique_ptr<HostAdapterClient> tryOpen()
{
    auto client = std::make_unique<Client>();
    try
    {
        client->open();
    }
    catch (const HostAdapterClient::NotFoundException&)
    {
        return nullptr;
    }
    return client;
}

} // namespace

std::unique_ptr<HostAdapterClient> tryOpenUartSpiBridge()
{
    return tryOpen<HostAdapterClientUartSpiBridge>();
}

std::unique_ptr<HostAdapterClient> tryOpenAardvark()
{
    return tryOpen<HostAdapterClientAardvark>();
}

std::unique_ptr<HostAdapterClient> tryOpenCheetah()
{
    return tryOpen<HostAdapterClientCheetah>();
}

std::unique_ptr<HostAdapterClient> tryOpenFt4222Spi()
{
    return tryOpen<HostAdapterClientFt4222Spi>();
}

std::unique_ptr<HostAdapterClient> findHostAdapterClient()
{
    for (auto tryOpen :
         {&tryOpenUartSpiBridge, &tryOpenAardvark, &tryOpenCheetah, &tryOpenFt4222Spi})
    {
        if (auto client = tryOpen())
            return client;
    }
    return nullptr;
}

void getBridgeFirmwareVersion(std::uint8_t version[4])
{
    const auto* bridge = dynamic_cast<const UartSpiBridgeAdapter*>(getCurrentHostAdapter());
    for (int i = 0; i < 4; ++i)
        version[i] = bridge ? bridge->getFirmwareVersion()[i] : 0xFF;
}

} // namespace Hub
