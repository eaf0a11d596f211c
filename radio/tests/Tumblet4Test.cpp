/*
 * Runs a generation-4 pod object against a pod model and checks both the exact requests sent and
 * what the model ends up holding. A test acts on the pod or its EEPROM object, drains the request
 * list, then looks at the model's registers and words. Draining matters because the list grows
 * until it is taken, so leftovers would show up in the next comparison. The EEPROM tests go from
 * single words to whole sectors and firmware files, with pinned words and an unreachable pod for
 * the failures.
 */
#include "ControllerRig.h"
#include "FirmwareFiles.h"

#include "Tidelink/Tumblet4.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>
#include <Poco/StringTokenizer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

using Tidelink::Controller;
using Tidelink::Tumblet4;
using Tidelink::Tumblet4EEPROM;
using TidelinkTest::body;
using Strings = std::vector<std::string>;

namespace
{

// A generation-4 pod object and its model, on a controller rig.
class Pod4Rig : public TidelinkTest::ControllerRig
{
public:
    static constexpr unsigned kSerial = 0x023456;

    // Whatever construction wrote is dropped at the end, so that a test sees only its own
    // requests.
    Pod4Rig() : controller(make()), pod(new Tumblet4(controller.get(), kSerial))
    {
        device->addPod(RadioFake::FakePod(4, kSerial, 0));
        channel->takeWritten();
    }

    // The requests since the last call, without the pod selection.
    Strings podRequests()
    {
        // The first byte is the operation: 2 writes a pod register and 3 reads one. Controller
        // writes, which start with 4, are left out too.
        Strings bodies;
        for (const std::string& request : requests())
            if (request[0] == 2 || request[0] == 3)
                bodies.push_back(request);
        return bodies;
    }

    RadioFake::FakePod& model() { return *device->pod(kSerial); }
    Tumblet4EEPROM& eeprom() { return pod->eeprom(); }

    // Declared before the pod because the pod takes controller.get() when it is built; members are
    // destroyed in reverse, so the pod goes first.
    std::unique_ptr<Controller> controller;
    std::unique_ptr<Tumblet4> pod;
};

long countOf(const Strings& requests, const std::string& request)
{
    return std::count(requests.begin(), requests.end(), request);
}

// Sent once per attempt to write a word, so counting it counts word writes, retries included.
const std::string kWriteCommand = body(2, Tumblet4::EEPROM_CTRL, 0x0100);

// Each row: a double and its four EEPROM words, made by make_tumblet4_words.py.
std::vector<std::pair<double, std::vector<int>>> wordTable()
{
    std::ifstream in(TUMBLET4_WORDS);
    std::string line;
    std::getline(in, line);
    std::vector<std::pair<double, std::vector<int>>> rows;
    while (std::getline(in, line))
    {
        // Comma and space both separate cells; ignoring empty ones makes a comma followed by a
        // space a single break.
        Poco::StringTokenizer cells(line, ", ", Poco::StringTokenizer::TOK_IGNORE_EMPTY);
        std::vector<int> words;
        for (std::size_t at = 1; at < cells.count(); ++at)
            words.push_back(static_cast<int>(Poco::NumberParser::parseHex(cells[at])));
        rows.emplace_back(Poco::NumberParser::parseFloat(cells[0]), words);
    }
    return rows;
}

} // namespace

TEST(Tumblet4Test, ConversionsAndTimingUseTheGenerationFourConstants)
{
    Pod4Rig rig;
    EXPECT_DOUBLE_EQ(rig.pod->temperatureFromRaw(0), -287.5);
    // 750/4096 degrees per count fits both points: 1707 * 750 / 4096 = 312.561, less 287.5 gives
    // 25.061.
    EXPECT_NEAR(rig.pod->temperatureFromRaw(1707), 25.0610, 1e-4);
    EXPECT_DOUBLE_EQ(rig.pod->batteryVoltageFromRaw(2048), 5.325);

    rig.pod->setFrequency(200);
    // 200 Hz is a period of 5000 us, which at 1.5 us per count is 3333.
    EXPECT_EQ(rig.podRequests(), Strings{body(2, Tumblet4::SAMPLE_PERIOD, 3333)});

    rig.pod->setTdmaSlot(7);
    rig.pod->setState(1);
    const Strings sent = rig.podRequests();
    EXPECT_EQ(countOf(sent, body(2, Tumblet4::TDMA_DELAY, 1660)), 1);
    EXPECT_TRUE(rig.model().streamEnabled());
}

