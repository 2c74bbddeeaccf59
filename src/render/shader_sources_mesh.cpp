/*
 * Builds the GLSL text of the mesh and shadow-map programs by joining string pieces in a fixed
 * order. The mesh pieces open main without closing it, so that the functions at the end can add
 * statements before the last brace. Corner drawing passes facen and fragPosLightSpace from the
 * vertex stage; shared-vertex drawing computes both per fragment under the same names, so one
 * shading body serves both. Fragment text with sharedVertices set therefore pairs with
 * MeshSharedVertexSource, and any other with MeshVertexSource.
 */
#include "render/shader_sources_mesh.h"

#include <utility>

#include "render/shader_programs.h"

namespace {

// Declarations of the switches: uniforms, or constants of a fixed program.
std::string SwitchDeclarations(const TMeshShaderSwitches* fixed)
{
  // The names must match the identifiers used in kMeshFragmentMain and kMeshFragmentBody. Without
  // fixed switches only the names are used.
  const std::pair<const char*, int32_t> switches[] = {
      {"shadowMethod", fixed ? fixed->ShadowTest() : 0},
      {"isTransparent", fixed ? fixed->isTransparent : 0},
      {"applyTex", fixed ? fixed->applyTex : 0},
      {"applyAlphaTex", fixed ? fixed->applyAlphaTex : 0},
      {"applyAO", fixed ? fixed->applyAO : 0},
      {"applyVertexCols", fixed ? fixed->applyVertexCols : 0},
      {"applyBC", fixed ? fixed->applyBC : 0},
      {"vertexMode", fixed ? fixed->vertexMode : 0}};
  std::string text;
  for (const auto& [name, value] : switches)
    text += fixed ? "const int " + std::string(name) + " = " + std::to_string(value) + ";\n"
                  : "uniform int " + std::string(name) + ";\n";
  // Constants in both forms, never uniforms: 1 keeps the discard test, 0 makes its condition
  // constantly false.
  text += "const int clipBox = " + std::to_string(fixed ? fixed->clipBox : 1) + ";\n";
  text += "const int hiddenGroups = " + std::to_string(fixed ? fixed->hiddenGroups : 1) + ";\n";
  return text;
}

const char* const kMeshAttributes = R"(in vec3 vertexAuxData;
in vec2 texCoord;
in vec3 vertexPos;
in vec3 vertexNormal;
in vec3 triFaceNormal;
in vec3 vertexColsCoords;
uniform int applySRefl;
uniform mat4 sdrModelViewMatrix;
uniform mat4 sdrNormalMatrix;
uniform mat4 sdrModelViewProjectionMatrix;
uniform mat4 lightSpaceMatrix;
)";

// The fragment stage must declare the inputs it reads with these same names and types. An output
// it does not read, as fragPosLightSpace with shared vertices, is allowed.
const char* const kMeshVertexOutputs = R"(out vec2 vAuxData;
out vec3 bc;
out vec3 vertexCol;
out vec3 v;
out vec3 n;
out vec2 vTexCoord;
out vec3 clipP;
out vec4 fragPosLightSpace;
)";

// The z of vertexAuxData tells the corners apart: 0 gives bc (1,0,0), 0.5 gives (0,1,0) and 1
// gives (0,0,1), so each component falls to 0 on the edge opposite its corner. With applySRefl
// set, the eye-space normal serves as texture coordinate, -1..1 mapped to 0..1.
const char* const kMeshVertexMain = R"(void main() {
  float z = vertexAuxData.z;
  vAuxData = vertexAuxData.xy;
  bc = vec3(z <= 0.05 ? 1.0 : 0.0, (z > 0.1 && z < 0.9) ? 1.0 : 0.0, z >= 0.95 ? 1.0 : 0.0);
  vertexCol = vertexColsCoords;
  v = (sdrModelViewMatrix * vec4(vertexPos, 1.0)).xyz;
  n = normalize((sdrNormalMatrix * vec4(vertexNormal, 0.0)).xyz);
  vTexCoord = applySRefl == 0 ? texCoord : clamp(n.xy, -1.0, 1.0) * 0.5 + 0.5;
  clipP = vertexPos;
  fragPosLightSpace = lightSpaceMatrix * vec4(vertexPos, 1.0);
  gl_Position = sdrModelViewProjectionMatrix * vec4(vertexPos, 1.0);
)";

