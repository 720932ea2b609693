/* JPEG decoding and encoding over libjpeg-turbo, in C so that the library's error exits
   (a longjmp) never cross a C++ frame. */
#ifndef KORVAT_JPEG_CODEC_H
#define KORVAT_JPEG_CODEC_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    unsigned char* pixels; /* width × height × 3 bytes, blue, green, red; free() it */
    int width, height;
    int warnings;      /* the library found damage and went on */
    char message[200]; /* the first error or warning */
} KjImage;

/* 0 on success (warnings may still be set), -1 on failure (nothing allocated). */
int kj_decode(const unsigned char* data, size_t size, long long maxPixels, int maxScans,
              KjImage* out);

/* Encodes blue-green-red rows; *out is malloc'ed by the library, free() it. 0 on success. */
int kj_encode(const unsigned char* bgr, int width, int height, int stride, int quality,
              int progressive, unsigned char** out, unsigned long* outSize);

#ifdef __cplusplus
}
#endif

#endif
