/*
 * Owns one host adapter, makes it the current one and keeps the driver's C records filled from it.
 * The constructor publishes the adapter, open() translates the adapter's exceptions into the
 * client's own and fills the records again, and the destructor closes and withdraws the adapter.
 * The free functions at the end try the adapter kinds in turn and hand over the first client that
 * opened.
 */
#include "Hub/HostAdapterClient.h"

#include "Hub/UartSpiBridgeAdapter.h"

namespace Hub
{

HostAdapterClient::HostAdapterClient(std::unique_ptr<HostAdapter> adapter)
    : _adapter(std::move(adapter))
{
    // The parameter is empty after the move, so the member has to be used from here on.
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
    // Handlers are tried from top to bottom, so the specific kinds stand ahead of the general
    // Except and the catch-all comes last.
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
    // Set last, so that after a failure open() can be tried again and the destructor does not
    // close an adapter that never opened.
    _opened = true;
}

HostAdapterClientUartSpiBridge::HostAdapterClientUartSpiBridge()
    : HostAdapterClient(std::make_unique<UartSpiBridgeAdapter>())
{
}

void HostAdapterClientUartSpiBridge::setPort(const std::string& port)
{
    // The cast needs no check because this class's constructor puts in a UartSpiBridgeAdapter.
    static_cast<UartSpiBridgeAdapter&>(getAdapter()).setPort(port);
}

std::unique_ptr<HostAdapterClient> tryOpenUartSpiBridge()
{
    auto client = std::make_unique<HostAdapterClientUartSpiBridge>();
    try
    {
        client->open();
    }
    catch (const HostAdapterClient::NotFoundException&)
    {
        // Only "not found" becomes null. Other failures pass through findHostAdapterClient() as
        // well and end its search.
        return nullptr;
    }
    return client;
}

// The USB adapters are not built yet: no device of their kinds is ever found.
std::unique_ptr<HostAdapterClient> tryOpenAardvark()
{
    return nullptr;
}

std::unique_ptr<HostAdapterClient> tryOpenCheetah()
{
    return nullptr;
}

std::unique_ptr<HostAdapterClient> tryOpenFt4222Spi()
{
    return nullptr;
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
    // The cast also gives null when there is no current adapter; then, as for another kind of
    // adapter, all four bytes are 0xFF.
    const auto* bridge = dynamic_cast<const UartSpiBridgeAdapter*>(getCurrentHostAdapter());
    for (int i = 0; i < 4; ++i)
        version[i] = bridge ? bridge->getFirmwareVersion()[i] : 0xFF;
}

} // namespace Hub
