// One firmware build: the device block, the designer blocks and embeddable
// groups that go in, the option values, names and folders, and building or
// flashing it. Its lists and maps are opaque, valid as long as it is.

// The model keeps these, or reads through them at once: nil is refused.
%apply SWIGTYPE* NONNULL { Bench::FilterElement* deviceBlockElement, Hub::BlockDesignerBase* block,
                           Bench::EmbeddableGroupElement* group };

namespace Bench
{

class BuildConfiguration
{
public:
    void initialize(Bench::FilterElement* deviceBlockElement);
    void reset();
    bool isInitialized() const;
    BuildEnvironment* getEnvironment() const;
    Bench::FilterElement* getDeviceBlockElement() const;
    Weft::Core::Filter* getDeviceBlock() const;

    void clearDesignerBlocks();
    void addDesignerBlock(Hub::BlockDesignerBase* block);
    const std::list<Hub::BlockDesignerBase*>& getDesignerBlocks() const;
    void clearSelectedDesignerBlocks();
    void addSelectedDesignerBlock(Hub::BlockDesignerBase* block);
    const std::list<Hub::BlockDesignerBase*>& getSelectedDesignerBlocks() const;
    bool isDesignerBlockSelected(const Hub::BlockDesignerBase* designer) const;

    void clearGroupsEmbeddable();
    void addGroupEmbeddable(Bench::EmbeddableGroupElement* group);
    const std::list<Bench::EmbeddableGroupElement*>& getGroupsEmbeddable() const;
    void clearSelectedGroupsEmbeddable();
    void addSelectedGroupEmbeddable(Bench::EmbeddableGroupElement* group);
    const std::list<Bench::EmbeddableGroupElement*>& getSelectedGroupsEmbeddable() const;
    bool isGroupEmbeddableSelected(const Bench::EmbeddableGroupElement* embeddable) const;

    std::map<std::string, std::string>& getSensorOptions();
    std::map<std::string, std::string>& getFirmwareOptions();
    std::string getSensorOption(const std::string& id, const std::string& fallback) const;
    std::string getFirmwareOption(const std::string& id, const std::string& fallback) const;
    void setSensorOption(const std::string& id, const std::string& value);
    void setFirmwareOption(const std::string& id, const std::string& value);

    std::string getFirmwareName() const;
    void setFirmwareName(const std::string& text);
    std::string getFirmwareSuffix() const;
    void setFirmwareSuffix(const std::string& suffix);
    bool isDebug() const;
    void setDebug(bool debug);
    static std::string formatName(const std::string& text);

    std::string getBuildDirPath() const;
    std::string getBinaryDirPath() const;
    std::string getBuildFirmwarePath() const;
    void cleanBinaryDir() const;
};
%extend BuildConfiguration
{
    bool build() { return Bindings::runBuild(*$self); }
    // The image of the last build when it succeeded, as the flash dialog's "current build".
    bool flash() { return Bindings::runFlash(*$self, $self->getCurrentBuildFirmwarePath()); }
    bool flashDefaultImage()
    {
        return Bindings::runFlash(*$self, $self->getEnvironment()->getDefaultFirmwarePath());
    }
}

} // namespace Bench
