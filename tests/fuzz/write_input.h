#pragma once

// Fuzz targets whose parser reads a file: the input is written to one, whole, every run.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

inline void writeInput(const QString& path, const uint8_t* data, size_t size)
{
    const QByteArray name = path.toLocal8Bit();
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        abort();
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n <= 0)
            abort();
        written += static_cast<size_t>(n);
    }
    ::close(fd);
}
