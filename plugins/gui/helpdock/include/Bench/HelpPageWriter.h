// Writes the help page of an element as rich-text fragments, in page order,
// to a sink (the help dock's text view). The texts come from the element's
// help; help texts are HTML and stay so, names and data texts are escaped
// where they are read. A section's title is written with its first line, so
// a section without lines leaves nothing. GUI thread only.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Bench
{

class ElementBase;
class Project;

class HelpPageWriter
{
public:
    using Sink = std::function<void(const QString& html)>;

    explicit HelpPageWriter(Sink sink);

    // A new page: no paragraph written, no section open.
    void clear();
    // Every section of the element's page; the project's page ends with its
    // exported functions, whose parse failure is shown in a warning box on
    // dialogParent.
    void writeSections(const ElementBase& element, QWidget* dialogParent);

    void writeDescription(const ElementBase& element);
    void writeData(const ElementBase& element);
    void writeRunningMode(const ElementBase& element);
    void writeKeywords(const ElementBase& element);
    void writeInputPins(const ElementBase& element);
    void writeOutputPins(const ElementBase& element);
    void writeProperties(const ElementBase& element);
    void writeExportedFunctions(const Project& project, QWidget* dialogParent);

    // Nothing for an empty text; a line break before any but the first of a
    // section.
    void paragraph(const QString& html);

    // An empty text stays empty.
    static QString colored(const QString& text, const QString& color);
    // The short form of an engine property type ("double", "string", "Enum").
    static QString displayType(const QString& type);

private:
    struct Entry;

    void openSection(const QString& title);
    void closeSection();
    void flushTitle();
    void bullet(const QString& html);
    void iconLine(const QString& icon, const QString& html);
    void writePins(const ElementBase& element, const QString& list, const QString& icon);
    void writeEntries(QList<Entry>& entries, const QString& icon);
    static QString entryLine(const QString& name, const QString& type, const QString& unit,
                             const QString& description);

    Sink _sink;
    bool _paragraphWritten = false;
    QString _pendingTitle;
};

} // namespace Bench
