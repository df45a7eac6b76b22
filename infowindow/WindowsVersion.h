#pragma once
// How a Windows system is named from its version record and registry: the
// detailed text (product, edition, service pack, build), the plainer one used
// when that fails, and the platform names. Pure functions over what the
// system reports, so they run and are checked on any machine.
// It serves the Windows build of the system description; on Linux nothing
// but its tests calls it.
#include <QString>
#include <cstdint>
#include <optional>

#include "infowindow/RegistryReader.h"

// What the system's version query fills in. Only the extended query sets
// SuiteMask and ProductType; HasExtendedFields tells which one answered.
struct TOSVersionRecord {
    std::uint32_t MajorVersion = 0;
    std::uint32_t MinorVersion = 0;
    std::uint32_t BuildNumber = 0;
    // 0 Win32s, 1 the Windows 95 family, 2 the NT family.
    std::uint32_t PlatformId = 0;
    // The service-pack text.
    QString CSDVersion;
    bool HasExtendedFields = false;
    std::uint16_t SuiteMask = 0;
    // 1 workstation, 2 domain controller, 3 server.
    std::uint8_t ProductType = 0;
};

// Version is the answer of the extended query, or of the basic one when the
// extended query failed, or nothing when both failed (Text then reads
// "Unknown").
void GetDetailedOSVersion(QString& Text, const std::optional<TOSVersionRecord>& Version,
                          const TRegistryReader& Registry);
// Version is the basic query's record, all zero when the query failed.
void GetSimpleOSVersion(QString& Text, const TOSVersionRecord& Version);
QString GetPlatformName(std::uint32_t PlatformId);
