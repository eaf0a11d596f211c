// The formats in which the GUI moves things through QMimeData: block and
// panel factories dragged onto a scene, the factory pool's items, project
// snippets on the clipboard, and project files dropped from the desktop.
// Payloads come from other programs too: reading checks the stream and the
// lengths and refuses corrupt data with Poco::DataFormatException.
#pragma once

#include "Bench/Export.h"

#include <QString>

class QMimeData;

namespace Bench
{

class FilterFactoryElement;
class PanelFactoryElement;

struct BENCH_CORE_API MimeDataHelper
{
    struct BENCH_CORE_API MimeType
    {
        static const QString blockFactory;
        static const QString panelFactory;
        static const QString groupFactory;
        static const QString embeddableGroupFactory;
        static const QString exportInputFactory;
        static const QString exportOutputFactory;
        static const QString block;
        static const QString panel;
        static const QString flow;
        static const QString slide;
        static const QString xmlSnippet;
    };

    // New data owned by the caller: the factory's name, its plug-in's name
    // and its plug-in's version text.
    static QMimeData* exportFilterFactory(const FilterFactoryElement* factory);
    static QMimeData* exportPanelFactory(const PanelFactoryElement* factory);
    // Null without the format; the project's not-found errors for a factory
    // it does not hold.
    static FilterFactoryElement* extractFilterFactory(const QMimeData& data);
    static PanelFactoryElement* extractPanelFactory(const QMimeData& data);

    static QMimeData* exportProjectSnippet(const QString& snippet);
    // A null text without the format.
    static QString extractProjectSnippet(const QMimeData& data);

    // The local path of the first dropped URL when it is a file with that
    // suffix (case ignored); a null text otherwise.
    static QString extractFile(const QMimeData& data, const QString& suffix);
    static bool hasFile(const QMimeData& data, const QString& suffix);
    static bool hasProjectFile(const QMimeData& data);
    // Empty (not null) when no project file is dropped.
    static QString extractProjectFile(const QMimeData& data);
};

} // namespace Bench
