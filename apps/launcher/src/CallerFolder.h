// The folder the user started the program from. Paths given on the command
// line are relative to it, but the project moves the working directory as
// soon as it exists, so the folder is taken before that.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace Bench
{
namespace Launcher
{

class CallerFolder
{
public:
    CallerFolder();

    // Absolute paths stay as they are; an empty path stays empty.
    QString absolute(const QString& path) const;
    QStringList absolute(const QStringList& paths) const;

private:
    QDir _folder;
};

} // namespace Launcher
} // namespace Bench
