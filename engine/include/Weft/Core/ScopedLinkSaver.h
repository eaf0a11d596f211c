// Records every link of a pin manager by names and re-creates, when it goes
// out of scope, those that are missing then, for instance after the block's
// pins were re-created. Ends that vanished meanwhile are skipped with a log
// line. Links are decided afresh as they are re-made.
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/Pin.h"

#include <string>
#include <vector>

namespace Weft
{
namespace Core
{

class PinManager;
class PinManagerFinder;

class WEFT_CORE_API ScopedLinkSaver
{
public:
    // pm must be laid out in a flow (Poco::IllegalStateException otherwise).
    // Blocks are found through the default finder (see setDefaultFinder).
    ScopedLinkSaver(const PinManager& pm, bool restoreFlags);
    // Blocks are found through finder, which must outlive the saver.
    ScopedLinkSaver(const PinManager& pm, bool restoreFlags, const PinManagerFinder& finder);
    ScopedLinkSaver(const ScopedLinkSaver& other) = default;
    ScopedLinkSaver& operator=(const ScopedLinkSaver&) = delete;
    virtual ~ScopedLinkSaver();

    // The finder of the two-argument constructor: the flow manager sets itself
    // while it exists. Null switches it off.
    static void setDefaultFinder(const PinManagerFinder* finder);
    static const PinManagerFinder* getDefaultFinder();

private:
    struct InputLink
    {
        std::string pinName;
        Pin::CompletePinName source;
        bool flag; // the input's blocking flag
    };
    struct TargetLink
    {
        Pin::CompletePinName target;
        bool flag; // the target's blocking flag
    };
    struct OutputLink
    {
        std::string pinName;
        std::vector<TargetLink> targets;
    };

    void save(const PinManager& pm);
    void restore();

    const PinManagerFinder* _finder;
    std::string _flowName;
    std::string _ownerName;
    bool _restoreFlags;
    std::vector<InputLink> _inputLinks;
    std::vector<OutputLink> _outputLinks;
};

} // namespace Core
} // namespace Weft
