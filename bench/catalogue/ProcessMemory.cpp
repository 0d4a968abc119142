/*
 * Reads this process's resident and peak memory from /proc/self/status, where values are given in
 * kB and converted to bytes. It resets the peak through /proc/self/clear_refs and trims the malloc
 * heap.
 */
#include "bench/catalogue/ProcessMemory.h"

#include <QFile>
#include <malloc.h>
#include <stdexcept>

namespace {

qint64 statusKilobytes(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read /proc/self/status");
    // The file is generated on read and has no size, so read lines until the end.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    throw std::runtime_error("no " + key.toStdString() + " in /proc/self/status");
}

} // namespace

qint64 residentBytes()
{
    return statusKilobytes("VmRSS") * 1024;
}

qint64 peakResidentBytes()
{
    return statusKilobytes("VmHWM") * 1024;
}

bool resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" to clear_refs resets VmHWM to the present resident size. The reset only counts
    // as done if the file opens and the single byte is written.
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

void releaseFreeHeap()
{
    malloc_trim(0);
}
