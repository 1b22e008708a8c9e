#pragma once

#include <string_view>

/// The shaders of scenery materials that the window front end draws itself,
/// and the properties each reads. A material keeps kStandardShader unless a
/// scenery component sets one of these; headless they are state only.
namespace engine::scenery_shaders {

/// Rippling water in "_Color" (deep) and "_ShallowColor": the ripples are
/// one "_WaveLength" (metres) per texture width and move with the main
/// texture offset.
inline constexpr std::string_view kWater = "Scenery/Water";
inline constexpr std::string_view kShallowColor = "_ShallowColor";
inline constexpr std::string_view kWaveLength = "_WaveLength";

/// A facade of "_Color" walls with a grid of windows on its sides: one
/// window of "_WindowWidth" x "_WindowHeight" per "_SpacingX" x "_SpacingY"
/// metres, glazed in "_WindowColor", with a room "_Depth" metres deep
/// behind each window whose walls ("_InteriorColor") shift with the view.
/// Tops and bottoms stay plain.
inline constexpr std::string_view kParallaxFacade = "Scenery/ParallaxFacade";
inline constexpr std::string_view kWindowColor = "_WindowColor";
inline constexpr std::string_view kInteriorColor = "_InteriorColor";
inline constexpr std::string_view kWindowWidth = "_WindowWidth";
inline constexpr std::string_view kWindowHeight = "_WindowHeight";
inline constexpr std::string_view kSpacingX = "_SpacingX";
inline constexpr std::string_view kSpacingY = "_SpacingY";
inline constexpr std::string_view kDepth = "_Depth";

/// Asphalt of "_Color" with lane markings in "_LineColor" on its top, along
/// the piece's longer side: a centre line ("_CentreLine": 0 none, 1 dashed
/// with "_DashLength" marks and "_GapLength" gaps, 2 solid) and, when
/// "_EdgeLines" is 1, a solid line "_EdgeInset" metres inside each edge;
/// lines "_LineWidth" metres wide. With "_CrossingAtStart" or
/// "_CrossingAtEnd" at 1 a zebra crossing lies across that end (the start
/// is the piece's -z end) and the centre line stops short of it.
inline constexpr std::string_view kRoad = "Scenery/Road";
inline constexpr std::string_view kLineColor = "_LineColor";
inline constexpr std::string_view kCentreLine = "_CentreLine";
inline constexpr std::string_view kEdgeLines = "_EdgeLines";
inline constexpr std::string_view kEdgeInset = "_EdgeInset";
inline constexpr std::string_view kLineWidth = "_LineWidth";
inline constexpr std::string_view kDashLength = "_DashLength";
inline constexpr std::string_view kGapLength = "_GapLength";
inline constexpr std::string_view kCrossingAtStart = "_CrossingAtStart";
inline constexpr std::string_view kCrossingAtEnd = "_CrossingAtEnd";

}  // namespace engine::scenery_shaders