TEST(Tumblet4Test, SerialNumbersOfOtherPodTypesAreRefused)
{
    const std::pair<unsigned, bool> cases[] = {{0x012345, false}, {0x023456, true},
                                               {0x1A2B3C, false}, {0xA00010, false},
                                               {0xB00001, true},  {0x9FFFFF, false}};
    Pod4Rig rig;
    for (const auto& c : cases)
        EXPECT_EQ(rig.pod->checkSerialNumber(c.first), c.second) << std::hex << c.first;
}

TEST(Tumblet4Test, SensorOptionsAreWrittenIntoTheirFields)
{
    Pod4Rig rig;
    EXPECT_EQ(rig.pod->getRegister(Tumblet4::ID).getRaw(true), 0x1800u) << "gyroscope presets";
    EXPECT_EQ(rig.pod->getRegister(Tumblet4::ACC_CTRL).getRaw(true), 3u);
    rig.pod->setAccRange(1);
    rig.pod->setGyroEnabled(false);
    rig.pod->setGyroMode(0);
    rig.pod->setGyroEnabled(true);
    // Each call rewrites its whole register with one field changed. From the preset 0x1800,
    // disabling clears bit 11 (0x1000), mode 0 clears bit 12 (0), and enabling sets bit 11 again
    // (0x0800).
    EXPECT_EQ(rig.podRequests(),
              (Strings{body(2, Tumblet4::ACC_CTRL, 1), body(2, Tumblet4::ID, 0x1000),
                       body(2, Tumblet4::ID, 0x0000), body(2, Tumblet4::ID, 0x0800)}));
    EXPECT_EQ(rig.model().reg(Tumblet4::ID), 0x0800);
}

TEST(Tumblet4Test, WindowPagesAreWrittenOnlyWhenTheyChange)
{
    Pod4Rig rig;
    EXPECT_EQ(rig.eeprom().currentPage(), -1);
    rig.model().setEepromWord(0xFC82, 0xBEEF);
    rig.eeprom().readWord(0xFC80);
    EXPECT_EQ(rig.eeprom().readWord(0xFC82), 0xBEEF);
    // An address splits into a page, written to EEPROM_OFFSET, and a window register: 0xFC82 is
    // page 0xFC80, register 0x02. The second read finds its page set and sends only itself.
    EXPECT_EQ(rig.podRequests(), (Strings{body(2, Tumblet4::EEPROM_OFFSET, 0xFC80),
                                          body(3, 0x00, 0), body(3, 0x02, 0)}));
    rig.eeprom().readWord(0xFD00);
    EXPECT_EQ(rig.podRequests(),
              (Strings{body(2, Tumblet4::EEPROM_OFFSET, 0xFD00), body(3, 0x00, 0)}));
    EXPECT_EQ(rig.eeprom().currentPage(), 0xFD00);

    rig.eeprom().writeWord(0xFD04, 0x1234);
    // The last request reads the word back; that is how a write learns whether the word took.
    EXPECT_EQ(rig.podRequests(), (Strings{kWriteCommand, body(2, 0x04, 0x1234), body(3, 0x04, 0)}))
        << "same page: no offset write";
    EXPECT_EQ(rig.model().eepromWord(0xFD04), 0x1234);
}

TEST(Tumblet4Test, DoublesTravelMostSignificantWordFirst)
{
    for (const auto& row : wordTable())
    {
        SCOPED_TRACE(row.first);
        Pod4Rig rig;
        rig.eeprom().writeDouble(0xFC80, row.first);
        for (int word = 0; word < 4; ++word)
            EXPECT_EQ(rig.model().eepromWord(0xFC80 + 2 * word), row.second[word]);
        const double back = rig.eeprom().readDouble(0xFC80);
        // Comparing bytes is stricter than ==, which calls 0.0 and -0.0 equal and never matches a
        // NaN.
        EXPECT_EQ(std::memcmp(&back, &row.first, sizeof back), 0) << "bit for bit";
    }
    Pod4Rig rig;
    rig.eeprom().writeUInt32(0xFC00, 0x12345678);
    EXPECT_EQ(rig.model().eepromWord(0xFC00), 0x1234);
    EXPECT_EQ(rig.model().eepromWord(0xFC02), 0x5678);
    EXPECT_EQ(rig.eeprom().readUInt32(0xFC00), 0x12345678u);
}

