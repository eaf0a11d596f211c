// Between the project's elements and the device plug-ins' engine blocks.
// A device block is the engine block of a device's element (an engine
// Filter); the helpers that need the device's own interface check that it
// is one (Bindings::deviceOf). Nil is refused where the model reads through.
%apply SWIGTYPE* NONNULL { const Bench::FilterPluginElement* plugin,
                           const Bench::FilterElement* element, Bench::FilterElement* element };

namespace Bench
{

class KestrelHelper
{
public:
    static bool isDevicePlugin(const Bench::FilterPluginElement* plugin);
    static Weft::Core::Filter* asDeviceBlock(const Bench::FilterElement* element);
    static Bench::FilterElement* asElement(const Weft::Core::Filter& block);
    static void updateFlashImage(Bench::FilterElement* element, const BuildEnvironment& environment,
                                 const std::string& imagePath);
};
%extend KestrelHelper
{
    static std::string getDeviceType(const Weft::Core::Filter& device)
    {
        return Bench::KestrelHelper::getDeviceType(Bindings::deviceOf(device));
    }
    static Hub::BlockDesignerBase* getDesignerBlockFromSourceFile(const Weft::Core::Filter& device,
                                                                  const std::string& fileName)
    {
        return Bench::KestrelHelper::getDesignerBlockFromSourceFile(Bindings::deviceOf(device),
                                                                    fileName);
    }
}

} // namespace Bench
