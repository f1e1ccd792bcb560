/*
 * Writes rows of 32-bit pixels to a new JPEG file. Write checks the arguments, creates the file
 * and owns it; Encode runs libjpeg over the open stream, and its errors come back as false through
 * a long jump.
 */
#include "osimage/OsJpegWriter.h"

#include <csetjmp>
#include <cstdio>

#include <fcntl.h>
#include <jpeglib.h>
#include <unistd.h>

#include "osimage/OsPicture.h"

namespace {

// manager must stay first: OnError casts the library's pointer to it back to the whole trap.
struct ErrorTrap {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) { longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1); }

bool Encode(FILE* file, int32_t width, int32_t height, const uint8_t* row0, ptrdiff_t pitch) {
    jpeg_compress_struct info;
    ErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = OnError;
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, OsJpegWriter::kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // With a pitch of -400, row 2 starts 800 bytes before row0.
        JSAMPROW row = const_cast<JSAMPROW>(row0 + ptrdiff_t(info.next_scanline) * pitch);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool OsJpegWriter::Write(const char* path, int32_t width, int32_t height, const uint8_t* row0, ptrdiff_t pitch) {
    if (!path || !row0 || !OsPicture::SizeAllowed(width, height)) return false;
    // Private to the user, as every file the platform makes.
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(path);
        return false;
    }
    bool ok = Encode(file, width, height, row0, pitch);
    // The flush and the close stand left of && so that they run even after a failed encode;
    // buffered data may meet a full disk only here.
    ok = (fflush(file) == 0) && ok;
    ok = (fclose(file) == 0) && ok;
    if (!ok) unlink(path);
    return ok;
}
