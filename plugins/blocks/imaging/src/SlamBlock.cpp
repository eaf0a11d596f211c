/*
 * Feeds images to a loadable SLAM module and sends out the pose it reports. Changing the module or
 * settings file only raises a flag; the next processData() acts on it through reload(), which sets
 * the status. A status below Ready ends the pass with just the diagnostic sent. Otherwise the
 * version goes out, the image is handed to the module, and sendPose() runs if the module marks its
 * pose valid.
 */
#include "Weft/Blocks/Imaging/SlamBlock.h"

#include "Weft/Blocks/Imaging/ImageFileNames.h"
#include "Weft/Blocks/Imaging/ImagingSkeleton.h"
#include "Weft/Core/Weft.h"

#include "Util/System/CodeTrust.h"

#include <cstring>

namespace Weft
{
namespace Blocks
{

FilterImagingSLAM::FilterImagingSLAM(const std::string& name)
    : Filter(name, true), _in("in", this), _position("position", this),
      _positionError("positionError", this), _rotationMatrix("rotationMatrix", this),
      _angleError("angleError", this), _moduleVersion("moduleVersion", this),
      _diagnostic("diagnostic", this), _slamDll("SlamDLL", &properties()),
      _settings("settings", &properties()), _isRectified("isRectified", &properties()),
      _fieldOfView("fieldOfView(Deg)", &properties())
{
    // The outputs get their sizes here, since later code writes single elements by index and does
    // not resize.
    _position.data().setZero(1, 3);
    _positionError.data().setZero(1, 1);
    _rotationMatrix.data().setZero(3, 3);
    _angleError.data().setZero(1, 1);
    _moduleVersion.data().setZero(1, 1);
    _diagnostic.data().setConstant(1, 1, NotTried);
    // Both files share one callback, so a new settings file also reloads the module. The callback
    // is attached after the initial empty value is set.
    for (const Core::FileNameProperty* file : {&_slamDll, &_settings})
    {
        file->set("");
        Imaging::setUpFileName(*file, true, false);
        file->setCallback(
            Core::AbstractProperty::ChangeCallback(this, &FilterImagingSLAM::onModuleChanged));
    }
    _slamDll.setFilter("*.so");
    _isRectified.set(true);
    _fieldOfView.set(45.0);
}

void FilterImagingSLAM::onModuleChanged()
{
    _reload = true;
}

void FilterImagingSLAM::reload()
{
    const std::string module = _slamDll.get();
    // The module waits, still to be loaded, until its project is trusted.
    if (!Util::System::CodeTrust::isTrusted())
    {
        // The reload flag stays up while waiting, so each pass comes back here; _waiting keeps the
        // warning to one per wait.
        if (!_waiting)
            Core::Weft::log().warning() << "[" << getName() << "] the SLAM module " << module
                                        << " does not run: the project is not trusted";
        _waiting = true;
        _status = NotLoaded;
        return;
    }
    _waiting = false;
    // Lowered before loading, so a module that fails is not retried on each pass, only after a
    // file property changes.
    _reload = false;
    _loader.unload();
    // Loading runs the module's code: say which file, each time.
    Core::Weft::log().information()
        << "[" << getName() << "] loading the SLAM module " << module
        << " (its folder: " << Imaging::SLAMLoader::moduleFolder(module) << ")";
    std::string reason;
    const int loaded = _loader.load(module, &reason);
    if (loaded == 0)
    {
        Core::Weft::log().warning() << "[" << getName() << "] " << reason;
        _status = NotLoaded;
        return;
    }
    // Negative means the file opened but lacks a required function; the loader gives no reason
    // text for it.
    if (loaded < 0)
    {
        _status = FunctionMissing;
        return;
    }
    _version = _loader.version();
    _status = _loader.loadSettings(_settings.get()) ? Ready : SettingsRefused;
}

void FilterImagingSLAM::sendPose(const SlamOutput& pose)
{
    CvxMatrixXd& rotation = _rotationMatrix.data();
    // The module's nine values are row by row: k = 5 goes to row 1, column 2.
    for (int k = 0; k < 9; ++k)
        rotation(k / 3, k % 3) = pose.rotation[k];
    _rotationMatrix.flush();
    _angleError.data()(0, 0) = pose.angleError;
    _angleError.flush();
    CvxMatrixXd& position = _position.data();
    for (int k = 0; k < 3; ++k)
        position(0, k) = pose.position[k];
    _position.flush();
    _positionError.data()(0, 0) = pose.positionError;
    _positionError.flush();
}

void FilterImagingSLAM::processData()
{
    if (_reload)
        reload();
    // Relies on the order of the status values: those below Ready mean that no module can be used.
    // The input image is left unread.
    if (_status < Ready)
    {
        _diagnostic.data()(0, 0) = _status;
        _diagnostic.flush();
        return;
    }
    // Written only as it is sent: a reader may hold the pin's value.
    _moduleVersion.data()(0, 0) = _version;
    _moduleVersion.flush();
    if (!Imaging::allHeld(_in))
        return;
    const cv::Mat& image = _in.data(true);
    if (image.empty())
        return;
    if (image.depth() != CV_8U)
    {
        // Written to the pin but not kept in _status, so the next 8-bit image is processed
        // normally.
        _diagnostic.data()(0, 0) = NotEightBit;
        _diagnostic.flush();
        return;
    }
    // The module reads rows back to back: a view into a larger image is
    // passed as a copy of its own.
    const cv::Mat pixels = image.isContinuous() ? image : image.clone();
    SlamInput input{};
    // A bare pointer into pixels, which therefore has to stay alive until computeRelativePose()
    // returns.
    input.data = pixels.data;
    input.width = pixels.cols;
    input.height = pixels.rows;
    input.channels = pixels.channels();
    input.isRectified = _isRectified.get() ? 1 : 0;
    input.fieldOfView = _fieldOfView.get();
    // Cleared, so that a module that fills in nothing reports no pose.
    SlamOutput pose;
    std::memset(&pose, 0, sizeof pose);
    _loader.computeRelativePose(input, pose);
    // The outcome replaces _status; when no pose is found, the pose pins are not flushed and only
    // the diagnostic tells.
    if (pose.valid == 0)
        _status = NoPose;
    else
    {
        sendPose(pose);
        _status = PoseFound;
    }
    _diagnostic.data()(0, 0) = _status;
    _diagnostic.flush();
}

} // namespace Blocks
} // namespace Weft
