#include "Tidelink/FirmwareImage.h"

#include "FirmwareFiles.h"
#include "TestSupport.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

using Tidelink::FirmwareImage;
using TidelinkTest::kEnd;
using TidelinkTest::writeImage;

namespace
{

const std::string kData = TIDELINK_TEST_DATA "/firmware/";

struct Word
{
    int address;
    unsigned value;
    bool single;

    bool operator==(const Word& other) const
    {
        return address == other.address && value == other.value && single == other.single;
    }
};

std::ostream& operator<<(std::ostream& out, const Word& word)
{
    return out << std::hex << word.address << "=" << word.value << (word.single ? "(1)" : "");
}

std::vector<Word> wordsOf(const FirmwareImage& image)
{
    std::vector<Word> words;
    for (const auto& entry : image)
        words.push_back({entry.first, entry.second.fileWord.getRaw(true), entry.second.singleByte});
    return words;
}

// QB_FIRMWARE_IMAGE_KEY set for the scope, unset afterwards.
class ImageKey
{
public:
    explicit ImageKey(const std::string& key) { ::setenv("QB_FIRMWARE_IMAGE_KEY", key.c_str(), 1); }
    ~ImageKey() { ::unsetenv("QB_FIRMWARE_IMAGE_KEY"); }
};

} // namespace

TEST(FirmwareImageTest, RecordsBecomeWords)
{
    struct Case
    {
        const char* name;
        std::string text;
        int offset;
        bool valid;
        std::vector<Word> words;
    };
    const Case cases[] = {
        {"four bytes moved by the offset",
         std::string(":0400000001020304F2\n") + kEnd,
         3,
         true,
         {{0x0003, 0x0102, false}, {0x0005, 0x0304, false}}},
        {"an odd byte count ends in a single byte",
         std::string(":03001000AABBCCBC\n") + kEnd,
         0,
         true,
         {{0x0010, 0xAABB, false}, {0x0012, 0xCC00, true}}},
        {"addresses wrap at 0x10000",
         std::string(":04FFFE001122334455\n") + kEnd,
         3,
         true,
         {{0x0001, 0x1122, false}, {0x0003, 0x3344, false}}},
        {"the first record for an address stays",
         std::string(":020000001234B8\n:02000000567830\n") + kEnd,
         0,
         true,
         {{0x0000, 0x1234, false}}},
        {"records after the end record are not read",
         std::string(":020000001234B8\n") + kEnd + ":02000200567830\nnot a record",
         0,
         true,
         {{0x0000, 0x1234, false}}},
        {"an extended address has no effect",
         std::string(":020000040001F9\n:020000001234B8\n") + kEnd,
         0,
         true,
         {{0x0000, 0x1234, false}}},
        {"blanks, tabs and CRs between characters",
         " :04 0000 00\t01020304F2\r\n:0 0000001ff\r\n",
         0,
         true,
         {{0x0000, 0x0102, false}, {0x0002, 0x0304, false}}},
        {"only the end record", kEnd, 0, true, {}},
        {"no end record", ":0400000001020304F2\n", 0, false, {}},
        {"an empty file", "", 0, false, {}},
        {"a record cut short", std::string(":04000000010203"), 0, false, {}},
        {"a record without a colon", std::string("0400000001020304F2\n") + kEnd, 0, false, {}},
        {"a first digit that is not hexadecimal",
         std::string(":04000000G1020304F2\n") + kEnd,
         0,
         false,
         {}},
        {"a second digit that is not hexadecimal",
         std::string(":040000000G020304F2\n") + kEnd,
         0,
         false,
         {}},
        {"a wrong checksum", std::string(":0400000001020304F3\n") + kEnd, 0, false, {}},
        {"a wrong checksum in the end record", ":00000001FE\n", 0, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        const FirmwareImage image(writeImage(dir, c.text), c.offset);
        EXPECT_EQ(image.isValid(), c.valid);
        EXPECT_EQ(wordsOf(image), c.words);
        EXPECT_EQ(image.size(), c.words.size());
    }
}

TEST(FirmwareImageTest, AnImageMadeByObjcopyLoadsWithItsCompanion)
{
    std::ifstream binary(kData + "counter.bin", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(binary)),
                            std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 37u);
    std::vector<Word> expected;
    for (std::size_t i = 0; i < bytes.size(); i += 2)
    {
        const bool single = i + 1 == bytes.size();
        const unsigned high = static_cast<unsigned char>(bytes[i]);
        const unsigned low = single ? 0 : static_cast<unsigned char>(bytes[i + 1]);
        expected.push_back({static_cast<int>(i) + 3, high << 8 | low, single});
    }
    const FirmwareImage image(kData + "counter.hex", 3);
    EXPECT_TRUE(image.isValid());
    EXPECT_EQ(wordsOf(image), expected);
}

