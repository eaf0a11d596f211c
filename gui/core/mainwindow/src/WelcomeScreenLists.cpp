// The welcome page's lists of project templates and samples, read from the
// folders beside the application.
#include "Bench/WelcomeScreenHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <algorithm>
#include <array>

namespace Bench
{
namespace
{

const QStringList ProjectFiles{"*.flow"};
// One bucket for each level from 0 to 5; the clamp in listSamples depends on this size.
const int LevelBuckets = 6;

struct Sample
{
    int level = 0;
    QString title;
    QString description;
    QString device;
};

// Returns false and leaves text untouched if the file is missing or cannot be opened. An empty
// file is still a success, with empty text.
bool readText(const QString& path, QString& text)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    text = QString::fromUtf8(file.readAll());
    return true;
}

// Starts from the file name as title and level 0, then looks for a companion file with the same
// stem: Blink.flow is described by Blink.json or, if that cannot be read, by Blink.txt, which
// supplies a description alone.
Sample readSample(const QFileInfo& flow)
{
    Sample sample;
    sample.title = flow.completeBaseName();
    const QString stem = flow.absolutePath() + "/" + flow.completeBaseName();
    QString text;
    if (readText(stem + ".json", text))
    {
        const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
        // Malformed JSON also ends up as an empty object, so the defaults survive. The text file
        // is not tried in that case, because the JSON file was readable.
        if (!object.isEmpty())
        {
            // A level that is absent or not a whole number becomes 0.
            sample.level = object.value("level").toInt(0);
            sample.title = object.value("title").toString();
            sample.description = object.value("description").toString();
            sample.device = object.value("device").toString();
        }
    }
    else if (readText(stem + ".txt", text))
        sample.description = text;
    return sample;
}

} // namespace

// Looks exactly one folder deep: projects directly in templates, or in folders nested further
// down, are not listed. Folders and the files within them are sorted without regard to case, and a
// missing templates folder gives an empty list.
QVariantList WelcomeScreenHelper::listTemplates(const QString& applicationDirectory)
{
    QVariantList list;
    const QDir templates(applicationDirectory + "/templates");
    if (!templates.exists())
        return list;
    const QDir::SortFlags byName = QDir::Name | QDir::IgnoreCase;
    for (const QFileInfo& folder :
         templates.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, byName))
    {
        for (const QFileInfo& file :
             QDir(folder.absoluteFilePath()).entryInfoList(ProjectFiles, QDir::Files, byName))
            list.append(QVariantMap{{"title", file.completeBaseName()},
                                    {"filePath", file.absoluteFilePath()}});
    }
    return list;
}

// Reads the projects directly inside samples, groups them by device and level, and flattens the
// groups into one list for the page.
QVariantList WelcomeScreenHelper::listSamples(const QString& applicationDirectory)
{
    QVariantList list;
    const QDir samples(applicationDirectory + "/samples");
    if (!samples.exists())
        return list;
    // Devices in case-sensitive order (no device first), then levels 0 to 5;
    // levels above 5 share the last bucket and those below 0 the first.
    QMap<QString, std::array<QVariantList, LevelBuckets>> byDevice;
    // Files arrive sorted by name and are appended in turn, so samples with the same device and
    // level stay in name order.
    for (const QFileInfo& file : samples.entryInfoList(ProjectFiles, QDir::Files, QDir::Name))
    {
        const Sample sample = readSample(file);
        // The clamp affects the position alone: level 9 goes to bucket 5 and level -2 to bucket 0,
        // while the entry below still reports the level as read.
        const int bucket = std::clamp(sample.level, 0, LevelBuckets - 1);
        byDevice[sample.device][bucket].append(QVariantMap{{"title", sample.title},
                                                           {"level", sample.level},
                                                           {"description", sample.description},
                                                           {"filePath", file.absoluteFilePath()}});
    }
    // The map iterates in key order, which gives the order of devices. Appending a list to a list
    // adds its elements, so the result stays flat and empty buckets leave no trace.
    for (const auto& buckets : byDevice)
        for (const QVariantList& bucket : buckets)
            list.append(bucket);
    return list;
}

} // namespace Bench
