// Parameter texts for the AGM attitude block tests: the default tuning (with
// the keys of every generation) with any key changed or left out, written to
// a temporary file.
#pragma once

#include <Poco/TemporaryFile.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace AgmSettingsText
{

// A key's value: a scalar's text, or a matrix "rows cols" then rows lines.
using Keys = std::map<std::string, std::string>;

inline std::string diagonal(int n, double value)
{
    std::ostringstream text;
    text << n << " " << n;
    for (int i = 0; i < n; ++i)
    {
        text << "\n";
        for (int j = 0; j < n; ++j)
            text << (j ? " " : "") << (i == j ? value : 0.0);
    }
    return text.str();
}

inline Keys defaults()
{
    return {{"**XhatKK", "4 1\n1\n0\n0\n0"},
            {"**Pf", diagonal(4, 0.001)},
            {"**Qd", diagonal(4, 3)},
            {"**Rddyn", diagonal(6, 1)},
            {"**Rdstat", diagonal(6, 0.01)},
            {"alpha_A", "0.1"},
            {"alpha_M", "0.1"},
            {"alpha_C", "0.1"},
            {"T_A", "0.5"},
            {"T_M", "0.5"},
            {"T_setref", "2"},
            {"QCoeff", "10"},
            {"alpha_Angle", "5"},
            {"lockedModeAngleThreshold", "3"},
            {"lockedModeDelay", "1"},
            {"normeInnovationThreshold", "0.1"}};
}

// Keys starting with "**" go to "[MIG]", the others to "[Resolution]"; an
// empty value leaves the key out.
inline std::string text(const Keys& changes)
{
    Keys keys = defaults();
    for (const auto& change : changes)
        keys[change.first] = change.second;
    std::string mig = "[MIG]\n", resolution = "[Resolution]\n";
    for (const auto& key : keys)
    {
        if (key.second.empty())
            continue;
        (key.first.rfind("**", 0) == 0 ? mig : resolution) += key.first + " = " + key.second + "\n";
    }
    return mig + resolution;
}

// A temporary file holding text(changes), removed with the object.
class File
{
public:
    explicit File(const Keys& changes = {}) { write(changes); }
    void write(const Keys& changes)
    {
        std::ofstream out(_file.path());
        out << text(changes);
    }
    const std::string& path() const { return _file.path(); }

private:
    Poco::TemporaryFile _file;
};

// The tuning under which the attitude follows the gyrometer alone.
inline Keys gyroOnly()
{
    return {{"**Rdstat", diagonal(6, 1e6)},
            {"**Rddyn", diagonal(6, 1e6)},
            {"**Pf", diagonal(4, 1e-9)},
            {"**Qd", diagonal(4, 0)},
            {"T_setref", "0"}};
}

} // namespace AgmSettingsText
