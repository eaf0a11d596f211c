// The radio controller behind an FTDI USB chip (generation 1).
#pragma once

#include "Tidelink/Controller.h"

namespace Tidelink
{

class ControllerV1 : public Controller
{
public:
    explicit ControllerV1(Protocol* protocol);
    ~ControllerV1() override;

    // Generation 1 has no synchronisation: the mode stays 0.
    void setSyncMode(int mode) override;
    int getSyncMode() override { return _syncMode; }
    int tryDuration() override { return 100; }
    int tickNanoseconds() override { return 32000; }

private:
    int _syncMode = 0;
};

} // namespace Tidelink
