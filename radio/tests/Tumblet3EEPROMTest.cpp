/*
 * Checks how calibration and firmware words travel between an EEPROM image in host memory and a
 * simulated pod. A test typically seeds the pod's words, calls the EEPROM object through the rig,
 * then compares what is left behind: the words in the pod, the requests it was sent and the sleeps
 * that were asked for. The user calibration lies at 0xFA00 and 0xFB00 (sectors 32 and 33) and the
 * manufacturer copy starts at 0xFC00 (area 34). Reading the request log also empties it, so a read
 * between two steps decides what the next assertion sees.
 */
#include "FirmwareFiles.h"
#include "PodRig.h"

#include <Poco/DateTime.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/NumberFormatter.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using Tidelink::Controller;
using Tidelink::Tumblet3;
using Tidelink::Tumblet3EEPROM;
using TidelinkTest::body;
using TidelinkTest::kEnd;
using TidelinkTest::Pod3Rig;
using TidelinkTest::record;
using Strings = std::vector<std::string>;
using Words = std::vector<int>;

namespace
{

// The tests rely on these being 0, 1 and 2: gains are built as sensor + 1, and the transfer test
// passes its loop index as the sensor.
const int kAcc = Tumblet3EEPROM::ACCELEROMETER;
const int kMag = Tumblet3EEPROM::MAGNETOMETER;
const int kGyro = Tumblet3EEPROM::GYROSCOPE;

// An item is keyed by the pod address of its first byte, inside a block keyed by its own start.
// The second gyroscope offset is therefore sector 33, block 0xFB00, item 0xFB60.
double itemDouble(const Tumblet3EEPROM& eeprom, int sector, int block, int address)
{
    const std::string& bytes =
        eeprom.image().sectors().at(sector).blocks().at(block).items().at(address);
    double value = 0;
    // The image keeps a double in host byte order, so a plain copy restores it. The pod's words
    // use another order, high word first.
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

std::uint8_t itemByte(const Tumblet3EEPROM& eeprom, int block, int address)
{
    // Without the cast a byte such as 0xBE would be negative where char is signed and would not
    // equal the expected int.
    return static_cast<std::uint8_t>(
        eeprom.image().sectors().at(32).blocks().at(block).items().at(address)[0]);
}

// A calibration block on the pod: its header words, then 13 doubles from
// seed on, most significant word first.
void putBlock(RadioFake::FakePod& pod, int address, double seed)
{
    // Seed 2 gives the header words 0x20 to 0x23, so a block that lands in the wrong place or
    // loses its header compares unequal.
    for (int k = 0; k < 4; ++k)
        pod.setEepromWord(address + 2 * k, static_cast<int>(seed) * 16 + k);
    for (int j = 0; j < 13; ++j)
    {
        // j = 0 is the temperature, 1 to 9 are the gain and 10 to 12 the offset. That is why tests
        // expect seed + 10 as the first offset value.
        const double value = seed + j;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        // The shifts are 48, 32, 16 and 0: 1.0 is 0x3FF0000000000000 and is stored as 0x3FF0, 0,
        // 0, 0.
        for (int w = 0; w < 4; ++w)
            pod.setEepromWord(address + 8 + 8 * j + 2 * w,
                              static_cast<int>((bits >> (48 - 16 * w)) & 0xFFFF));
    }
}

// Blocks from the seeds 1, 2 and 3 in the user area, 10, 20 and 30 in the
// manufacturer copy.
void putBothAreas(RadioFake::FakePod& pod)
{
    // A block takes 112 (0x70) bytes, so the magnetometer block follows directly at 0xFA7C. A
    // third one would run to 0xFB5C, across the sector border, and the gyroscope block starts at
    // 0xFB00 instead.
    putBlock(pod, 0xFA0C, 1);
    putBlock(pod, 0xFA7C, 2);
    putBlock(pod, 0xFB00, 3);
    putBlock(pod, 0xFC0C, 10);
    putBlock(pod, 0xFC7C, 20);
    putBlock(pod, 0xFD00, 30);
}

Words blockWords(const RadioFake::FakePod& pod, int address)
{
    Words words;
    // 112 bytes are 56 words: 4 of header and 13 doubles of 4 words.
    for (int at = address; at < address + 112; at += 2)
        words.push_back(pod.eepromWord(at));
    return words;
}

// Durations are matched exactly, so a count stands for one kind of operation: 5 ms goes with a
// word write, 30 ms with a sector erase and 1000 ms with waiting for a reboot.
long waitsOf(const Pod3Rig& rig, long milliseconds)
{
    const std::vector<long> sleeps = rig.time.sleeps();
    return std::count(sleeps.begin(), sleeps.end(), milliseconds);
}

// Keeps the register writes (first byte 2) to the EEPROM control register, in the order sent. The
// cast matters because a register number from 0x80 up would be negative in a signed char and never
// match.
Strings commandsIn(const Strings& requests)
{
    Strings commands;
    for (const std::string& request : requests)
        if (request[0] == 2 && static_cast<unsigned char>(request[1]) == Tumblet3::EEPROM_CTRL)
            commands.push_back(request);
    return commands;
}

int count(const Strings& requests, const std::string& request)
{
    return static_cast<int>(std::count(requests.begin(), requests.end(), request));
}

// Words 0x1000 = 0x1234, 0x1002 = 0x5678 and the single byte 0xAB at 0x1004.
std::string tumblet3ImageText()
{
    // Five bytes leave the last word half filled. The upgrade pads it to 0xABFF, and verify
    // accepts 0xAB00 for it.
    return record(0x1000, {0x12, 0x34, 0x56, 0x78, 0xAB}) + kEnd;
}

} // namespace

TEST(Tumblet3EEPROMTest, TheImageStartsWithTheIdentityAndKeepsTheGainColumnByColumn)
{
    Pod3Rig rig;
    Tumblet3EEPROM& eeprom = rig.pod->eeprom();
    for (int sensor : {kAcc, kMag, kGyro})
    {
        Tumblet3EEPROM::Matrix matrix;
        Tumblet3EEPROM::Vector vector;
        // Starting from ones gives the zero check its meaning: a getter that left its output
        // untouched would fail.
        matrix.fill(1);
        vector.fill(1);
        eeprom.getMatrix(sensor, matrix);
        eeprom.getVector(sensor, vector);
        EXPECT_EQ(matrix, Tumblet3EEPROM::Matrix{});
        EXPECT_EQ(vector, Tumblet3EEPROM::Vector{});
    }
    const std::string& identity =
        eeprom.image().sectors().at(32).blocks().at(0xFA00).items().at(0xFA00);
    std::uint32_t word = 0;
    std::memcpy(&word, identity.data(), sizeof word);
    EXPECT_EQ(word, 0x12000012u);
    // Sector 32 holds 12 identity bytes and two blocks of 112, which is 236 of 256. Sector 33
    // holds one block, leaving 144.
    EXPECT_EQ(eeprom.image().sectors().at(32).freeBytes(), 20);
    EXPECT_EQ(eeprom.image().sectors().at(33).freeBytes(), 144);

    const Tumblet3EEPROM::Matrix m{1, 2, 3, 4, 5, 6, 7, 8, 9};
    eeprom.setMatrix(kAcc, m);
    // The gain starts at 0xFA1C, behind 8 header bytes and the temperature, and runs down the
    // columns. 0xFA24 is row 1 of column 0 (m[3]), 0xFA34 row 0 of column 1 (m[1]) and 0xFA54 row
    // 1 of column 2 (m[5]).
    EXPECT_EQ(itemDouble(eeprom, 32, 0xFA0C, 0xFA24), m[3]);
    EXPECT_EQ(itemDouble(eeprom, 32, 0xFA0C, 0xFA34), m[1]);
    EXPECT_EQ(itemDouble(eeprom, 32, 0xFA0C, 0xFA54), m[5]);
    eeprom.setVector(kGyro, {-1, -2, -3});
    // The offset follows 8 + 8 + 72 bytes into the block, at 0xFB58, so 0xFB60 is its second
    // value.
    EXPECT_EQ(itemDouble(eeprom, 33, 0xFB00, 0xFB60), -2);
    Tumblet3EEPROM::Matrix back;
    eeprom.getMatrix(kAcc, back);
    EXPECT_EQ(back, m);
    EXPECT_THROW(eeprom.getMatrix(3, back), Poco::InvalidArgumentException);
    // Setters and getters work on host memory alone; nothing so far has reached the pod.
    EXPECT_TRUE(rig.requests().empty());
}

TEST(Tumblet3EEPROMTest, TheStampIsTheUtcTimeInBcd)
{
    Pod3Rig rig;
    const Poco::Timestamp at = Poco::DateTime(2016, 8, 24, 13, 5, 9).timestamp();
    Poco::DeviceIO::Clock::Scope clock([at] { return at; });
    Tumblet3EEPROM& eeprom = rig.pod->eeprom();
    eeprom.setStamp(kMag, 21.5);
    // Day, month, two-digit year, hour, minute and second, one decimal digit to each half byte:
    // day 24 is 0x24, where plain binary would give 0x18.
    const int expected[] = {0x24, 0x08, 0x16, 0x13, 0x05, 0x09, 0x00, 0x03};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(itemByte(eeprom, 0xFA7C, 0xFA7C + i), expected[i]) << i;
    EXPECT_EQ(itemDouble(eeprom, 32, 0xFA7C, 0xFA84), 21.5);
}

TEST(Tumblet3EEPROMTest, TheManufacturerCopyHoldsEveryBlockAtItsPlace)
{
    Pod3Rig rig;
    Tumblet3EEPROM& eeprom = rig.pod->eeprom();
    const Poco::Timestamp at = Poco::DateTime(2016, 8, 24, 13, 5, 9).timestamp();
    Poco::DeviceIO::Clock::Scope clock([at] { return at; });
    for (int sensor : {kAcc, kMag, kGyro})
    {
        eeprom.setMatrix(sensor, {sensor + 1.0, 0, 0, 0, 1, 0, 0, 0, 1});
        eeprom.setVector(sensor, {0.5, sensor * 1.0, 0});
        eeprom.setStamp(sensor, 21.5);
    }
    // The caller has to erase before writing. The command log below holds a single erase, so
    // writeArea adds none of its own.
    eeprom.eraseSector(34);
    eeprom.writeArea(34);
    RadioFake::FakePod& pod = rig.model();
    EXPECT_EQ((Words{pod.eepromWord(0xFC00), pod.eepromWord(0xFC02), pod.eepromWord(0xFC0A)}),
              (Words{0x1200, 0x0012, 0x0300}));
    // Header, then the temperature 21.5 = 0x4035800000000000, high word first.
    const Words acc = blockWords(pod, 0xFC0C);
    EXPECT_EQ(Words(acc.begin(), acc.begin() + 8),
              (Words{0x2408, 0x1613, 0x0509, 0x0003, 0x4035, 0x8000, 0, 0}));
    // The first gain value lies 16 bytes into a block, after the header and the temperature. 2.0
    // and 3.0 have bits in their high word only, so one word is enough to tell the sensors apart.
    EXPECT_EQ(pod.eepromWord(0xFC7C + 16), 0x4000) << "magnetometer gain 2.0";
    EXPECT_EQ(pod.eepromWord(0xFD00 + 16), 0x4008) << "gyroscope gain 3.0";
    EXPECT_EQ(pod.eepromWord(0xFB00), 0xFFFF) << "the user area is untouched";
    // One wait per word: 6 identity words and three blocks of 56.
    EXPECT_EQ(waitsOf(rig, 5), 174);
    const Strings commands = commandsIn(rig.podRequests());
    // 0x0322 erases sector 34 (0x22). The other two control writes occur once for the whole area,
    // not once per word.
    EXPECT_EQ(commands, (Strings{body(2, Tumblet3::EEPROM_CTRL, 0x0322),
                                 body(2, Tumblet3::EEPROM_CTRL, 0x0100),
                                 body(2, Tumblet3::EEPROM_CTRL, 0x0000)}));

    // A second object starts with a zero image of its own, so the values it returns must have come
    // from the pod and not from the image filled above.
    Tumblet3 other(rig.controller.get(), Pod3Rig::kSerial);
    other.eeprom().readBlock(kGyro, 34);
    Tumblet3EEPROM::Matrix gain;
    Tumblet3EEPROM::Vector offset;
    other.eeprom().getMatrix(kGyro, gain);
    other.eeprom().getVector(kGyro, offset);
    EXPECT_EQ(gain, (Tumblet3EEPROM::Matrix{3, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(offset, (Tumblet3EEPROM::Vector{0.5, 2, 0}));
}

TEST(Tumblet3EEPROMTest, TheIdentityIsReadFromTheManufacturerAndWrittenWithItsMarker)
{
    Pod3Rig rig;
    RadioFake::FakePod& pod = rig.model();
    const Words manufacturer{0xAB12, 0x3456, 0x0102, 0x0304, 0x0506, 0xBEEF};
    for (int i = 0; i < 6; ++i)
    {
        // The two identities differ, so the bytes found in the image show which area they were
        // read from.
        pod.setEepromWord(0xFA00 + 2 * i, 0x1111);
        pod.setEepromWord(0xFC00 + 2 * i, manufacturer[i]);
    }
    putBlock(pod, 0xFA0C, 1);
    putBlock(pod, 0xFA7C, 2);
    putBlock(pod, 0xFB00, 3);
    Tumblet3EEPROM& eeprom = rig.pod->eeprom();
    eeprom.readCalibration();
    EXPECT_EQ(rig.podRequests().front(), body(2, Tumblet3::EEPROM_OFFSET, 0xFC00));
    // The high byte of a word goes to the lower address: 0x0102 puts 0x01 at 0xFA04, and 0xBEEF
    // puts 0xBE at 0xFA0A.
    EXPECT_EQ(itemByte(eeprom, 0xFA00, 0xFA04), 0x01);
    EXPECT_EQ(itemByte(eeprom, 0xFA00, 0xFA0A), 0xBE);
    Tumblet3EEPROM::Vector offset;
    eeprom.getVector(kMag, offset);
    EXPECT_EQ(offset, (Tumblet3EEPROM::Vector{12, 13, 14}));

    eeprom.writeCalibration();
    Words identity;
    for (int i = 0; i < 6; ++i)
        identity.push_back(pod.eepromWord(0xFA00 + 2 * i));
    // Five words go out as read, but the last one, read as 0xBEEF, is replaced by 0x0300.
    EXPECT_EQ(identity, (Words{0xAB12, 0x3456, 0x0102, 0x0304, 0x0506, 0x0300}));
    // The log also covers readCalibration, so a total of 174 shows that reading adds no 5 ms
    // waits.
    EXPECT_EQ(waitsOf(rig, 5), 174) << "words moved";
    EXPECT_EQ(waitsOf(rig, 30), 2) << "sectors erased";
    // A second model serves as the encoder for the expected words. The comparison includes the
    // headers, so writing must keep the stamps that were read.
    RadioFake::FakePod expected(3, 0xA00012, 0);
    putBlock(expected, 0xFA0C, 1);
    putBlock(expected, 0xFA7C, 2);
    putBlock(expected, 0xFB00, 3);
    for (int block : {0xFA0C, 0xFA7C, 0xFB00})
        EXPECT_EQ(blockWords(pod, block), blockWords(expected, block)) << std::hex << block;
}

// An erase wipes a whole sector, so a sensor that is not flagged must survive with the target's
// own block. Copying only acc and gyro has to leave the manufacturer's magnetometer at seed 20,
// not the user's 2.
TEST(Tumblet3EEPROMTest, TransfersBetweenAreasKeepTheUnflaggedSensors)
{
    const struct
    {
        const char* name;
        void (*run)(Tumblet3EEPROM&);
        int target;      // area base that is rewritten
        double seeds[3]; // what its acc, mag and gyro blocks hold afterwards
    } cases[] = {
        {"copy acc and gyro",
         [](Tumblet3EEPROM& e) { e.copyToManufacturer(true, false, true); },
         0xFC00,
         {1, 20, 3}},
        {"restore mag",
         [](Tumblet3EEPROM& e) { e.restoreFromManufacturer(false, true, false); },
         0xFA00,
         {1, 20, 3}},
        {"restore all",
         [](Tumblet3EEPROM& e) { e.restoreFromManufacturer(true, true, true); },
         0xFA00,
         {10, 20, 30}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Pod3Rig rig;
        RadioFake::FakePod& pod = rig.model();
        putBothAreas(pod);
        c.run(rig.pod->eeprom());

        RadioFake::FakePod expected(3, 0xA00012, 0);
        // In both areas the gyroscope block lies 0x100 above the area base, not behind the
        // magnetometer block.
        const int gyroTarget = c.target == 0xFC00 ? 0xFD00 : 0xFB00;
        const int targets[] = {c.target + 0x0C, c.target + 0x7C, gyroTarget};
        for (int i = 0; i < 3; ++i)
        {
            putBlock(expected, targets[i], c.seeds[i]);
            EXPECT_EQ(blockWords(pod, targets[i]), blockWords(expected, targets[i])) << i;
            Tumblet3EEPROM::Vector offset;
            rig.pod->eeprom().getVector(i, offset);
            EXPECT_EQ(offset[0], c.seeds[i] + 10) << "the image holds what was written";
        }
    }
}

TEST(Tumblet3EEPROMTest, AWordThatNeverTakesItsValueFailsTheCalibrationWrite)
{
    Pod3Rig rig;
    // 0xFA10 is the third header word of the accelerometer block.
    rig.model().pinWord(0xFA10);
    try
    {
        rig.pod->eeprom().writeCalibration();
        // FAIL() returns from the test and throws nothing, so the handler below does not see it.
        FAIL() << "no error";
    }
    catch (const Poco::IOException& e)
    {
        EXPECT_EQ(e.message(), "Could not write EEPROM word: FA10");
    }
    // Words go out in ascending order and the write stops at the pinned one: 0xFA00 to 0xFA0A,
    // then 0xFA0C and 0xFA0E, then the attempts at 0xFA10. A later word would add to the count.
    EXPECT_EQ(waitsOf(rig, 5), 6 + 2 + 50) << "identity, two header words, then 50 attempts";
}

namespace
{

// The pod holds an old user calibration and its manufacturer copy; the image
// holds a new one that differs in every sensor.
void prepareNewCalibration(Pod3Rig& rig)
{
    RadioFake::FakePod& pod = rig.model();
    const Words identity{0xAB12, 0x3456, 0x0102, 0x0304, 0x0506, 0x0300};
    for (int i = 0; i < 6; ++i)
    {
        pod.setEepromWord(0xFA00 + 2 * i, identity[i]);
        pod.setEepromWord(0xFC00 + 2 * i, identity[i]);
    }
    putBothAreas(pod);
    Tumblet3EEPROM& eeprom = rig.pod->eeprom();
    // Reading has to come before the edits because it fills the image. Gains and headers stay as
    // read, and only the offsets then differ from the user area.
    eeprom.readCalibration();
    for (int sensor : {kAcc, kMag, kGyro})
    {
        Tumblet3EEPROM::Vector offset;
        eeprom.getVector(sensor, offset);
        for (double& value : offset)
            value += 100;
        eeprom.setVector(sensor, offset);
    }
}

// The end address is exclusive, and both bounds must be even because the step is one word.
Words wordsIn(const RadioFake::FakePod& pod, int first, int end)
{
    Words words;
    for (int at = first; at < end; at += 2)
        words.push_back(pod.eepromWord(at));
    return words;
}

} // namespace

// A write failing at any word leaves one sector whole (the old gyroscope
// block, or the new first sector) and the manufacturer copy untouched, and
// is reported.
TEST(Tumblet3EEPROMTest, ACalibrationWriteFailingAtAnyWordKeepsTheOtherSectorWhole)
{
    // This is 0xFAEC, the end of the magnetometer block; the 20 free bytes behind it are not
    // compared.
    const int firstEnd = 0xFA7C + 112;
    const int secondEnd = 0xFB00 + 112;
    Words newFirst;
    Words oldSecond;
    Words manufacturer;
    {
        // A run without a pinned word records what a complete write leaves behind, as the
        // reference for the failing runs.
        Pod3Rig rig;
        prepareNewCalibration(rig);
        oldSecond = wordsIn(rig.model(), 0xFB00, secondEnd);
        manufacturer = wordsIn(rig.model(), 0xFC00, 0xFE00);
        rig.pod->eeprom().writeCalibration();
        newFirst = wordsIn(rig.model(), 0xFA00, firstEnd);
        // If the old and new gyroscope blocks were equal, the check that the old one is kept would
        // prove nothing.
        ASSERT_NE(wordsIn(rig.model(), 0xFB00, secondEnd), oldSecond);
    }
    Words positions;
    for (int at = 0xFA00; at < firstEnd; at += 2)
        positions.push_back(at);
    for (int at = 0xFB00; at < secondEnd; at += 2)
        positions.push_back(at);
    // 118 words in the first sector and 56 in the second, the same 174 that a full write waits
    // for.
    ASSERT_EQ(positions.size(), 174u);
    for (int failing : positions)
    {
        SCOPED_TRACE(Poco::NumberFormatter::formatHex(failing));
        // A fresh pod for each position keeps the damage of one failed write out of the next run.
        Pod3Rig rig;
        prepareNewCalibration(rig);
        rig.model().pinWord(failing);
        try
        {
            rig.pod->eeprom().writeCalibration();
            // Unlike FAIL(), this carries on, so the sector checks and the remaining positions
            // still run.
            ADD_FAILURE() << "the failure was not reported";
        }
        catch (const Poco::IOException& e)
        {
            EXPECT_EQ(e.message(),
                      "Could not write EEPROM word: " + Poco::NumberFormatter::formatHex(failing));
        }
        const RadioFake::FakePod& pod = rig.model();
        // This fixes the order of work: sector 32 must be completely written before sector 33 is
        // erased. Erasing both first would lose the old gyroscope block when a word of the first
        // sector fails.
        if (failing < 0xFB00)
            EXPECT_EQ(wordsIn(pod, 0xFB00, secondEnd), oldSecond) << "gyroscope kept";
        else
            EXPECT_EQ(wordsIn(pod, 0xFA00, firstEnd), newFirst) << "first sector written";
        EXPECT_EQ(wordsIn(pod, 0xFC00, 0xFE00), manufacturer);
    }
}

TEST(Tumblet3EEPROMTest, ThePageIsSelectedWhenItChangesAndAfterARestart)
{
    Pod3Rig rig;
    rig.model().setEepromWord(0xFA80, 0x4242);
    // This word is what a read through page 0 would return, so a page selection wrongly remembered
    // across the reset shows up as 0x1111 instead of 0x4242.
    rig.model().setEepromWord(0x0000, 0x1111);
    Tumblet3EEPROM& eeprom = rig.pod->eeprom();
    EXPECT_EQ(eeprom.readWord(0xFA80), 0x4242);
    EXPECT_EQ(eeprom.readWord(0xFA82), 0xFFFF);
    // Both words lie on the page at 0xFA80, so it is selected once and the reads use the offsets 0
    // and 2 within it.
    EXPECT_EQ(rig.podRequests(),
              (Strings{body(2, Tumblet3::EEPROM_OFFSET, 0xFA80), body(3, 0, 0), body(3, 2, 0)}));
    rig.pod->reset();
    // Drops the requests of the reset, so that the front of the next log belongs to readWord.
    rig.requests();
    EXPECT_EQ(eeprom.readWord(0xFA80), 0x4242) << "the pod's page went back to 0";
    EXPECT_EQ(rig.podRequests().front(), body(2, Tumblet3::EEPROM_OFFSET, 0xFA80));
}

// Major version 15 marks a pod that already runs in the protected area: it gets one version read
// and nothing else. The other cases go through a reboot and differ in how the pod comes back.
TEST(Tumblet3EEPROMTest, SwitchingToTheProtectedArea)
{
    enum Pod
    {
        THERE_ALREADY,
        COMES_BACK,
        SILENT,
        WRONG_MAJOR
    };
    const struct
    {
        Pod pod;
        const char* error;
    } cases[] = {
        {THERE_ALREADY, nullptr},
        {COMES_BACK, nullptr},
        {SILENT, "Auto reboot failed, re-start manually your TMBL and try again."},
        {WRONG_MAJOR, "Firmware Upgrade failed, impossible to switch to protected area"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pod);
        Pod3Rig rig(2, 0, c.pod == THERE_ALREADY ? 15 : 1, 4);
        if (c.pod == SILENT)
            rig.model().goSilentOnReboot();
        if (c.pod == WRONG_MAJOR)
            rig.model().setProtectedMajor(2);
        std::string error;
        try
        {
            rig.pod->eeprom().switchToProtectedArea();
        }
        catch (const Poco::Exception& e)
        {
            error = e.message();
            // Only the silent pod raises this exception type, which lets a caller tell that a
            // manual restart is needed.
            EXPECT_EQ(dynamic_cast<const Poco::NoPermissionException*>(&e) != nullptr,
                      c.pod == SILENT);
        }
        // The null check is needed because a std::string must not be compared with a null pointer.
        EXPECT_EQ(error, c.error ? c.error : "");
        const Strings sent = rig.podRequests();
        if (c.pod == THERE_ALREADY)
        {
            EXPECT_EQ(sent, Strings{body(3, Tumblet3::VERSION, 0)});
            continue;
        }
        // An unset word reads 0xFFFF, so 0xFFFE shows that the switch wrote this one.
        EXPECT_EQ(rig.model().eepromWord(0xFFFE), 0xFFFE);
        EXPECT_EQ(count(sent, body(2, Tumblet3::ID, 0x0800)), 1) << "reboot";
        EXPECT_EQ(count(sent, body(2, Tumblet3::ID, 0x0400)), c.pod == WRONG_MAJOR ? 1 : 0)
            << "reset";
        // The silent pod did arrive and merely does not answer. After a wrong major version the
        // reset takes the pod out again.
        EXPECT_EQ(rig.model().inProtectedArea(), c.pod != WRONG_MAJOR);
        // A pod that answers costs one wait of a second; a silent one gets three before the switch
        // gives up.
        EXPECT_EQ(waitsOf(rig, 1000), c.pod == SILENT ? 3 : 1);
    }
}

TEST(Tumblet3EEPROMTest, UpgradeErasesWritesEveryWordAndFinishes)
{
    TestSupport::TempDir dir;
    const std::string path = TidelinkTest::writeImage(dir, tumblet3ImageText());
    Pod3Rig rig;
    // This word already equals the image, but the erase clears it, so skipping equal words would
    // lose it.
    rig.model().setEepromWord(0x1000, 0x1234);
    EXPECT_TRUE(rig.pod->eeprom().upgrade(5, path));
    const Strings sent = rig.podRequests();
    Strings erases;
    // The value's high byte is at index 2. Erases are 0x0300 + sector, so both low bits are set
    // there, which 0x0100 and 0x0000 do not match.
    for (const std::string& command : commandsIn(sent))
        if ((command[2] & 0x03) == 0x03)
            erases.push_back(command);
    // Sectors 0 to 15 and then 0x23. The assertion also guards the indexing below.
    ASSERT_EQ(erases.size(), 17u);
    for (int sector = 0; sector < 16; ++sector)
        EXPECT_EQ(erases[sector], body(2, Tumblet3::EEPROM_CTRL, 0x0300 + sector));
    EXPECT_EQ(erases.back(), body(2, Tumblet3::EEPROM_CTRL, 0x0323));
    EXPECT_EQ(count(sent, body(2, 0x00, 0x1234)), 1) << "equal words are written too";
    EXPECT_EQ(rig.model().eepromWord(0x1002), 0x5678);
    EXPECT_EQ(rig.model().eepromWord(0x1004), 0xABFF);
    EXPECT_EQ(sent.back(), body(2, Tumblet3::ID, 0x0400));
    EXPECT_FALSE(rig.model().inProtectedArea());
    EXPECT_EQ(rig.device->rfCode(), Controller::channelCode(0));
}

TEST(Tumblet3EEPROMTest, ErrorsSendPodAndControllerToChannelZero)
{
    TestSupport::TempDir dir;
    const std::string path = TidelinkTest::writeImage(dir, tumblet3ImageText());
    for (bool upgrade : {true, false})
    {
        SCOPED_TRACE(upgrade ? "upgrade" : "verify");
        Pod3Rig rig;
        // A wrong major version makes the switch to the protected area fail, which sends both
        // calls down their error path.
        rig.model().setProtectedMajor(2);
        try
        {
            upgrade ? rig.pod->eeprom().upgrade(5, path) : rig.pod->eeprom().verify(5, path);
            ADD_FAILURE() << "no error";
        }
        catch (const Poco::IOException& e)
        {
            // upgrade replaces the message of the failed switch with its own, while verify lets it
            // through.
            EXPECT_EQ(e.message(), upgrade ? "Could not access sensor EEPROM"
                                           : "Firmware Upgrade failed, impossible to switch to "
                                             "protected area");
        }
        // The full log is needed here, because podRequests() would not show the controller's own
        // channel change.
        const Strings sent = rig.requests();
        const std::string podHome = body(2, Tumblet3::RF_CHANNEL, Controller::channelCode(0));
        const std::string controllerHome = body(4, Controller::RF_CHANNEL, 0x0F00);
        // Stepping back three from the end is undefined on a shorter list, so the test has to stop
        // here.
        ASSERT_GE(sent.size(), 3u);
        // The order matters: the pod is sent home first, while the controller still shares its
        // channel, and the controller follows.
        EXPECT_EQ(Strings(sent.end() - 3, sent.end()),
                  (Strings{upgrade ? body(2, Tumblet3::ID, 0x0400)
                                   : body(2, Tumblet3::EEPROM_CTRL, 0x0323),
                           podHome, controllerHome}));
    }
}

TEST(Tumblet3EEPROMTest, VerifyListsAMismatchAndAlwaysFinishes)
{
    for (bool match : {true, false})
    {
        SCOPED_TRACE(match ? "match" : "mismatch");
        TestSupport::TempDir dir;
        const std::string path = TidelinkTest::writeImage(dir, tumblet3ImageText());
        // The mismatch report goes to the working folder, so it is moved to the temporary one. A
        // new folder per pass keeps an earlier report from counting.
        TidelinkTest::WorkingFolder folder(dir.file(""));
        Pod3Rig rig;
        rig.model().setEepromWord(0x1000, 0x1234);
        rig.model().setEepromWord(0x1002, match ? 0x5678 : 0x5679);
        // The image has only the high byte 0xAB for this word. The low byte 0x00 is not the 0xFF
        // an upgrade would write, yet the matching pass must still succeed.
        rig.model().setEepromWord(0x1004, 0xAB00);
        EXPECT_EQ(rig.pod->eeprom().verify(5, path), match);
        const Strings sent = rig.podRequests();
        // A mismatch is a false result, not an exception, and the same closing erase and reset
        // follow in both passes.
        EXPECT_EQ(commandsIn(sent).back(), body(2, Tumblet3::EEPROM_CTRL, 0x0323));
        EXPECT_EQ(sent.back(), body(2, Tumblet3::ID, 0x0400));
        EXPECT_EQ(rig.model().eepromWord(0x1002), match ? 0x5678 : 0x5679) << "nothing written";
        EXPECT_EQ(Poco::File(dir.file("check_diff_firmware.txt")).exists(), !match);
        EXPECT_EQ(rig.device->rfCode(), Controller::channelCode(0));
    }
}
