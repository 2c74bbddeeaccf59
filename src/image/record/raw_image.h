#pragma once
// The image record: one 2D image of a patient. It keeps the samples exactly as acquired
// (grey or colour, 8 to 32 bits), renders them into the 32-bit display bitmap RI_bitmap
// through two window levels and a gamma, keeps one undo step of that bitmap, carries a
// pixel selection and is placed in 3D by theMatrix (image coordinates: column x, row y
// from the top, z = 0).
//
// The record's operations are implemented by concern: raw_image.cpp (life cycle, copy,
// undo, levels), raw_image_xml.cpp (patients-file entry), raw_image_render.cpp (samples
// to the display bitmap), raw_image_texture.cpp (texture streams, thumbnails, downsample,
// crop), raw_image_slices.cpp (crop rectangles for volume slices), raw_image_draw.cpp
// (OpenGL), raw_image_geometry.cpp (placement queries and the clip-box handles),
// raw_image_stats.cpp (histogram), raw_image_selection.cpp (selection and sampling).
// The file readers and writers live in image/io.

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/patient/image_plane.h"
#include "document/patient/rad_child.h"
#include "framework/files/streams.h"
#include "framework/vector_types.h"
#include "platform/bitmap.h"
#include "render/gl_names.h"

// A sample of type T read from bytes that need not be aligned for T.
template <class T>
T UnalignedSample(const uint8_t* p)
{
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

class TProgressGauge;

enum TImageUndoStatus { tImUndo_None, tImUndo_Undo, tImUndo_Redo };
enum TImageBlendMode { tImBlend_Alpha, tImBlend_Max };

// An interest point: column x, row y, the detector's scale size s, bw true when the
// response at the point is positive, value its strength.
struct TInterestPt {
  int32_t x = 0;
  int32_t y = 0;
  int32_t s = 0;
  bool bw = false;
  float value = 0;
};
using TInterestPtAr = std::vector<TInterestPt>;

// One histogram bin: counts of red, green and blue.
using THistogramEntry = std::array<int32_t, 3>;

// How repeated scans are combined (0 average, 1 median, 2 minimum, 3 central average).
extern int32_t MultiScanCombination;
// Largest side of an image texture in texels (4096).
extern int32_t MaxTextureSize;
// Opacity of the selection overlay in the 3D view (1.0).
extern float SelectionOpacity;
// Settings "Interpolate Pixels" of section "View": smooth texture filtering (off).
extern bool InterpolatePixels;

class TRawImage : public TRadChild, public TImagePlane {
public:
  TRawImage();
  ~TRawImage() override;

  // Record family.
  std::string NameTemplate() const override;
  std::string XMLTypeName() const override { return "Image"; }
  bool IsImageRecord() const override { return true; }
  // The display bitmap has a width and a height.
  bool HasValidData() const override;
  void WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                      int32_t indent) override;
  // fileName := aFileName with the extension ".png", and the image written there,
  // complete or not at all. An image of 8-bit samples, and a deeper one changed on
  // screen (filters, turns, crops, size: changes that live only in the display bitmap),
  // is written as shown (SaveToFilePNG); the second with a console warning that its depth
  // is lost. A deeper image shown as read keeps its samples at their depth
  // (SaveSamplesToFilePNG); when a PNG cannot hold them (32 bits, alpha) nothing is
  // written, the console says why and the record keeps its file. A failed write raises
  // EAbort, ending the caller's save of this record without a message of its own.
  void SaveDefault(const std::string& aFileName) override;
  // Bounding box and clip box := (0, 0, 0)..(display width, display height, 0).
  void CalculateBoundingCoords() override;
  void DrawOglSelection(uint32_t aColor) override;
  void DrawClippingBox(bool mode2D) override;
  // Idx 1..8; std::out_of_range outside.
  void SaveCapturedView(int32_t Idx) override;
  void RestoreCapturedView(int32_t Idx) override;
  bool IsTransparent() const override;
  bool HasTransparency() const override;
  bool HasOpaqueness() const override;

  // Samples and format.
  bool HasData() const;
  // Size of theBits in bytes; std::out_of_range beyond a 32-bit signed integer.
  int32_t ImageSize() const;
  int32_t BytesPerSample() const;
  // 2^BitsPerSample up to 16 bits, else 65536.
  int32_t MaxShades() const;
  // Empties the samples and resets the format fields, levels, gamma, undo state,
  // blending and ignoreAlpha; the bitmaps, texture and selection stay.
  void Clear();
  // Takes the source's name, colour, opacity, visibility, placement, format, levels and
  // samples, renders them, and copies its texture and selection.
  void CopyData(const TRawImage& aSource);

  // One undo step of the display bitmap.
  void ImageToUndo(const Bitmap* aBit);
  // Swaps the display bitmap with the saved one (undo and redo alike); after a crop also
  // moves the placement back (and forth again). Nothing while no bitmap was saved.
  void ImageFromUndo();
  // Original levels and gamma, rendered again; the undo step is dropped.
  void ResetImage();

  // Display (samples to bitmap, textures, drawing).
  // Renders the samples into aBitmap (width x height, opaque unless the samples carry
  // alpha): at or below winMin black, above winMax white, linear between, then gamma;
  // both levels 0 span the format's range (32-bit integers: their own range widened to
  // include 0, using all 32 bits). Nothing without samples or without a bitmap.
  void DrawToBitmap(Bitmap* aBitmap) const;
  // Rebuilds the texture aMS (and the selection texture) from the display bitmap and
  // resets the clip box to it; call after every change of the display bitmap.
  void PrepareTexture();
  void PrepareSelectionTexture();
  // Draws the image as a textured rectangle over the clip box, placed by theMatrix, with
  // opacity, blending mode and selection overlay (needs a current GL context; GL state
  // is left as found). False, drawing nothing, when hidden or empty. texture: one made
  // by CreateTexture from the present texture stream, kept by a caller that redraws
  // often; 0 uploads the stream for this call.
  bool DrawOgl(int32_t numSquares, uint32_t texture = 0);
  // A texture of the current context holding the texture stream aMS, filtered as
  // InterpolatePixels says; empty when there is no texture stream.
  TGLTexture CreateTexture() const;
  // Handle code 20..23 of the clip box under the world point (x, y), else 0.
  uint32_t PointInClippingBox(float x, float y);
  void CornerCoords(T2DSingleArray& theCorners) const override;
  vector3 PixelSize() const;
  void ProjectPtOnPlane(double x, double y, double z, vectord3& foundPt) const override;
  TMatrix4d Placement() const override { return theMatrix; }
  // 0 when the ray meets the clipped image rectangle, else -1.
  int32_t TriRayIntersection(const vectord3& thePt, const vectord3& theDir,
                             TRulerIntersection& foundPt) const;
  // aTempBitmap := a dx x dy thumbnail of the display bitmap over white (over clear with
  // ignoreAlpha).
  void DrawTextureOnCanvas(int32_t dx, int32_t dy, Bitmap* aTempBitmap) const;
  // Resizes the display bitmap (area averaging), saving the old one as the undo step;
  // the samples stay. Nothing when a side would become 0.
  void Downsample(double scaleX, double scaleY);
  // Cuts the display bitmap to the clip box and moves theMatrix so the part stays where
  // it was; undo restores both. Nothing when the clip box is under half a pixel wide.
  void Crop();
  // cropRect: first row, last column, last row, first column (at least four elements;
  // std::out_of_range otherwise). Writes the samples of the rectangle at their place in
  // aStream, BytesPerSample() bytes each (the green sample of colour pixels).
  void DrawToVolStream(Stream& aStream, std::span<const int32_t> cropRect) const;
  // aStream := a texSize x texSize 24-bit square (blue, green, red) holding the display
  // bitmap's rectangle scaled to fill it along its longer side, the rest black.
  void TextureToStream(MemoryStream& aStream, std::span<const int32_t> cropRect,
                       int32_t texSize) const;

  // Histogram, selection and pixel sampling.
  // Smallest and largest sample value (colour: of all three colours); MaxShades() + 1
  // and -1 without samples.
  void GetHistogramExtents(int32_t& minE, int32_t& maxE) const;
  // Counts the samples within lowValue..highValue into 256 bins of width
  // (highValue - lowValue) / 255 (bin = rounded offset / width), red, green, blue per
  // bin (grey: all three alike). Nothing when the bounds are equal. histogram must hold
  // at least 256 entries (std::out_of_range).
  void GetHistogram(std::span<THistogramEntry> histogram, int32_t& numChannels, int32_t lowValue,
                    int32_t highValue) const;
  // winMin, winMax := the smallest and largest sample of a grey image; colour images
  // are left alone. Does not redraw.
  void SetLevelsToImageRange();
  bool HasSelection() const;
  void ClearSelection();
  void AllSelection();
  void InvertSelection();
  // The mask := the grey values of aIm's display bitmap (0 where it is smaller).
  void GetSelectionFromImage(const TRawImage& aIm);
  // Paints (select) or clears a disc of diameter radius pixels about the world point.
  void SelectionSelect(double x, double y, double z, bool select, int32_t radius);
  // (column, row) of every selected pixel, rows from the top.
  void SelectionCoords(TV2WordArray& selCoords) const;
  // Grey value of the display pixel at each coordinate (0 outside).
  void PixelValuesAtCoords(const TV2WordArray& selCoords, T1DByteVector& theValues) const;
  // Grey value at each coordinate mapped by theTransformMatrix: interMethod 0 nearest,
  // 1 bilinear, 2 nearest after a random offset of up to half a pixel; 0 for other
  // methods and for points not strictly inside the border pixels.
  void PixelValuesAtCoordsInterpolate(const TV2WordArray& selCoords, T1DByteVector& theValues,
                                      const TMatrix4d& theTransformMatrix,
                                      int32_t interMethod) const;
  double DisplayGreyAt(double x, double y) const override;

  // Filters of the display bitmap (defined in image/processing). The smoothing ones leave
  // it grey with alpha kept and rebuild the texture; undo is the caller's.
  void EdgePreservingSmoothingRotatingMask();
  void SmartBlur();
  // Standard deviation of the display bitmap's additive noise, in grey levels.
  double EstimateNoise() const;

  // Analysis of the display bitmap (defined in image/analysis). Undo is the caller's.
  // Phase-congruency edge strength as grey; texture rebuilt.
  void PhaseCongruency();
  // Non-local means (search radius, patch radius, gauge or null); texture rebuilt. False
  // when the image is too small for the patch or the run was cancelled (bitmap unchanged).
  bool NonLocalMeansDenoise(int32_t searchR, int32_t areaR, TProgressGauge* aGauge);
  // SUSAN features brightened, the rest darkened; texture rebuilt.
  void ImageExperimental();
  // Summed-area table [x][y] of the grey levels and box sums over it.
  void ComputeIntegral(T2DInt64Array& theIntImage) const;
  static int64_t SumBoxIntegral(const T2DInt64Array& theIntImage, int32_t x, int32_t y, int32_t dx,
                                int32_t dy);
  // Interest points of the scales into theIntPtAr ("Box" and "SURF" detectors).
  static void ComputeInterestPoints(const T2DInt64Array& theIntImage, TInterestPtAr& theIntPtAr,
                                    int32_t minScale, int32_t maxScale);
  static void ComputeSURFInterestPoints(const T2DInt64Array& theIntImage, TInterestPtAr& theIntPtAr,
                                        int32_t minScale, int32_t maxScale);
  static bool IsMaximum3x3(const T3DSingleArray& filterData, int32_t sc, int32_t x, int32_t y);
  // (box side, boxes holding foreground) for each size of the series (box_count_2d.h);
  // scale and randOrigin are accepted for callers and change nothing. Always true.
  bool FractalBoxCount(int32_t minSize, int32_t maxSize, int32_t numSizes, double scale,
                       bool randOrigin, int32_t threshold, int32_t background,
                       TV2IntegerArray& boxCounts) const;

  // File readers and writers and sample intake (defined in image/io).
  int32_t LoadFromStreamPGM(Stream& aStream);
  int32_t LoadFromStreamAgfaRAW(Stream& aStream);
  // 0 written, 1 not; the wait cursor shows while it runs.
  int32_t SaveToFilePGM(const std::string& aFileName);
  int32_t SaveToFileJPEG(const std::string& aFileName, int32_t quality, bool grayscale);
  // 24-bit, or 32-bit with alpha when the image has alpha or argb32 asks for it.
  int32_t SaveToFileBMP(const std::string& aFileName, bool argb32 = false);
  int32_t SaveToFilePNG(const std::string& aFileName);
  // Whether a PNG file keeps the samples exactly (grey or colour of 8, 12 or 16 bits).
  bool SamplesFitPNG() const;
  // A PNG of the samples at their depth (EncodeSamplesPNG), not of the display; 0
  // written, -1 not (no samples, samples a PNG cannot keep, a failed write).
  int32_t SaveSamplesToFilePNG(const std::string& aFileName);
  // Takes a PNG of 16-bit grey or colour samples at their depth (DecodeDeepPNG): false,
  // the record unchanged, for any other PNG; EImageError for a damaged one.
  bool LoadDeepPNG(std::string_view bytes);
  // Whether the display bitmap is the samples rendered at the present levels and gamma,
  // that is, no change was made to it on screen alone.
  bool ShowsItsSamples() const;
  void GetBitsFromBitmap(const Bitmap* aBitmap);
  void GetBitsFromStream(const MemoryStream& aMS);
  void AddRGBScanLines(std::span<const uint8_t> buffer, int32_t bytesPerLine, int32_t lineGap,
                       int32_t bufferBytes);
  void CompressMultiImage(int32_t numImages);
  void MakeOpaque();
  void SwapBlueRed();

  // Samples: rows from the top, pixels left to right, samples blue, green, red (alpha);
  // 1 byte for 8 bits, 2 (little-endian unsigned) for 12 and 16, 4 for 32 (signed
  // integer, or IEEE float when dataFormatFloat).
  MemoryStream theBits;
  Bitmap RI_bitmap;
  Bitmap RI_undoBitmap;
  TImageUndoStatus imageUndoFlag = tImUndo_None;
  int32_t width = 0;
  int32_t height = 0;
  int32_t SamplesPerPixel = 0;  // 1 grey, 3 colour, 4 colour with alpha; 0 no image
  int32_t BitsPerSample = 0;  // 8, 12, 16 or 32; 0 no image
  bool dataFormatFloat = false;
  int32_t winMin = 0;  // both 0: the full range
  int32_t winMax = 0;
  int32_t origWinMin = 0;
  int32_t origWinMax = 0;
  double gamma = 1.0;
  double origGamma = 1.0;
  // Texture: a square of side n, n x n texels blue, green, red, alpha, rows from the top.
  // Empty until PrepareTexture makes it from the display bitmap; an image without one is
  // not drawn.
  MemoryStream aMS;
  bool ignoreAlpha = false;
  std::array<bool, 9> CapturedViews{};  // indices 1..8 are used
  TImageBlendMode blendingMode = tImBlend_Alpha;
  TInterestPtAr theIntPtAr;
  // Selection mask: one byte per display pixel, rows from the top, non-zero selected.
  MemoryStream selectedPixels;
  // Selection texture: a square of side n, one byte per texel.
  MemoryStream selMS;
  // Shift of the image origin (in image units) that the next ImageFromUndo applies to
  // theMatrix, so that undoing a crop puts the whole image back where it was.
  vectord2 undoOriginShift{0, 0};
  // The texture of aMS that the 2D display keeps between frames, with the stream it was
  // made from (memory, size, texel hash); it goes with the image.
  struct TKeptTexture {
    TGLTexture texture;
    const void* texels = nullptr;
    int64_t size = 0;
    uint64_t hash = 0;
  } keptTexture;
  // The object tree's thumbnail, with a hash of the display bitmap it was drawn from and
  // the alpha choice it was drawn with; it goes with the image.
  struct TKeptThumbnail {
    Bitmap picture;
    uint64_t hash = 0;
    bool ignoreAlpha = false;
  } keptThumbnail;
};

// Registers the record kind under the type "Image" of the patients file.
void RegisterImageRecordType();
