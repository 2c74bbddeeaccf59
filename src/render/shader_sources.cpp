// Texts of the GLSL programs (all but the mesh program). lin(c) raises rgb to
// 2.2; the gamma endings of the fragment stages depend on ShaderGammaCorrection.

#include "render/shader_programs.h"
#include "render/shader_sources_mesh.h"

namespace {

const char* const kLitVertex = R"(#version 330 core
in vec3 vertexPos;
in vec3 vertexNormal;
uniform vec4 vertexColor;
uniform mat4 sdrModelViewMatrix;
uniform mat4 sdrNormalMatrix;
uniform mat4 sdrModelViewProjectionMatrix;
out vec3 v;
out vec3 n;
out vec4 vColor;
void main() {
  v = (sdrModelViewMatrix * vec4(vertexPos, 1.0)).xyz;
  n = (sdrNormalMatrix * vec4(vertexNormal, 0.0)).xyz;
  vColor = vec4(pow(vertexColor.rgb, vec3(2.2)), vertexColor.a);
  gl_Position = sdrModelViewProjectionMatrix * vec4(vertexPos, 1.0);
}
)";

// Hemisphere light plus two directional lights; ends before the output line.
const char* const kLitFragment = R"(#version 330
in vec3 n;
in vec4 vColor;
uniform float skylightIntensity;
uniform float groundIntensity;
uniform float shininessFactor;
uniform float lightIntensity[2];
uniform vec3 lightPosition[2];
uniform vec3 fillLightPosition;
layout(location=0) out vec4 outColor;
void main() {
  vec3 N = normalize(n);
  vec3 E = vec3(0.0, 0.0, 1.0);
  float NdotEye = dot(N, E);
  float w = (dot(N, vec3(0.0, 1.0, 0.0)) + 1.0) * 0.5;
  vec3 ambient = skylightIntensity * mix(vColor.rgb * groundIntensity, vColor.rgb, w);
  vec3 diffuse = vec3(0.0);
  vec3 specular = vec3(0.0);
  for (int i = 0; i < 2; i++) {
    vec3 L = normalize(lightPosition[i]);
    float NdotL = dot(N, L);
    bool sameSide = NdotEye * NdotL >= 0.0;
    float D = sameSide ? abs(NdotL) : 0.0;
    diffuse += lightIntensity[i] * D * vColor.rgb;
    vec3 H = normalize(L + E);
    float s = shininessFactor > 0.0
        ? pow(max(abs(dot(H, N)), 0.0), shininessFactor) * 0.0371 * shininessFactor * lightIntensity[i]
        : 0.0;
    s *= sameSide ? D : 0.0;
    specular += vec3(s * 0.1);
  }
  vec3 finalColor = clamp(ambient + diffuse + specular, 0.0, 1.0);
)";

const char* const kFlatVertex = R"(#version 330
in vec3 vertexPos;
uniform vec4 vertexColor;
uniform mat4 sdrModelViewProjectionMatrix;
out vec4 vColor;
void main() {
  vColor = vec4(pow(vertexColor.rgb, vec3(2.2)), vertexColor.a);
  gl_Position = sdrModelViewProjectionMatrix * vec4(vertexPos, 1.0);
}
)";

const char* const kFlatFragment = R"(#version 330
in vec4 vColor;
layout(location=0) out vec4 outColor;
void main() {
)";

const char* const kColorVertex = R"(#version 330
in vec3 vertexPos;
in vec4 vertexColor;
uniform mat4 sdrModelViewProjectionMatrix;
out vec4 vColor;
void main() {
  vColor = vec4(pow(vertexColor.rgb, vec3(2.2)), vertexColor.a);
  gl_Position = sdrModelViewProjectionMatrix * vec4(vertexPos, 1.0);
}
)";

const char* const kTextureVertex = R"(#version 330
in vec3 vertexPos;
in vec3 texCoord;
uniform mat4 sdrModelViewProjectionMatrix;
out vec2 vTexCoord;
void main() {
  vTexCoord = texCoord.xy;
  gl_Position = sdrModelViewProjectionMatrix * vec4(vertexPos, 1.0);
}
)";

const char* const kTextureFragment = R"(#version 330
in vec2 vTexCoord;
uniform sampler2D myTexture;
uniform vec4 vertexColor;
uniform int squares;
uniform int xpixels;
layout(location=0) out vec4 outColor;
void main() {
  if (xpixels * squares != 0) {
    vec2 u = fract(gl_FragCoord.xy / float(xpixels) * float(squares)) - 0.5;
    if (u.x * u.y > 0.0) discard;
  }
  vec4 texel = texture(myTexture, vTexCoord);
  outColor = vec4(texel.rgb, texel.a * vertexColor.a);
}
)";

