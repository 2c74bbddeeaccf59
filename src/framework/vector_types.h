#pragma once
// Fixed-size vector, matrix, quaternion and pose types exchanged by all 3D code,
// and the dynamic arrays built on them. Plain data only; the operations live in
// src/math/geometry.
//
// Matrix convention: 4x4 and 3x3 matrices are stored row after row, element
// index = 4*row + column (3*row + column). A point is a row vector with the
// matrix on its right (p' = p*M); the translation is in elements 12, 13, 14;
// the product A*B applies A first. The 16 values of a TMatrix4f go to OpenGL
// as they stand (m.data()), without transposing.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Index 0 is x, 1 is y, 2 is z, 3 is w.
using vector2 = std::array<float, 2>;
using vector3 = std::array<float, 3>;
using vector4 = std::array<float, 4>;
using v3Single = std::array<float, 3>;
using TVector4f = std::array<float, 4>;

using vectord2 = std::array<double, 2>;
using TVector2d = vectord2;
using vectord3 = std::array<double, 3>;
using vectord4 = std::array<double, 4>;
using TVector4d = vectord4;

using vectori2 = std::array<int32_t, 2>;
using vectori3 = std::array<int32_t, 3>;
using vectori4 = std::array<int32_t, 4>;

using v2Word = std::array<uint16_t, 2>;
using v3Word = std::array<uint16_t, 3>;
using v4Word = std::array<uint16_t, 4>;

using v3Byte = std::array<uint8_t, 3>;
using v4Byte = std::array<uint8_t, 4>;

using v2vector3 = std::array<vector3, 2>;
using T2Vectors = std::array<vectord3, 2>;
using T3Vectors = std::array<vectord3, 3>;

// Display and map coordinates.
struct TFloatPoint {
  double x = 0.0;
  double y = 0.0;
};

// 4x4 matrices, element [row, column] at index 4*row + column.
using TMatrix4d = std::array<double, 16>;
using TMatrix4f = std::array<float, 16>;

// 3x3 matrices, element [row, column] at index 3*row + column. TMatrix3d serves
// rotation parts and bases, matrixd3x3 the soft-body elements.
using TMatrix3d = std::array<double, 9>;
using matrixd3x3 = TMatrix3d;

// A 3x3 Single matrix given as three rows.
using TMatrix3s = std::array<vector3, 3>;

// (x, y, z) is the vector part, w the scalar part (stored last); Hamilton product.
struct quaternion {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 0.0;
};

// Maps a point by scaling with s per axis, rotating by q, then adding p.
struct TPose {
  vectord3 p{0.0, 0.0, 0.0};
  quaternion q{0.0, 0.0, 0.0, 1.0};
  vectord3 s{1.0, 1.0, 1.0};
};

// One point found on an object by a ray, line or closest-point query.
struct TRulerIntersection {
  vectord3 coords{0.0, 0.0, 0.0};
  double distance = 0.0;  // from the query's start, negative behind it
  int32_t idx = 0;  // triangle, slice or voxel index, as the query defines it
  vectord2 curOffset{0.0, 0.0};  // screen offset of the label, pixels, y upward
  uint8_t align = 0;  // 0 text starts at the anchor, 2 text ends at it
};
using TRulerIntersectionArray = std::vector<TRulerIntersection>;

struct RGBTriple16 {
  uint16_t blue = 0;
  uint16_t green = 0;
  uint16_t red = 0;
};

// Dynamic arrays; two- and three-dimensional ones are rows of rows.
using T1DBooleanArray = std::vector<bool>;
using T1DByteVector = std::vector<uint8_t>;
using T1DWordVector = std::vector<uint16_t>;
using T1DSmallIntVector = std::vector<int16_t>;
using T1DIntegerArray = std::vector<int32_t>;
using T1DSingleVector = std::vector<float>;
using T1DRealVector = std::vector<double>;
using T1DDoubleVector = T1DRealVector;
using T1DStringVector = std::vector<std::string>;

using T2DByteArray = std::vector<std::vector<uint8_t>>;
using T2DWordArray = std::vector<std::vector<uint16_t>>;
using T2DIntegerArray = std::vector<std::vector<int32_t>>;
using T2DInt64Array = std::vector<std::vector<int64_t>>;
using T2DSingleArray = std::vector<std::vector<float>>;
// Dense matrices of Double, indexed [row][column].
using T2DRealArray = std::vector<std::vector<double>>;
using T2DDoubleArray = T2DRealArray;
using T2DV2dArray = std::vector<std::vector<vectord2>>;
using T2D_RGB16data = std::vector<std::vector<RGBTriple16>>;
using TAddrLUT = std::vector<std::vector<uint32_t>>;

using T3D8bitData = std::vector<std::vector<std::vector<uint8_t>>>;
using T3D16bitData = std::vector<std::vector<std::vector<uint16_t>>>;
using T3DSmallIntData = std::vector<std::vector<std::vector<int16_t>>>;
using T3DSingleArray = std::vector<std::vector<std::vector<float>>>;
using T3DDoubleArray = std::vector<T2DDoubleArray>;
// A whole volume as one flat array.
using T3D8bitArray = std::vector<uint8_t>;
using T3D16bitArray = std::vector<uint16_t>;

using TV2Array = std::vector<vector2>;
using TV3Array = std::vector<vector3>;
using TV4Array = std::vector<vector4>;
using TVd2Array = std::vector<vectord2>;
using TVd3Array = std::vector<vectord3>;
using TV2IntegerArray = std::vector<vectori2>;
using TV3IntegerArray = std::vector<vectori3>;
using TV2WordArray = std::vector<v2Word>;
using TV3ByteArray = std::vector<v3Byte>;
using TV4ByteArray = std::vector<v4Byte>;
using TM4dArray = std::vector<TMatrix4d>;
using TFloatPoints = std::vector<TFloatPoint>;
using TArray2Vectors = std::vector<T2Vectors>;
