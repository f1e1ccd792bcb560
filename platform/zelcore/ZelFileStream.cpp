#include "zelcore/ZelFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "zelcore/ZelOsPath.h"

ZelStream* ZelStream::Create(const ZelString& path, int32_t mode) { return ZelFileStream::Open(path, mode); }

ZelFileStream* ZelFileStream::Open(const ZelString& path, int32_t mode) {
    int flags;
    const char* fmode;
    switch (mode) {
    case kRead: flags = O_RDONLY; fmode = "rb"; break;
    case kCreate: flags = O_WRONLY | O_CREAT | O_TRUNC; fmode = "wb"; break;
    case kAppend: flags = O_WRONLY | O_CREAT | O_APPEND; fmode = "ab"; break;
    default: return nullptr;
    }
    std::string os;
    if (!ZelOsPath::Map(path, mode == kRead ? ZelOsPath::kRead : ZelOsPath::kWrite, os)) return nullptr;
    // Opened without waiting: the open of a named pipe or a device would wait
    // for its other end before it could be told apart from a file.
    int fd = ::open(os.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, ZelOsPath::kFileMode);
    if (fd < 0) return nullptr;
    struct stat st;
    FILE* file = nullptr;
    // A folder, a pipe or a device is not a file: reading one would fail or
    // block. A file is read and written waiting as usual.
    int status = -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (status = ::fcntl(fd, F_GETFL)) < 0 ||
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 || !(file = ::fdopen(fd, fmode))) {
        ::close(fd);
        return nullptr;
    }
    return new ZelFileStream(file);
}

void ZelFileStream::Free() { Close(); }

void ZelFileStream::Releasei() { delete this; }

ZelFileStream::~ZelFileStream() { Close(); }

int32_t ZelFileStream::Close() {
    if (!m_file) return -1;
    int r = std::fclose(m_file);
    m_file = nullptr;
    return r == 0 ? 0 : -1;
}

int32_t ZelFileStream::Reserved() { return -1; }

int32_t ZelFileStream::Write(const void* data, int32_t size, int32_t count) {
    if (!m_file || !data || size <= 0 || count <= 0) return 0;
    return int32_t(std::fwrite(data, size_t(size), size_t(count), m_file));
}

int32_t ZelFileStream::Read(void* buffer, int32_t size, int32_t count) {
    if (!m_file || !buffer || size <= 0 || count <= 0) return 0;
    return int32_t(std::fread(buffer, size_t(size), size_t(count), m_file));
}

int32_t ZelFileStream::Seek(int32_t offset, int32_t origin) {
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (!m_file || origin < kSeekSet || origin > kSeekEnd) return -1;
    return ::fseeko(m_file, off_t(offset), kWhence[origin]) == 0 ? 0 : -1;
}

int32_t ZelFileStream::Tell() {
    if (!m_file) return -1;
    off_t pos = ::ftello(m_file);
    return pos >= 0 && pos <= INT32_MAX ? int32_t(pos) : -1;
}
