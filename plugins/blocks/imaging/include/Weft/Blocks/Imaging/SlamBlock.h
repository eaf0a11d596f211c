// The camera's pose from a stream of images, computed by a pose-estimation
// module the user supplies (SlamModule.h): the block loads it, hands it the
// settings file and every 8-bit image, and publishes the pose it returns with
// a diagnostic code. Loading a module runs its code: a flow naming one is code.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/SLAMLoader.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterImagingSLAM : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingSLAM)

    // The codes sent on "diagnostic".
    enum Diagnostic
    {
        NotTried = -10,
        NotLoaded = -9,
        FunctionMissing = -8,
        SettingsRefused = -7,
        Ready = -2,
        NotEightBit = -1,
        NoPose = 0,
        PoseFound = 1
    };

    explicit FilterImagingSLAM(const std::string& name);
    void processData() override;

private:
    void onModuleChanged();
    void reload();
    void sendPose(const SlamOutput& pose);

    ImageInputPin _in;
    Core::OutputPin<CvxMatrixXd> _position;
    Core::OutputPin<CvxMatrixXd> _positionError;
    Core::OutputPin<CvxMatrixXd> _rotationMatrix;
    Core::OutputPin<CvxMatrixXd> _angleError;
    Core::OutputPin<CvxMatrixXd> _moduleVersion;
    Core::OutputPin<CvxMatrixXd> _diagnostic;
    Core::FileNameProperty _slamDll;
    Core::FileNameProperty _settings;
    Core::ValueProperty<bool> _isRectified;
    Core::ValueProperty<double> _fieldOfView;
    Imaging::SLAMLoader _loader;
    int _status = NotTried;
    // The loaded module's version, sent on "moduleVersion" while it is usable.
    int _version = 0;
    // Set by the file properties' callback while the flow is held; the next
    // pass reloads.
    bool _reload = false;
    // A reload waits for the project's trust; said once.
    bool _waiting = false;
};

} // namespace Blocks
} // namespace Weft
