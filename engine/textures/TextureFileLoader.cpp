/*
 * Texture loading and upload. Bitmaps and Targa images come from the engine's archives while
 * the main archive is open and from disk otherwise; DDS files are looked for in both archives
 * and then on disk. A file that cannot be decoded creates no texture and is reported on stderr
 * with its name.
 */
#include "textures/TextureFileLoader.h"

#include "device/V7REngineOGL.h"
#include "shared/FilePacker.h"
#include "shared/MemoryFile.h"
#include "textures/DDSImage.h"
#include "textures/TextureImage.h"
#include "state/GLState.h"

#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Picks a decoder by the path's extension, fetches the bytes from an archive or from disk and
// uploads the decoded image as a new OpenGL texture. LoadTexture directs the work; the loaders
// below it decode into a local image, report a refusal and return false, and call an Upload method
// only on success, so a refused file uses up no texture name. Uploading needs a current OpenGL
// context. The one loader object is kept in this pointer, made on first use and freed by
// DeleteInstance.
CTextureFileLoader* g_pTextureFileLoader = nullptr;

// The decoder's verdict and, when it gave one, the byte where the file went wrong.
void ReportBadTexture(const char* path, const char* reason, const std::string& where = "")
{
    fprintf(stderr, "TextureFileLoader: texture \"%s\" not loaded: %s%s%s\n", path ? path : "",
            reason, where.empty() ? "" : ", ", where.c_str());
}

// Tight rows of any width: the decoders never pad their rows.
class CUnpackTight
{
  public:
    // With the usual alignment of 4, a row of three RGB pixels, 9 bytes long, would be read as 12
    // and skew the image. The destructor puts the alignment back; the row length stays 0.
    CUnpackTight()
    {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_Alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    ~CUnpackTight() { glPixelStorei(GL_UNPACK_ALIGNMENT, m_Alignment); }

  private:
    GLint m_Alignment = 4;
};

bool IsPowerOfTwo(int edge)
{
    // The sign test is needed because 0 & -1 is 0 too, which would let an empty edge pass.
    return edge > 0 && (edge & (edge - 1)) == 0;
}

// Level 0 as given and its mipmaps. GLU builds the mipmaps of power-of-two images; for other
// sizes it would scale level 0 to a power of two, and this system's GLU loses the last row
// doing so, so OpenGL builds those mipmaps from the image as it is.
void UploadWithMipmaps(GLint components, GLint internalFormat, const STImage& image, GLenum format)
{
    if (IsPowerOfTwo(image.width) && IsPowerOfTwo(image.height))
    {
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, image.width, image.height, 0, format,
                     GL_UNSIGNED_BYTE, image.data);
        gluBuild2DMipmaps(GL_TEXTURE_2D, components, image.width, image.height, format,
                          GL_UNSIGNED_BYTE, image.data);
        return;
    }
    // Must be switched on before level 0 is given, because that upload is what builds the smaller
    // levels. It is switched off again so that later changes to level 0 do not rebuild them.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, image.width, image.height, 0, format,
                 GL_UNSIGNED_BYTE, image.data);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
}

void CreateBoundTexture(GLuint* texture)
{
    // Leaves the new texture bound; the Upload methods depend on that, as their calls all address
    // GL_TEXTURE_2D.
    glGenTextures(1, texture);
    CGLState::GetInstance().BindTexture(*texture);
}

// The entry from "Resources.cvk", else from "Resources_ext.cvk" when the device opened it.
bool ReadFromArchives(const char* path, STMemoryFile* file)
{
    // The device must exist by now. An entry found without data counts as missing, so the
    // extension archive still gets its turn.
    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    CFilePacker* resources = device->GetResourcesArchive();
    CFilePacker* extension = device->GetResourcesExtArchive();
    if (resources && resources->ReadMemoryFile("Resources.cvk", path, file) && file->data)
        return true;
    return extension && extension->ReadMemoryFile("Resources_ext.cvk", path, file) && file->data;
}

// Starts at the file's current position, not at its beginning. The pointer leads into the file's
// own data, so it must be used before Release.
const unsigned char* Bytes(const STMemoryFile* file)
{
    return reinterpret_cast<const unsigned char*>(file->data) + file->position;
}

// Missing data or a position outside the file gives 0, which the decoder sees as an empty input; a
// negative difference turned into size_t would be a huge length.
size_t RemainingBytes(const STMemoryFile* file)
{
    return file->data && file->position >= 0 && file->position <= file->size
               ? size_t(file->size - file->position)
               : 0;
}
} // namespace

