#include "Hub/SmartUartAdapter.h"

#include "Hub/FT232Adapter.h"
#include "Hub/Ft232UartAdapter.h"
#include "Hub/WinUartAdapter.h"

namespace Hub
{

SmartUartAdapter::SmartUartAdapter(const std::string& portName)
{
    if (portName.empty())
    {
        // FTDI devices have no tty number in their library here: the only one
        // connected is taken by its serial number.
        const std::string serialNumber = FT232Adapter::getFt232Port();
        if (!serialNumber.empty())
            _chosen = std::make_unique<Ft232UartAdapter>(portName, serialNumber);
    }
    else if (FT232Adapter::isFt232Available(portName))
        _chosen = std::make_unique<Ft232UartAdapter>(portName);
    if (!_chosen)
        _chosen = std::make_unique<WinUartAdapter>(portName);
}

SmartUartAdapter::~SmartUartAdapter() = default;

} // namespace Hub
