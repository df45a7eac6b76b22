#pragma once
// The one-line description of the operating system the info window shows.
// On Linux it names the distribution (from os-release) and the kernel (from
// uname); it never fails, falling back to plainer texts when a source is
// missing.
#include <QByteArray>
#include <QString>
#include <optional>

// What uname reports about the running kernel.
struct TKernelName {
    QString SystemName;
    QString Release;
    QString Machine;
};

// This system's description.
QString GetOSVersionText();

// The distribution's name in an os-release file: PRETTY_NAME, or NAME with
// VERSION after it, or nothing when the file names neither.
std::optional<QString> DistributionName(const QByteArray& OsRelease);
// "<distribution>, <system> <release> <machine>"; the distribution alone when
// uname failed; "<system> Version <release> (<machine>)" without a
// distribution; "Linux" with neither.
QString DescribeSystem(const std::optional<QString>& Distribution, const std::optional<TKernelName>& Kernel);
