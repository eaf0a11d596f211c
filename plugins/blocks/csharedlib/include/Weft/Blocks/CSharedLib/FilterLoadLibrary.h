// Runs a user's C shared library in a flow: the block reads the library's
// "manifest.txt", makes one matrix pin per line of it, and on every pass calls
// the library's step function with the inputs' and outputs' element arrays,
// timing the call on "perf". Loading the library runs its code in this
// process: a flow that names one is code, not data, and loads it only once
// its project is trusted.
//
// Loading, unloading and manifest reading (which replaces the pins) run on
// the thread that sets "library" or "loaded", inside the property setter,
// while the flow is held by its DisablerLocker; passes run on the flow's
// worker. So the members below are never touched by both at once.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/CSharedLib/PerfStopwatch.h"
#include "Weft/Blocks/CSharedLib/StepFunctionCall.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Timestamp.h>

#include <memory>
#include <string>
#include <vector>

namespace Util
{
namespace System
{
class DynamicLibrary;
}
} // namespace Util

namespace Weft
{
namespace Blocks
{

class FilterLoadLibrary : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterLoadLibrary)

    explicit FilterLoadLibrary(const std::string& name);
    ~FilterLoadLibrary() override;

    void processData() override;

private:
    template <class Pin> struct PinDescription
    {
        int rows;
        int cols;
        std::unique_ptr<Pin> pin;
    };

    void onLibraryChanged();
    void onLoadedRequested(const bool& requested);
    // Loads the library "autoLoad" names, once the project is trusted.
    void onTrusted();
    void loadLibrary();
    void unloadLibrary();
    void readManifest(const std::string& libraryPath);
    void clearPins();
    // The library's function of that export name, or null.
    void* findFunction(const std::string& name) const;
    // The path as loaded: variables expanded, separators read, a relative
    // name taken from the project's folder.
    std::string libraryPath() const;
    // Sets a property the block keeps read-only.
    void setReadOnly(const Core::ValueProperty<std::string>& property, const std::string& value);

    Core::ValueProperty<bool> _autoLoad;
    Core::ValueProperty<bool> _loaded;
    Core::FileNameProperty _library;
    Core::ValueProperty<std::string> _symbolStep;
    Core::ValueProperty<std::string> _symbolInitialize;
    Core::ValueProperty<std::string> _symbolTerminate;
    Core::ValueProperty<std::string> _symbolManifest;

    std::vector<PinDescription<Core::InputPin<CvxMatrixXd>>> _inputs;
    std::vector<PinDescription<Core::OutputPin<CvxMatrixXd>>> _outputs;
    Core::OutputPin<CvxMatrixXd> _perf;
    std::unique_ptr<Util::System::DynamicLibrary> _sharedLibrary;
    CSharedLib::StepFunctionCall _stepCall;
    // True from a successful load to the next unload; written under the
    // block's DisablerLocker, read in passes.
    bool _ready = false;
    std::vector<const double*> _inputData;
    std::vector<double*> _outputData;
    // Modification time of the manifest when last read; 0: read it again.
    Poco::Timestamp _manifestTime;
    CSharedLib::PerfStopwatch _stopwatch;
    // Trusting the project loads what "autoLoad" could not load before.
    int _trustListener = 0;
};

} // namespace Blocks
} // namespace Weft
