/*
 * CShaderManager: GLEW start-up, the program list, program selection and uniforms by name.
 * Uniform locations are looked up at every call: programs are few and the names short.
 */
#include "shaders/ShaderManager.h"

#include "device/V7REngineOGL.h"
#include "frame/FramePasses.h"
#include "platform/Platform.h"
#include "settings/EngineSettings.h"
#include "shaders/ShaderPrograms.h"
#include "shared/Diagnostics.h"
#include "shared/EngineLog.h"
#include "shared/FilePacker.h"
#include "shared/Random.h"
#include "state/GLState.h"

#include <cstdlib>
#include <cstring>

namespace
{
const char* const kSource = "ShaderManager";
// Borrowed from the caller of SetBuildLogStream and never closed here; null turns this second
// output off.
FILE* g_pBuildLogStream = nullptr;

// A line for the build log: the engine log (which keeps nothing) and the stream tests set.
void BuildLog(const char* format, const char* a, const char* b = "")
{
    // Both texts are passed every time, so a format may hold at most two %s. A caller with one
    // text leaves b empty.
    g_EngineLog.Write(format, a, b);
    if (g_pBuildLogStream)
    {
        fprintf(g_pBuildLogStream, format, a, b);
        // Flushed at once, so the line is out even if the process dies in the next driver call.
        fflush(g_pBuildLogStream);
    }
}

const char* GLText(GLenum name)
{
    // glGetString gives null when no context is current, and a null must not reach the log's %s.
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "NOT AVALIABLE";
}

// Uniforms whose OpenGL start value (0) would hide what a program draws until the first
// caller sets them.
struct STUniformDefault
{
    const char* name;
    float value;
};
// One table serves every program: ApplyUniformDefaults skips the names a program does not have.
constexpr STUniformDefault kUniformDefaults[] = {
    {"alphaValue", 1.0f}, {"alphafactor", 1.0f}, {"red", 1.0f},
    {"green", 1.0f},      {"blue", 1.0f},        {"ReceiveShadowFactor", 0.5f},
};

void EnsureEnabled(GLenum capability)
{
    if (!glIsEnabled(capability))
        glEnable(capability);
}
} // namespace

CShaderManager::CShaderManager()
{
    m_PostEffects = STPostEffectParams();
    // False when no context is current yet; LoadPrograms then tries again.
    m_bEnabled = StartGLEW();
    // A new context starts with the fixed pipeline.
    if (m_bEnabled)
        CGLState::GetInstance().ForceProgram(0, 0);
    LogGPUInfo();
}

CShaderManager::~CShaderManager()
{
    ReleasePrograms();
}

// Zeroes the handles at the end, so a repeated call does nothing. LoadPrograms also calls it to
// drop a plain form that did not link.
void CShaderManager::ReleasePlainFinalPass()
{
    if (m_PlainFinalPass)
    {
        for (GLuint shader : m_PlainFinalPassShaders)
            if (shader)
            {
                // OpenGL keeps a deleted shader alive while it is attached to a program, so it is
                // detached first.
                glDetachShader(m_PlainFinalPass, shader);
                glDeleteShader(shader);
            }
        glDeleteProgram(m_PlainFinalPass);
    }
    m_PlainFinalPass = 0;
    m_PlainFinalPassShaders[0] = m_PlainFinalPassShaders[1] = 0;
}

void CShaderManager::ReleasePrograms()
{
    // Without a successful GLEW start the entry points may not be loaded and nothing was built, so
    // the OpenGL calls are skipped.
    if (m_bEnabled)
    {
        for (int id = 1; id < SHADER_PROGRAM_SLOTS; ++id)
        {
            if (!m_Programs[id])
                continue;
            for (GLuint shader : m_Shaders[id])
                if (shader)
                {
                    glDetachShader(m_Programs[id], shader);
                    glDeleteShader(shader);
                }
            glDeleteProgram(m_Programs[id]);
        }
        // Only ever built while enabled.
        ReleasePlainFinalPass();
    }
    // Runs even when shaders are off, because the callbacks are plain heap objects this class
    // owns. Clearing every slot lets LoadPrograms call this before a build and the destructor call
    // it again later.
    for (int id = 0; id < SHADER_PROGRAM_SLOTS; ++id)
    {
        m_Programs[id] = 0;
        m_Shaders[id][0] = m_Shaders[id][1] = 0;
        delete m_pSkinCallbacks[id];
        delete m_pMaterialCallbacks[id];
        m_pSkinCallbacks[id] = nullptr;
        m_pMaterialCallbacks[id] = nullptr;
    }
}

