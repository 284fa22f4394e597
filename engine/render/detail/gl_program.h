#pragma once
// Compiles and links a vertex and fragment shader pair for desktop GL 3.3 or ES 3.0,
// prefixing the version line each needs. 0 with `error` set when either fails.
#include <GL/glew.h>

#include <functional>
#include <string>

namespace sb::detail {

GLuint compileGlProgram(const char* vs, const char* fs, bool es, std::string& error);

// What the backend hands its helpers to build their programs: vertex and fragment
// source in, the program or 0 with `error` set out.
using GlCompiler = std::function<GLuint(const char* vs, const char* fs, std::string& error)>;

}  // namespace sb::detail
