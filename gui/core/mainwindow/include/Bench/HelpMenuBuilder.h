// The help menu's document entries, read from the documentation index (a
// JSON array of documents and groups of documents). An entry whose document
// is missing is left out; the entry marked "main" opens with F1. The URLs of
// the three documents the welcome screen links to are kept. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QString>
#include <QUrl>

class QAction;
class QDir;
class QMenu;
class QObject;
class QWidget;

namespace Json
{
class Value;
}

namespace Bench
{

class BENCH_CORE_API HelpMenuBuilder
{
public:
    // Actions and submenus get parent as their parent; every action
    // triggers the receiver's slot.
    HelpMenuBuilder(QWidget* parent, const QObject* receiver, const char* slot);

    // Inserts the entries of the index file before `before`, then a separator
    // when any was inserted; returns how many were. A missing index or
    // documentation folder, or an index that is not a JSON array, adds nothing.
    int build(QMenu& menu, QAction* before, const QString& indexPath, const QDir& docDir);

    // The action of one document entry (property "filepath": the document's
    // absolute path), or null when the document does not exist.
    QAction* createHelpAction(const QDir& docDir, const Json::Value& entry);

    const QUrl& getReferenceDocUrl() const { return _referenceDocUrl; }
    const QUrl& getRequirementsDocUrl() const { return _requirementsDocUrl; }
    const QUrl& getGoFurtherDocUrl() const { return _goFurtherDocUrl; }

    // Opens the document with the desktop's handler, or shows "Cannot find
    // documentation" when it is gone.
    static bool openDocument(QWidget* parent, const QString& path);
    // Hands a document or web link to the desktop; when no program takes it
    // (no browser launcher), a box says so and names the link.
    static bool openUrl(QWidget* parent, const QUrl& url);

private:
    QWidget* _parent;
    const QObject* _receiver;
    const char* _slot;
    QUrl _referenceDocUrl;
    QUrl _requirementsDocUrl;
    QUrl _goFurtherDocUrl;
};

} // namespace Bench