bool CShaderManager::StartGLEW()
{
    // glewInit needs a current context too, so this is asked first.
    if (!glGetString(GL_VERSION))
        return false; // no current context
    const GLenum result = glewInit();
    // Debian's GLEW is built for GLX: on an EGL context it reports no GLX display after it has
    // loaded every entry point, which is as good as success when the context answers.
    const bool started = result == GLEW_OK || result == GLEW_ERROR_NO_GLX_DISPLAY;
    // The version is asked only after a successful start, since GLEW fills in its answers during
    // glewInit.
    return started && glewIsSupported("GL_VERSION_2_0");
}

void CShaderManager::LogGPUInfo()
{
    g_EngineLog.Write("\n----------------GPU INFO---------------\n");
    g_EngineLog.Write("Vendor: %s\n", GLText(GL_VENDOR));
    g_EngineLog.Write("Renderer: %s\n", GLText(GL_RENDERER));
    g_EngineLog.Write("OpenGL Version: %s\n", GLText(GL_VERSION));
    g_EngineLog.Write("GLSL Version: %s\n", GLText(GL_SHADING_LANGUAGE_VERSION));
    g_EngineLog.Write("--------------------------------------\n\n");
}

void CShaderManager::SetBuildLogStream(FILE* stream)
{
    g_pBuildLogStream = stream;
}

void CShaderManager::LoadPrograms()
{
    // The manager may have been made (by a post-effect setting) before the context existed.
    if (!m_bEnabled)
        m_bEnabled = StartGLEW();
    if (!m_bEnabled)
    {
        Sys_MessageBox("ERROR",
                       "Your graphics card does not support OpenGL 2.0!\nGame will be closed.",
                       SYS_MESSAGEBOX_OK, SYS_ANSWER_OK);
        // The program cannot run at all: a failure, not the ordinary end.
        fflush(nullptr);
        std::exit(1);
    }
    g_EngineLog.Write("LOADING SHADERS\n-------------------------------------\n\n");

    // Makes a second load possible: old programs, shaders and callbacks go first, so the
    // assignments below overwrite no live object.
    ReleasePrograms();
    for (const STShaderProgramSource& program : g_ShaderPrograms)
        LoadProgram(program.id, program.vertexPath, program.fragmentPath);
    // The final pass's plain form, from the same source: what the frame draws with while no
    // effect is on. Without it the full form serves.
    for (const STShaderProgramSource& program : g_ShaderPrograms)
        if (program.id == FINAL_PASS_PROGRAM_ID)
        {
            m_PlainFinalPass = BuildProgram(program.vertexPath, program.fragmentPath,
                                            "#define PLAIN_COPY\n", m_PlainFinalPassShaders);
            GLint linked = GL_FALSE;
            // BuildProgram returns a handle even when linking fails, so the status is asked again
            // here. Releasing the failed program sets the handle to 0, which makes SelectedHandle
            // fall back to the full form.
            glGetProgramiv(m_PlainFinalPass, GL_LINK_STATUS, &linked);
            if (!linked)
                ReleasePlainFinalPass();
        }
    // Building calls glUseProgram directly, behind the back of the shared state record; this
    // brings record and context together again.
    CGLState::GetInstance().ForceProgram(0, 0);

    for (int id : {6, 7})
        m_pMaterialCallbacks[id] =
            new CParamFunctor<CShaderManager, CMaterial*>(&CShaderManager::SetFxUniforms, this);
    for (int id : {26, 30, 31, 32})
        m_pMaterialCallbacks[id] = new CParamFunctor<CShaderManager, CMaterial*>(
            &CShaderManager::SetLightingUniforms, this);
    // Program 31 has a material callback but no skin callback, so ApplyProgramUniforms passes it
    // on to the post-effect switch, which sends nothing for it.
    for (int id : {26, 30, 32})
        m_pSkinCallbacks[id] = new CParamFunctor<CShaderManager, V7R_SKIN*>(
            &CShaderManager::SetSkinLightingUniforms, this);
}

