/*
 * Keeps, for each key, one digest and a list of file paths with their digests in the user's
 * settings. Digests are single values in one group, and the file lists are settings arrays in
 * another. find() reads both and turns to the older programs' settings for a missing digest, while
 * the setters write to the shared store alone. Every call opens its own QSettings, which flushes
 * its changes when it is destroyed.
 */
#include "Bench/TrustStore.h"

#include <QCoreApplication>
#include <QSettings>

#include <memory>

namespace Bench
{

namespace
{

const char* const ProjectsGroup = "trustedProjects";
const char* const CodeGroup = "trustedCode";
const char* const StoreName = "Quillbench Trust";
// The programs whose own settings held the trust before the shared store.
const char* const LegacyApplications[] = {"Quillbench", "Quillbench Player", nullptr};

std::unique_ptr<QSettings> open(const QString& application)
{
    return std::make_unique<QSettings>(QSettings::defaultFormat(), QSettings::UserScope,
                                       QCoreApplication::organizationName(), application);
}

} // namespace

bool TrustStore::find(const QString& key, Entry& entry)
{
    entry = Entry();
    const auto store = open(StoreName);
    const QString digestKey = QString(ProjectsGroup) + "/" + key;
    // Read before beginGroup(), after which keys on this store would be taken relative to the code
    // group.
    bool hasDigest = store->contains(digestKey);
    entry.digest = store->value(digestKey).toString();
    store->beginGroup(CodeGroup);
    // beginWriteArray() stores the size even when it is 0, so a key saved with an empty list still
    // counts as found.
    const bool hasCode = store->contains(key + "/size");
    const int count = store->beginReadArray(key);
    for (int i = 0; i < count; ++i)
    {
        store->setArrayIndex(i);
        const QString path = store->value("path").toString();
        if (!path.isEmpty())
            entry.code.insert(path, store->value("sha256").toString());
    }
    store->endArray();
    // Stops at the first program that has a digest, and is skipped if the shared store has one.
    // File lists are not looked for here.
    for (const char* const* name = LegacyApplications; *name && !hasDigest; ++name)
    {
        const auto legacy = open(*name);
        hasDigest = legacy->contains(digestKey);
        entry.digest = legacy->value(digestKey).toString();
    }
    return hasDigest || hasCode;
}

void TrustStore::setDigest(const QString& key, const QString& digest)
{
    open(StoreName)->setValue(QString(ProjectsGroup) + "/" + key, digest);
}

void TrustStore::setCode(const QString& key, const QMap<QString, QString>& code)
{
    const auto store = open(StoreName);
    store->beginGroup(CodeGroup);
    // Without this, shrinking a list from three files to one would leave entries 2 and 3 in the
    // settings.
    store->remove(key);
    store->beginWriteArray(key, code.size());
    int index = 0;
    for (auto file = code.begin(); file != code.end(); ++file, ++index)
    {
        store->setArrayIndex(index);
        store->setValue("path", file.key());
        store->setValue("sha256", file.value());
    }
    store->endArray();
}

void TrustStore::addCode(const QString& key, const QString& path, const QString& digest)
{
    Entry entry;
    // setCode() replaces the whole list, so the present one is fetched first. An unknown key
    // starts from an empty map, and a path already listed gets the new digest.
    find(key, entry);
    entry.code.insert(path, digest);
    setCode(key, entry.code);
}

QString TrustStore::getFileName()
{
    return open(StoreName)->fileName();
}

} // namespace Bench