// Finds the extension anywhere in the path, in all lower or all upper case only. The tests run in
// order, so "a.bmp.dds" counts as a bitmap and "a.Bmp" as OTHER.
ETextureKind ChooseTextureKind(const char* path)
{
    if (!path)
        return TEXTURE_KIND_OTHER;
    if (strstr(path, ".bmp") || strstr(path, ".BMP"))
        return TEXTURE_KIND_BMP;
    if (strstr(path, ".tga") || strstr(path, ".TGA"))
        return TEXTURE_KIND_TGA;
    if (strstr(path, ".dds") || strstr(path, ".DDS"))
        return TEXTURE_KIND_DDS;
    return TEXTURE_KIND_OTHER;
}

CTextureFileLoader* CTextureFileLoader::GetInstance()
{
    if (!g_pTextureFileLoader)
        g_pTextureFileLoader = new CTextureFileLoader();
    return g_pTextureFileLoader;
}

// Resetting the pointer lets a later GetInstance make a new loader instead of returning the
// deleted one.
void CTextureFileLoader::DeleteInstance()
{
    delete g_pTextureFileLoader;
    g_pTextureFileLoader = nullptr;
}

// Any depth other than 32 bits is uploaded as three bytes per pixel, so the image must hold either
// 24-bit or 32-bit pixels.
void CTextureFileLoader::UploadBitmap(const STImage& image, GLuint* texture)
{
    CreateBoundTexture(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const bool alpha = image.bitsPerPixel == 32;
    const GLenum format = alpha ? GL_RGBA : GL_RGB;
    // A named object, so the tight alignment lasts until the function returns and covers the
    // upload.
    CUnpackTight unpack;
    UploadWithMipmaps(alpha ? 4 : 3, alpha ? 4 : 3, image, format);
}

// Sets no filters, unlike UploadBitmap. OpenGL's default minifying filter uses mipmaps, so the
// texture depends on the full chain from UploadWithMipmaps.
void CTextureFileLoader::UploadTarga(const STImage& image, GLuint* texture)
{
    CreateBoundTexture(texture);
    const bool alpha = image.bitsPerPixel == 32;
    const GLenum format = alpha ? GL_RGBA : GL_RGB;
    CUnpackTight unpack;
    UploadWithMipmaps(alpha ? 4 : 3, GLint(format), image, format);
}

void CTextureFileLoader::UploadDDS(const STDDSImage& image, GLuint* texture)
{
    const STDDSLoadInfo* li = image.info;
    CreateBoundTexture(texture);
    // The file brings its own levels; OpenGL should not build others when level 0 arrives.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    CUnpackTight unpack;
    // The 16-bit layouts are little-endian words, as the host reads them: no byte swapping.
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    for (int level = 0; level < image.levelCount; ++level)
    {
        const STDDSLevel& l = image.levels[level];
        const unsigned char* data = image.data.data() + l.offset;
        // Palette levels arrive already expanded to B, G, R, A, so they go up as ordinary
        // four-byte pixels.
        if (li->compressed)
            glCompressedTexImage2D(GL_TEXTURE_2D, level, li->internalFormat, l.width, l.height, 0,
                                   GLsizei(l.size), data);
        else if (li->palette)
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGB8, l.width, l.height, 0, GL_BGRA,
                         GL_UNSIGNED_BYTE, data);
        else
            glTexImage2D(GL_TEXTURE_2D, level, GLint(li->internalFormat), l.width, l.height, 0,
                         li->externalFormat, li->type, data);
    }
    // A file may hold fewer levels than a full chain, and OpenGL treats a texture with missing
    // levels as incomplete. With 3 levels the last one is 2; a decoded image has at least one, so
    // the value is never negative.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, image.levelCount - 1);
}

bool CTextureFileLoader::LoadTexture(const char* path, GLuint* texture)
{
    const ETextureKind kind = ChooseTextureKind(path);
    if (kind == TEXTURE_KIND_DDS)
        return LoadDDS(path, texture);
    // The caller gets false even when the error bitmap was loaded, so in this case the texture may
    // be filled in despite the failure.
    if (kind == TEXTURE_KIND_OTHER)
    {
        LoadBMPFromFile(ERROR_TEXTURE_PATH, texture);
        return false;
    }

    // Bitmaps and Targa images come from disk only while there is no main archive.
    if (!CV7REngineOGL::GetInstance()->GetResourcesArchive())
        return kind == TEXTURE_KIND_BMP ? LoadBMPFromFile(path, texture)
                                        : LoadTGAFromFile(path, texture);
    STMemoryFile file;
    // With the main archive open there is no second try on disk for bitmaps and Targa images.
    if (!ReadFromArchives(path, &file))
    {
        ReportBadTexture(path, "not in the engine's archives");
        return false;
    }
    const bool loaded = kind == TEXTURE_KIND_BMP ? LoadBMPFromMemory(&file, texture, path)
                                                 : LoadTGAFromMemory(&file, texture, path);
    file.Release(); // the loaders released it already; a second release does nothing
    return loaded;
}

