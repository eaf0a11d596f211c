#include "FirmwareSteps.h"

#include "Tidelink/Controller.h"
#include "Tidelink/FirmwareImage.h"
#include "Tidelink/Protocol.h"
#include "Tidelink/TumbletRF.h"

#include "Util/System/AtomicFileWriter.h"

#include <Poco/Exception.h>
#include <Poco/Logger.h>
#include <Poco/NumberFormatter.h>

#include <sstream>

namespace Tidelink
{
namespace
{

constexpr int kRestingChannel = 0;
constexpr int kWindowMask = 0x7F;
const char* const kDiffFile = "check_diff_firmware.txt";

void writeChangedWords(FirmwareImage& image, const std::function<void(int, int)>& write)
{
    for (auto& entry : image)
    {
        FirmwareImage::Word& word = entry.second;
        bool differs = false;
        if (word.singleByte)
        {
            word.fileWord.getField(1).setValue(word.deviceWord.getField(1).getValue(true), true);
            differs = word.fileWord.getField(0).getValue(true) !=
                      word.deviceWord.getField(0).getValue(true);
        }
        else
            differs = word.fileWord.getRaw(true) != word.deviceWord.getRaw(true);
        if (differs)
            write(entry.first, static_cast<int>(word.fileWord.getRaw(true)));
    }
}

} // namespace

Register windowRegister(int address)
{
    Register word(address & kWindowMask, 2);
    word.addField(0, 0, 15);
    return word;
}

void readImageWords(FirmwareImage& image, const std::function<int(int)>& read)
{
    for (auto& entry : image)
        entry.second.deviceWord.setRaw(static_cast<std::uint32_t>(read(entry.first)), false);
}

bool checkOrInstallImage(TumbletRF& pod, int channel, FirmwareImage& image, const ImageWords& words,
                         bool install)
{
    Controller* controller = pod.getController();
    try
    {
        pod.setRfChannel(channel);
        controller->setRfChannel(channel);
        readImageWords(image, words.read);
        if (install)
        {
            writeChangedWords(image, words.write);
            readImageWords(image, words.read);
        }
        const bool result = image.isInstalled();
        if (install && result)
            pod.reset();
        else
            pod.setRfChannel(kRestingChannel);
        controller->setRfChannel(kRestingChannel);
        return result;
    }
    catch (...)
    {
        sendToRestingChannel(pod);
        throw;
    }
}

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

void writeDiffFile(const FirmwareImage& image, Protocol* protocol)
{
    std::ostringstream diff;
    image.printDiff(diff);
    diff << '\n';
    try
    {
        Util::System::AtomicFileWriter::save(kDiffFile, diff.str());
    }
    catch (const Poco::Exception& e)
    {
        // The verification's answer stands; only the listing is missing.
        Poco::Logger* logger = protocol ? protocol->getLogger() : nullptr;
        (logger ? *logger : Poco::Logger::get("Tidelink"))
            .error("The firmware differs from the image, but its listing could not be saved: " +
                   e.displayText());
    }
}

} // namespace Tidelink
