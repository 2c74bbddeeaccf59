// GLSL 3.30 sources of the seven volume programs. Markers "//DECODE" and "//ENCODE" are
// replaced by the colour conversions the program does itself (ShaderGammaCorrection).
#include "volume/render/volume_shaders.h"

namespace {

constexpr const char* kVertex = R"(#version 330
in vec3 vertexPos;
in vec3 texCoord;
uniform mat4 sdrModelViewProjectionMatrix;
out vec3 vTexCoord;
out vec3 vertCoord;
void main()
{
  vTexCoord = texCoord;
  vertCoord = vertexPos;
  gl_Position = sdrModelViewProjectionMatrix * vec4(vertexPos, 1.0);
}
)";

// Declarations and helpers of every fragment shader.
constexpr const char* kCommon = R"(#version 330
in vec3 vTexCoord;
in vec3 vertCoord;
layout(location = 0) out vec4 outColor;
uniform mat4 sdrModelViewProjectionMatrix;
uniform ivec3 volSize;
uniform vec3 vxMin;
uniform vec3 vxMax;
uniform vec3 stepSize;
uniform sampler3D volTex;
uniform sampler2D depth2DTex;
const int MaxSteps = 16384;
float WindowDepthOfVoxel(vec3 voxel)
{
  vec4 q = sdrModelViewProjectionMatrix * vec4(voxel, 1.0);
  q /= q.w;
  return (q.z + 1.0) * 0.5;
}
float WindowDepth(vec3 texPos) { return WindowDepthOfVoxel(texPos * vec3(volSize)); }
bool Leaves(vec3 pos, float depthLim)
{
  return any(lessThanEqual(pos, vxMin)) || any(greaterThanEqual(pos, vxMax)) || depthLim < WindowDepth(pos);
}
)";

// Depth limit and jitter for the shaders whose sizes are integers (divided by).
constexpr const char* kIntSizes = R"(uniform ivec2 depthTexSize;
float DepthLimit() { return texture(depth2DTex, gl_FragCoord.xy / vec2(depthTexSize)).r; }
)";

// The same for the lit transfer-function shaders, whose sizes are reciprocals.
constexpr const char* kReciprocalSizes = R"(uniform vec2 depthTexSize;
float DepthLimit() { return texture(depth2DTex, gl_FragCoord.xy * depthTexSize).r; }
)";

// Lit mixes sky and ground light by the normal's y: n.y = 1 gives the full skylight, n.y = -1 the
// skylight times groundIntensity. A light counts only when it and the eye are on the same side of
// the surface, whichever way n points: dot products of -0.5 with the eye and -0.8 with the light
// give a diffuse 0.8. The highlight is scaled by that term and added as white. With noDirection h
// is 0, so sky and ground mix evenly and the lights add nothing.
constexpr const char* kLighting = R"(uniform float shininessFactor;
uniform float skylightIntensity;
uniform float groundIntensity;
uniform float lightIntensity[2];
uniform vec3 lightPosition[2];
uniform vec3 dirEye;
uniform vec3 voxelSize;
// noDirection: the gradient is too small to give a direction (no hemisphere or diffuse term).
vec3 Lit(vec3 n, vec3 c, bool noDirection)
{
  vec3 eye = normalize(dirEye);
  float h = noDirection ? 0.0 : dot(n, vec3(0.0, 1.0, 0.0));
  float hw = (h + 1.0) * 0.5;
  vec3 color = skylightIntensity * (c * groundIntensity * (1.0 - hw) + c * hw);
  for (int j = 0; j < 2; ++j) {
    vec3 L = normalize(lightPosition[j]);
    float NdotL = noDirection ? 0.0 : dot(n, L);
    float NdotEye = dot(n, eye);
    bool same = NdotEye * NdotL >= 0.0;
    float d = same ? abs(NdotL) : 0.0;
    color += lightIntensity[j] * d * c;
    vec3 R = normalize(L + eye);
    float s = pow(abs(dot(R, n)), shininessFactor) * 0.0371 * shininessFactor * lightIntensity[j];
    s = same ? s * d : 0.0;
    color += vec3(s * 0.1);
  }
  return clamp(color, 0.0, 1.0);
}
)";

