#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the
// setjmp of the call that failed. Warnings are silent, as in Qt's reader. A function that sets
// the jump holds no object with a destructor across the libjpeg calls.
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;

    void use(j_common_ptr info)
    {
        info->err = jpeg_std_error(&base);
        base.error_exit = [](j_common_ptr failed) {
            std::longjmp(reinterpret_cast<JpegErrors *>(failed->err)->jump, 1);
        };
        base.output_message = [](j_common_ptr) {};
    }
};
