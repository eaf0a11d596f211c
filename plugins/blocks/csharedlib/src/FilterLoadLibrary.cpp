#include "Weft/Blocks/CSharedLib/FilterLoadLibrary.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/DynamicLibrary.h"
#include "Util/System/ExceptionText.h"
#include "Weft/Blocks/CSharedLib/LibraryManifest.h"
#include "Weft/Core/Synchronizer.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>
#include <Poco/File.h>

namespace Weft
{
namespace Blocks
{

using CSharedLib::LibraryManifest;
using CSharedLib::manifestPathOf;

FilterLoadLibrary::FilterLoadLibrary(const std::string& name)
    : Filter(name, true), _autoLoad("autoLoad", &properties()), _loaded("loaded", &properties()),
      _library("library", &properties()), _symbolStep("symbol-step", &properties()),
      _symbolInitialize("symbol-initialize", &properties()),
      _symbolTerminate("symbol-terminate", &properties()),
      _symbolManifest("symbol-manifest", &properties()), _perf("perf", this), _manifestTime(0)
{
    _autoLoad.set(false);
    _loaded.set(false);
    _loaded.setIsWritable(false);
    _loaded.setIsSerializable(false);
    _library.set("");
    _library.setFilter("*.so");
    _library.setIsInput(true);
    _library.setExpandVariables(true);
    _library.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterLoadLibrary::onLibraryChanged));
    _loaded.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterLoadLibrary::onLoadedRequested));
    setReadOnly(_symbolStep, "");
    setReadOnly(_symbolInitialize, "");
    setReadOnly(_symbolTerminate, "");
    setReadOnly(_symbolManifest, "outputManifest");
    for (const Core::ValueProperty<std::string>* symbol :
         {&_symbolStep, &_symbolInitialize, &_symbolTerminate, &_symbolManifest})
        symbol->setIsSerializable(false);
    _perf.data().setZero(1, 1);
    _trustListener = Util::System::CodeTrust::addListener([this] { onTrusted(); });
}

FilterLoadLibrary::~FilterLoadLibrary()
{
    Util::System::CodeTrust::removeListener(_trustListener);
    if (_sharedLibrary)
    {
        try
        {
            unloadLibrary();
        }
        catch (...)
        {
            Core::Weft::log().error() << "[" << getName() << "] unloading the library: "
                                      << Util::System::describeException(std::current_exception());
        }
    }
    clearPins();
}

std::string FilterLoadLibrary::libraryPath() const
{
    return Util::System::CodeTrust::libraryPath(_library.get());
}

void FilterLoadLibrary::setReadOnly(const Core::ValueProperty<std::string>& property,
                                    const std::string& value)
{
    Core::Synchronizer::DisablerLocker lock(property.getSynchronizer(), nullptr);
    property.setIsWritable(true);
    property.set(value);
    property.setIsWritable(false);
}

void FilterLoadLibrary::onLibraryChanged()
{
    if (_loaded.get())
        _loaded.set(false);
    if (_library.get().empty())
    {
        _loaded.setIsWritable(false);
        return;
    }
    std::string path;
    try
    {
        path = libraryPath();
    }
    catch (...)
    {
        _loaded.setIsWritable(false);
        Core::Weft::log().error() << "[" << getName() << "] "
                                  << Util::System::describeException(std::current_exception());
        return;
    }
    _manifestTime = 0;
    // A flow may name a library whose manifest is not written yet: the
    // block then has no pins until a load reads it.
    try
    {
        readManifest(path);
    }
    catch (...)
    {
        Core::Weft::log().warning() << "[" << getName() << "] " << manifestPathOf(path) << ": "
                                    << Util::System::describeException(std::current_exception());
    }
    _loaded.setIsWritable(true);
    if (!_autoLoad.get())
        return;
    // Trusting the project loads it (onTrusted).
    if (!Util::System::CodeTrust::isTrusted())
    {
        Core::Weft::log().warning()
            << "[" << getName() << "] the library " << path << " waits: the project is not trusted";
        return;
    }
    try
    {
        _loaded.set(true);
    }
    catch (...)
    {
        Core::Weft::log().error() << "[" << getName() << "] loading " << path << ": "
                                  << Util::System::describeException(std::current_exception());
    }
}

void FilterLoadLibrary::onTrusted()
{
    if (!_autoLoad.get() || _loaded.get() || !_loaded.getIsWritable())
        return;
    try
    {
        _loaded.set(true);
    }
    catch (...)
    {
        Core::Weft::log().error() << "[" << getName() << "] loading " << libraryPath() << ": "
                                  << Util::System::describeException(std::current_exception());
    }
}

