#include "osimage/OsJpegReader.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "osimage/OsPicture.h"

namespace {

// A progressive picture may carry any number of scans; past this many the
// data is taken for hostile (each scan is a pass over every coefficient).
constexpr int kMaxScans = 256;

struct ErrorTrap {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) { longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1); }

// Warnings are let through, but data that ends early is a failure, not a
// picture padded with grey.
void OnMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) OnError(info);
}

void OnProgress(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) OnError(info);
}

// The decode proper, kept apart so that nothing with a destructor lives in
// the frame the error handler jumps back to.
bool Run(const uint8_t* data, size_t size, bool headerOnly, int32_t wantWidth, int32_t wantHeight,
         int32_t* width, int32_t* height, OsPicture* out) {
    jpeg_decompress_struct info;
    ErrorTrap trap;
    jpeg_progress_mgr progress;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = OnError;
    trap.manager.emit_message = OnMessage;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = OnProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !OsPicture::SizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    *width = int32_t(info.image_width);
    *height = int32_t(info.image_height);
    if (headerOnly) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    info.out_color_space = JCS_EXT_BGRX;
    info.dct_method = JDCT_ISLOW;
    info.scale_num = 1;
    info.scale_denom = 1;
    if (wantWidth > 0 && wantHeight > 0) {
        for (unsigned denom = 8; denom >= 2; denom /= 2) {
            // ceil(side / denom) is the side the library gives at 1/denom.
            if ((*width + denom - 1) / denom >= unsigned(wantWidth) &&
                (*height + denom - 1) / denom >= unsigned(wantHeight)) {
                info.scale_denom = denom;
                break;
            }
        }
    }
    jpeg_start_decompress(&info);
    if (!out->Allocate(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(out->Row(int32_t(info.output_scanline)));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool OsJpegReader::ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
    return Run(data, size, true, 0, 0, width, height, nullptr);
}

bool OsJpegReader::Decode(const uint8_t* data, size_t size, int32_t wantWidth, int32_t wantHeight, OsPicture* out) {
    int32_t width = 0, height = 0;
    return Run(data, size, false, wantWidth, wantHeight, &width, &height, out);
}
