/*
 * Builds help menu entries from a JSON index and opens the documents behind them in the desktop's
 * own program. build() reads the index, walks its entries and asks createHelpAction() for an
 * action per document, leaving out those whose file isn't found. Entries flagged in the index also
 * set the URL members kept by the builder. openDocument() and openUrl() run later, when a document
 * is wanted, and report a failure in a dialog as well as by returning false.
 */
#include "Bench/HelpMenuBuilder.h"
#include "Bench/DialogPresenter.h"

#include <json/json.h>

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QtDebug>

#include <sstream>

namespace Bench
{

namespace
{

// An unreadable or malformed index gives a null value, so nothing is added.
Json::Value readIndex(const QString& path)
{
    QFile file(path);
    Json::Value root;
    if (!file.open(QIODevice::ReadOnly))
        return root;
    const std::string text = QString::fromUtf8(file.readAll()).toStdString();
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    builder["allowComments"] = true;
    std::istringstream stream(text);
    std::string errors;
    if (!Json::parseFromStream(builder, stream, &root, &errors))
    {
        qDebug().noquote() << "Help index" << path
                           << "is not valid JSON:" << QString::fromStdString(errors);
        return Json::Value();
    }
    return root;
}

// Only a real JSON true counts. A missing key, 1 or the string "true" all give false.
bool flag(const Json::Value& entry, const char* key)
{
    const Json::Value& value = entry[key];
    return value.isBool() && value.asBool();
}

// The type test comes first because asString() throws on an array or object; those, like a missing
// key, give an empty text.
QString text(const Json::Value& entry, const char* key)
{
    const Json::Value& value = entry[key];
    return value.isString() ? QString::fromStdString(value.asString()) : QString();
}

} // namespace

HelpMenuBuilder::HelpMenuBuilder(QWidget* parent, const QObject* receiver, const char* slot)
    : _parent(parent), _receiver(receiver), _slot(slot)
{
}

// Returns the number of top-level entries added, without the separator. A submenu counts once: one
// document and one submenu of three documents give 2.
int HelpMenuBuilder::build(QMenu& menu, QAction* before, const QString& indexPath,
                           const QDir& docDir)
{
    if (!QFileInfo(indexPath).exists() || !docDir.exists())
    {
        qDebug().noquote() << "Not displaying help menu: can't find " + indexPath + " or " +
                                  docDir.absolutePath();
        return 0;
    }
    const Json::Value index = readIndex(indexPath);
    if (!index.isArray())
        return 0;
    int inserted = 0;
    for (const Json::Value& entry : index)
    {
        if (!entry.isObject())
            continue;
        // The key alone makes an entry a submenu, and its own "file" and flags are then not read.
        // Nesting stops at one level, as children go straight to createHelpAction().
        if (entry.isMember("children"))
        {
            auto* submenu = new QMenu(text(entry, "name"), _parent);
            for (const Json::Value& child : entry["children"])
                if (child.isObject())
                    if (QAction* action = createHelpAction(docDir, child))
                        submenu->addAction(action);
            if (submenu->actions().isEmpty())
            {
                // The submenu belongs to _parent, so dropping the pointer alone would leave an
                // empty menu alive as long as that widget.
                delete submenu;
                continue;
            }
            // Inserting each entry before the same action keeps the order of the index.
            menu.insertMenu(before, submenu);
        }
        else if (QAction* action = createHelpAction(docDir, entry))
        {
            menu.insertAction(before, action);
        }
        else
        {
            continue;
        }
        ++inserted;
    }
    if (inserted > 0)
        menu.insertSeparator(before);
    return inserted;
}

// Gives null when the document isn't a file. An entry without "file" resolves to the folder itself
// and is left out the same way.
QAction* HelpMenuBuilder::createHelpAction(const QDir& docDir, const Json::Value& entry)
{
    const QFileInfo document(docDir, text(entry, "file"));
    if (!document.isFile())
    {
        qDebug().noquote() << "Can't find help content " + document.absoluteFilePath();
        return nullptr;
    }
    auto* action = new QAction(text(entry, "name"), _parent);
    // triggered() is connected without arguments, so the path travels with the action as a
    // property.
    action->setProperty("filepath", document.absoluteFilePath());
    QObject::connect(action, SIGNAL(triggered()), _receiver, _slot);
    const QUrl url = QUrl::fromLocalFile(document.absoluteFilePath());
    if (flag(entry, "main"))
    {
        action->setShortcut(QKeySequence(Qt::Key_F1));
        action->setIcon(QIcon(":/Bench/Help"));
        // When several entries carry the same flag, the last one read sets the URL.
        _referenceDocUrl = url;
    }
    if (flag(entry, "requirements"))
        _requirementsDocUrl = url;
    if (flag(entry, "further"))
        _goFurtherDocUrl = url;
    return action;
}

bool HelpMenuBuilder::openDocument(QWidget* parent, const QString& path)
{
    // The file is checked here so that a missing document gets its own message, apart from that of
    // a desktop without a fitting program.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return openUrl(parent, QUrl::fromLocalFile(path));
    DialogPresenter::showPlainMessage(
        QMessageBox::Warning, parent, QObject::tr("Cannot find documentation"),
        QObject::tr("Documentation cannot be found at  ") + "\"" + path + "\"" +
            QObject::tr(". You may need to reinstall the application."));
    return false;
}

bool HelpMenuBuilder::openUrl(QWidget* parent, const QUrl& url)
{
    // True means that the desktop took the request, not that the document is on screen.
    if (QDesktopServices::openUrl(url))
        return true;
    const QString shown = url.isLocalFile() ? url.toLocalFile() : url.toString();
    DialogPresenter::showPlainMessage(
        QMessageBox::Warning, parent, QObject::tr("Cannot open documentation"),
        QObject::tr("No program of this desktop could open \"%1\". Open it in a web browser, "
                    "or install a browser and xdg-utils.")
            .arg(shown));
    return false;
}

} // namespace Bench