TEST(FirmwareImageTest, TheCompanionMustHoldTheDigestOfTheKeyInUse)
{
    struct Case
    {
        const char* name;
        const char* key; // null: the built-in key
        const char* companion;
        bool valid;
    };
    // Companions made with: python3 -c "import hmac,hashlib; print(hmac.new(KEY,
    // open('counter.hex','rb').read(), hashlib.md5).hexdigest())"
    const Case cases[] = {
        {"built-in key", nullptr, "counter.hex.md5", true},
        {"a companion of another key", nullptr, "counter.hex.other-key.md5", false},
        {"the key from the setting", "Other", "counter.hex.other-key.md5", true},
        {"the setting replaces the built-in key", "Other", "counter.hex.md5", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        std::ifstream image(kData + "counter.hex");
        std::ifstream companion(kData + c.companion);
        std::stringstream imageText, companionText;
        imageText << image.rdbuf();
        companionText << companion.rdbuf();
        const std::string path = dir.write("copy.hex", imageText.str());
        dir.write("copy.hex.md5", companionText.str());
        std::unique_ptr<ImageKey> key(c.key ? new ImageKey(c.key) : nullptr);
        const FirmwareImage loaded(path, 0);
        EXPECT_EQ(loaded.isValid(), c.valid);
        EXPECT_EQ(loaded.size(), c.valid ? 19u : 0u);
    }
}

TEST(FirmwareImageTest, ACompanionLineWithACarriageReturnIsRefused)
{
    TestSupport::TempDir dir;
    const std::string path = writeImage(dir, std::string(":020000001234B8\n") + kEnd);
    std::string digest;
    FirmwareImage::digest(path, FirmwareImage::imageKey(), digest);
    dir.write("image.hex.md5", digest + "\r\n");
    EXPECT_FALSE(FirmwareImage(path, 0).isValid());
    dir.write("image.hex.md5", digest);
    EXPECT_TRUE(FirmwareImage(path, 0).isValid());
}

TEST(FirmwareImageTest, MissingFilesRaiseFileNotFound)
{
    TestSupport::TempDir dir;
    EXPECT_THROW(FirmwareImage(dir.file("absent.hex"), 0), Poco::FileNotFoundException);
    const std::string path = dir.write("alone.hex", kEnd);
    EXPECT_THROW(FirmwareImage(path, 0), Poco::FileNotFoundException);
}

TEST(FirmwareImageTest, DigestIsKeyedMd5InLowercaseHex)
{
    TestSupport::TempDir dir;
    // RFC 2202, HMAC-MD5 test case 2.
    std::string digest;
    FirmwareImage::digest(dir.write("rfc.txt", "what do ya want for nothing?"), "Jefe", digest);
    EXPECT_EQ(digest, "750c783e6ab0b503eaa86e310a5db738");

    // More than two blocks; python3 -c "import hmac,hashlib; print(hmac.new(b'Tdl5K',
    // bytes(i*7%251 for i in range(20000)), hashlib.md5).hexdigest())"
    std::string large;
    for (int i = 0; i < 20000; ++i)
        large += static_cast<char>(i * 7 % 251);
    std::ofstream(dir.file("large.bin"), std::ios::binary) << large;
    FirmwareImage::digest(dir.file("large.bin"), "Tdl5K", digest);
    EXPECT_EQ(digest, "5f58d07419b813cfd8066b470324b021");
}

TEST(FirmwareImageTest, InstalledWhenTheDeviceHoldsEveryWord)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<unsigned> device; // in address order
        bool installed;
    };
    const std::string twoWords = std::string(":03001000AABBCCBC\n") + kEnd;
    const Case cases[] = {
        {"an invalid image", ":03001000AABBCCBC\n", {}, false},
        {"a valid image without words", kEnd, {}, false},
        {"every word equal", twoWords, {0xAABB, 0xCC00}, true},
        {"a full word differs in its low byte", twoWords, {0xAABA, 0xCC00}, false},
        {"a single byte compares its high byte only", twoWords, {0xAABB, 0xCC7F}, true},
        {"a single byte that differs", twoWords, {0xAABB, 0xCD00}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        FirmwareImage image(writeImage(dir, c.text), 0);
        std::size_t i = 0;
        for (auto& entry : image)
            entry.second.deviceWord.setRaw(c.device.at(i++), true);
        EXPECT_EQ(image.isInstalled(), c.installed);
    }
}

TEST(FirmwareImageTest, DiffListsEveryWordOfDeviceAndFile)
{
    TestSupport::TempDir dir;
    // 0x7002 = 0x1234, 0x7004 = 0x0056, 0x7006 = 0xCC (single byte).
    FirmwareImage image(writeImage(dir, std::string(":05700200123400 56CC21\n") + kEnd), 0);
    const unsigned device[] = {0x1200, 0x0056, 0xCC00};
    std::size_t i = 0;
    for (auto& entry : image)
        entry.second.deviceWord.setRaw(device[i++], true);
    std::ostringstream out;
    image.printDiff(out);
    EXPECT_EQ(out.str(), "File is valid\n"
                         "eeprom @7002\t1200\nfile @7002\t1234\n"
                         "eeprom @7004\t56\nfile @7004\t56\n"
                         "eeprom @7006\tcc\nfile @7006\tcc\n");

    const FirmwareImage invalid(writeImage(dir, ":0200000012"), 0);
    std::ostringstream none;
    invalid.printDiff(none);
    EXPECT_EQ(none.str(), "File not valid\n");
}
