// The native side of build, flash and flashDefaultImage: each runs the
// model's thread and waits for it in a local event loop that leaves user
// input for later. What the thread reports and any failure go to the engine
// log; the result is whether it succeeded. No flow is started or stopped.
%{
#include "Bench/BuildThread.h"
#include "Bench/FlashThread.h"
#include "Util/System/ExceptionText.h"
#include "Weft/Core/Weft.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <Poco/Exception.h>

#include <functional>
#include <string>
#include <type_traits>

namespace Bindings
{

// One run at a time: a script of the waiting loop must not change the
// configuration or the device block a thread reads.
class TaskGuard
{
public:
    explicit TaskGuard(const char* task)
    {
        if (running())
            throw Poco::IllegalStateException(std::string("Cannot ") + task +
                                              ": a build or flash is running");
        running() = true;
    }
    ~TaskGuard() { running() = false; }
    TaskGuard(const TaskGuard&) = delete;
    TaskGuard& operator=(const TaskGuard&) = delete;

private:
    static bool& running()
    {
        static bool value = false;
        return value;
    }
};

// Starts thread with start and waits for it to end. Its log lines go to the
// engine log, and a failure as what ran ("Build"), " failed: " and why.
template <typename Thread>
bool waitForTask(Thread& thread, const std::function<void()>& start, const char* what)
{
    QObject receiver;
    std::string reason;
    QObject::connect(&thread, &Thread::taskFailed, &receiver,
                     [&reason](const QString& text) { reason = text.toStdString(); });
    if constexpr (std::is_same<Thread, Bench::BuildThread>::value)
        QObject::connect(&thread, &Thread::taskLog, &receiver,
                         [](const QString& text)
                         { Weft::Core::Weft::log().information() << text.toStdString(); });
    QEventLoop loop;
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread.wait();
    // The thread's last reports are still queued for the receiver.
    QCoreApplication::sendPostedEvents(&receiver);
    if (thread.hasSucceeded())
        return true;
    Weft::Core::Weft::log().error() << what << " failed: "
                                    << (reason.empty() ? "no reason given" : reason);
    return false;
}

// The device interface of an engine block; an error for another block.
inline Hub::BlockDeviceBase& deviceOf(const Weft::Core::Filter& block)
{
    auto* device = dynamic_cast<Hub::BlockDeviceBase*>(const_cast<Weft::Core::Filter*>(&block));
    if (!device)
        throw Poco::InvalidArgumentException("The block '" + block.getName() +
                                             "' is not a device block");
    return *device;
}

inline bool runBuild(Bench::BuildConfiguration& configuration)
{
    try
    {
        TaskGuard guard("build");
        Bench::BuildThread thread(&configuration);
        return waitForTask(thread, [&thread] { thread.start(); }, "Build");
    }
    catch (...)
    {
        Weft::Core::Weft::log().error()
            << "Build failed: " << Util::System::describeException(std::current_exception());
        return false;
    }
}

// Points the configuration's device block at image, then connects it,
// which makes the device plug-in check and load the image.
inline bool runFlash(Bench::BuildConfiguration& configuration, const std::string& image)
{
    try
    {
        TaskGuard guard("flash");
        Bench::FilterElement* element = configuration.getDeviceBlockElement();
        if (!element)
            throw Poco::IllegalStateException("The build configuration has no device block");
        // Without one the device would load whatever image it had.
        if (image.empty())
            throw Poco::NotFoundException("There is no firmware image to flash");
        Bench::KestrelHelper::updateFlashImage(element, *configuration.getEnvironment(), image);
        Bench::FlashThread thread(deviceOf(*element->getInternalFilter()));
        return waitForTask(thread, [&thread] { thread.startFlash(); }, "Flash");
    }
    catch (...)
    {
        Weft::Core::Weft::log().error()
            << "Flash failed: " << Util::System::describeException(std::current_exception());
        return false;
    }
}

} // namespace Bindings
%}
