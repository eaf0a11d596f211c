// Loads a project file into a project: empties the project, reads the file
// with one reader, and keeps the reader's problems for the caller. One
// reader serves every load, so problems and renames add up over loads. A
// file the user has not trusted loads restricted: its code waits.
#pragma once

#include "Bench/Export.h"

#include <QString>
#include <QStringList>

#include <istream>
#include <memory>

namespace Bench
{

class Project;
class ProjectReader;

class BENCH_CORE_API ProjectLoader
{
public:
    explicit ProjectLoader(Project* project);
    ProjectLoader(const ProjectLoader&) = delete;
    ProjectLoader& operator=(const ProjectLoader&) = delete;
    virtual ~ProjectLoader();

    // A file that cannot be opened throws its file exception and leaves the
    // project as it was. A file of a newer format throws
    // Poco::DataFormatException with the reader's text, so that no caller
    // takes the empty project for the file's content. Other problems of the
    // file do not throw: see getErrors.
    void load(const QString& path);
    // "<level>: <message> | Line: <n>", in the order found.
    QStringList getErrors() const;
    // The one reader, for its options (missing factories, ...).
    ProjectReader& getReader() { return *_reader; }
    // The SHA-256 of the bytes the last load(path) read, for trusting them.
    const QString& getDigest() const { return _digest; }

protected:
    // Reads the project; names it after `name` when it has no file name yet.
    void load(std::istream& stream, const QString& name);

private:
    Project* _project;
    std::unique_ptr<ProjectReader> _reader;
    QString _digest;
};

} // namespace Bench
