/*
 * Turns JPEG bytes into packed blue-green-red rows and such rows back into JPEG bytes through
 * libjpeg. Both directions install an error hook that notes the message and longjmps back into the
 * function that called the library, where one block destroys the library's object and releases the
 * output. Decoding also counts warnings and gives up on a picture with too many pixels or scans.
 * The working state lives on the stack of the call, so two calls share nothing.
 */
#include "platform/JpegCodec.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

/* pub must stay the first member: the library hands the hooks a pointer to it, and they cast that
   to the whole struct. kj_progress relies on the same layout. */
struct kj_err {
    struct jpeg_error_mgr pub;
    jmp_buf jump;
    int warnings;
    char message[200];
};

struct kj_progress {
    struct jpeg_progress_mgr pub;
    int maxScans;
};

static void kj_note(j_common_ptr c, struct kj_err* e) {
    char text[JMSG_LENGTH_MAX];
    if (e->message[0]) return;
    (*c->err->format_message)(c, text);
    strncpy(e->message, text, sizeof e->message - 1);
    e->message[sizeof e->message - 1] = '\0';
}

static void kj_error_exit(j_common_ptr c) {
    struct kj_err* e = (struct kj_err*)c->err;
    kj_note(c, e);
    /* The library does not expect error_exit to return, so control has to leave by the jump, into
       a setjmp frame that is still live. */
    longjmp(e->jump, 1);
}

static void kj_emit(j_common_ptr c, int level) {
    struct kj_err* e = (struct kj_err*)c->err;
    if (level < 0) { /* a warning: corrupt data the library would paper over */
        ++e->warnings;
        kj_note(c, e);
    }
}

static void kj_progress_monitor(j_common_ptr c) {
    struct kj_progress* p = (struct kj_progress*)c->progress;
    j_decompress_ptr d = (j_decompress_ptr)c;
    struct kj_err* e = (struct kj_err*)c->err;
    /* With maxScans 100, reaching scan 101 ends the decoding; a limit of 0 or less turns the check
       off. */
    if (c->is_decompressor && p->maxScans > 0 && d->input_scan_number > p->maxScans) {
        snprintf(e->message, sizeof e->message, "more than %d scans",
                 p->maxScans); /* the reason it stops */
        longjmp(e->jump, 1);
    }
}

int kj_decode(const unsigned char* data, size_t size, long long maxPixels, int maxScans,
              KjImage* out) {
    struct jpeg_decompress_struct d;
    struct kj_err e;
    struct kj_progress p;
    JSAMPROW row;

    memset(out, 0, sizeof *out);
    if (!data || size == 0) {
        strcpy(out->message, "empty file");
        return -1;
    }
    memset(&e, 0, sizeof e);
    d.err = jpeg_std_error(&e.pub);
    e.pub.error_exit = kj_error_exit;
    e.pub.emit_message = kj_emit;
    /* A jump lands here with out->pixels either null or malloc'ed, so the free fits both cases. */
    if (setjmp(e.jump)) {
        jpeg_destroy_decompress(&d);
        free(out->pixels);
        out->pixels = NULL;
        out->width = out->height = 0;
        memcpy(out->message, e.message, sizeof out->message);
        return -1;
    }
    jpeg_create_decompress(&d);
    d.mem->max_memory_to_use = 256L * 1024 * 1024;
    memset(&p, 0, sizeof p);
    p.pub.progress_monitor = kj_progress_monitor;
    p.maxScans = maxScans;
    d.progress = &p.pub;
    jpeg_mem_src(&d, data, (unsigned long)size);
    jpeg_read_header(&d, TRUE);
    /* Checked on the header alone, before buffers of that size are allocated. With a limit of
       67108864, 8192x8192 still passes and 8193x8192 does not. */
    if (d.image_width == 0 || d.image_height == 0 ||
        (long long)d.image_width * (long long)d.image_height > maxPixels) {
        snprintf(e.message, sizeof e.message, "picture size %ux%u", d.image_width, d.image_height);
        longjmp(e.jump, 1);
    }
    d.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&d);
    out->width = (int)d.output_width;
    out->height = (int)d.output_height;
    out->pixels = (unsigned char*)malloc((size_t)out->width * (size_t)out->height * 3);
    if (!out->pixels) {
        strcpy(e.message, "out of memory");
        longjmp(e.jump, 1);
    }
    while (d.output_scanline < d.output_height) {
        row = out->pixels + (size_t)d.output_scanline * (size_t)out->width * 3;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    out->warnings = e.warnings;
    memcpy(out->message, e.message, sizeof out->message);
    return 0;
}

int kj_encode(const unsigned char* bgr, int width, int height, int stride, int quality,
              int progressive, unsigned char** out, unsigned long* outSize) {
    struct jpeg_compress_struct c;
    struct kj_err e;
    JSAMPROW row;

    *out = NULL;
    *outSize = 0;
    memset(&e, 0, sizeof e);
    c.err = jpeg_std_error(&e.pub);
    e.pub.error_exit = kj_error_exit;
    if (setjmp(e.jump)) {
        jpeg_destroy_compress(&c);
        free(*out);
        *out = NULL;
        *outSize = 0;
        return -1;
    }
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, out, outSize);
    c.image_width = (JDIMENSION)width;
    c.image_height = (JDIMENSION)height;
    c.input_components = 3;
    c.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c);
    /* Quality and progression must follow jpeg_set_defaults, which would overwrite them. */
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        /* stride counts bytes and may exceed width * 3: rows 5 pixels wide with a stride of 16 use
           15 bytes and skip one. */
        row = (JSAMPROW)(bgr + (size_t)c.next_scanline * (size_t)stride);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return 0;
}