constexpr const char* kTransfer1D = R"(uniform sampler1D tf1DTex;
uniform sampler2D jitter2DTex;
uniform float jitterSize;
uniform float opacCor;
uniform float gamma;
void main()
{
  float depthLim = DepthLimit();
  vec3 pos = vTexCoord;
  if (jitterSize > 0.0) pos += stepSize * texture(jitter2DTex, gl_FragCoord.xy / jitterSize).r;
  vec3 C = vec3(0.0);
  float A = 0.0, maxValue = 0.0;
  for (int i = 0; i < MaxSteps; ++i) {
    float v = texture(volTex, pos).r;
    vec4 color = texture(tf1DTex, v);
    //DECODE
    float delta = max(v - maxValue, 0.0);
    maxValue = max(v, maxValue);
    float beta = 1.0 - delta * (1.0 + gamma);
    float a = clamp(color.a * opacCor, 0.0, 1.0);
    C = C * beta + (1.0 - beta * A) * a * color.rgb;
    A = A * beta + (1.0 - beta * A) * a;
    pos += stepSize;
    if (Leaves(pos, depthLim) || (gamma < -0.99 && A >= 0.99)) break;
  }
  outColor = vec4(C, A);
  //ENCODE
}
)";

// The lit two-dimensional transfer function; MIDA selects the blend with gamma.
constexpr const char* kTransfer2D = R"(uniform sampler2D tf2DTex;
uniform sampler2D jitter2DTex;
uniform float jitterSize;
uniform float opacCor;
uniform vec3 offset;
#ifdef MIDA
uniform float gamma;
#endif
void main()
{
  float depthLim = DepthLimit();
  vec3 pos = vTexCoord;
  if (jitterSize > 0.0) pos += stepSize * texture(jitter2DTex, gl_FragCoord.xy * jitterSize).r;
  vec3 C = vec3(0.0);
  float A = 0.0, maxValue = 0.0;
  for (int i = 0; i < MaxSteps; ++i) {
    vec3 g = vec3(texture(volTex, pos + vec3(offset.x, 0.0, 0.0)).r - texture(volTex, pos - vec3(offset.x, 0.0, 0.0)).r,
                  texture(volTex, pos + vec3(0.0, offset.y, 0.0)).r - texture(volTex, pos - vec3(0.0, offset.y, 0.0)).r,
                  texture(volTex, pos + vec3(0.0, 0.0, offset.z)).r - texture(volTex, pos - vec3(0.0, 0.0, offset.z)).r);
    float gradLength = length(g);
    float v = texture(volTex, pos).r;
    vec4 color = texture(tf2DTex, vec2(gradLength * 0.57735, v));
    //DECODE
    float a = clamp(color.a * opacCor, 0.0, 1.0);
    bool noDirection = gradLength < 0.0001;
    vec3 n = noDirection ? vec3(0.0) : normalize(voxelSize * g);
    vec3 rgb = Lit(n, color.rgb, noDirection);
#ifdef MIDA
    float delta = max(v - maxValue, 0.0);
    maxValue = max(v, maxValue);
    float beta = 1.0 - delta * (1.0 + gamma);
    C = C * beta + (1.0 - beta * A) * a * rgb;
    A = A * beta + (1.0 - beta * A) * a;
    pos += stepSize;
    if (Leaves(pos, depthLim)) break;
#else
    C += (1.0 - A) * a * rgb;
    A += (1.0 - A) * a;
    pos += stepSize;
    if (A >= 0.99 || Leaves(pos, depthLim)) break;
#endif
  }
  outColor = vec4(C, A);
  //ENCODE
}
)";

