// Makes the tool bar's build, build configuration, flash and debug dialogs,
// one function per dialog; the tool bar runs what it gets through the
// dialog presenter. Tests put a factory of their own in place.
#pragma once

#include <QDialog>

#include <memory>

namespace Bench
{

class BuildConfiguration;
class BuildDebugger;
class FilterElement;
class KestrelToolbar;

class KestrelDialogs
{
public:
    KestrelDialogs() = default;
    KestrelDialogs(const KestrelDialogs&) = delete;
    KestrelDialogs& operator=(const KestrelDialogs&) = delete;
    virtual ~KestrelDialogs();

    // Accepted: build with the edited configuration.
    virtual std::unique_ptr<QDialog> makeBuildConfigDialog(BuildConfiguration& configuration,
                                                           QWidget* parent);
    // Starts the build; its generated files reach toolbar.onFileGenerated.
    // Result 1: flash the new image; 2: configure again.
    virtual std::unique_ptr<QDialog> makeBuildDialog(BuildConfiguration& configuration,
                                                     KestrelToolbar& toolbar);
    virtual std::unique_ptr<QDialog> makeFlashDialog(BuildConfiguration& configuration,
                                                     FilterElement* device, bool autoStart,
                                                     QWidget* parent);
    virtual std::unique_ptr<QDialog> makeDebugDialog(BuildConfiguration& configuration,
                                                     BuildDebugger* debugger, QWidget* parent);

    static KestrelDialogs& current();

private:
    friend class ScopedKestrelDialogs;
    static KestrelDialogs*& installed();
};

// Puts a factory in place for its lifetime; the one before comes back after.
class ScopedKestrelDialogs
{
public:
    explicit ScopedKestrelDialogs(KestrelDialogs& dialogs);
    ScopedKestrelDialogs(const ScopedKestrelDialogs&) = delete;
    ScopedKestrelDialogs& operator=(const ScopedKestrelDialogs&) = delete;
    ~ScopedKestrelDialogs();

private:
    KestrelDialogs* _previous;
};

} // namespace Bench
