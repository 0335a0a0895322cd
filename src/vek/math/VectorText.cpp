// The members of the string builders that print vectors.

#include "vek/math/Vector.h"
#include "vek/strings/StringBuilder.h"

namespace VEK::Objects {

void StringBuilder::Add(const vec2<float>& v) { AddTuple(kParentheses, {v.x, v.y}); }
void StringBuilder::Add(const vec3<float>& v) { AddTuple(kParentheses, {v.x, v.y, v.z}); }
void StringBuilder::Add(const vec4<float>& v) { AddTuple(kBraces, {v.x, v.y, v.z, v.w}); }

void StringBuilderA::Add(const vec2<float>& v) { AddTuple(kBraces, {v.x, v.y}); }
void StringBuilderA::Add(const vec3<float>& v) { AddTuple(kBraces, {v.x, v.y, v.z}); }
void StringBuilderA::Add(const vec4<float>& v) { AddTuple(kBraces, {v.x, v.y, v.z, v.w}); }
void StringBuilderA::Add(const vec2<int>& v) { AddTuple(kBraces, {v.x, v.y}); }
void StringBuilderA::Add(const vec3<int>& v) { AddTuple(kBraces, {v.x, v.y, v.z}); }
void StringBuilderA::Add(const vec4<int>& v) { AddTuple(kBraces, {v.x, v.y, v.z, v.w}); }

}  // namespace VEK::Objects