// The face normal and the position in the light's frame: attributes of the provoking
// corner and of the corners, or with shared vertices made from the eye-space position
// (one input where there were two for the software rasteriser to set up at every
// triangle): the normal of the plane it spans across the pixels, turned to the side the
// triangle's winding gives it (windingSign is -1 where the model view mirrors), and its
// image under eyeToLight.
const char* const kFlatFaceNormalOut = "flat out vec3 facen;\n";
const char* const kFlatFaceNormalSet =
    "  facen = normalize((sdrNormalMatrix * vec4(triFaceNormal, 0.0)).xyz);\n";
const char* const kCornerInputs = "flat in vec3 facen;\nin vec4 fragPosLightSpace;\n";
// Plain globals here, not inputs, so nothing fills them until kPlaneInputsSet runs inside main.
const char* const kPlaneInputs = R"(uniform float windingSign;
uniform mat4 eyeToLight;
vec3 facen;
vec4 fragPosLightSpace;
)";
// For a front-facing triangle square to the view the derivatives point along x and y, and their
// cross product is (0,0,1), towards the eye. Seen from behind the sign flips, which makes
// FaceNdotEye negative and selects the back-face style.
const char* const kPlaneInputsSet =
    "  facen = (gl_FrontFacing ? windingSign : -windingSign) * normalize(cross(dFdx(v), dFdy(v)));\n"
    "  fragPosLightSpace = eyeToLight * vec4(v, 1.0);\n";

// The #version line must precede all other GLSL statements, so this piece has to come first.
const char* const kMeshFragmentInputs = R"(#version 330
in vec2 vAuxData;
in vec3 bc;
in vec3 vertexCol;
in vec3 v;
in vec3 n;
in vec2 vTexCoord;
in vec3 clipP;
uniform sampler1D selColors;
uniform sampler2D myTexture;
uniform sampler2D shadowMap;
uniform int shading;
)";

// The clip box is compared with the untransformed vertex position, so clipExtP is in model
// coordinates, lower corner first. bilinearTest blends four test results, not four depths: with
// only a in shadow and f = (0.25, 0.5) it returns 0.75 * 0.5 = 0.375.
const char* const kMeshFragmentMain = R"(uniform int shadowSize;
uniform int shadowFilterSize;
uniform int backStyle;
uniform vec3 backColor;
uniform float selectionAlpha;
uniform float skylightIntensity;
uniform float groundIntensity;
uniform float shininessFactor;
uniform float transparencyFactor;
uniform float lightIntensity[2];
uniform vec3 lightPosition[2];
uniform vec3 clipExtP[2];
layout(location=0) out vec4 outColor;

float singleTest(vec2 coord, float depth) {
  return depth > texture(shadowMap, coord).r ? 1.0 : 0.0;
}

float bilinearTest(vec2 coord, float depth, float texelSize) {
  vec2 p = floor(coord / texelSize - 0.5) * texelSize;
  vec2 f = fract(coord / texelSize - 0.5);
  float a = singleTest(p, depth);
  float b = singleTest(p + vec2(texelSize, 0.0), depth);
  float c = singleTest(p + vec2(0.0, texelSize), depth);
  float d = singleTest(p + vec2(texelSize, texelSize), depth);
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

void main() {
  if (clipBox != 0 && (any(greaterThan(clipP, clipExtP[1])) || any(lessThan(clipP, clipExtP[0]))))
    discard;
  vec4 sel = texture(selColors, vAuxData.x * 255.0 / 32.0);
  if (hiddenGroups != 0 && sel.a == 0.0) discard;
  vec4 base = texture(selColors, 0.0);
  vec4 tex = texture(myTexture, vTexCoord);
)";

const char* const kLineariseSamples = R"(  sel.rgb = pow(sel.rgb, vec3(2.2));
  base.rgb = pow(base.rgb, vec3(2.2));
  tex.rgb = pow(tex.rgb, vec3(2.2));
)";

