// The error manager shared by the JPEG reader and the tests' JPEG writer.
//
// libjpeg reports errors through error_exit, which must not return. Throwing a C++
// exception through its C frames is undefined, so error_exit longjmps back into a
// small function that called setjmp and holds no C++ objects; the caller turns the
// stored message into an exception after libjpeg has been cleaned up.
#pragma once

#include <csetjmp>
#include <cstdio>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

struct JpegFehlerstelle {
    jpeg_error_mgr pub;
    std::jmp_buf sprung;
    int code;
    char meldung[JMSG_LENGTH_MAX];
};

// Installs the manager on cinfo->err; warnings about damaged data count as errors.
jpeg_error_mgr* JpegFehlerEinrichten(JpegFehlerstelle& f);
