// Steps that the devices' firmware procedures share.
#pragma once

namespace Tidelink
{

class FirmwareImage;
class Protocol;
class TumbletRF;

// Poco::FileException "Invalid firmware file" for an image that did not load
// or holds no word; Poco::NoPermissionException noChannel when no channel
// from startChannel on is quiet. Nothing is sent to the pod.
int findUpgradeChannel(TumbletRF& pod, unsigned startChannel, const FirmwareImage& image,
                       const char* noChannel);
// Pod, then controller, to channel 0, each whatever the other did.
void sendToRestingChannel(TumbletRF& pod);
// Logs a firmware word that did not take its value; isInstalled() reports it.
void warnWordNotTaken(Protocol& protocol, int address, int value);
// The side-by-side listing of a mismatch, in the current directory.
void writeDiffFile(const FirmwareImage& image);

} // namespace Tidelink
