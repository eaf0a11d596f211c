// The calibration sector of a generation-4 pod: an image of it in memory, the
// word-by-word access through the pod's 128-byte register window, and
// firmware images. Runs on the caller's thread and uses the pod's controller
// meanwhile.
#pragma once

#include "Tidelink/MemoryEEPROM.h"
#include "Tidelink/WindowEEPROM.h"

#include <array>
#include <cstdint>

namespace Tidelink
{

class Tumblet4;

class Tumblet4EEPROM : public WindowEEPROM
{
public:
    using Gain = std::array<double, 9>; // row-major
    using Offset = std::array<double, 3>;

    static constexpr int kCalibrationSector = 34;

    // The pod contains this object and outlives it.
    explicit Tumblet4EEPROM(Tumblet4* pod);
    ~Tumblet4EEPROM() override;

    // Raise Poco::FileException "Invalid firmware file" before any traffic for
    // an image that does not load or holds no word, and
    // Poco::NoPermissionException when no channel is quiet. Pod and
    // controller end on channel 0, also after register errors.
    bool verify(unsigned startChannel, const std::string& imagePath) override;
    bool upgrade(unsigned startChannel, const std::string& imagePath) override;

    void eraseSector(int number);

    // The image from and to the pod; only the leading word and the
    // calibration blocks travel.
    void readSector(int number);
    void writeSector(int number);

    // The image's values, cached until refresh is asked for.
    void getAccGain(Gain& out, bool refresh);
    void getMagGain(Gain& out, bool refresh);
    void getGyroGain(Gain& out, bool refresh);
    void getAccOffset(Offset& out, bool refresh);
    void getMagOffset(Offset& out, bool refresh);
    void getGyroOffset(Offset& out, bool refresh);
    // Into the image only.
    void setAccGain(const Gain& in);
    void setMagGain(const Gain& in);
    void setGyroGain(const Gain& in);
    void setAccOffset(const Offset& in);
    void setMagOffset(const Offset& in);
    void setGyroOffset(const Offset& in);

    std::uint32_t podWord() const { return _podWord; }
    const MemoryEEPROM& image() const { return _image; }

private:
    template <std::size_t N> struct Cache
    {
        std::array<double, N> values{};
        bool cached = false;
    };

    // The write command each word needs.
    void prepareWordWrite() override;
    double imageDouble(int blockBase, int address);
    void getGain(int blockBase, Cache<9>& cache, Gain& out, bool refresh);
    void getOffset(int blockBase, Cache<3>& cache, Offset& out, bool refresh);
    void setGain(int blockBase, const Gain& in);
    void setOffset(int blockBase, const Offset& in);
    void selectPod();
    bool checkOrInstall(unsigned startChannel, const std::string& imagePath, bool install);

    Tumblet4* _pod;
    MemoryEEPROM _image;
    std::uint32_t _podWord = 0;
    Cache<9> _accGain;
    Cache<3> _accOffset;
    Cache<9> _magGain;
    Cache<3> _magOffset;
    Cache<9> _gyroGain;
    Cache<3> _gyroOffset;
};

} // namespace Tidelink
