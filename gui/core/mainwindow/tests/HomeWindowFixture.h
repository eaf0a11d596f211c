// The main window with the user's own folders (versioning copies, autosaves)
// in a temporary home, so that tests see only what they put there.
#pragma once

#include "MainWindowFixture.h"

#include <QByteArray>
#include <QTemporaryDir>

namespace Bench
{
namespace Testing
{

class HomeWindowFixture : public MainWindowFixture
{
protected:
    HomeWindowFixture() : _home(qgetenv("HOME"))
    {
        qputenv("HOME", _dir.filePath("home").toUtf8());
    }
    ~HomeWindowFixture() override
    {
        destroyWindow(); // its autosave folder goes while the home is there
        qputenv("HOME", _home);
    }

    QTemporaryDir _dir;

private:
    QByteArray _home;
};

} // namespace Testing
} // namespace Bench