// Returns a malloc'ed, zero-terminated text that the caller frees, or null when the file cannot be
// opened, measured or held in memory.
char* CShaderManager::ReadShaderFile(const char* path)
{
    FILE* file = Sys_OpenFile(path, "r");
    if (!file)
        return nullptr;
    char* text = nullptr;
    if (fseek(file, 0, SEEK_END) == 0)
    {
        const long length = ftell(file);
        if (length >= 0 && fseek(file, 0, SEEK_SET) == 0)
        {
            text = static_cast<char*>(malloc(size_t(length) + 1));
            // The terminator goes where fread stopped, not at length: text mode may turn line ends
            // into fewer characters than ftell counted.
            if (text)
                text[fread(text, 1, size_t(length), file)] = '\0';
        }
    }
    fclose(file);
    return text;
}

char* CShaderManager::ReadShaderSource(const char* path)
{
    CFilePacker* archive = CV7REngineOGL::GetInstance()->GetShadersArchive();
    char* text = nullptr;
    // The two sources exclude each other: once an archive is open, a path missing from it is not
    // looked for on disk.
    if (archive)
    {
        char* data = nullptr;
        int size = 0;
        if (archive->ReadFile("Shaders.cvk", path, &data, &size) && data)
        {
            // Copied into a buffer one byte longer, because the archive hands over a size and glsl
            // text is needed zero-terminated.
            text = static_cast<char*>(malloc(size_t(size) + 1));
            if (text)
            {
                memcpy(text, data, size_t(size));
                text[size] = '\0';
            }
        }
        // Also reached when the read failed; free accepts the null that data starts with.
        free(data);
    }
    else
        text = ReadShaderFile(path);

    if (!text)
    {
        KvoReportDiagnostic("NULL && \"error loading shader!\"", kSource, __LINE__);
        BuildLog("Shader source %s not found%s\n", path);
        text = static_cast<char*>(calloc(1, 1)); // compiles to nothing, and fails visibly
    }
    return text;
}

void CShaderManager::LoadProgram(int id, const char* vertexPath, const char* fragmentPath)
{
    // The id indexes both arrays directly, so every id in g_ShaderPrograms must stay below
    // SHADER_PROGRAM_SLOTS.
    m_Programs[id] = BuildProgram(vertexPath, fragmentPath, nullptr, m_Shaders[id]);
}

namespace
{
// The source with the prelude's lines after its "#version" line (GLSL wants that line before
// anything but comments), or at its start when it has none.
std::string WithPrelude(const char* source, const char* prelude)
{
    std::string text = source;
    if (prelude == nullptr)
        return text;
    size_t at = 0;
    // Finds the directive only at the start of a line. The result is 0 for the first line,
    // otherwise the position of the line break before it.
    const size_t version = text.compare(0, 8, "#version") == 0 ? 0 : text.find("\n#version");
    if (version != std::string::npos)
    {
        // Searching from version + 1 steps over that preceding line break and finds the end of the
        // directive's own line. For "#version 120" on the first line the break is at 12, so the
        // prelude goes in at 13.
        const size_t end = text.find('\n', version + 1);
        // The directive is the last line and has no line break; without one the prelude would run
        // on in the same line.
        if (end == std::string::npos)
            text += '\n';
        at = end == std::string::npos ? text.size() : end + 1;
    }
    text.insert(at, prelude);
    return text;
}
} // namespace