void FilterLoadLibrary::onLoadedRequested(const bool& requested)
{
    const bool loaded = _loaded.get();
    if (requested && !loaded)
        loadLibrary();
    else if (!requested && loaded)
        unloadLibrary();
}

void* FilterLoadLibrary::findFunction(const std::string& name) const
{
    if (name.empty() || !_sharedLibrary || !_sharedLibrary->hasSymbol(name))
        return nullptr;
    return _sharedLibrary->getSymbol(name);
}

void FilterLoadLibrary::loadLibrary()
{
    const std::string path = libraryPath();
    Util::System::CodeTrust::check("The library " + path);
    // The library's code runs from here on, in this process.
    Core::Weft::log().information() << "[" << getName() << "] loading the library " << path;
    _sharedLibrary = std::make_unique<Util::System::DynamicLibrary>(path);
    try
    {
        readManifest(path);
        if (void* initialize = findFunction(_symbolInitialize.get()))
            reinterpret_cast<void (*)(int)>(initialize)(1);
        const std::string step = _symbolStep.get();
        void* function = findFunction(step);
        if (!function)
            throw Poco::NotFoundException(step);
        _stepCall.set(function, int(_inputs.size()), int(_outputs.size()));
    }
    catch (...)
    {
        unloadLibrary();
        throw;
    }
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    _ready = true;
}

void FilterLoadLibrary::unloadLibrary()
{
    if (_ready)
    {
        Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
        _ready = false;
    }
    if (void* terminate = findFunction(_symbolTerminate.get()))
        reinterpret_cast<void (*)()>(terminate)();
    _stepCall.reset();
    _sharedLibrary.reset();
}

void FilterLoadLibrary::readManifest(const std::string& libraryPath)
{
    if (void* writer = findFunction(_symbolManifest.get()))
        reinterpret_cast<void (*)()>(writer)();
    const Poco::File file(manifestPathOf(libraryPath));
    if (file.exists() && file.getLastModified() <= _manifestTime)
        return;
    clearPins();
    try
    {
        const LibraryManifest manifest = CSharedLib::readLibraryManifest(file.path());
        setReadOnly(_symbolInitialize, manifest.initialize);
        setReadOnly(_symbolTerminate, manifest.terminate);
        setReadOnly(_symbolStep, manifest.step);
        for (const CSharedLib::PinLine& line : manifest.inputs)
            _inputs.push_back({line.rows, line.cols,
                               std::make_unique<Core::InputPin<CvxMatrixXd>>(line.name, this)});
        for (const CSharedLib::PinLine& line : manifest.outputs)
        {
            auto pin = std::make_unique<Core::OutputPin<CvxMatrixXd>>(line.name, this);
            pin->data().setZero(line.rows, line.cols);
            _outputs.push_back({line.rows, line.cols, std::move(pin)});
        }
        _inputData.assign(_inputs.size(), nullptr);
        _outputData.assign(_outputs.size(), nullptr);
        _manifestTime = file.getLastModified();
    }
    catch (...)
    {
        clearPins();
        // The pins are gone: the next read must not skip a file dated no later.
        _manifestTime = 0;
        throw;
    }
}

void FilterLoadLibrary::clearPins()
{
    _inputData.clear();
    _outputData.clear();
    _inputs.clear();
    _outputs.clear();
}

void FilterLoadLibrary::processData()
{
    if (!_ready)
        return;
    // Every input is read, and its value consumed, before the pass is decided.
    bool complete = true;
    for (std::size_t i = 0; i < _inputs.size(); ++i)
    {
        auto& input = _inputs[i];
        if (!input.pin->updateData())
        {
            complete = false;
            continue;
        }
        const CvxMatrixXd& value = input.pin->data(true);
        if (value.size() != Eigen::Index(input.rows) * input.cols)
        {
            complete = false;
            continue;
        }
        _inputData[i] = value.data();
    }
    if (!complete)
        return;
    for (std::size_t i = 0; i < _outputs.size(); ++i)
        _outputData[i] = _outputs[i].pin->data().data();
    _stopwatch.start();
    _stepCall.call(_inputData.data(), _outputData.data());
    _perf.data()(0, 0) = _stopwatch.elapsedSeconds();
    _perf.flush();
    for (auto& output : _outputs)
        output.pin->flush();
}

} // namespace Blocks
} // namespace Weft
