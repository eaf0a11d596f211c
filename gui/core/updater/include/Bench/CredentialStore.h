// Where the repository credentials live: the user's keyring (Secret
// Service); when no keyring answers (no session bus, or none in time), a
// file only its owner may read (mode 0600). Values are never logged. Blocks
// the calling thread while the keyring answers, at most TimeoutMs.
#pragma once

#include "Bench/Export.h"

#include <QString>

#include <string>

namespace Bench
{

class BENCH_CORE_API CredentialStore
{
public:
    static constexpr int TimeoutMs = 10000;

    // service and key name the keyring entry; fallbackFile the file.
    CredentialStore(const QString& service, const QString& key, const QString& fallbackFile);

    // The stored text; empty when there is none (anonymous).
    std::string read() const;
    // Into the keyring, else into the file; Poco::FileException when neither takes it.
    void write(const std::string& secret) const;
    // Removes the entry from the keyring and the file.
    void clear() const;

private:
    void writeFile(const std::string& secret) const;

    QString _service;
    QString _key;
    QString _fallbackFile;
};

} // namespace Bench