bool CTextureFileLoader::LoadDDS(const char* path, GLuint* texture)
{
    STMemoryFile file;
    // Only an entry missing from both archives leads to the disk. One that is found but cannot be
    // decoded ends in failure.
    if (ReadFromArchives(path, &file))
    {
        const bool loaded = LoadDDSFromMemory(&file, texture, path);
        file.Release();
        return loaded;
    }
    return LoadDDSFromFile(path, texture);
}

bool CTextureFileLoader::LoadBMPFromMemory(STMemoryFile* file, GLuint* texture, const char* name)
{
    STImage image;
    std::string why;
    // The decoder gets the memory file itself, not a pointer and a length as in the other two
    // loaders, and no Release follows here.
    const int result = DecodeBMPMemory(file, &image, &why);
    if (result != BMP_OK)
    {
        ReportBadTexture(name ? name : "(archive entry)", DescribeBMPResult(result), why);
        return false;
    }
    UploadBitmap(image, texture);
    return true;
}

bool CTextureFileLoader::LoadTGAFromMemory(STMemoryFile* file, GLuint* texture, const char* name)
{
    STImage image;
    std::string why;
    const int result = DecodeTGABytes(Bytes(file), RemainingBytes(file), &image, &why);
    // Released after decoding, since the decoder reads the file's data in place, and before the
    // check, so that both outcomes let it go.
    file->Release();
    if (result != TGA_OK)
    {
        ReportBadTexture(name ? name : "(archive entry)", DescribeTGAResult(result), why);
        return false;
    }
    UploadTarga(image, texture);
    return true;
}

bool CTextureFileLoader::LoadDDSFromMemory(STMemoryFile* file, GLuint* texture, const char* name)
{
    STDDSImage image;
    std::string why;
    const int result = DecodeDDSBytes(Bytes(file), RemainingBytes(file), &image, &why);
    file->Release();
    if (result != DDS_OK)
    {
        ReportBadTexture(name ? name : "(archive entry)", DescribeDDSResult(result), why);
        return false;
    }
    UploadDDS(image, texture);
    return true;
}

bool CTextureFileLoader::LoadBMPFromFile(const char* path, GLuint* texture)
{
    STImage image;
    std::string why;
    // There is no separate message for a file that cannot be opened; whatever goes wrong arrives
    // as a result other than BMP_OK.
    const int result = DecodeBMPFile(path, &image, &why);
    if (result != BMP_OK)
    {
        ReportBadTexture(path, DescribeBMPResult(result), why);
        return false;
    }
    UploadBitmap(image, texture);
    return true;
}

bool CTextureFileLoader::LoadTGAFromFile(const char* path, GLuint* texture)
{
    unsigned char* data = nullptr;
    size_t size = 0;
    if (!ReadTextureFile(path, &data, &size))
    {
        ReportBadTexture(path, "cannot be opened");
        return false;
    }
    STImage image;
    std::string why;
    const int result = DecodeTGABytes(data, size, &image, &why);
    // The buffer belongs to this method once ReadTextureFile succeeds. Freeing it before the check
    // covers both ways out.
    free(data);
    if (result != TGA_OK)
    {
        ReportBadTexture(path, DescribeTGAResult(result), why);
        return false;
    }
    UploadTarga(image, texture);
    return true;
}

bool CTextureFileLoader::LoadDDSFromFile(const char* path, GLuint* texture)
{
    unsigned char* data = nullptr;
    size_t size = 0;
    if (!ReadTextureFile(path, &data, &size))
    {
        ReportBadTexture(path, "cannot be opened");
        return false;
    }
    STDDSImage image;
    std::string why;
    const int result = DecodeDDSBytes(data, size, &image, &why);
    // The decoded levels are copies in image.data, so the file's bytes can go before the upload.
    free(data);
    if (result != DDS_OK)
    {
        ReportBadTexture(path, DescribeDDSResult(result), why);
        return false;
    }
    UploadDDS(image, texture);
    return true;
}
