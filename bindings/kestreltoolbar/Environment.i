// The SDK environment of the selected device and the debugger locations.
// The command queries fill containers no script can make: they take the
// module's opaque objects only, and a table is an argument error.
namespace Bench
{

class BuildEnvironment
{
public:
    std::string getDeviceType() const;
    std::string getVersion() const;
    std::string getSdkPath() const;
    std::string getCompilerPath() const;
    std::string getDefaultFirmwarePath() const;
    std::string getChipID() const;
    std::string getFirmwareExtension() const;
    bool isBuildAvailable() const;
    bool isFlashAvailable() const;
    bool hasCustomIde() const;
    bool getCommandIdeCfg(const std::map<std::string, std::string>& variables, std::string& program,
                          std::vector<std::string>& arguments, std::string& workingDir) const;
    bool getCommandIdeRun(const std::map<std::string, std::string>& variables, std::string& program,
                          std::vector<std::string>& arguments, std::string& workingDir) const;
    bool getCommandBuildSummary(const std::map<std::string, std::string>& variables,
                                std::string& program, std::vector<std::string>& arguments,
                                std::string& workingDir) const;
    Hub::SdkPropertiesReader* getSdkProperties() const;
    static void appendGlobalProjectVars(std::map<std::string, std::string>& variables);
};

class BuildDebugger
{
public:
    std::string getEclipseLocation() const;
    void setEclipseLocation(const std::string& directory);
    std::string getJlinkLocation() const;
    void setJlinkLocation(const std::string& directory);
    std::string getEclipseApplicationPath() const;
    bool hasEclipse() const;
    bool hasJLink() const;
};
// The model's checks are members, of an object without data: a new one does.
%extend BuildDebugger
{
    static bool checkEclipseLocation(const std::string& directory)
    {
        return Bench::BuildDebugger().checkEclipseLocation(directory);
    }
    static bool checkJLinkLocation(const std::string& directory)
    {
        return Bench::BuildDebugger().checkJLinkLocation(directory);
    }
}

} // namespace Bench