TEST(Tumblet4Test, AWordThatNeverTakesItsValueRaisesAfterFiftyAttempts)
{
    Pod4Rig rig;
    rig.model().pinWord(0xFC80);
    try
    {
        rig.eeprom().writeWord(0xFC80, 0x1234);
        FAIL() << "no error";
    }
    catch (const Poco::IOException& e)
    {
        EXPECT_EQ(e.message(), "Could not write EEPROM word: FC80");
    }
    EXPECT_EQ(countOf(rig.podRequests(), kWriteCommand), 50);
    EXPECT_THROW(rig.eeprom().writeSector(Tumblet4EEPROM::kCalibrationSector), Poco::IOException)
        << "the sector write stops at that word";
}

TEST(Tumblet4Test, TheSectorImageStartsWithTheSerialAndZeros)
{
    Pod4Rig rig;
    const Tidelink::SectorMemoryEEPROM& sector =
        rig.eeprom().image().sectors().at(Tumblet4EEPROM::kCalibrationSector);
    // The layout adds up to 512 bytes: a header of 10, three blocks of 0x60 (nine gains and three
    // offsets of 8 bytes each) and 214 free.
    EXPECT_EQ(sector.freeBytes(), 214);
    EXPECT_EQ(sector.blockBases(), (std::vector<int>{0xFC00, 0xFC80, 0xFCE0, 0xFD40}));
    rig.eeprom().writeSector(Tumblet4EEPROM::kCalibrationSector);
    EXPECT_EQ(rig.model().eepromWord(0xFC00), 0x1200);
    EXPECT_EQ(rig.model().eepromWord(0xFC02), 0x3456);
}

TEST(Tumblet4Test, CalibrationRoundTripsThroughTheSector)
{
    Pod4Rig rig;
    Tumblet4EEPROM::Gain gain{};
    gain[1] = 5.0;  // (0, 1)
    gain[7] = -2.5; // (2, 1)
    rig.eeprom().setAccGain(gain);
    rig.eeprom().setGyroOffset({1.0, 2.0, 3.0});
    rig.podRequests();
    rig.eeprom().writeSector(Tumblet4EEPROM::kCalibrationSector);

    const Strings sent = rig.podRequests();
    EXPECT_EQ(countOf(sent, body(2, Tumblet4::EEPROM_CTRL, 0x0322)), 1);
    // The erase clears the sector, so words written before it would be lost.
    EXPECT_EQ(sent[0], body(2, Tumblet4::EEPROM_CTRL, 0x0322)) << "the erase comes first";
    // 146 words are 292 bytes: 4 of the header and 288 of the three blocks. A retry would raise
    // the count.
    EXPECT_EQ(countOf(sent, kWriteCommand), 146);
    int page = -1;
    int headerBytesSent = 0;
    // A window register names an address only together with the last offset written, so the loop
    // replays the requests and tracks the page. It looks for writes to 0xFC04 up to 0xFC09.
    for (const std::string& request : sent)
    {
        // The casts matter where char is signed: a byte such as 0xFC would widen to a negative
        // number and spoil the page.
        const int number = static_cast<unsigned char>(request[1]);
        const int value =
            static_cast<unsigned char>(request[2]) << 8 | static_cast<unsigned char>(request[3]);
        if (request[0] == 2 && number == Tumblet4::EEPROM_OFFSET)
            page = value;
        else if (request[0] == 2 && page == 0xFC00 && number >= 0x04 && number < 0x0A)
            ++headerBytesSent;
    }
    EXPECT_EQ(headerBytesSent, 0);
    EXPECT_EQ(rig.model().eepromWord(0xFC04), 0xFFFF) << "left as erased";
    // Gains are indexed by row but stored by column: (0, 1) is element 3 of the block, at 0xFC80 +
    // 3 * 8 = 0xFC98, and 5.0 starts with 0x4014. Likewise (2, 1) is element 5, at 0xFCA8.
    EXPECT_EQ(rig.model().eepromWord(0xFC98), 0x4014);
    EXPECT_EQ(rig.model().eepromWord(0xFCA8), 0xC004);
    // Offsets follow the nine gains of their block, so the third is at 0xFD40 + 11 * 8 = 0xFD98;
    // 3.0 starts with 0x4008.
    EXPECT_EQ(rig.model().eepromWord(0xFD98), 0x4008);

    // A second object on the same pod sees the values after reading the sector.
    Tumblet4 other(rig.controller.get(), Pod4Rig::kSerial);
    Tumblet4EEPROM::Gain back{};
    other.eeprom().getAccGain(back, false);
    EXPECT_EQ(back[1], 0.0) << "the image before any read";
    other.eeprom().readSector(Tumblet4EEPROM::kCalibrationSector);
    other.eeprom().getAccGain(back, false);
    EXPECT_EQ(back[1], 0.0) << "cached until refreshed";
    other.eeprom().getAccGain(back, true);
    EXPECT_EQ(back, gain);
    Tumblet4EEPROM::Offset offset{};
    other.eeprom().getGyroOffset(offset, false);
    EXPECT_EQ(offset, (Tumblet4EEPROM::Offset{1.0, 2.0, 3.0}));
    EXPECT_EQ(other.eeprom().podWord(), 0x12003456u);
}

