// What the tests of every panel plug-in share: a real project that loads a
// GUI plug-in file through its plug-in element, puts panels of its types on
// a slide, and feeds their inputs from a real flow. The feeder is the
// "MatrixFeeder" block of the PanelFeeder test plug-in: it sends the matrices
// queued on it, one per pass of its flow, either pass by pass on the test's
// thread (runPass) or from the flow's started worker. Its "MatrixRecorder"
// keeps what a panel's output sends.
#pragma once

#include "Bench/Testing/PinTestProject.h"

#include <QString>

#include <string>
#include <vector>

class QWidget;

namespace Weft
{
namespace Core
{
class AbstractInputPin;
}
} // namespace Weft

namespace Bench
{

class FilterElement;
class LinkElement;
class PanelBase;
class PanelElement;
class PanelManager;
class PanelPluginElement;
class SlideElement;
class TimerPanelBase;

namespace Testing
{

class PanelTestProject
{
public:
    explicit PanelTestProject(const char* applicationName);
    ~PanelTestProject();

    Project* project() const { return _blocks.project(); }
    SlideElement* slide() const { return _slide; }

    // A GUI plug-in file of build/bin, "BenchPlugin<name>-<version>.so",
    // loaded as the application loads it.
    PanelPluginElement* loadPanels(const QString& name, const QString& version);
    // An enabled panel of a loaded plug-in's type, in the project (where
    // flows link to it) unless another manager, such as the slide, is named.
    PanelElement* addPanel(const QString& type, const QString& name,
                           PanelManager* manager = nullptr);

    // An enabled feeder in the flow "Main", linked to a panel's input.
    FilterElement* addFeeder(const QString& name);
    LinkElement* feed(FilterElement* feeder, PanelElement* panel, const QString& input);
    // An engine link straight into a pin of a panel the test made itself.
    static void feedPin(FilterElement* feeder, Weft::Core::AbstractInputPin& pin);
    // An enabled feeder of images (ImageText.h), the queue and sent count as above.
    FilterElement* addImageFeeder(const QString& name);
    // An enabled matrix (or image) recorder in "Main", linked from a panel's output.
    FilterElement* addRecorder(const QString& name);
    FilterElement* addImageRecorder(const QString& name);
    LinkElement* record(PanelElement* panel, const QString& output, FilterElement* recorder);
    // The text of the last matrix the recorder read ("" before any), and how many it read.
    static std::string receivedBy(const FilterElement* recorder);
    static int readsBy(const FilterElement* recorder);
    // Matrices "rows cols elements..." separated by ";", sent one per pass.
    static void queue(FilterElement* feeder, const std::string& matrices);
    static int sentBy(const FilterElement* feeder);

    // One pass of Main on this thread (Main stopped).
    void runPass();
    void runPasses(int count);
    // Main's worker, without pause between passes; false when the feeder
    // has not sent count values within a generous deadline.
    void start();
    bool awaitSent(const FilterElement* feeder, int count) const;
    void stop();

    // The panel's timer stopped, so that only the test's ticks run.
    static void holdTimer(PanelElement* panel);
    // Exactly one tick, as the timer runs it.
    static void tick(PanelElement* panel);
    static TimerPanelBase* timerPanel(const PanelElement* panel);

    // The manifest text of a GUI plug-in file of build/bin, from its export.
    static std::string pluginManifest(const QString& name, const QString& version);
    // "name=value" of the panel's settings from "Enabled" on, in its order.
    static std::vector<std::string> settingsOf(const PanelElement* panel);
    // Property values as the project stores them.
    static std::string property(const PanelElement* panel, const QString& name);
    static void setProperty(PanelElement* panel, const QString& name, const std::string& text);

private:
    FilterElement* addBlock(const QString& name, const QString& type);

    PinTestProject _blocks;
    PanelPluginElement* _panels = nullptr;
    SlideElement* _slide = nullptr;
};

// Saves the widget as build/screenshots/<name>.png and returns the path.
QString saveScreenshot(QWidget* widget, const QString& name);

} // namespace Testing
} // namespace Bench
