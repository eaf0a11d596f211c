// A generation-2 pod object and its model, on a controller rig.
#pragma once

#include "ControllerRig.h"

#include "Tidelink/Tumblet2.h"

#include <memory>

namespace TidelinkTest
{

class PodRig : public ControllerRig
{
public:
    static constexpr unsigned kSerial = 0xA00012;

    // The pod model rests on channel 0 unless given another code.
    explicit PodRig(int controllerGeneration = 2, int podRfCode = 0)
        : ControllerRig(controllerGeneration), controller(make()),
          pod(new Tidelink::Tumblet2(controller.get(), kSerial))
    {
        device->addPod(RadioFake::FakePod(2, kSerial, podRfCode));
        channel->takeWritten();
    }

    // The requests since the last call, without the pod selection.
    std::vector<std::string> podRequests()
    {
        std::vector<std::string> bodies;
        for (const std::string& request : requests())
            if (request[0] == 2 || request[0] == 3)
                bodies.push_back(request);
        return bodies;
    }

    RadioFake::FakePod& model() { return *device->pod(kSerial); }

    std::unique_ptr<Tidelink::Controller> controller;
    std::unique_ptr<Tidelink::Tumblet2> pod;
};

} // namespace TidelinkTest
