// Compiles and links the renderer's shader pairs; failures are logged with the GL info log.
#include "render/gles/QuadShader.h"

#include <GLES2/gl2.h>

#include <string>

#include "base/Log.h"

namespace engine {
namespace {

// The tinted pair; the other kinds drop what they do not need (the colour varying, or the
// texture lookup), so the rasteriser interpolates and samples less per fragment.
constexpr const char* kTintedVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// When both inputs are premultiplied the product is too: a texel (0.5, 0, 0, 0.5) times a colour
// (0.5, 0.5, 0.5, 0.5) gives (0.25, 0, 0, 0.25).
constexpr const char* kTintedFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The position formula must match the other two vertex shaders, or a quad would shift when a batch
// changes kind.
constexpr const char* kTextureVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform vec2 u_scale;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";

constexpr const char* kTextureFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

constexpr const char* kColorVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
uniform vec2 u_scale;
varying lowp vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
    v_color = a_color;
}
)";

constexpr const char* kColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

struct Sources {
    const char* vertex;
    const char* fragment;
};
// Indexed by QuadShader::Kind.
constexpr Sources kSources[] = {
    {kTintedVertex, kTintedFragment},
    {kTextureVertex, kTextureFragment},
    {kColorVertex, kColorFragment},
};

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null, so 0 or 1 means there is no message. At
    // least one byte is kept so the GL call gets a real buffer; callers print through c_str(),
    // which stops at the terminator.
    std::string text(size_t(length > 1 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text;
}

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    // Starts false so that a failed glCreateShader, whose status query writes nothing, also ends
    // in the error path.
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    log("GL renderer: %s shader does not compile: %s",
        kind == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(shader, false).c_str());
    glDeleteShader(shader);
    return 0;
}

GLuint link(GLuint vertex, GLuint fragment) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect at link time, so they come before glLinkProgram. Fixed slots let one
    // vertex layout serve all three kinds, and binding a name that a shader lacks is harmless.
    glBindAttribLocation(program, QuadShader::kPosition, "a_position");
    glBindAttribLocation(program, QuadShader::kTexCoord, "a_texCoord");
    glBindAttribLocation(program, QuadShader::kColor, "a_color");
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    log("GL renderer: shader program does not link: %s", infoLog(program, true).c_str());
    glDeleteProgram(program);
    return 0;
}

}  // namespace

QuadShader::QuadShader(Kind kind) : kind_(kind) { rebuild(); }

QuadShader::~QuadShader() {
    if (program_) glDeleteProgram(program_);
}

void QuadShader::rebuild() {
    // The old name is dropped, not deleted: after a context loss it may already belong to another
    // object in the new context. Call this only from the constructor or after such a loss.
    program_ = 0;
    const Sources& sources = kSources[int(kind_)];
    GLuint vertex = compile(GL_VERTEX_SHADER, sources.vertex);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, sources.fragment);
    if (vertex && fragment) program_ = link(vertex, fragment);
    // A shader attached to a program is only marked here and goes away with the program, so this
    // is right whether or not linking worked.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    if (!program_) return;
    scaleLocation_ = glGetUniformLocation(program_, "u_scale");
    // glUniform1i writes to the program in use, so it must be made current first. It stays current
    // after rebuild() returns.
    glUseProgram(program_);
    const GLint sampler = glGetUniformLocation(program_, "u_texture");
    // The location is -1 for kColorOnly, which has no sampler.
    if (sampler >= 0) glUniform1i(sampler, 0);
}

void QuadShader::use(float frameWidth, float frameHeight) const {
    glUseProgram(program_);
    // Together with the shader's "- 1.0" this maps 0..width to -1..1: for a width of 800 the scale
    // is 0.0025, so x = 0 gives -1, 400 gives 0 and 800 gives 1. Both sizes must be non-zero.
    glUniform2f(scaleLocation_, 2.0f / frameWidth, 2.0f / frameHeight);
}

// Uniforms belong to the program object, so the scale survives switching to other programs. A
// rebuilt program starts with zero scale and needs the sized overload first.
void QuadShader::use() const { glUseProgram(program_); }

}  // namespace engine