constexpr const char* kMIP = R"(uniform sampler1D lutTex;
uniform sampler2D jitter2DTex;
uniform float jitterSize;
uniform float exposure;
uniform float brightness;
void main()
{
  float depthLim = DepthLimit();
  vec3 pos = vTexCoord;
  if (jitterSize > 0.0) pos += stepSize * texture(jitter2DTex, gl_FragCoord.xy / jitterSize).r;
  float m = 0.0;
  for (int i = 0; i < MaxSteps; ++i) {
    m = max(m, texture(volTex, pos).r);
    pos += stepSize;
    if (Leaves(pos, depthLim)) break;
  }
  m = clamp(brightness * pow(m, exposure), 0.0, 1.0);
  outColor = vec4(texture(lutTex, m).rgb, m);
  //ENCODE
}
)";

// The sharpened value is kept at or above 0; above full scale it counts as it is.
constexpr const char* kXRay = R"(uniform sampler1D lutTex;
uniform float exposure;
uniform float brightness;
uniform float opacCor;
uniform int applySharpen;
void main()
{
  float depthLim = DepthLimit();
  vec3 texel = 1.0 / vec3(volSize);
  vec3 pos = vTexCoord;
  float S = 0.0;
  for (int i = 0; i < MaxSteps; ++i) {
    float v = texture(volTex, pos).r;
    if (applySharpen != 0) {
      v = 7.0 * v - texture(volTex, pos - vec3(texel.x, 0.0, 0.0)).r - texture(volTex, pos + vec3(texel.x, 0.0, 0.0)).r -
          texture(volTex, pos - vec3(0.0, texel.y, 0.0)).r - texture(volTex, pos + vec3(0.0, texel.y, 0.0)).r -
          texture(volTex, pos - vec3(0.0, 0.0, texel.z)).r - texture(volTex, pos + vec3(0.0, 0.0, texel.z)).r;
      v = clamp(v, 0.0, 65535.0);
    }
    S += pow(v, exposure) * opacCor;
    pos += stepSize;
    if (Leaves(pos, depthLim)) break;
  }
  float t = 1.0 - exp(-S * brightness);
  outColor = vec4(texture(lutTex, t).rgb, t);
  //ENCODE
}
)";

