#include "FirmwareSteps.h"

#include "Tidelink/Controller.h"
#include "Tidelink/FirmwareImage.h"
#include "Tidelink/Protocol.h"
#include "Tidelink/TumbletRF.h"

#include <Poco/Exception.h>
#include <Poco/Logger.h>
#include <Poco/NumberFormatter.h>

#include <fstream>

namespace Tidelink
{
namespace
{

constexpr int kRestingChannel = 0;
const char* const kDiffFile = "check_diff_firmware.txt";

} // namespace

int findUpgradeChannel(TumbletRF& pod, unsigned startChannel, const FirmwareImage& image,
                       const char* noChannel)
{
    if (!image.isValid() || image.size() == 0)
        throw Poco::FileException("Invalid firmware file");
    int channel = -1;
    if (!pod.getController()->findQuietChannel(startChannel, &channel))
        throw Poco::NoPermissionException(noChannel);
    return channel;
}

void sendToRestingChannel(TumbletRF& pod)
{
    try
    {
        pod.setRfChannel(kRestingChannel);
    }
    catch (const std::exception&)
    {
        // The first error is the one the caller sees.
    }
    try
    {
        pod.getController()->setRfChannel(kRestingChannel);
    }
    catch (const std::exception&)
    {
        // As above.
    }
}

void warnWordNotTaken(Protocol& protocol, int address, int value)
{
    if (Poco::Logger* logger = protocol.getLogger())
        logger->warning("Pod EEPROM word " + Poco::NumberFormatter::formatHex(address, 4) +
                        " did not take " + Poco::NumberFormatter::formatHex(value, 4));
}

void writeDiffFile(const FirmwareImage& image)
{
    std::ofstream diff(kDiffFile, std::ios::trunc);
    image.printDiff(diff);
    diff << '\n';
    if (!diff)
        throw Poco::WriteFileException(kDiffFile);
}

} // namespace Tidelink