// The bias grows from 0.003 on surfaces facing the first light to 0.03 at grazing angles, to stop
// them shadowing themselves. A shadowFilterSize of 1 averages 3 by 3 bilinear tests. The
// fifth-degree polynomial softens the shadow's ends: 0.25 becomes about 0.10, while 0, 0.5 and 1
// stay. Only light 0 is shadowed. A light on the far side of the face from the eye gives D = 0.
// fwidth keeps the darkened edge lines about equally wide on screen at any zoom.
const char* const kMeshFragmentBody =
    R"(  vec3 c = applyVertexCols == 0 ? base.rgb : pow(vertexCol, vec3(2.2));
  vec3 N = shading == 1 ? facen : n;
  vec3 E = vec3(0.0, 0.0, 1.0);
  float NdotEye = dot(N, E);
  float FaceNdotEye = dot(facen, E);
  if (applyAlphaTex == 1 && applyTex == 1 && tex.a == 0.0) discard;
  float t = applyTex == 0 ? 0.0 : tex.a;
  c = c * (1.0 - t) + tex.rgb * t;
  if (vAuxData.x != 0.0) c = c * selectionAlpha + sel.rgb * (1.0 - selectionAlpha);
  if (FaceNdotEye < 0.0 && isTransparent == 0) {
    if (backStyle == 1) c *= 0.2;
    else if (backStyle == 2) c = pow(backColor, vec3(2.2));
  }
  vec3 projected = fragPosLightSpace.xyz * 0.5 + 0.5;
  vec3 L0 = normalize(lightPosition[0]);
  float bias = max(0.03 * (1.0 - dot(N, L0)), 0.003);
  float depth = projected.z - bias;
  float texelSize = 1.0 / float(shadowSize);
  float shadow = 0.0;
  if (shadowMethod == 1) {
    shadow = singleTest(projected.xy, depth);
  } else if (shadowMethod == 2) {
    shadow = bilinearTest(projected.xy, depth, texelSize);
  } else if (shadowMethod == 3) {
    for (int x = -shadowFilterSize; x <= shadowFilterSize; x++)
      for (int y = -shadowFilterSize; y <= shadowFilterSize; y++)
        shadow += bilinearTest(projected.xy + vec2(x, y) * texelSize, depth, texelSize);
    float width = float(2 * shadowFilterSize + 1);
    shadow /= width * width;
  }
  if (projected.z > 1.0) shadow = 0.0;
  shadow = shadow * shadow * shadow * (shadow * (6.0 * shadow - 15.0) + 10.0);
  if (applyAO != 0) c *= vAuxData.y;
  if (applyBC != 0) {
    vec3 w = fwidth(bc);
    vec3 a = smoothstep(vec3(0.0), w * 1.5, bc);
    float f = min(a.x, min(a.y, a.z));
    c = mix(c * 0.5, c, f);
  }
  float h = (dot(N, vec3(0.0, 1.0, 0.0)) + 1.0) * 0.5;
  vec3 ambient = skylightIntensity * mix(c * groundIntensity, c, h);
  vec3 diffuseLight[2];
  vec3 specularLight[2];
  for (int i = 0; i < 2; i++) {
    vec3 L = normalize(lightPosition[i]);
    float NdotL = dot(N, L);
    float D = FaceNdotEye * NdotL >= 0.0 ? abs(NdotL) : 0.0;
    diffuseLight[i] = lightIntensity[i] * D * c;
    vec3 H = normalize(L + E);
    float s = shininessFactor > 0.0
        ? pow(max(abs(dot(H, N)), 0.0), shininessFactor) * 0.0371 * shininessFactor * lightIntensity[i]
        : 0.0;
    s *= NdotEye * NdotL >= 0.0 ? D : 0.0;
    specularLight[i] = vec3(s * 0.1);
  }
  vec3 diffuse = (1.0 - shadow) * diffuseLight[0] + diffuseLight[1];
  if (shading == 2) diffuse = (1.0 - shadow) * c;
  vec3 finalColor = clamp(ambient + diffuse + (1.0 - shadow) * specularLight[0] + specularLight[1], 0.0, 1.0);
  if (isTransparent != 0) finalColor = pow(finalColor, vec3(1.0 / transparencyFactor));
  if (vertexMode == 1) {
    vec2 q = 2.0 * gl_PointCoord - 1.0;
    if (dot(q, q) > 1.0) discard;
  }
)";

}  // namespace

