/*
 * Turns PNG and JPEG bytes into RGBA pictures and pictures back into files. Decode picks the
 * decoder from the leading bytes; each decoder checks the header's size against the limits, fills
 * a local picture and moves it to the caller only when all went well. The JPEG library reports
 * fatal errors through a callback that must not return, so here it jumps back into the function
 * that called the library. That is why the JPEG work is split into an inner function that talks to
 * the library and an outer one that owns the memory.
 */
#include "platform/image/CImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace {

// The sides come in as 64-bit values so that the product of two 32-bit sizes cannot wrap. With the
// default limits 16384 x 1024 just passes, at 16,777,216 pixels, while 16384 x 1025 is refused
// although both sides are allowed.
bool WithinLimits(uint64_t width, uint64_t height, const CImageLimits& limits) {
  return width > 0 && height > 0 && width <= limits.maxSide && height <= limits.maxSide &&
         width * height <= limits.maxPixels;
}

EImageResult DecodePNG(const uint8_t* data, size_t size, const CImageLimits& limits, CImage* out) {
  png_image image;
  memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return kImageDamaged;
  if (!WithinLimits(image.width, image.height, limits)) {
    png_image_free(&image);
    return kImageTooLarge;
  }
  // Setting the format between the two read calls makes libpng convert whatever the file holds,
  // such as palette, grey or 16-bit pixels, to 8-bit RGBA.
  image.format = PNG_FORMAT_RGBA;
  CImage decoded(image.width, image.height);
  // A row stride of 0 tells libpng that rows follow each other without padding, which is how
  // CImage lays them out.
  if (!png_image_finish_read(&image, nullptr, decoded.MutablePixels(), 0, nullptr)) {
    png_image_free(&image);
    return kImageDamaged;
  }
  png_image_free(&image);
  *out = std::move(decoded);
  return kImageOK;
}

// The library only knows the jpeg_error_mgr pointer; mgr must stay the first member so that the
// error callback can cast that pointer back and reach jump.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
void JpegQuiet(j_common_ptr) {}

// Progressive files can carry any number of scans, each a pass over the
// whole coefficient buffer: refuse past a bound, as a damaged file.
void JpegProgress(j_common_ptr cinfo) {
  // The library calls this while it works. Scan 500 still passes and scan 501 ends in
  // JpegErrorExit, so the decoder returns kImageDamaged.
  if (cinfo->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > CImageCodec::kMaxJPEGScans) {
    cinfo->err->error_exit(cinfo);
  }
}

// Kept apart from any C++ object with a destructor: the library leaves by
// longjmp on errors. The pixels go into *out, already sized by the caller's
// callback below.
EImageResult DecodeJPEGInto(const uint8_t* data, size_t size, const CImageLimits& limits, CImage* out) {
  jpeg_decompress_struct cinfo;
  JpegError error;
  jpeg_progress_mgr progress;
  // Zeroed so that the destroy call in the error branch finds no stray pointers if creation itself
  // fails.
  memset(&cinfo, 0, sizeof(cinfo));
  memset(&progress, 0, sizeof(progress));
  cinfo.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = JpegErrorExit;
  error.mgr.output_message = JpegQuiet;
  progress.progress_monitor = JpegProgress;
  // Set before the first library call that can fail; a later error lands here with a nonzero
  // value.
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return kImageDamaged;
  }
  jpeg_create_decompress(&cinfo);
  // Attached only after jpeg_create_decompress, which clears the structure apart from a few fields
  // such as err.
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (!WithinLimits(cinfo.image_width, cinfo.image_height, limits)) {
    jpeg_destroy_decompress(&cinfo);
    return kImageTooLarge;
  }
  // The library turns YCCK into CMYK but has no conversion from CMYK to RGB, so those files are
  // read as CMYK and converted row by row below.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  // Each row is written straight into the picture, so the output must be exactly four bytes per
  // pixel at the size that was checked.
  if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
      cinfo.output_components != 4) {
    jpeg_destroy_decompress(&cinfo);
    return kImageDamaged;
  }
  *out = CImage(cinfo.output_width, cinfo.output_height);
  // Adobe writes CMYK inverted.
  const bool inverted = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out->MutableRow(cinfo.output_scanline);
    // If the loop stops early, jpeg_finish_decompress raises an error for the missing rows and the
    // result is kImageDamaged.
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    if (cmyk) {
      for (uint32_t x = 0; x < cinfo.output_width; ++x) {
        uint8_t* p = row + x * 4;
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
          c = 255 - c;
          m = 255 - m;
          y = 255 - y;
          k = 255 - k;
        }
        // By now 255 means no ink in all four values, so each colour is scaled by the light that
        // black lets through: c = 255 with k = 128 gives red 128, and k = 0 gives black.
        p[0] = static_cast<uint8_t>(c * k / 255);
        p[1] = static_cast<uint8_t>(m * k / 255);
        p[2] = static_cast<uint8_t>(y * k / 255);
        p[3] = 255;
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return kImageOK;
}

