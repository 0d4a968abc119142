/*
 * Decodes a JPEG file with libjpeg the way djpeg does, with library errors turned into a longjmp
 * back here instead of the default exit. The file is read whole into memory and decoded strip by
 * strip into one reused buffer, each row going to /dev/null behind a PPM header. The count of rows
 * is returned, and a failure before counting starts is thrown as std::runtime_error.
 */
#include "bench/import/DjpegDecode.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>

namespace {

struct ErrorJump
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void jumpOnError(j_common_ptr cinfo)
{
    // The cast holds because pub is the first member of the standard-layout ErrorJump, so
    // cinfo->err points at the whole struct.
    std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1);
}

} // namespace

int djpegToDevNull(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    const QByteArray bytes = file.readAll();
    std::FILE* out = std::fopen("/dev/null", "wb");
    if (!out)
        throw std::runtime_error("cannot open /dev/null");

    jpeg_decompress_struct cinfo{};
    ErrorJump err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jumpOnError;
    int rows = -1;
    if (setjmp(err.jump) == 0) {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
            static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        std::fprintf(out, "P6\n%u %u\n255\n", cinfo.output_width, cinfo.output_height);
        // Bytes per output row, for example 6000 pixels × 3 components = 18000.
        const int stride = static_cast<int>(cinfo.output_width) * cinfo.output_components;
        JSAMPARRAY strip = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
            static_cast<JDIMENSION>(stride), static_cast<JDIMENSION>(cinfo.rec_outbuf_height));
        rows = 0;
        while (cinfo.output_scanline < cinfo.output_height) {
            const JDIMENSION n = jpeg_read_scanlines(&cinfo, strip, static_cast<JDIMENSION>(cinfo.rec_outbuf_height));
            for (JDIMENSION i = 0; i < n; ++i)
                std::fwrite(strip[i], 1, static_cast<std::size_t>(stride), out);
            rows += static_cast<int>(n);
        }
        jpeg_finish_decompress(&cinfo);
    }
    // Reached both on success and after a jump, and releases the strip's image pool.
    jpeg_destroy_decompress(&cinfo);
    std::fclose(out);
    if (rows < 0)
        throw std::runtime_error("cannot decode " + path.toStdString());
    return rows;
}
