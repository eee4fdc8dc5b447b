/*
 * The texture loader: turns a texture file name into an OpenGL texture object. The file kind
 * comes from the name's extension; the files come from the engine's archives or from disk as
 * each kind allows. Decoding lives in TextureImage.h and DDSImage.h; this class uploads.
 */
#pragma once

#include <GL/glew.h>

struct STMemoryFile;
struct STImage;
struct STDDSImage;

// The file kind a texture name selects.
enum ETextureKind
{
    TEXTURE_KIND_BMP,
    TEXTURE_KIND_TGA,
    TEXTURE_KIND_DDS,
    TEXTURE_KIND_OTHER, // loads the error texture
};

// Searches the name for ".bmp"/".BMP", then ".tga"/".TGA", then ".dds"/".DDS", anywhere in it;
// mixed-case extensions match nothing.
ETextureKind ChooseTextureKind(const char* path);

// The texture shown for names of no known kind; always read from disk.
constexpr const char* ERROR_TEXTURE_PATH = "Textures/Error.bmp";

class CTextureFileLoader
{
  public:
    static CTextureFileLoader* GetInstance();
    static void DeleteInstance();

    // Creates a texture from the file into *texture and leaves it bound to GL_TEXTURE_2D.
    // True when a texture was made from the named file; false when nothing was made, or when the
    // name has no known kind (then *texture holds the error texture).
    bool LoadTexture(const char* path, GLuint* texture);

    // The per-kind loaders; each makes no texture and returns false when the file cannot be
    // read or decoded (the reason goes to stderr with the name). The memory forms release the
    // entry's data on every path; name is only for messages.
    bool LoadDDS(const char* path, GLuint* texture);
    bool LoadDDSFromFile(const char* path, GLuint* texture);
    bool LoadDDSFromMemory(STMemoryFile* file, GLuint* texture, const char* name = nullptr);
    bool LoadTGAFromFile(const char* path, GLuint* texture);
    bool LoadTGAFromMemory(STMemoryFile* file, GLuint* texture, const char* name = nullptr);
    bool LoadBMPFromFile(const char* path, GLuint* texture);
    bool LoadBMPFromMemory(STMemoryFile* file, GLuint* texture, const char* name = nullptr);

    // Uploads decoded images (the last step of the loaders above).
    static void UploadBitmap(const STImage& image, GLuint* texture);
    static void UploadTarga(const STImage& image, GLuint* texture);
    static void UploadDDS(const STDDSImage& image, GLuint* texture);

  private:
    CTextureFileLoader() = default;
};