// Cell walk of the isosurface programs in cell space (voxel values at integer points).
constexpr const char* kIso = R"(uniform vec4 isoColor;
uniform float isoValue;
uniform vec3 upEye;
uniform vec3 sideEye;
uniform int peeling;
uniform int applyTex;
uniform sampler2D tf2DTex;
float Voxel(ivec3 p) { return texelFetch(volTex, clamp(p, ivec3(0), volSize - 1), 0).r; }
float Trilinear(float V[8], vec3 f)
{
  float x00 = mix(V[0], V[1], f.x), x10 = mix(V[2], V[3], f.x), x01 = mix(V[4], V[5], f.x), x11 = mix(V[6], V[7], f.x);
  return mix(mix(x00, x10, f.y), mix(x01, x11, f.y), f.z);
}
vec3 CornerGradient(ivec3 p)
{
  return vec3(Voxel(p + ivec3(1, 0, 0)) - Voxel(p - ivec3(1, 0, 0)), Voxel(p + ivec3(0, 1, 0)) - Voxel(p - ivec3(0, 1, 0)),
              Voxel(p + ivec3(0, 0, 1)) - Voxel(p - ivec3(0, 0, 1)));
}
void main()
{
  float depthLim = DepthLimit();
  int peelCount = peeling;
  vec4 finalColor = vec4(0.0), lastColor = vec4(0.0);
  vec3 pos2 = vertCoord - 0.5;
  vec3 finalPos = pos2;
  bool done = false;
  for (int i = 0; i < MaxSteps && !done; ++i) {
    vec3 pos1 = pos2;
    vec3 c, wall, t;
    for (int a = 0; a < 3; ++a) {
      c[a] = stepSize[a] < 0.0 ? ceil(pos1[a]) : floor(pos1[a]);
      wall[a] = c[a] + sign(stepSize[a]);
      t[a] = (wall[a] - pos1[a]) / stepSize[a];
    }
    float tmin = min(t.x, min(t.y, t.z));
    pos2 = pos1 + stepSize * tmin;
    if (pos2 == pos1) pos2 = pos1 + stepSize * 0.01;
    finalPos = pos2;
    c = min(c, wall);
    ivec3 ic = ivec3(c);
    float V[8];
    int above = 0;
    for (int k = 0; k < 8; ++k) {
      V[k] = Voxel(ic + ivec3(k & 1, (k >> 1) & 1, (k >> 2) & 1));
      if (V[k] > isoValue) ++above;
    }
    if (above != 0 && above != 8) {
      for (int s = 0; s < 10; ++s) {
        vec3 x0 = mix(pos1, pos2, float(s) / 10.0), x1 = mix(pos1, pos2, float(s + 1) / 10.0);
        float f0 = Trilinear(V, x0 - c), f1 = Trilinear(V, x1 - c);
        if (sign(f1 - isoValue) == sign(f0 - isoValue)) continue;
        if (--peelCount >= 0) continue;
        for (int r = 0; r < 2; ++r) {
          float u = (isoValue - f0) / (f1 - f0);
          vec3 p3 = x0 + u * (x1 - x0);
          float f3 = Trilinear(V, p3 - c);
          if (sign(f3 - isoValue) != sign(f0 - isoValue)) {
            x1 = p3;
            f1 = f3;
          } else {
            x0 = p3;
            f0 = f3;
          }
        }
        finalPos = x0 + (isoValue - f0) / (f1 - f0) * (x1 - x0);
        vec3 G[8];
        for (int k = 0; k < 8; ++k) G[k] = CornerGradient(ic + ivec3(k & 1, (k >> 1) & 1, (k >> 2) & 1));
        vec3 f = finalPos - c;
        vec3 g = mix(mix(mix(G[0], G[1], f.x), mix(G[2], G[3], f.x), f.y), mix(mix(G[4], G[5], f.x), mix(G[6], G[7], f.x), f.y), f.z);
        vec3 n = normalize(g * voxelSize);
        vec3 color = applyTex == 0 ? Lit(n, isoColor.rgb, false)
                                   : texture(tf2DTex, vec2((dot(upEye, n) + 1.0) * 0.5, (dot(sideEye, n) + 1.0) * 0.5)).rgb;
        finalColor.rgb += (1.0 - lastColor.a) * isoColor.a * color;
        finalColor.a += (1.0 - lastColor.a) * isoColor.a;
      }
    }
    vec3 voxel = finalPos + 0.5;
    float depth = WindowDepthOfVoxel(voxel);
    bool outside = depthLim < depth;
    for (int a = 0; a < 3; ++a)
      outside = outside || (finalPos[a] > vxMax[a] && stepSize[a] >= 0.0) || (finalPos[a] < vxMin[a] && stepSize[a] <= 0.0);
    if (outside) {
#ifdef OPAQUE
      discard;
#else
      break;
#endif
    }
    if (finalColor.a >= 0.999) {
#ifdef OPAQUE
      gl_FragDepth = depth;
#endif
      lastColor = finalColor;
      done = true;
    }
#ifndef OPAQUE
    lastColor = finalColor;
#endif
  }
#ifdef OPAQUE
  if (!done) discard;
#endif
  outColor = lastColor;
  //ENCODE
}
)";

// Swaps only the first occurrence, so a body may hold each marker once. Text without the marker
// comes back unchanged, as with //DECODE in kMIP, kXRay and kIso.
std::string Replace(std::string text, const std::string& marker, const std::string& with)
{
  const size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), with);
  return text;
}

