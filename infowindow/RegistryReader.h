#pragma once
// Read access to the Windows registry's machine hive, behind an interface so
// that the system description can be worked out from any set of keys.
#include <QString>
#include <optional>

class TRegistryReader {
public:
    virtual ~TRegistryReader() = default;
    // Whether HKEY_LOCAL_MACHINE\Key can be opened for querying.
    virtual bool KeyExists(const QString& Key) const = 0;
    // The string value Name of HKEY_LOCAL_MACHINE\Key without its terminating
    // zero; nothing when the key cannot be opened or the value cannot be read.
    virtual std::optional<QString> ReadString(const QString& Key, const QString& Name) const = 0;
};