const char* const kTextVertex = R"(#version 330
in vec4 vertexPos;
uniform float threshold;
uniform float borderWidth;
uniform vec4 vertexColor;
uniform vec4 borderColor;
uniform mat4 sdrModelViewProjectionMatrix;
out vec2 vTexCoord;
flat out float vThreshold;
flat out float vBorderWidth;
out vec4 vColor;
out vec4 vBorderColor;
void main() {
  vTexCoord = vertexPos.zw;
  vThreshold = threshold;
  vBorderWidth = borderWidth;
  vColor = vec4(pow(vertexColor.rgb, vec3(2.2)), vertexColor.a);
  vBorderColor = vec4(pow(borderColor.rgb, vec3(2.2)), borderColor.a);
  gl_Position = sdrModelViewProjectionMatrix * vec4(vertexPos.xy, 0.0, 1.0);
}
)";

const char* const kTextFragment = R"(#version 330
in vec2 vTexCoord;
flat in float vThreshold;
flat in float vBorderWidth;
in vec4 vColor;
in vec4 vBorderColor;
uniform sampler2D myTexture;
layout(location=0) out vec4 outColor;
void main() {
  float d = texture(myTexture, vTexCoord).r;
  if (d < vThreshold - vBorderWidth) discard;
  vec4 finalColor = d < vThreshold ? vBorderColor : vColor;
)";

const char* const kPickVertex = R"(#version 330
in vec3 vertexPos;
uniform vec4 vertexColor;
uniform mat4 sdrModelViewProjectionMatrix;
flat out vec4 vColor;
void main() {
  vColor = vertexColor;
  gl_Position = sdrModelViewProjectionMatrix * vec4(vertexPos, 1.0);
}
)";

const char* const kPickFragment = R"(#version 330
flat in vec4 vColor;
layout(location=0) out vec4 outColor;
void main() {
  outColor = vColor;
}
)";

const char* const kLitColorVertex = R"(#version 330 core
in vec3 vertexPos;
in vec3 vertexNormal;
in vec3 vertexColor;
uniform mat4 sdrModelViewMatrix;
uniform mat4 sdrNormalMatrix;
uniform mat4 sdrModelViewProjectionMatrix;
out vec3 v;
out vec3 n;
out vec4 vColor;
void main() {
  v = (sdrModelViewMatrix * vec4(vertexPos, 1.0)).xyz;
  n = (sdrNormalMatrix * vec4(vertexNormal, 0.0)).xyz;
  vColor = vec4(pow(vertexColor, vec3(2.2)), 1.0);
  gl_Position = sdrModelViewProjectionMatrix * vec4(vertexPos, 1.0);
}
)";

const char* const kSelectionFragment = R"(#version 330
in vec2 vTexCoord;
uniform sampler2D myTexture;
uniform sampler2D mySelTexture;
uniform float selAlpha;
uniform vec4 vertexColor;
uniform int squares;
uniform int xpixels;
layout(location=0) out vec4 outColor;
void main() {
  if (xpixels * squares != 0) {
    vec2 u = fract(gl_FragCoord.xy / float(xpixels) * float(squares)) - 0.5;
    if (u.x * u.y > 0.0) discard;
  }
  vec4 texel = texture(myTexture, vTexCoord);
  float f = texture(mySelTexture, vTexCoord).r * selAlpha;
  outColor = vec4((texel.rgb + vec3(0.0, 1.0, 0.0) * f) / (1.0 + f), texel.a * vertexColor.a);
}
)";

std::string BlurFragment(const char* axis)
{
  return std::string(R"(#version 330
in vec2 vTexCoord;
uniform sampler2D myTexture;
uniform ivec2 textureSize;
layout(location=0) out vec4 outColor;
void main() {
  vec2 step = vec2()") +
         axis + R"() / vec2(textureSize);
  outColor = (texture(myTexture, vTexCoord - 2.0 * step) + 4.0 * texture(myTexture, vTexCoord - step) +
              6.0 * texture(myTexture, vTexCoord) + 4.0 * texture(myTexture, vTexCoord + step) +
              texture(myTexture, vTexCoord + 2.0 * step)) * 0.0625;
}
)";
}