TEST(Tumblet4Test, FirmwareImagesLoadWithoutAnAddressOffset)
{
    TestSupport::TempDir dir;
    const std::string path = TidelinkTest::writeImage(
        dir, TidelinkTest::record(0x1000, {0x12, 0x34, 0x56, 0x78}) + TidelinkTest::kEnd);
    Pod4Rig rig;
    // This word already matches the image, so the one at 0x1002 is what makes the first verify
    // fail.
    rig.model().setEepromWord(0x1000, 0x1234);
    EXPECT_FALSE(rig.eeprom().verify(5, path));
    EXPECT_TRUE(rig.eeprom().upgrade(5, path));
    EXPECT_EQ(rig.model().eepromWord(0x1002), 0x5678);
    EXPECT_TRUE(rig.eeprom().verify(5, path));
    EXPECT_EQ(rig.device->rfCode(), Controller::channelCode(0));

    rig.model().pinWord(0x1002);
    // The earlier upgrade left 0x5678 here. Without changing it, the pinned word would already
    // hold the right value.
    rig.model().setEepromWord(0x1002, 0);
    EXPECT_FALSE(rig.eeprom().upgrade(5, path)) << "a word that does not take";
    EXPECT_EQ(rig.model().rfCode(), Controller::channelCode(0));
    EXPECT_THROW(rig.eeprom().verify(5, dir.write("bad.hex", "nonsense")), Poco::FileException);
}

TEST(Tumblet4Test, ARegisterErrorSendsPodAndControllerToChannelZero)
{
    TestSupport::TempDir dir;
    const std::string path = TidelinkTest::writeImage(
        dir, TidelinkTest::record(0x1000, {0x12, 0x34}) + TidelinkTest::kEnd);
    const struct
    {
        bool upgrade;
        const char* message;
    } cases[] = {{false, "Could not write register: 87"}, {true, "Could not access the EEPROM"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.upgrade ? "upgrade" : "verify");
        Pod4Rig rig;
        rig.model().setReg(Tumblet4::RF_CHANNEL, 0x7FFF); // out of reach
        try
        {
            // The same register error surfaces differently: verify lets the register's message
            // through, while upgrade raises one of its own.
            c.upgrade ? rig.eeprom().upgrade(5, path) : rig.eeprom().verify(5, path);
            // FAIL would return from the test here and skip both the channel check below and the
            // remaining case.
            ADD_FAILURE() << "no error";
        }
        catch (const Poco::IOException& e)
        {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(rig.requests().back(), body(4, Controller::RF_CHANNEL, 0x0F00))
            << "the controller is sent back to channel 0";
    }
}