// A fragment source: common part, defines, sizes, lighting, body and the conversions.
std::string Fragment(const char* defines, const char* sizes, bool lit, const char* body,
                     bool encodeAlpha, bool gammaInShaders)
{
  std::string common = kCommon;
  // GLSL wants #version ahead of everything but comments and blanks, so the defines go in after
  // the first line. Each define must bring its own newline.
  common.insert(common.find('\n') + 1, defines);
  // GLSL needs declarations before use: sizes supplies DepthLimit, kLighting supplies Lit and
  // voxelSize, and the body uses them. For kTransfer2D and kIso lit must be true, or they would
  // not compile.
  std::string text = common + sizes + (lit ? kLighting : "") + body;
  // The decoding sits right after the table lookup, so lighting and blending work on the decoded
  // colour.
  text = Replace(text, "//DECODE", gammaInShaders ? "color.rgb = pow(color.rgb, vec3(2.2));" : "");
  // In MIP and X-ray alpha is the number that was looked up as intensity, so it is encoded with
  // the colour; elsewhere it is accumulated opacity and stays as it is. A 0.5 encodes to about
  // 0.73.
  const char* encode = encodeAlpha ? "outColor = pow(outColor, vec4(1.0 / 2.2));"
                                   : "outColor.rgb = pow(outColor.rgb, vec3(1.0 / 2.2));";
  return Replace(text, "//ENCODE", gammaInShaders ? encode : "");
}

}  // namespace

std::array<std::string, VolumeShaderSourceCount> AssembleVolumeShaderSources(bool gammaInShaders)
{
  std::array<std::string, VolumeShaderSourceCount> s;
  s[vpTransfer1D] = Fragment("", kIntSizes, false, kTransfer1D, false, gammaInShaders);
  // kReciprocalSizes goes with kTransfer2D, which multiplies by jitterSize where kTransfer1D
  // divides: a pattern edge of 64 is passed as 1/64 here, and position 32 reads at 0.5 either way.
  // The gradient length is scaled by 0.57735, about 1/sqrt(3), so differences of 1 on all three
  // axes give table coordinate 1.
  s[vpTransfer2DLit] = Fragment("", kReciprocalSizes, true, kTransfer2D, false, gammaInShaders);
  // kIso goes from cell wall to cell wall and searches only cells with corners on both sides of
  // isoValue. It cuts the segment into ten pieces and narrows a sign change by interpolation:
  // values 40 and 80 around 50 put the first guess at 10 / 40 = 0.25. With OPAQUE a pixel survives
  // only when alpha reaches 0.999 inside the box and before the depth limit, and it then writes
  // the surface's own depth.
  s[vpIsoOpaque] = Fragment("#define OPAQUE\n", kIntSizes, true, kIso, false, gammaInShaders);
  s[vpMIP] = Fragment("", kIntSizes, false, kMIP, true, gammaInShaders);
  // The summed samples are mapped with 1 - exp(-S * brightness), so a product of 2 gives about
  // 0.86. Sharpening takes the six neighbours from seven times the sample, which leaves an even
  // area unchanged (7v - 6v = v); the clamp at 0 is needed because pow is undefined for a negative
  // base.
  s[vpXRay] = Fragment("", kIntSizes, false, kXRay, true, gammaInShaders);
  // The same body with the blend of kTransfer1D. MIDA also drops the stop at A >= 0.99, as a later
  // maximum can still fade what was gathered.
  s[vpTransfer2DLitMIDA] =
      Fragment("#define MIDA\n", kReciprocalSizes, true, kTransfer2D, false, gammaInShaders);
  // Without OPAQUE, lastColor takes over finalColor only after a cell passes the outside test, so
  // a crossing behind the depth limit is left out while the colour gathered before it is still
  // drawn.
  s[vpIsoTranslucent] = Fragment("", kIntSizes, true, kIso, false, gammaInShaders);
  s[VolumeVertexSource] = kVertex;
  return s;
}