const char* const kDashedVertex = R"(#version 330
in vec3 vertexPos;
uniform mat4 sdrModelViewProjectionMatrix;
out vec4 p;
flat out vec4 p0;
void main() {
  p = vec4(vertexPos, 1.0);
  p0 = vec4(vertexPos, 1.0);
  gl_Position = sdrModelViewProjectionMatrix * vec4(vertexPos, 1.0);
}
)";

const char* const kDashedFragment = R"(#version 330
in vec4 p;
flat in vec4 p0;
uniform vec4 color;
uniform float dash;
uniform float gap;
layout(location=0) out vec4 outColor;
void main() {
  float dist = length(p - p0);
  if (fract(dist / (dash + gap)) > dash / (dash + gap)) discard;
  vec4 finalColor = vec4(pow(color.rgb, vec3(2.2)), color.a);
)";

const char* const kInstancedVertex = R"(#version 330 core
in vec3 vertexPos;
in vec3 vertexNormal;
in vec3 instancePos;
uniform float scaleFactor;
uniform vec4 vertexColor;
uniform mat4 sdrModelViewMatrix;
uniform mat4 sdrNormalMatrix;
uniform mat4 sdrModelViewProjectionMatrix;
out vec3 n;
out vec4 vColor;
void main() {
  n = (sdrNormalMatrix * vec4(vertexNormal, 0.0)).xyz;
  vColor = vec4(pow(vertexColor.rgb, vec3(2.2)), vertexColor.a);
  gl_Position = sdrModelViewProjectionMatrix * vec4(vertexPos * scaleFactor + instancePos, 1.0);
}
)";

const char* const kStippleVertex = R"(#version 330
layout(location=0) in vec2 templVert;
layout(location=1) in vec3 startVertex;
layout(location=2) in vec3 endVertex;
layout(location=3) in float cumLen;
uniform mat4 sdrModelViewProjectionMatrix;
uniform vec3 eye;
uniform float lineWidth;
uniform vec4 color;
out vec2 vLinePos;
flat out float vCumLen;
flat out float vLength;
out vec4 vColor;
void main() {
  float h = lineWidth * 0.5;
  vec3 V = endVertex - startVertex;
  float len = length(V);
  vec3 d = normalize(V);
  vec3 side = normalize(cross(d - eye * dot(d, normalize(eye)), eye)) * h;
  vec3 pos;
  if (templVert.x < 0.0) {
    pos = startVertex - d * h + templVert.y * side;
    vLinePos.x = -h;
  } else {
    pos = endVertex + d * h + templVert.y * side;
    vLinePos.x = len + h;
  }
  vLinePos.y = h * templVert.y;
  vCumLen = cumLen;
  vLength = len;
  vColor = vec4(pow(color.rgb, vec3(2.2)), color.a);
  gl_Position = sdrModelViewProjectionMatrix * vec4(pos, 1.0);
}
)";

const char* const kStippleFragment = R"(#version 330
in vec2 vLinePos;
flat in float vCumLen;
flat in float vLength;
in vec4 vColor;
uniform float lineWidth;
uniform float stippleScale;
uniform float stipplePattern[16];
uniform int stippleLength;
layout(location=0) out vec4 outColor;
void main() {
  float h = lineWidth * 0.5;
  float x = vLinePos.x;
  float y = vLinePos.y;
  if (abs(y) > h) discard;
  if (x < 0.0 && sqrt(x * x + y * y) > h) discard;
  if (x > vLength && sqrt((x - vLength) * (x - vLength) + y * y) > h) discard;
  float t = mod((vCumLen + x) / (stippleScale * lineWidth), float(stippleLength));
  if (stipplePattern[int(floor(t))] < 0.5) discard;
  vec4 finalColor = vColor;
)";

const char* const kHatchFragment = R"(#version 330
in vec4 vColor;
uniform int hatchStyle;
layout(location=0) out vec4 outColor;
void main() {
  float x = gl_FragCoord.x;
  float y = gl_FragCoord.y;
  bool b;
  if (hatchStyle == 0) b = mod(y, 8.0) < 7.0;
  else if (hatchStyle == 1) b = mod(x, 8.0) < 7.0;
  else if (hatchStyle == 2) b = mod(x + y, 8.0) < 7.0;
  else if (hatchStyle == 3) b = mod(x - y, 8.0) < 7.0;
  else if (hatchStyle == 4) b = mod(x, 8.0) < 7.0 && mod(y, 8.0) < 7.0;
  else if (hatchStyle == 5) b = mod(x + y, 8.0) < 7.0 && mod(x - y, 8.0) < 7.0;
  else b = true;
  if (b) discard;
)";