GLuint CShaderManager::BuildProgram(const char* vertexPath, const char* fragmentPath,
                                    const char* prelude, GLuint shaders[2])
{
    const char* paths[2] = {vertexPath, fragmentPath};
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    char log[1024];
    for (int k = 0; k < 2; ++k)
    {
        shaders[k] = glCreateShader(kinds[k]);
        char* text = ReadShaderSource(paths[k]);
        // A byte-order mark (any leading bytes with the top bit set) is not GLSL.
        const char* start = text;
        // The UTF-8 mark EF BB BF is skipped as three such bytes. The terminator has no top bit,
        // so an empty text ends the loop too.
        while (*start && (static_cast<unsigned char>(*start) & 0x80))
            ++start;
        // Only the fragment source (k == 1) gets the prelude. The string is a copy, so text can be
        // freed next, though start points into it.
        const std::string source = WithPrelude(start, k == 1 ? prelude : nullptr);
        free(text);
        const char* lines = source.c_str();
        glShaderSource(shaders[k], 1, &lines, nullptr);
        glCompileShader(shaders[k]);
        GLint compiled = GL_FALSE;
        glGetShaderiv(shaders[k], GL_COMPILE_STATUS, &compiled);
        // A failed compile is only logged; the link below then fails as well and reports the pair
        // of files.
        if (!compiled)
        {
            // Emptied first, so that the log is a valid string even if the driver writes nothing.
            log[0] = '\0';
            glGetShaderInfoLog(shaders[k], sizeof(log), nullptr, log);
            BuildLog("Compiling %s...\n%s", paths[k]);
            // The driver's text goes in as an argument, never as the format, because a percent
            // sign in it would be taken for a conversion.
            BuildLog("%s\n%s", log);
        }
    }

    const GLuint program = glCreateProgram();
    glAttachShader(program, shaders[0]);
    glAttachShader(program, shaders[1]);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    log[0] = '\0';
    glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    g_EngineLog.Write("Linking %s, %s...\n", vertexPath, fragmentPath);
    if (linked)
    {
        g_EngineLog.Write("Compilation OK %s, %s...\n", vertexPath, fragmentPath);
        // Only for a linked program: glUseProgram rejects one that is not.
        ApplyUniformDefaults(program);
    }
    else
    {
        BuildLog("Linking %s, %s failed\n", vertexPath, fragmentPath);
        BuildLog("%s\n%s", log);
    }
    // Returned whether or not it linked; a caller that cares has to ask for the link status.
    return program;
}

void CShaderManager::ApplyUniformDefaults(GLuint program)
{
    // glUniform1f writes to the program in use, so this one is selected for the loop. CGLState is
    // not told, which is why LoadPrograms ends its building with ForceProgram.
    glUseProgram(program);
    for (const STUniformDefault& entry : kUniformDefaults)
    {
        const GLint location = glGetUniformLocation(program, entry.name);
        if (location >= 0)
            glUniform1f(location, entry.value);
    }
    glUseProgram(0);
}

int CShaderManager::GetBuiltProgramId(int id)
{
    if (id <= 0 || id >= SHADER_PROGRAM_SLOTS)
        return 0;
    for (const STShaderProgramSource& program : g_ShaderPrograms)
        if (program.id == id)
            return id;
    // Followed for one step only: builtId is not looked up again, so it must itself name a built
    // program.
    for (const STShaderProgramAlias& alias : g_ShaderProgramAliases)
        if (alias.id == id)
            return alias.builtId;
    return 0;
}

GLuint CShaderManager::GetProgramHandle(int id) const
{
    // Ids out of range become 0 here, and slot 0 holds no program, so any int may be passed.
    return m_Programs[GetBuiltProgramId(id)];
}

void CShaderManager::UseProgram(int id)
{
    // The handle is worked out anew on each call, since the post-effect parameters may have
    // changed which form of the final pass is wanted.
    if (!m_bEnabled || !CGLState::GetInstance().UseProgram(id, SelectedHandle(id)))
        return;
    EnsureEnabled(GL_LIGHT0);
    EnsureEnabled(GL_LIGHTING);
}

