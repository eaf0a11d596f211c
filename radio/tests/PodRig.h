// A pod object and its model, on a controller rig.
#pragma once

#include "ControllerRig.h"

#include "Tidelink/Tumblet2.h"
#include "Tidelink/Tumblet3.h"

#include <memory>

namespace TidelinkTest
{

template <class Pod, int Generation> class BasicPodRig : public ControllerRig
{
public:
    static constexpr unsigned kSerial = 0xA00012;

    // The pod model rests on channel 0 unless given another code.
    explicit BasicPodRig(int controllerGeneration = 2, int podRfCode = 0, int major = 1,
                         int minor = 0)
        : ControllerRig(controllerGeneration), controller(make()),
          pod(new Pod(controller.get(), kSerial))
    {
        device->addPod(RadioFake::FakePod(Generation, kSerial, podRfCode, 0, major, minor));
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
    std::unique_ptr<Pod> pod;
};

using PodRig = BasicPodRig<Tidelink::Tumblet2, 2>;
using Pod3Rig = BasicPodRig<Tidelink::Tumblet3, 3>;

} // namespace TidelinkTest
