/*
 * Puts a version header before each source, compiles the vertex stage first and the fragment stage
 * only if that worked, then links them; a failure deletes what was made and returns 0 with the GL
 * log in error.
 */
#include "engine/render/detail/gl_program.h"

namespace sb::detail {

GLuint compileGlProgram(const char* vs, const char* fs, bool es, std::string& error) {
    // The version line has to come first, so the sources must not carry their own; ES fragment
    // shaders also have no default float precision.
    std::string head = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    auto stage = [&](GLenum kind, const char* src) -> GLuint {
        GLuint s = glCreateShader(kind);
        std::string text = head + src;
        const char* p = text.c_str();
        glShaderSource(s, 1, &p, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("shader does not compile: ") + log;
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint v = stage(GL_VERTEX_SHADER, vs);
    GLuint f = v ? stage(GL_FRAGMENT_SHADER, fs) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked here and go when the program is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace sb::detail