std::string MeshVertexSource()
{
  std::string text = "#version 330\n";
  text += kMeshAttributes;
  text += kMeshVertexOutputs;
  text += kFlatFaceNormalOut;
  text += kMeshVertexMain;
  // Must follow kMeshVertexMain, whose main is still open, and needs the declaration from
  // kFlatFaceNormalOut before it.
  text += kFlatFaceNormalSet;
  text += "}\n";
  return text;
}

std::string MeshSharedVertexSource()
{
  std::string text = "#version 330\n";
  text += kMeshAttributes;
  text += kMeshVertexOutputs;
  text += kMeshVertexMain;
  text += "}\n";
  return text;
}

// Packs each switch into its own bits, with the shadow method in the lowest. Shadow method 2 with
// applyTex and the default clipBox and hiddenGroups gives 2 + 16 + 1024 + 2048 = 3090. ShadowTest
// folds out-of-range methods to 0, so they share a key. A new switch needs an unused bit, or
// different programs would get equal keys.
uint32_t TMeshShaderSwitches::Key() const
{
  return uint32_t(ShadowTest()) | uint32_t(isTransparent) << 3 | uint32_t(applyTex) << 4 |
         uint32_t(applyAlphaTex) << 5 | uint32_t(applyAO) << 6 | uint32_t(applyVertexCols) << 7 |
         uint32_t(applyBC) << 8 | uint32_t(vertexMode) << 9 | uint32_t(clipBox) << 10 |
         uint32_t(hiddenGroups) << 11 | uint32_t(sharedVertices) << 12;
}

std::string MeshFragmentSource(const TMeshShaderSwitches* fixed)
{
  const bool shared = fixed && fixed->sharedVertices;
  std::string text = kMeshFragmentInputs;
  text += shared ? kPlaneInputs : kCornerInputs;
  text += SwitchDeclarations(fixed);
  text += kMeshFragmentMain;
  // Has to come after the texture reads in kMeshFragmentMain and before the body mixes the
  // colours.
  if (ShaderGammaCorrection) text += kLineariseSamples;
  if (shared) text += kPlaneInputsSet;
  text += kMeshFragmentBody;
  // Undoes the linearisation, so it depends on the same flag as above, and closes main.
  text += ShaderGammaCorrection ? "outColor = vec4(pow(finalColor, vec3(1.0 / 2.2)), 1.0);}"
                                : "outColor = vec4(finalColor, 1.0);}";
  return text;
}

// The position comes from sdrModelViewProjectionMatrix, not lightSpaceMatrix, so the shadow pass
// must load the light's view into that uniform.
std::string MeshShadowVertexSource()
{
  std::string text = "#version 330\n";
  text += kMeshAttributes;
  text += R"(out vec3 clipP;
void main() {
  clipP = vertexPos;
  gl_Position = sdrModelViewProjectionMatrix * vec4(vertexPos, 1.0);
}
)";
  return text;
}

// Fragments outside the clip box are discarded and so cast no shadow. A depth of 0.5 is stored as
// (0.5, 0.25, 0, 0); the mesh program's shadow tests read the first component.
std::string MeshShadowFragmentSource(bool clipBox)
{
  return std::string(R"(#version 330
in vec3 clipP;
uniform vec3 clipExtP[2];
layout(location=0) out vec4 outColor;
void main() {
)") + (clipBox ? "  if (any(lessThan(clipP, clipExtP[0])) || any(greaterThan(clipP, clipExtP[1]))) discard;\n"
               : "") +
         R"(  float z = gl_FragCoord.z;
  outColor = vec4(z, z * z, 0.0, 0.0);
}
)";
}