EImageResult DecodeJPEG(const uint8_t* data, size_t size, const CImageLimits& limits, CImage* out) {
  CImage decoded;
  const EImageResult result = DecodeJPEGInto(data, size, limits, &decoded);
  // A failure halfway leaves rows only in the local picture, so the caller's stays untouched.
  if (result == kImageOK) *out = std::move(decoded);
  return result;
}

bool EncodeJPEGInto(const CImage& image, int quality, unsigned char** buffer, unsigned long* length) {
  jpeg_compress_struct cinfo;
  JpegError error;
  memset(&cinfo, 0, sizeof(cinfo));
  cinfo.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = JpegErrorExit;
  error.mgr.output_message = JpegQuiet;
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, buffer, length);
  cinfo.image_width = image.Width();
  cinfo.image_height = image.Height();
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_RGBA;
  // The defaults are derived from in_color_space, so it has to be set before this call, and the
  // quality after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The library's row type is not const, but compressing only reads the pixels.
    JSAMPROW row = const_cast<JSAMPROW>(image.Row(cinfo.next_scanline));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

EImageFormat CImageCodec::Sniff(const uint8_t* data, size_t size) {
  // The length is passed explicitly because some signatures contain zero bytes; it is compared
  // with size first so that short input is never read past its end.
  auto starts = [&](const char* magic, size_t n) { return size >= n && memcmp(data, magic, n) == 0; };
  if (data == nullptr) return kImageFormatUnknown;
  if (starts("\x89PNG\r\n\x1a\n", 8)) return kImageFormatPNG;
  if (starts("\xff\xd8\xff", 3)) return kImageFormatJPEG;
  if (starts("GIF87a", 6) || starts("GIF89a", 6)) return kImageFormatGIF;
  if (starts("BM", 2)) return kImageFormatBMP;
  if (starts("II*\0", 4) || starts("MM\0*", 4)) return kImageFormatTIFF;
  if (starts("\0\0\1\0", 4) || starts("\0\0\2\0", 4)) return kImageFormatICO;
  return kImageFormatUnknown;
}

EImageResult CImageCodec::Decode(const uint8_t* data, size_t size, const CImageLimits& limits, CImage* out) {
  if (out == nullptr) return kImageUnsupported;
  switch (Sniff(data, size)) {
    case kImageFormatPNG:
      return DecodePNG(data, size, limits, out);
    case kImageFormatJPEG:
      return DecodeJPEG(data, size, limits, out);
    default:
      return kImageUnsupported;
  }
}

EImageResult CImageCodec::DecodeFile(const std::string& path, const CImageLimits& limits, CImage* out) {
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return kImageUnsupported;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n = 0;
  bool tooLong = false;
  while ((n = fread(chunk, 1, sizeof(chunk), f)) > 0) {
    // Tested before appending, so the buffer never grows past 268,435,456 bytes; a file of exactly
    // that size is still accepted.
    if (bytes.size() + n > (256u << 20)) {
      tooLong = true;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  fclose(f);
  if (tooLong) return kImageTooLarge;
  return Decode(bytes, limits, out);
}

bool CImageCodec::EncodePNG(const CImage& image, std::vector<uint8_t>* out) {
  if (out == nullptr || image.IsNull()) return false;
  png_image png;
  memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  png.width = image.Width();
  png.height = image.Height();
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size needed; the second call does the writing.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.Pixels(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.Pixels(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  png_image_free(&png);
  // The second call stores the number of bytes it really wrote in size.
  bytes.resize(size);
  *out = std::move(bytes);
  return true;
}

bool CImageCodec::EncodeJPEG(const CImage& image, int quality, std::vector<uint8_t>* out) {
  if (out == nullptr || image.IsNull()) return false;
  // Out-of-range values are clamped rather than refused: 0 becomes 1 and 250 becomes 100.
  if (quality < 1) quality = 1;
  if (quality > 100) quality = 100;
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  const bool ok = EncodeJPEGInto(image, quality, &buffer, &length);
  if (ok) out->assign(buffer, buffer + length);
  free(buffer);
  return ok;
}
