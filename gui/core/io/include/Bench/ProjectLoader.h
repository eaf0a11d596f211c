// Loads a project file into a project: empties the project, reads the file
// with one reader, and keeps the reader's problems for the caller. One
// reader serves every load, so problems and renames add up over loads. A
// file the user has not trusted loads restricted: its code waits. So does
// one whose code comes from files the user's trust does not cover; it is
// trusted once they are checked, and they are checked again as they load. A path is resolved once (links, dots), and
// the project, its folder and its trust all come from that one path.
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
    // The canonical path the last load(path) read.
    const QString& getPath() const { return _path; }
    // The files of the code of a trusted project file that the trust does
    // not cover (changed since), which kept the last load restricted; or
    // the project file itself, holding code, changed since it was trusted.
    const QStringList& getUntrustedCode() const { return _untrustedCode; }

protected:
    // Reads the project; names it after `name` when it has no file name yet.
    void load(std::istream& stream, const QString& name);

private:
    Project* _project;
    std::unique_ptr<ProjectReader> _reader;
    QString _digest;
    QString _path;
    QStringList _untrustedCode;
};

} // namespace Bench
