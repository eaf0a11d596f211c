// A GUI core project for the reader fuzz programs: one offscreen application
// and one settings store for the whole run, whose plug-in folder is an empty
// temporary folder, so that no plug-in a document names is ever loaded. The
// project itself is made again for every input, so that nothing (plug-in
// elements, renames) carries over from one input to the next.
#pragma once

#include "FuzzFolder.h"

#include "Bench/Project.h"
#include "Bench/Settings.h"

#include <Poco/FileStream.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

class BenchProject
{
public:
    // Before the first input (LLVMFuzzerInitialize below): what the
    // application keeps from its start is no leak of an input.
    static void start() { static const Run run; }

    BenchProject()
    {
        start();
        _project = std::make_unique<Bench::Project>();
    }
    // A project file may ask for its own folder as the working folder; the
    // fuzzer's corpus paths are relative to the first one.
    ~BenchProject()
    {
        _project.reset();
        QDir::setCurrent(Run::startup());
    }
    BenchProject(const BenchProject&) = delete;
    BenchProject& operator=(const BenchProject&) = delete;

    Bench::Project& operator*() const { return *_project; }
    Bench::Project* operator->() const { return _project.get(); }
    Bench::Project* get() const { return _project.get(); }
    // Writes an input to the named file of the run's folder; its path.
    static std::string writeInput(const char* name, const std::uint8_t* data, std::size_t size)
    {
        const std::string path = Run::folder().file(name);
        Poco::FileOutputStream output(path, std::ios::out | std::ios::trunc | std::ios::binary);
        output.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        output.close();
        if (!output.good())
            std::abort();
        return path;
    }

private:
    struct Run
    {
        Run()
        {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            static int argc = 1;
            static char name[] = "fuzz";
            static char* argv[] = {name, nullptr};
            // Never destroyed: the offscreen platform leaks its screen on the way out.
            static QApplication* application = new QApplication(argc, argv);
            (void)application;
            QCoreApplication::setOrganizationName("QuillbenchFuzz");
            QCoreApplication::setApplicationName("QuillbenchFuzz");
            QSettings::setDefaultFormat(QSettings::IniFormat);
            QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                               QString::fromStdString(folder().file("settings")));
            startup();
            static Bench::Settings settings;
            settings.set_plugins_locations({QString::fromStdString(folder().file("plugins"))});
        }
        static const QString& startup()
        {
            static const QString path = QDir::currentPath();
            return path;
        }
        static const FuzzFolder& folder()
        {
            static const FuzzFolder folder("qb-bench-fuzz");
            return folder;
        }
    };

    std::unique_ptr<Bench::Project> _project;
};

// Each program that includes this starts the application before its first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    BenchProject::start();
    return 0;
}
