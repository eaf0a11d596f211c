/*
 * Reads a peer program's command line as name and value pairs, and keeps a device model running
 * behind a pseudo-terminal until a stop signal ends the process in order.
 */
#include "RadioFake/PeerProgram.h"

#include "RadioFake/PtyPeer.h"

#include <Poco/Exception.h>

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <unistd.h>

namespace RadioFake
{

std::vector<std::pair<std::string, std::string>> peerOptions(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> options;
    for (int i = 1; i < argc; i += 2)
    {
        // A name in the last place has no value: with "--link" alone argc is 2, and i + 1 = 2 is
        // already past the end.
        if (i + 1 >= argc)
            throw Poco::InvalidArgumentException("missing value of", argv[i]);
        options.emplace_back(argv[i], argv[i + 1]);
    }
    return options;
}

void servePeerUntilStopped(std::shared_ptr<DeviceModel> model, const std::string& link)
{
    // Blocked before the peer's thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    PtyPeer peer(std::move(model));
    if (!link.empty())
    {
        ::unlink(link.c_str());
        if (::symlink(peer.slavePath().c_str(), link.c_str()) != 0)
            throw Poco::CreateFileException("cannot link", link);
    }
    // The link is in place before READY goes out, so a parent that waits for this line can open
    // either path. The flush matters when the output is a pipe.
    std::cout << peer.slavePath() << "\nREADY" << std::endl;
    int received = 0;
    // A blocked signal stays pending, so one that came before this call still ends the wait.
    sigwait(&stopSignals, &received);
    peer.stop();
    if (!link.empty())
        ::unlink(link.c_str());
}

} // namespace RadioFake
