// The two programs' usage texts. A flag other than --trust takes the plain
// argument that follows it as its value (which it refuses), so the file
// comes first.
#include "Bench/LauncherMain.h"

namespace Bench
{
namespace Launcher
{

// runMain prints this text as it stands, so the last line needs its own line break. The option
// names have to match those runApplication asks the parser for. A --lua script is refused with
// exit code 1 while the project is not trusted, and a script that fails ends the program with 1
// too.
const char* const ApplicationUsage =
    "usage: QuillbenchEX [<flow>] [<options>]\n"
    "Starts the Quillbench desktop application and opens <flow> when given.\n"
    "\n"
    "--nosplash              start without the splash window\n"
    "--plugin-dir <folder>   look for plug-ins in <folder> too (the option may\n"
    "                        be repeated)\n"
    "--noconfig              build the default window and plug-in\n"
    "                        configuration instead of reading the stored one\n"
    "--noplugin              read the stored configuration, but load every\n"
    "                        plug-in found\n"
    "--ignore-autosave       neither offer to restore an autosaved project nor\n"
    "                        remove the autosave files at exit\n"
    "--trust                 trust the files the program opens, without asking\n"
    "--lua <script>          run the Lua source text <script> once the window\n"
    "                        is shown\n"
    "-h, --help              display this help and exit\n"
    "\n"
    "<flow>   path to the project file to open\n";

// Slide indexes start at 0, so "--slide 1" shows the second slide, and a value that is not a
// number is taken as a name. Loading errors end the player with or without --show-errors; the
// option only replaces the general message with the list of errors. Closing the file question
// without a choice ends the player with exit code 1.
const char* const PlayerUsage =
    "usage: QuillbenchPlayerEX [<flow>] [<options>] [-- <arguments>...]\n"
    "Plays the slides of a project; without <flow> it asks for one.\n"
    "\n"
    "--nosplash              start without the splash window\n"
    "--plugin-dir <folder>   look for plug-ins in <folder> too (the option may\n"
    "                        be repeated)\n"
    "--show-errors           show the errors of loading the project in a\n"
    "                        dialog\n"
    "--slide <slide>         the slide shown first: its index or its name (the\n"
    "                        first slide without it)\n"
    "--trust                 trust the files the program opens, without asking\n"
    "--lua <script>          run the Lua source text <script> once the player\n"
    "                        is shown\n"
    "-h, --help              display this help and exit\n"
    "\n"
    "<flow>        path to the project file to play\n"
    "<arguments>   left to the project's scripts\n";

} // namespace Launcher
} // namespace Bench