const char* const kDiscVertex = R"(#version 330
in vec3 vertexPos;
uniform vec4 fillColor;
uniform vec4 borderColor;
uniform mat4 sdrModelViewProjectionMatrix;
out vec4 vFillColor;
out vec4 vBorderColor;
void main() {
  vFillColor = vec4(pow(fillColor.rgb, vec3(2.2)), fillColor.a);
  vBorderColor = vec4(pow(borderColor.rgb, vec3(2.2)), borderColor.a);
  gl_Position = sdrModelViewProjectionMatrix * vec4(vertexPos, 1.0);
}
)";

const char* const kDiscFragment = R"(#version 330
in vec4 vFillColor;
in vec4 vBorderColor;
out vec4 outColor;
void main() {
  vec2 c = 2.0 * gl_PointCoord - 1.0;
  float r = dot(c, c);
  if (r > 1.0) discard;
  vec4 theColor = r > 0.25 ? vBorderColor : vFillColor;
)";

// The gamma endings of the fragment stages (close the main function).
std::string Ending(const char* withGamma, const char* without)
{
  return ShaderGammaCorrection ? withGamma : without;
}

std::string WithCRLF(const std::string& text)
{
  std::string out;
  out.reserve(text.size() + text.size() / 20);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

std::string InstancedUnlitVertexSource(bool picking)
{
  // The placement of kInstancedVertex without normals; picking keeps the identifier exact.
  const char* const colour =
      picking ? "flat out vec4 vColor;\nvoid main() {\n  vColor = vertexColor;\n"
              : "out vec4 vColor;\nvoid main() {\n"
                "  vColor = vec4(pow(vertexColor.rgb, vec3(2.2)), vertexColor.a);\n";
  return std::string(R"(#version 330
in vec3 vertexPos;
in vec3 instancePos;
uniform float scaleFactor;
uniform vec4 vertexColor;
uniform mat4 sdrModelViewProjectionMatrix;
)") + colour +
         "  gl_Position = sdrModelViewProjectionMatrix * vec4(vertexPos * scaleFactor + "
         "instancePos, "
         "1.0);\n}\n";
}

void AssignShaderSources()
{
  const std::string vColorEnding = Ending(
      "outColor = vec4(pow(vColor.rgb, vec3(1.0 / 2.2)), vColor.a);}", "outColor = vColor;}");
  const std::string finalRgbEnding =
      Ending("outColor = vec4(pow(finalColor.rgb, vec3(1.0 / 2.2)), 1.0);}",
             "outColor = vec4(finalColor.rgb, 1.0);}");
  std::array<std::string, ShaderSourceCount> s;
  s[0] = kLitVertex;
  s[1] = std::string(kLitFragment) +
         Ending("outColor = vec4(pow(finalColor, vec3(1.0 / 2.2)), vColor.a);}",
                "outColor = vec4(finalColor, vColor.a);}");
  s[2] = kFlatVertex;
  s[3] = std::string(kFlatFragment) +
         Ending("outColor = vec4(pow(vColor.rgb, vec3(1.0 / 2.2)), vColor.a);\n}\n",
                "outColor = vColor;\n}\n");
  s[4] = MeshVertexSource();
  s[5] = MeshFragmentSource();
  s[6] = kColorVertex;
  s[7] = kTextureVertex;
  s[8] = kTextureFragment;
  s[9] = kTextVertex;
  s[10] = std::string(kTextFragment) + finalRgbEnding;
  s[11] = kPickVertex;
  s[12] = kPickFragment;
  s[13] = kLitColorVertex;
  s[14] = kSelectionFragment;
  s[15] = MeshShadowFragmentSource(true);
  s[16] = BlurFragment("1.0, 0.0");
  s[17] = BlurFragment("0.0, 1.0");
  s[18] = kTextureVertex;
  s[19] = kDashedVertex;
  s[20] = std::string(kDashedFragment) + finalRgbEnding;
  s[21] = kInstancedVertex;
  s[22] = kStippleVertex;
  s[23] = std::string(kStippleFragment) + finalRgbEnding;
  s[24] = std::string(kHatchFragment) + vColorEnding;
  s[25] = kDiscVertex;
  s[26] = std::string(kDiscFragment) +
          Ending("outColor = vec4(pow(theColor.rgb, vec3(1.0 / 2.2)), theColor.a);}",
                 "outColor = theColor;}");
  s[27] = MeshShadowVertexSource();
  for (int i = 0; i < ShaderSourceCount; ++i) ShaderSources[i] = WithCRLF(s[i]);
}
