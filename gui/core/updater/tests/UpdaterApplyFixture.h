// What the tests of applying updates share: pending updates whose zip
// archives (made with python3's zipfile) and metadata the repository server
// serves signed, and a listing of the installation.
#pragma once

#include "UpdaterFixture.h"

#include <QDirIterator>
#include <QFileInfo>

#include <map>

namespace Bench
{
namespace Testing
{

class UpdaterApplyFixture : public UpdaterFixture
{
protected:
    // A zip archive of the entries (name → content, or "@" and a file to copy) at path.
    void makeZip(const std::string& path, const std::map<std::string, std::string>& entries)
    {
        std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
        int i = 0;
        std::vector<std::string> arguments{"-c", "", path};
        for (const auto& entry : entries)
        {
            const bool copy = entry.second.rfind("@", 0) == 0;
            const std::string name = "sys.argv[" + std::to_string(2 + 2 * i) + "]";
            const std::string value = "sys.argv[" + std::to_string(3 + 2 * i) + "]";
            script += copy ? "z.write(" + value + ", " + name + ")\n"
                           : "z.writestr(" + name + ", " + value + ")\n";
            arguments.push_back(entry.first);
            arguments.push_back(copy ? entry.second.substr(1) : entry.second);
            ++i;
        }
        script += "z.close()\n";
        arguments[1] = script;
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
        ASSERT_EQ(run("python3", arguments), 0);
    }

    // A signed version file: the version, and the install path the archive is for.
    static std::string versionFile(const std::string& version, const std::string& installPath)
    {
        return version + "\ninstall-path=" + installPath + "\n";
    }

    // The entries and the version file an update brings for the application
    // folder "app", for the install path "/".
    static std::map<std::string, std::string> versioned(const std::string& version,
                                                        std::map<std::string, std::string> entries)
    {
        entries["app/ProductVersion.txt"] = versionFile(version, "/");
        return entries;
    }

    Larder::Client::Artifact pendingUpdate(int id, const std::string& version,
                                           const std::map<std::string, std::string>& entries,
                                           const std::string& installPath,
                                           const Larder::Client::Metadatas& more = {})
    {
        Larder::Client::Artifact a;
        a.id = id;
        a.type = "bench-update";
        a.name = "update" + std::to_string(id);
        a.version = version;
        a.filename = a.name + ".zip";
        makeZip(repoDir + "/" + a.filename, entries);
        serveSigned(id, readFile(repoDir + "/" + a.filename));
        Json::Value metadatas(Json::arrayValue);
        if (!installPath.empty())
        {
            Json::Value pair(Json::objectValue);
            pair["name"] = "install-path";
            pair["value"] = installPath;
            metadatas.append(pair);
        }
        for (const auto& entry : more)
        {
            Json::Value pair(Json::objectValue);
            pair["name"] = entry.first;
            pair["value"] = entry.second;
            metadatas.append(pair);
        }
        server.serveMetadatas(id, metadatas);
        return a;
    }

    std::string root() const { return _root.path().toStdString(); }
    // By the mode bits: the tests may run as root, who may write anyway.
    static bool writable(const std::string& path)
    {
        return QFileInfo(QString::fromStdString(path)).permissions() & QFile::WriteOwner;
    }
    // Every path under the root but the repository, with its write bit and text.
    std::string installation() const
    {
        QStringList lines;
        QDirIterator it(_root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
        {
            const QString path = it.next();
            const QString name = QDir(_root.path()).relativeFilePath(path);
            if (name == "repo" || name.startsWith("repo/"))
                continue;
            const QFileInfo info(path);
            QString line = name + (writable(path.toStdString()) ? " w" : " r");
            if (info.isFile() && !info.isSymLink())
                line += " " + QString::fromStdString(readFile(path.toStdString()));
            lines << line;
        }
        lines.sort();
        return lines.join('\n').toStdString();
    }
    static bool exists(const std::string& path)
    {
        return QFileInfo::exists(QString::fromStdString(path));
    }
};

} // namespace Testing
} // namespace Bench
