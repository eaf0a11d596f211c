// Opens links that panels show (texts that may come from a flow, and so from
// the network): only web and mail links reach the desktop; a file: or other
// scheme, which the desktop would hand to any program, is logged and left.
// GUI thread only.
#pragma once

#include "Bench/Export.h"

class QLabel;
class QString;

namespace Bench
{

class BENCH_CORE_API LinkOpener
{
public:
    // True when the link was handed to the desktop.
    static bool open(const QString& link);
    // The label's activated links go through open() instead of the desktop.
    static void attach(QLabel& label);
};

} // namespace Bench
