// Moving a project from one device plug-in to another: every block of the
// old plug-in moves to the block type of the same name in the new one (the
// device block to the new device block type) and is enabled again.
#pragma once

#include <QStringList>

namespace Bench
{

class FilterPluginElement;

class DeviceMigration
{
public:
    DeviceMigration(FilterPluginElement* previous, FilterPluginElement* next);

    // What failed is added to errors; the other blocks still move.
    void moveBlocks(QStringList& errors);

private:
    FilterPluginElement* _pPrevious;
    FilterPluginElement* _pNext;
};

} // namespace Bench
