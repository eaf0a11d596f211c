// What the main window's tests share: a project and settings in a store of
// their own, a presenter answering the dialogs, and the window built on them.
#pragma once

#include "Bench/HelpEngine.h"
#include "Bench/MainWindow.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/TestProject.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Bench
{
namespace Testing
{

class MainWindowFixture : public ::testing::Test
{
protected:
    // An application folder of the test's own: no tutorial, templates or samples.
    MainWindowFixture() { HelpEngine::setApplicationDirectory(_applicationFolder.path()); }
    ~MainWindowFixture() override { HelpEngine::setApplicationDirectory(QString()); }

    MainWindow& window()
    {
        if (!_window)
            _window = std::make_unique<MainWindow>(project.get(), nullptr);
        return *_window;
    }

    void destroyWindow() { _window.reset(); }

    QAction* action(const std::string& name)
    {
        return window().findChild<QAction*>(QString::fromStdString(name));
    }

    QTemporaryDir _applicationFolder;
    TestProject project{"MainWindowTest"};
    AnsweringPresenter presenter;

private:
    std::unique_ptr<MainWindow> _window;
};

} // namespace Testing
} // namespace Bench
