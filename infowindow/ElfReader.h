#pragma once
// Reads one named section out of an ELF file: 32-bit or 64-bit, little- or
// big-endian. Anything that is not such a file, or does not hold the
// section, or holds it in a damaged shape, yields nothing; it never throws.
#include <QByteArray>
#include <QString>
#include <optional>

// Sections larger than this are refused rather than read into memory.
inline constexpr qint64 MaxElfSectionSize = qint64{16} * 1024 * 1024;

std::optional<QByteArray> ReadElfSection(const QString& FileName, const QByteArray& SectionName);
