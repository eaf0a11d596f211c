// Steps that the devices' EEPROM and firmware procedures share.
#pragma once

#include "Tidelink/Register.h"

#include <functional>

namespace Tidelink
{

class FirmwareImage;
class Protocol;
class TumbletRF;

// A pod's EEPROM word at address, as the register of its 128-byte window
// that reaches it once the page is selected.
Register windowRegister(int address);

// How a firmware procedure reaches the pod's EEPROM words; what a word that
// does not take its value means is the writer's to say.
struct ImageWords
{
    std::function<int(int address)> read;
    std::function<void(int address, int value)> write;
};

// The pod's word under every word of the image.
void readImageWords(FirmwareImage& image, const std::function<int(int address)>& read);
// On channel: reads the pod's words of the image; to install, also writes
// those that differ (a single-byte word keeps the pod's other byte) and reads
// them again. True when every word matches. A pod that took an install
// restarts; otherwise the pod, then the controller, end on channel 0, also
// when an error passes through.
bool checkOrInstallImage(TumbletRF& pod, int channel, FirmwareImage& image, const ImageWords& words,
                         bool install);

// Poco::FileException "Invalid firmware file" for an image that did not load
// or holds no word; Poco::NoPermissionException noChannel when no channel
// from startChannel on is quiet. Nothing is sent to the pod.
int findUpgradeChannel(TumbletRF& pod, unsigned startChannel, const FirmwareImage& image,
                       const char* noChannel);
// Pod, then controller, to channel 0, each whatever the other did.
void sendToRestingChannel(TumbletRF& pod);
// Logs a firmware word that did not take its value; isInstalled() reports it.
void warnWordNotTaken(Protocol& protocol, int address, int value);
// The side-by-side listing of a mismatch, saved in one step in the current
// directory. A folder that cannot take it is logged as an error through
// protocol; the previous listing then stays as it was.
void writeDiffFile(const FirmwareImage& image, Protocol* protocol);

} // namespace Tidelink
