// PNG writing and reading through libpng's simplified interface (see PngFile.h).
#include "PngFile.h"

#include <png.h>

#include <cstring>

// Hands the pixels to libpng in one call, so the size check is the only guard on how far it reads:
// a 4x2 picture must bring exactly 24 bytes.
bool WritePNG(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb)
{
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // The row stride of 0 tells libpng the rows are packed without padding, which is the layout
    // the size check assumed.
    const bool written =
        png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

bool ReadPNG(const std::string& path, int* width, int* height, std::vector<unsigned char>* rgb,
             std::string* why)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
    {
        *why = path + ": " + image.message;
        return false;
    }
    // Must come after the header read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. libpng then converts to three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    rgb->resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr))
    {
        *why = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return true;
}