GLuint CShaderManager::SelectedHandle(int id) const
{
    if (GetBuiltProgramId(id) == FINAL_PASS_PROGRAM_ID && m_PlainFinalPass != 0 &&
        CFramePasses::ShortcutsOn() && ShowsThePictureAsDrawn())
        return m_PlainFinalPass;
    return GetProgramHandle(id);
}

bool CShaderManager::ShowsThePictureAsDrawn() const
{
    // The final pass's own tests for each effect: these settings leave every pixel as drawn.
    const STPostEffectParams& p = m_PostEffects;
    // Each effect needs both its switch and a value that shows: a lens switched on with radius 0
    // still counts as plain, but a shock wave at time 0 does not. A fade of 0.99 already needs the
    // full form.
    return p.finalFadePower >= 1.0f && p.grayness <= 0.0f && !(p.lensOn && p.lensRadius > 0.0f) &&
           !(p.shockOn && p.shockTime >= 0.0f) && !(p.blurOn && p.blurRadius > 0.0f) && !p.tvEffect;
}

GLint CShaderManager::UniformLocation(int id, const char* name) const
{
    // The program in use for that id may be a plain form of its own.
    const CGLState& state = CGLState::GetInstance();
    // Locations belong to one linked program, so those of the full final pass may be wrong for the
    // plain one. For the selected id the handle really in use is therefore asked.
    const GLuint program =
        id == state.GetProgram() ? state.GetProgramHandle() : GetProgramHandle(id);
    // -1 covers shaders being off, an id without a program and an unknown name alike; the setters
    // test for it before sending.
    return m_bEnabled && program ? glGetUniformLocation(program, name) : -1;
}

GLint CShaderManager::CurrentUniformLocation(const char* name) const
{
    return UniformLocation(GetCurrentProgram(), name);
}

void CShaderManager::SetUniform1f(int id, const char* name, float value)
{
    const GLint location = UniformLocation(id, name);
    if (location >= 0)
        glUniform1f(location, value);
}

void CShaderManager::SetUniformVector(int id, const char* name, const float* values, int components)
{
    const GLint location = UniformLocation(id, name);
    if (location < 0)
        return;
    // Only 2 and 3 components are sent; any other count leaves the uniform as it was.
    if (components == 2)
        glUniform2fv(location, 1, values);
    else if (components == 3)
        glUniform3fv(location, 1, values);
}

void CShaderManager::SetUniformMatrix4(int id, const char* name, const float* matrices, int count)
{
    const GLint location = UniformLocation(id, name);
    // The count is in matrices of 16 floats, so 3 reads 48 floats from the array. GL_FALSE means
    // they are already column by column.
    if (location >= 0 && count > 0)
        glUniformMatrix4fv(location, count, GL_FALSE, matrices);
}

int CShaderManager::GetAttribLocation(int id, const char* name)
{
    const GLuint program = GetProgramHandle(id);
    return m_bEnabled && program ? glGetAttribLocation(program, name) : -1;
}

void CShaderManager::SetCurrentSampler(const char* name, int unit)
{
    const GLint location = CurrentUniformLocation(name);
    if (location >= 0)
        glUniform1i(location, unit);
}

void CShaderManager::SetTextureSampler(GLuint texture, int unit)
{
    if (m_bEnabled)
    {
        char name[16];
        // Unit 1 gives "text1". The buffer fits any int: 4 letters, at most 11 characters of
        // number and the terminator make 16.
        snprintf(name, sizeof(name), "text%d", unit);
        SetCurrentSampler(name, unit);
    }
    else
        CGLState::GetInstance().BindTexture(texture);
    CGLState::GetInstance().SetTexturing(true);
}

void CShaderManager::BindNamedSampler(GLuint texture, int unit, const char* name)
{
    // Binds on whichever unit is active. The unit argument only sets the sampler's value, so the
    // caller must have made that unit active before.
    CGLState::GetInstance().BindTexture(texture);
    if (m_bEnabled)
        SetCurrentSampler(name, unit);
    CGLState::GetInstance().SetTexturing(true);
}

