/*
 * Copies elements as a project snippet in mime data and pastes such a snippet into a target
 * element. Copying writes the listed elements, with the links running between them, through
 * ProjectWriter; pasting reads the text back through ProjectReader as one undo macro. Both work on
 * the single Project instance.
 */
#include "Bench/ElementClipboard.h"

#include "Bench/ElementRole.h"
#include "Bench/LinkElement.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/PinElement.h"
#include "Bench/PinManager.h"
#include "Bench/Project.h"
#include "Bench/ProjectReader.h"
#include "Bench/ProjectWriter.h"
#include "Bench/ScopedFilterManagerStopper.h"
#include "Bench/UndoEngine.h"

#include <QMimeData>

#include <sstream>

namespace Bench
{
namespace ElementHelpers
{

namespace
{

// The links that end at an input of a listed element and start at an output
// of another listed one.
QList<ElementBase*> linksBetween(const QList<ElementBase*>& elements)
{
    QList<ElementBase*> links;
    for (ElementBase* element : elements)
    {
        // Elements that hold no pins are skipped, as they have no links to give.
        auto* pins = element->is(PinContainerRole) ? dynamic_cast<PinManager*>(element) : nullptr;
        if (!pins)
            continue;
        // Looking at inputs alone finds a link once, although it also hangs on an output.
        for (const InputPinElement* input : pins->getInputPins())
        {
            for (LinkElement* link : input->getLinks())
            {
                if (elements.contains(link->getOutputPin()->tryGetParent()))
                    links.append(link);
            }
        }
    }
    return links;
}

// The scene reports the reader's problems; warnings (renames, missing
// plug-ins) are not worth a report after a paste.
void takeResults(const ProjectReader& reader, QList<ElementBase*>& pasted, QStringList& errors)
{
    pasted = reader.getAddedElements();
    errors.clear();
    for (const QString& error : reader.getStringErrors())
    {
        if (!error.startsWith("Warning:"))
            errors.append(error);
    }
}

} // namespace

QMimeData* copyElements(const QList<ElementBase*>& elements)
{
    // Links are worked out from their ends and listed links are dropped below, so a link is copied
    // only if both of its blocks are, and never twice.
    QList<ElementBase*> copied = linksBetween(elements);
    for (ElementBase* element : elements)
    {
        if (!element->is(LinkRole))
            copied.append(element);
    }
    // The caller gets null when there is nothing to copy, for example when only links were listed.
    if (copied.isEmpty())
        return nullptr;
    ProjectWriter writer(Project::instance());
    writer.setSnippetElements(copied);
    std::ostringstream snippet;
    writer.write(snippet);
    return MimeDataHelper::exportProjectSnippet(QString::fromStdString(snippet.str()));
}

void pasteElements(const QMimeData* data, ElementBase* target, QList<ElementBase*>& pasted,
                   QStringList& errors)
{
    // The system clipboard may hold no data at all.
    const QString snippet = data ? MimeDataHelper::extractProjectSnippet(*data) : QString();
    // Without a snippet pasted and errors stay untouched, and no undo macro is opened.
    if (snippet.isEmpty())
        return;
    UndoEngine::ScopedMacro macro("Paste items", true);
    ProjectReader reader(&Project::instance());
    reader.setCurrentElement(target);
    std::istringstream input(snippet.toUtf8().toStdString());
    {
        // The inner scope ends the stopper right after reading, before the results are taken.
        ScopedFilterManagerStopper stopper;
        try
        {
            reader.read(input);
        }
        catch (...)
        {
            // A failed read may already have added elements; the caller gets them and the errors
            // before the exception goes on.
            takeResults(reader, pasted, errors);
            throw;
        }
    }
    takeResults(reader, pasted, errors);
}

} // namespace ElementHelpers
} // namespace Bench
