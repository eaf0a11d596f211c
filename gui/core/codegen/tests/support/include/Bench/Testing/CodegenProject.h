// A real project for the code generator's tests: the code-generation test
// plug-in loaded with the help document and the ".emb.xml" companion a test
// writes, in a temporary application folder of its own (the help engines
// cache what they read, so no two tests share one), and the flow "Main".
#pragma once

#include "Weft/Core/FilterManager.h"

#include "Bench/Testing/TestProject.h"

#include <QString>
#include <QTemporaryDir>

namespace Bench
{

class EmbeddableGroupElement;
class FilterElement;
class FilterGroupElementBase;
class FilterManagerElement;
class FilterPluginElement;
class InputPinElement;
class OutputPinElement;

namespace Testing
{

class CodegenProject
{
public:
    // help: the whole help document ("<help><filter name='Through'>...");
    // primitives: the whole companion ("<primitives><primitive block-name=...").
    CodegenProject(const char* applicationName, const QString& help, const QString& primitives);
    ~CodegenProject();

    Project* project() const { return _project.get(); }
    FilterManagerElement* flow() const { return _flow; }
    // Loads another block plug-in from path, with its help document and
    // companion written like the test plug-in's.
    FilterPluginElement* loadPlugin(const QString& name, const QString& version,
                                    const QString& path, const QString& help,
                                    const QString& primitives);
    // Loads a block plug-in from path with the help documents it finds itself
    // (in the help folder beside it, like a shipped or a user's plug-in).
    FilterPluginElement* loadPlugin(const QString& name, const QString& version,
                                    const QString& path);
    // An enabled block of that type ("Through", "Pair", "Source", "Sink",
    // "Feedback", "Stateful", "CCode", "Sensor"), of the test plug-in unless
    // another is given.
    FilterElement* add(FilterGroupElementBase* container, const QString& name, const QString& type,
                       FilterPluginElement* plugin = nullptr);
    // A link from out to in.
    static void link(OutputPinElement* out, InputPinElement* in);
    // A border input of group named name that exports inner; returned for links.
    static InputPinElement* exportInput(EmbeddableGroupElement* group, const QString& name,
                                        InputPinElement* inner);
    // The border output of group, exporting inner.
    static OutputPinElement* exportOutput(EmbeddableGroupElement* group, OutputPinElement* inner);
    // Runs the flow's worker with no pause between passes.
    void start();

private:
    QTemporaryDir _application;
    TestProject _project;
    FilterPluginElement* _plugin = nullptr;
    FilterManagerElement* _flow = nullptr;
};

} // namespace Testing
} // namespace Bench