int CShaderManager::ShaderIdFromName(const char* name)
{
    static const struct
    {
        const char* name;
        int id;
    } kNames[] = {
        {"DIRECTIONAL_NO_MAP", 14},
        {"TOON_SHADOWED", 16},
        {"DEFAULT_S", 30},
        {"DEFAULT", 26},
        {"NO_LIGHT", 5},
        {"FX_DEFAULT_S", 7},
        {"FX_DEFAULT", 6},
    };
    // A null name falls through to 17 as well. Whole names are compared, so "DEFAULT" cannot match
    // "DEFAULT_S" and the table's order does not matter.
    if (name)
        for (const auto& entry : kNames)
            if (strcmp(name, entry.name) == 0)
                return entry.id;
    return 17;
}

void CShaderManager::ApplyProgramUniforms(int id, V7R_SKIN* skin)
{
    // A skin callback replaces the post-effect uniforms rather than adding to them. The range test
    // comes first because id indexes the array.
    if (id >= 0 && id < SHADER_PROGRAM_SLOTS && m_pSkinCallbacks[id])
    {
        m_pSkinCallbacks[id]->Invoke(skin);
        return;
    }
    ApplyPostEffectUniforms(id);
}

void CShaderManager::ApplyPostEffectUniforms(int id)
{
    const STPostEffectParams& p = m_PostEffects;
    const CEngineSettings* settings = CEngineSettings::GetInstance();
    // The size of one pixel when the whole picture is 1 wide: 1600 gives 0.000625. A size still at
    // 0 gives a step of 0 instead of a division by zero.
    const float xStep = settings->m_nWidth > 0 ? 1.0f / float(settings->m_nWidth) : 0.0f;
    const float yStep = settings->m_nHeight > 0 ? 1.0f / float(settings->m_nHeight) : 0.0f;
    // Tests the id as given, not the built one, so an id that merely draws with program 4, 5 or 35
    // receives nothing here.
    switch (id)
    {
    case 4:
        SetUniform1f(4, "xStep", xStep);
        SetUniform1f(4, "yStep", yStep);
        SetUniform1f(4, "fadePower", p.finalFadePower);
        // Switches travel as floats, 1 for on and 0 for off. Uniforms the selected form does not
        // have are skipped by SetUniform1f.
        SetUniform1f(4, "enableLensEffect", p.lensOn ? 1.0f : 0.0f);
        SetUniform1f(4, "lensCenterX", p.lensCentreX);
        SetUniform1f(4, "lensCenterY", p.lensCentreY);
        SetUniform1f(4, "lensRadius", p.lensRadius);
        SetUniform1f(4, "enableRadialBlur", p.blurOn ? 1.0f : 0.0f);
        SetUniform1f(4, "radialBlurCenterX", p.blurCentreX);
        SetUniform1f(4, "radialBlurCenterY", p.blurCentreY);
        SetUniform1f(4, "radialBlurRadius", p.blurRadius);
        SetUniform1f(4, "enableShockWave", p.shockOn ? 1.0f : 0.0f);
        SetUniform1f(4, "shockWaveCenterX", p.shockCentreX);
        SetUniform1f(4, "shockWaveCenterY", p.shockCentreY);
        SetUniform1f(4, "shockWaveTime", p.shockTime);
        SetUniform1f(4, "enableTVEffect", p.tvEffect ? 1.0f : 0.0f);
        // The mask keeps 0 to 32767, so the result runs from 0 to 1 with both ends included. A new
        // number is drawn on every call, even with the TV effect off.
        SetUniform1f(4, "randomNumber", float(KvoRand() & 0x7fff) / 32767.0f);
        SetUniform1f(4, "grayness", p.grayness);
        break;
    case 5:
        SetUniform1f(5, "fadePower", p.overlayFadePower);
        break;
    case 35:
        SetUniform1f(35, "xStep", xStep);
        SetUniform1f(35, "yStep", yStep);
        SetUniform1f(35, "fadePower", p.highlightFadePower);
        // The same grayness as the final pass gets, so both programs follow one setting, while
        // each has a fade of its own.
        SetUniform1f(35, "grayness", p.grayness);
        break;
    default:
        break;
    }
}
