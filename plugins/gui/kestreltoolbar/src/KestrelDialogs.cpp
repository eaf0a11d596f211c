#include "Bench/KestrelDialogs.h"

#include <Poco/Exception.h>

namespace Bench
{

namespace
{

[[noreturn]] void notAvailable(const char* dialog)
{
    throw Poco::NotImplementedException(std::string("The ") + dialog +
                                        " dialog is not available in this version");
}

} // namespace

KestrelDialogs::~KestrelDialogs() = default;

std::unique_ptr<QDialog> KestrelDialogs::makeBuildConfigDialog(BuildConfiguration&, QWidget*)
{
    notAvailable("build configuration");
}

std::unique_ptr<QDialog> KestrelDialogs::makeBuildDialog(BuildConfiguration&, KestrelToolbar&)
{
    notAvailable("build");
}

std::unique_ptr<QDialog> KestrelDialogs::makeFlashDialog(BuildConfiguration&, FilterElement*, bool,
                                                         QWidget*)
{
    notAvailable("flash");
}

std::unique_ptr<QDialog> KestrelDialogs::makeDebugDialog(BuildConfiguration&, BuildDebugger*,
                                                         QWidget*)
{
    notAvailable("debug");
}

KestrelDialogs*& KestrelDialogs::installed()
{
    static KestrelDialogs* dialogs = nullptr;
    return dialogs;
}

KestrelDialogs& KestrelDialogs::current()
{
    static KestrelDialogs standard;
    KestrelDialogs* dialogs = installed();
    return dialogs ? *dialogs : standard;
}

ScopedKestrelDialogs::ScopedKestrelDialogs(KestrelDialogs& dialogs)
    : _previous(KestrelDialogs::installed())
{
    KestrelDialogs::installed() = &dialogs;
}

ScopedKestrelDialogs::~ScopedKestrelDialogs()
{
    KestrelDialogs::installed() = _previous;
}

} // namespace Bench
