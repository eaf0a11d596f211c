/*
 * Connects the chip driver's function records to adapter objects, turning any exception into a
 * status of -1. The per-adapter record passes its adapter back as context, while the global one
 * looks up the current adapter on each call, so setCurrentHostAdapter must run first. Size limits
 * and bus type are copied at filling time; after a change of adapter the global record must be
 * filled again.
 */
#include "Hub/HostAdapter.h"

#include "Hub/driver_status.h"

namespace Hub
{
namespace
{

// One unguarded pointer: clients are made, opened and deleted on one thread.
HostAdapter* currentAdapter = nullptr;

// Any value but the two known buses becomes 0, so 3 gives 0.
int mappedBusType(int busType)
{
    return busType == HostAdapter::kBusI2c || busType == HostAdapter::kBusSpi ? busType : 0;
}

// The driver works with status codes: nothing thrown passes the record.
template <class Transfer> int guarded(Transfer transfer)
{
    try
    {
        transfer();
        return 0;
    }
    catch (...)
    {
        // The kind of failure is lost here: NotFoundExcept and TransportExcept both come back as
        // -1.
        return -1;
    }
}

int readForward(void* context, std::uint8_t reg, std::uint8_t* data, std::uint32_t length)
{
    return guarded([&] { static_cast<HostAdapter*>(context)->readReg(reg, data, length); });
}

int writeForward(void* context, std::uint8_t reg, const std::uint8_t* data, std::uint32_t length)
{
    return guarded([&] { static_cast<HostAdapter*>(context)->writeReg(reg, data, length); });
}

// The global record's functions act on whichever adapter is current when called.
HostAdapter& current()
{
    // Callers run this inside guarded, so a missing adapter reaches the driver as -1.
    if (currentAdapter == nullptr)
        throw HostAdapter::Except();
    return *currentAdapter;
}

int globalOpen()
{
    return guarded([] { current().open(); });
}

int globalClose()
{
    return guarded([] { current().close(); });
}

int globalRead(std::uint8_t reg, std::uint8_t* data, std::uint32_t length)
{
    return guarded([&] { current().readReg(reg, data, length); });
}

int globalWrite(std::uint8_t reg, const std::uint8_t* data, std::uint32_t length)
{
    return guarded([&] { current().writeReg(reg, data, length); });
}

} // namespace

bool HostAdapter::setConfig(const std::string&, const std::string&)
{
    return false;
}

void checkTransferLength(const char* where, std::uint32_t length, int limit)
{
    // The sign is tested first because a negative limit, cast to unsigned, would let huge lengths
    // pass. With limit 4096, length 4096 passes and 4097 throws.
    if (limit >= 0 && length <= static_cast<std::uint32_t>(limit))
        return;
    driver_print_message(1, "%s - data length too big (%u > %d)", where, length, limit);
    throw HostAdapter::TransportExcept();
}

void fillHostSerif(HostAdapter& adapter, host_serif& record)
{
    record.read = &readForward;
    record.write = &writeForward;
    record.maxWriteSize = adapter.getMaxWriteSize();
    record.maxReadSize = adapter.getMaxReadSize();
    record.busType = mappedBusType(adapter.getBusType());
    // A plain pointer: the adapter must outlive every use of the record.
    record.context = &adapter;
}

void fillHostSerifGlobal(host_serif_global& record)
{
    record.open = &globalOpen;
    record.close = &globalClose;
    record.read = &globalRead;
    record.write = &globalWrite;
    record.reserved = nullptr;
    HostAdapter* adapter = currentAdapter;
    record.maxReadSize = adapter ? adapter->getMaxReadSize() : 0;
    record.maxWriteSize = adapter ? adapter->getMaxWriteSize() : 0;
    record.busType = adapter ? mappedBusType(adapter->getBusType()) : 0;
}

HostAdapter* getCurrentHostAdapter()
{
    return currentAdapter;
}

// Takes no ownership; pass null before the adapter is deleted, or the global functions would use a
// dangling pointer.
void setCurrentHostAdapter(HostAdapter* adapter)
{
    currentAdapter = adapter;
}

} // namespace Hub
