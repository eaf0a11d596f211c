// SIGINT and SIGTERM delivered to the process reach the GUI thread as one
// signal each, while exactly one object holds them; afterwards the handlers
// are the ones it found.
#include "Bench/QuitSignals.h"

#include "Bench/Testing/Eventually.h"

#include <Poco/Exception.h>

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <unistd.h>

namespace Bench
{
namespace
{

using Handler = void (*)(int);

Handler currentHandler(int signalNumber)
{
    struct sigaction action = {};
    ::sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

TEST(QuitSignalsTest, EachSignalArrivesInTheGuiThreadOnce)
{
    const Handler interruptBefore = currentHandler(SIGINT);
    const Handler terminateBefore = currentHandler(SIGTERM);
    {
        QuitSignals quit;
        QList<int> received;
        QObject::connect(&quit, &QuitSignals::received,
                         [&received](int number)
                         {
                             EXPECT_EQ(QThread::currentThread(),
                                       QCoreApplication::instance()->thread());
                             received.append(number);
                         });
        EXPECT_EQ(quit.getReceived(), 0);

        // Sent from another thread, as a terminal's signal may land anywhere;
        // one at a time, as two pending at once arrive in the kernel's order.
        for (const int number : {SIGTERM, SIGINT})
        {
            std::thread sender([number] { ::kill(::getpid(), number); });
            sender.join();
            const int before = received.size();
            EXPECT_TRUE(Testing::eventually(
                [&]
                {
                    QCoreApplication::processEvents();
                    return received.size() == before + 1;
                }));
        }
        EXPECT_EQ(received, (QList<int>{SIGTERM, SIGINT}));
        EXPECT_EQ(quit.getReceived(), SIGTERM);

        EXPECT_THROW(QuitSignals(), Poco::IllegalStateException);
    }
    EXPECT_EQ(currentHandler(SIGINT), interruptBefore);
    EXPECT_EQ(currentHandler(SIGTERM), terminateBefore);
    // Free again once the holder went.
    EXPECT_NO_THROW(QuitSignals());
}

} // namespace
} // namespace Bench
