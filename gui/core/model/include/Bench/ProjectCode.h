// The code a project holds, counted before any of it runs: the script texts
// of its properties (the project's, the slides', the panels', the blocks'),
// the blocks that hold C (a C text, or the C source folders a designer
// block compiles), the native libraries its blocks name and the plug-in
// libraries of its own folder that wait for its trust. A project from
// elsewhere shows the count to the user, and its flows that hold code wait
// for the trust.
// A flow a block loads from another file is counted as code unread: what it
// holds reaches the engine without passing through this model.
#pragma once

#include "Bench/Export.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Bench
{

class ElementBase;
class FilterGroupElementBase;
class Project;

class BENCH_CORE_API ProjectCode
{
public:
    ProjectCode() = default;
    ProjectCode(int scripts, int libraries, int flowFiles = 0, int cCodeBlocks = 0)
        : _scripts(scripts), _libraries(libraries), _flowFiles(flowFiles), _cCodeBlocks(cCodeBlocks)
    {
    }

    static ProjectCode of(const Project& project);
    // The blocks of the container and of its groups, at any depth.
    static ProjectCode of(const FilterGroupElementBase& container);

    // The absolute paths of the files the project's code comes from, each
    // once, as its blocks resolve them: native libraries from the project's
    // folder, flow files and C source folders from the working folder, and
    // the plug-in libraries of the project's folder it loads. A
    // library with a relative name is left out when folder is empty: it
    // cannot load.
    static QStringList filesOf(const Project& project, const QString& folder);
    // The same for some elements of a project (and what they hold), as an
    // import added them, with the blocks merged in from flow files.
    static QStringList filesOf(const QList<ElementBase*>& elements, const QString& folder);

    int getScripts() const { return _scripts; }
    int getLibraries() const { return _libraries; }
    int getFlowFiles() const { return _flowFiles; }
    int getCCodeBlocks() const { return _cCodeBlocks; }
    int getCount() const { return _scripts + _libraries + _flowFiles + _cCodeBlocks; }
    bool isEmpty() const { return getCount() == 0; }
    // "2 scripts, 1 C-code block, 1 native library and 1 flow file".
    QString describe() const;

private:
    void add(const ElementBase& element);
    void addBlocks(const FilterGroupElementBase& container);

    int _scripts = 0;
    int _libraries = 0;
    int _flowFiles = 0;
    int _cCodeBlocks = 0;
};

} // namespace Bench
